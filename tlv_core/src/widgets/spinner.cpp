/*
 * Draws a three-quarter arc that a timer turns step by step, and offers a helper that centres one
 * in an empty area. The timer exists only between a show and a hide event, so a hidden spinner
 * costs no repaints.
 */
#include "widgets/spinner.h"

#include "style/theme.h"

#include <QPainter>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace tlv {

Spinner::Spinner(const QColor& color, int size, QWidget* parent) : QWidget(parent), _color(color) {
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("Loading"));
}

void Spinner::showEvent(QShowEvent*) {
    // Zero means no timer is running; the check keeps a repeated show event from starting a second
    // one.
    if (!_timer) _timer = startTimer(kFrameMs);
}

void Spinner::hideEvent(QHideEvent*) {
    if (_timer) killTimer(_timer);
    _timer = 0;
}

void Spinner::timerEvent(QTimerEvent* event) {
    if (event->timerId() != _timer) return;
    // 6 degrees every 16 ms makes a full turn in 60 ticks, about a second.
    _angle = (_angle + 6) % 360;
    update();
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = width() / 9.0;
    const QRectF arc = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    painter.setPen(QPen(_color, stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise, so the negated start turns
    // the arc clockwise.
    painter.drawArc(arc, -_angle * 16, 270 * 16);
}

QWidget* centredSpinner(const QString& objectName) {
    auto* area = new QWidget;
    area->setObjectName(objectName);
    auto* column = new QVBoxLayout(area);
    column->addStretch(1);
    column->addWidget(new Spinner(colors::teal, 32), 0, Qt::AlignHCenter);
    column->addStretch(1);
    return area;
}

}  // namespace tlv
