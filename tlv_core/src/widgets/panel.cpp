#include "widgets/panel.h"

#include "theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tlv {
namespace {

constexpr qreal kRadius = 18;
constexpr int kTitleGap = 14;

}  // namespace

Panel::Panel(QWidget* child, int inset, const QString& title, QWidget* trailing, QWidget* parent)
    : QWidget(parent), _child(child), _inset(inset) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(kTitleGap);

    if (!title.isEmpty()) {
        auto* heading = new QHBoxLayout;
        heading->setContentsMargins(0, 0, 0, 0);
        heading->setSpacing(12);
        auto* titleLabel = new QLabel(title, this);
        titleLabel->setObjectName(QStringLiteral("panelTitle"));
        titleLabel->setTextFormat(Qt::PlainText);
        titleLabel->setWordWrap(true);
        applyTextStyle(titleLabel, TLV::display(20));
        heading->addWidget(titleLabel, 1);
        if (trailing) heading->addWidget(trailing, 0, Qt::AlignVCenter);
        column->addLayout(heading);
    } else if (trailing) {
        trailing->setParent(this);
        trailing->hide();
    }
    if (child) column->addWidget(child);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors::line, 1));
    painter.setBrush(Qt::white);
    // Half a pixel in, so the 1 px border lands on whole pixels.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

}  // namespace tlv
