#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace tlv {

// Paints the shadow a box casts, as CSS draws a box-shadow: `caster` is the box already moved by the
// shadow's offset and grown or shrunk by its spread, `blur` the blur radius. The caster's own corner
// radius is not kept; at the blur sizes the app uses it makes no visible difference.
void paintSoftShadow(QPainter& painter, const QRectF& caster, const QColor& color, qreal blur);

}  // namespace tlv
