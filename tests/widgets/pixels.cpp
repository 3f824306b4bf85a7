/*
 * Shows widgets at a set size and reads back the colours they paint. pixel() goes through shot(),
 * while darkest() and lightest() share one scan, pick(), with opposite comparisons.
 */
#include "pixels.h"

#include "wait.h"

#include <cstdlib>

#include <QPixmap>
#include <QWidget>

namespace tlv::test {
namespace {

// The area is first clipped to the image, so it may reach past the edges. On a tie the first pixel
// found stays, as both comparisons are strict; with no opaque pixel the result is an invalid
// QColor.
template <typename Better>
QColor pick(const QImage& image, QRect area, Better better) {
    QColor best;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor color = image.pixelColor(x, y);
            if (color.alpha() != 255) continue;
            if (!best.isValid() || better(color, best)) best = color;
        }
    return best;
}

}  // namespace

void showAt(QWidget& widget, QSize size) {
    widget.resize(size);
    widget.show();
    settle();
}

QImage shot(QWidget* widget) {
    QPixmap pixmap = widget->grab();
    pixmap.setDevicePixelRatio(1);
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Grabs the whole widget on each call, so to read many points take one shot() and sample that.
QColor pixel(QWidget* widget, QPoint point) {
    return shot(widget).pixelColor(point);
}

QColor darkest(const QImage& image, QRect area) {
    return pick(image, area, [](const QColor& a, const QColor& b) { return a.lightness() < b.lightness(); });
}

QColor lightest(const QImage& image, QRect area) {
    return pick(image, area, [](const QColor& a, const QColor& b) { return a.lightness() > b.lightness(); });
}

bool sameColor(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

}  // namespace tlv::test
