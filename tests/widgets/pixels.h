#pragma once

#include <ostream>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

class QWidget;

inline void PrintTo(const QColor& color, std::ostream* out) {
    *out << color.name(QColor::HexArgb).toStdString();
}

namespace tlv::test {

// Resizes and shows a top-level widget and lets its layouts settle.
void showAt(QWidget& widget, QSize size);

// What the widget paints, at one device pixel per logical pixel.
QImage shot(QWidget* widget);
QColor pixel(QWidget* widget, QPoint point);

// The darkest fully opaque pixel inside `area`: the core colour of dark text or glyphs on a light fill.
QColor darkest(const QImage& image, QRect area);
// The lightest fully opaque pixel inside `area`.
QColor lightest(const QImage& image, QRect area);

// Equal channel by channel within `tolerance` (antialiasing and rounding of blended colours).
bool sameColor(const QColor& a, const QColor& b, int tolerance = 2);

}  // namespace tlv::test
