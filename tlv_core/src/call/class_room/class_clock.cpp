/*
 * Draws a class's elapsed time, its progress bar and the time left, all worked out from two stored
 * numbers. setTime bounds and stores them and asks for a repaint; the texts, colours and filled
 * share are derived from them afresh on each use, so they can't drift apart. Nothing here counts
 * by itself: the clock moves on only when setTime is called again.
 */
#include "call/class_room/class_clock.h"

#include "call/class_room/class_room_rules.h"
#include "style/theme.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace tlv::call {
namespace {

constexpr int kClockSize = 32;
constexpr int kBarHeight = 6;
constexpr int kGap = 8;

QFont clockFont() {
    return TLV::display(kClockSize).font;
}

// Draws digits in cells as wide as the widest digit, so the clock does not jitter as it counts
// (the faces' tabular figures are out of reach of the text engine here). Returns the end x.
qreal drawTabular(QPainter& painter, qreal x, qreal baseline, const QString& text) {
    // The painter's font must be set before the call, as the cells are measured with it.
    const QFontMetricsF metrics(painter.font());
    qreal cell = 0;
    for (char c = '0'; c <= '9'; ++c) cell = std::max(cell, metrics.horizontalAdvance(QChar(c)));
    for (const QChar c : text) {
        const qreal advance = metrics.horizontalAdvance(c);
        // Digits are centred in the common cell; other characters, such as a colon, keep their own
        // width.
        const qreal width = c.isDigit() ? cell : advance;
        painter.drawText(QPointF(x + (width - advance) / 2, baseline), QString(c));
        x += width;
    }
    return x;
}

}  // namespace

ClassClock::ClassClock(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("classClock"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ClassClock::setTime(long long elapsedSeconds, long long minutes) {
    // Bounded before the comparison, so an out-of-range value that comes down to the one already
    // shown causes no repaint.
    elapsedSeconds = boundedSeconds(elapsedSeconds);
    minutes = boundedMinutes(minutes);
    if (elapsedSeconds == _elapsed && minutes == _minutes) return;
    _elapsed = elapsedSeconds;
    _minutes = minutes;
    setAccessibleName(clockText() + endText() + QStringLiteral(", ") + leftText());
    update();
}

qreal ClassClock::fraction() const {
    // With no planned length the bar is full, which also avoids dividing by zero. Otherwise 300
    // seconds of 20 minutes give 300 / 1200 = 0.25, and overtime stays at 1.
    if (_minutes <= 0) return 1;
    return std::clamp(qreal(_elapsed) / qreal(_minutes * 60), 0.0, 1.0);
}

QString ClassClock::clockText() const {
    return _clock(_elapsed);
}

QString ClassClock::endText() const {
    return QStringLiteral("  / ") + QString::number(_minutes) + QStringLiteral(":00");
}

QString ClassClock::leftText() const {
    return timeUp() ? QStringLiteral("Time is up") : _clock(remaining()) + QStringLiteral(" left");
}

QColor ClassClock::clockColor() const {
    return timeUp() ? colors::coral : colors::gold;
}

QColor ClassClock::barColor() const {
    // Tested first because time that is up also counts as near the end. With 30 minutes planned,
    // orange starts at 1500 seconds and coral at 1800.
    if (timeUp()) return colors::coral;
    return nearEnd() ? colors::orange : colors::gold;
}

QColor ClassClock::leftColor() const {
    return nearEnd() ? colors::lightAmber : colors::onNavy;
}

QSize ClassClock::sizeHint() const {
    // Adds up the same heights and gaps that paintEvent stacks; change both together, or the last
    // line may be cut off.
    const QFontMetricsF clock(clockFont());
    const QFontMetricsF line(TLV::text(12, QFont::Bold));
    return {kWidth, int(std::ceil(clock.height() + kGap + kBarHeight + kGap + line.height()))};
}

void ClassClock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF clock(clockFont());
    painter.setFont(clockFont());
    painter.setPen(clockColor());
    const qreal x = drawTabular(painter, 0, clock.ascent(), clockText());
    painter.setFont(TLV::text(14));
    painter.setPen(colors::onNavyMuted);
    painter.drawText(QPointF(x, clock.ascent()), endText());

    const QRectF track(0, clock.height() + kGap, width(), kBarHeight);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, kBarHeight / 2.0, kBarHeight / 2.0);
    painter.fillPath(trackPath, colors::trackOnNavy);
    if (fraction() > 0) {
        QPainterPath filled;
        filled.addRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * fraction(), kBarHeight)),
                              kBarHeight / 2.0, kBarHeight / 2.0);
        painter.fillPath(filled, barColor());
    }

    const QFont lineFont = TLV::text(12, nearEnd() ? QFont::Bold : QFont::Normal);
    painter.setFont(lineFont);
    painter.setPen(leftColor());
    painter.drawText(QPointF(0, track.bottom() + kGap + QFontMetricsF(lineFont).ascent()), leftText());
}

}  // namespace tlv::call
