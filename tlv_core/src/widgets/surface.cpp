#include "widgets/surface.h"

#include <QPainter>

namespace tlv {

Surface::Surface(const QColor& fill, qreal radius, const QColor& border, QWidget* parent)
    : QWidget(parent), _fill(fill), _radius(radius), _border(border) {}

void Surface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(_fill);
    if (_border.isValid()) {
        painter.setPen(QPen(_border, 1));
        // Half a pixel in, so the 1 px border lands on whole pixels.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), _radius, _radius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(rect()), _radius, _radius);
    }
}

}  // namespace tlv
