/*
 * Paints a filled box with rounded corners and an optional border. The drawing is a free function,
 * so other widgets can paint the same box with their own painter; the widget here just passes it
 * its whole rectangle and stored style.
 */
#include "widgets/surface.h"

#include <QPainter>

namespace tlv {

Surface::Surface(const QColor& fill, qreal radius, const QColor& border, QWidget* parent)
    : QWidget(parent), _fill(fill), _radius(radius), _border(border) {}

// The painter's pen, brush and antialiasing stay changed afterwards, so a caller that goes on
// drawing must set its own.
void paintRoundedBox(QPainter& painter, const QRectF& rect, const QColor& fill, qreal radius,
                     const QColor& border) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    if (border.isValid()) {
        painter.setPen(QPen(border, 1));
        // Half a pixel in, so the 1 px border lands on whole pixels.
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(rect, radius, radius);
    }
}

void Surface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRoundedBox(painter, QRectF(rect()), _fill, _radius, _border);
}

}  // namespace tlv
