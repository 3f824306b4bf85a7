#include "widgets/soft_shadow.h"

#include <cmath>
#include <vector>

#include <QImage>
#include <QPainter>

namespace tlv {
namespace {

// How much of a Gaussian-blurred 1-D segment [from, to] covers position x.
std::vector<float> coverage(qreal from, qreal to, qreal origin, int count, qreal sigma) {
    std::vector<float> values(size_t(std::max(count, 0)));
    const qreal scale = 1.0 / (sigma * std::sqrt(2.0));
    for (int i = 0; i < count; ++i) {
        const qreal x = origin + i + 0.5;
        values[size_t(i)] = float(0.5 * (std::erf((to - x) * scale) - std::erf((from - x) * scale)));
    }
    return values;
}

}  // namespace

void paintSoftShadow(QPainter& painter, const QRectF& caster, const QColor& color, qreal blur) {
    if (caster.isEmpty() || color.alpha() == 0) return;
    // A Gaussian blur of a rectangle is separable: its coverage is the product of one row and one column
    // profile. CSS blur radius is twice the standard deviation.
    const qreal sigma = std::max<qreal>(blur / 2, 0.5);
    const QRect area = caster.adjusted(-blur, -blur, blur, blur).toAlignedRect();
    const std::vector<float> columns = coverage(caster.left(), caster.right(), area.x(), area.width(), sigma);
    const std::vector<float> rows = coverage(caster.top(), caster.bottom(), area.y(), area.height(), sigma);

    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    const float alpha = float(color.alphaF());
    for (int y = 0; y < area.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            const float a = alpha * rows[size_t(y)] * columns[size_t(x)];
            const int a8 = int(a * 255.0f + 0.5f);
            line[x] = qRgba(qRound(color.red() * a), qRound(color.green() * a), qRound(color.blue() * a), a8);
        }
    }
    painter.drawImage(area.topLeft(), image);
}

}  // namespace tlv
