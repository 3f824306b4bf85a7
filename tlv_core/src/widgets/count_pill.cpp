/*
 * Fixes the shown text at construction, then measures and paints it with the same font.
 */
#include "widgets/count_pill.h"

#include "style/theme.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

namespace tlv {
namespace {

constexpr int kHeight = 20;
constexpr int kPadding = 7;

QFont pillFont() {
    return TLV::text(11, QFont::Bold);
}

}  // namespace

// A count of 999 shows as it is and 1000 becomes "999+". The text has no setter, so a new count
// needs a new pill.
CountPill::CountPill(long long count, QWidget* parent)
    : QWidget(parent),
      _text(count > kMostShown ? QString::number(kMostShown) + QLatin1Char('+') : QString::number(count)) {
    setObjectName(QStringLiteral("unreadPill"));
    setAccessibleName(QString::number(count) + QStringLiteral(" unread"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CountPill::sizeHint() const {
    const int text = QFontMetrics(pillFont()).horizontalAdvance(_text);
    // Text up to 6 pixels wide leaves the width at 20, equal to the height, which makes a circle;
    // wider text stretches it.
    return {std::max(kHeight, text + 2 * kPadding), kHeight};
}

void CountPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors::gold);
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.setFont(pillFont());
    painter.setPen(colors::ink);
    painter.drawText(rect(), Qt::AlignCenter, _text);
}

}  // namespace tlv
