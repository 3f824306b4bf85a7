/*
 * Places the live panel's three columns and reports the height they need, using the same
 * calculation for both.
 */
#include "call/class_room/live_arrangement.h"

#include <algorithm>

#include <QWidget>

namespace tlv::call {
namespace {

constexpr int kVideoWide = 400;
constexpr int kVideoNarrow = 380;
constexpr int kSideWide = 340;

}  // namespace

LiveArrangement::LiveArrangement(QWidget* video, QWidget* mushaf, QWidget* side, QWidget* parent)
    : ArrangedLayout(parent) {
    // This order fixes the indices arrange() uses: 0 video, 1 Mushaf, 2 side.
    addWidget(video);
    addWidget(mushaf);
    addWidget(side);
}

// A hidden or absent item has no height; wrapping content is measured at the width it will really
// get.
int LiveArrangement::heightOf(int index, int width) const {
    QLayoutItem* item = itemAt(index);
    if (!item || item->isEmpty()) return 0;
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

int LiveArrangement::arrange(const QRect& rect, bool apply) const {
    if (items().size() < 3) return 0;
    const int width = rect.width();
    const auto place = [&](int index, int x, int y, int w) {
        const int h = heightOf(index, w);
        if (apply) items()[index]->setGeometry(QRect(rect.x() + x, rect.y() + y, w, h));
        return h;
    };
    if (wide(width)) {
        // At 1251 the Mushaf gets 1251 - 400 - 340 - 36 = 475, and the side column starts at 911.
        const int mushaf = std::max(0, width - kVideoWide - kSideWide - 2 * kGap);
        const int a = place(0, 0, 0, kVideoWide);
        const int b = place(1, kVideoWide + kGap, 0, mushaf);
        const int c = place(2, kVideoWide + kGap + mushaf + kGap, 0, kSideWide);
        return std::max({a, b, c});
    }
    // At 1000 the video takes 380 and the side 602; below 380 the video shrinks and the side gets
    // 0.
    const int video = std::min(kVideoNarrow, width);
    const int side = std::max(0, width - video - kGap);
    const int top = std::max(place(0, 0, 0, video), place(2, video + kGap, 0, side));
    return top + kGap + place(1, 0, top + kGap, width);
}

}  // namespace tlv::call
