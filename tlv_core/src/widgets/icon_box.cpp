#include "widgets/icon_box.h"

#include <QPainter>

namespace tlv {

IconBox::IconBox(Icon icon, int side, qreal radius, const QColor& fill, const QColor& glyph, int glyphSize,
                 QWidget* parent)
    : QWidget(parent),
      _icon(icon),
      _side(side),
      _radius(radius),
      _fill(fill),
      _glyph(glyph),
      _glyphSize(glyphSize) {
    setFixedSize(side, side);
}

void IconBox::setIcon(Icon icon) {
    _icon = icon;
    update();
}

void IconBox::setColors(const QColor& fill, const QColor& glyph) {
    _fill = fill;
    _glyph = glyph;
    update();
}

void IconBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_fill);
    painter.drawRoundedRect(QRectF(rect()), _radius, _radius);
    painter.setPen(_glyph);
    painter.setFont(iconFont(_glyphSize));
    painter.drawText(rect(), Qt::AlignCenter, iconGlyph(_icon));
}

}  // namespace tlv
