/*
 * Paints a rounded box of fixed size and, if an icon is set, its glyph as centred text in the icon
 * font. The setters store the new look and call update(), so the change shows at the next paint.
 */
#include "widgets/icon_box.h"

#include "widgets/surface.h"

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

// Leaves `_icon` empty, which makes paintEvent() stop after the box, so the glyph size of 0 is not
// used there.
IconBox::IconBox(int side, qreal radius, const QColor& fill, QWidget* parent)
    : QWidget(parent), _side(side), _radius(radius), _fill(fill), _glyphSize(0) {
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

// Until this is called `_border` is a default, invalid QColor.
void IconBox::setBorder(const QColor& border) {
    _border = border;
    update();
}

void IconBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRoundedBox(painter, QRectF(rect()), _fill, _radius, _border);
    if (!_icon) return;
    painter.setPen(_glyph);
    painter.setFont(iconFont(_glyphSize));
    painter.drawText(rect(), Qt::AlignCenter, iconGlyph(*_icon));
}

}  // namespace tlv
