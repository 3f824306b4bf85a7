/*
 * Stacks an optional heading row and one child inside equal margins, and paints the rounded white
 * box behind them.
 */
#include "widgets/panel.h"

#include "style/theme.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tlv {
namespace {

// Layout spacing applies only between items, so a panel without a title has no gap above its
// child.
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
        // The stretch of 1 gives the title the spare width, which pushes the trailing widget to
        // the right edge.
        heading->addWidget(makeText(title, TLV::display(20), {}, QStringLiteral("panelTitle")), 1);
        if (trailing) heading->addWidget(trailing, 0, Qt::AlignVCenter);
        column->addLayout(heading);
    } else if (trailing) {
        // Taking it as a child gives it an owner although no layout holds it.
        trailing->setParent(this);
        trailing->hide();
    }
    if (child) column->addWidget(child);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors::line, 1));
    painter.setBrush(colors::white);
    // Half a pixel in, so the 1 px border lands on whole pixels.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), metrics::panelRadius,
                            metrics::panelRadius);
}

}  // namespace tlv
