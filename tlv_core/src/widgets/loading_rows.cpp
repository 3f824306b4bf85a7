/*
 * Paints a column of equal rounded blocks across the widget's width, with a fixed height that
 * follows from the row count.
 */
#include "widgets/loading_rows.h"

#include "style/theme.h"

#include <algorithm>

#include <QPainter>

namespace tlv {
namespace {

constexpr qreal kRadius = 14;

}  // namespace

// A negative count becomes 0, which gives no height and paints nothing.
LoadingRows::LoadingRows(int count, QWidget* parent) : QWidget(parent), _count(std::max(0, count)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LoadingRows::sizeHint() const {
    // The gap after the last row is counted too: three rows ask for 3 * 64 = 192 px.
    return {240, _count * (kRowHeight + kGap)};
}

QSize LoadingRows::minimumSizeHint() const {
    return {0, _count * (kRowHeight + kGap)};
}

void LoadingRows::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors::placeholder);
    for (int i = 0; i < _count; ++i)
        painter.drawRoundedRect(QRectF(0, i * (kRowHeight + kGap), width(), kRowHeight), kRadius, kRadius);
}

}  // namespace tlv
