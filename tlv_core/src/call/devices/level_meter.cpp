/*
 * Draws a rounded bar of fixed height; setLevel turns a level into a fraction and asks for a
 * repaint, and paintEvent draws from that fraction alone.
 */
#include "call/devices/level_meter.h"

#include "call/devices/device_rules.h"
#include "style/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace tlv::call {

LevelMeter::LevelMeter(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("microphoneLevel"));
    setAccessibleName(QStringLiteral("Microphone level"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
}

void LevelMeter::setLevel(double level) {
    const double fraction = devices::meterFraction(level);
    // Levels at or below the quietest all give 0, so a silent microphone causes no repaints.
    if (fraction == _fraction) return;
    _fraction = fraction;
    update();
}

QSize LevelMeter::sizeHint() const {
    return {200, kHeight};
}

void LevelMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = rect();
    const qreal radius = track.height() / 2;
    painter.setBrush(colors::line);
    painter.drawRoundedRect(track, radius, radius);
    if (_fraction <= 0) return;
    QRectF filled = track;
    // The filled part is never narrower than it is high, which keeps its ends round: at 200 wide,
    // a fraction of 0.01 would be 2, and 8 is drawn.
    filled.setWidth(std::max(track.height(), track.width() * _fraction));
    painter.setBrush(colors::teal);
    painter.drawRoundedRect(filled, radius, radius);
}

}  // namespace tlv::call
