/*
 * Lays out fixed-size widgets in a host of known width and compares their positions with sums
 * worked out by hand. Each case builds its own row, sets any options before showing it, and reads
 * positions once the host has been shown.
 */
#include "widgets/flow_layout.h"

#include "pixels.h"

#include <QList>
#include <QWidget>

#include <gtest/gtest.h>

namespace tlv {
namespace {

// The host is declared before flow because the layout is built on it. It becomes the parent of the
// layout and the items, so the raw pointers here own nothing.
struct Row {
    QWidget host;
    FlowLayout* flow;
    QList<QWidget*> items;

    Row(int hSpacing, int vSpacing, const QList<QSize>& sizes)
        : flow(new FlowLayout(hSpacing, vSpacing, &host)) {
        for (const QSize size : sizes) {
            auto* item = new QWidget;
            item->setFixedSize(size);
            flow->addWidget(item);
            items.append(item);
        }
    }
};

// Items step by 100 + 8 = 108 across and 30 + 6 = 36 down. At width 430 four items end at 424 and
// a fifth would need 532, so it wraps, giving a height of 30 + 6 + 30 = 66.
TEST(FlowLayout, WrapsOntoNewLinesWhenNarrow) {
    const struct {
        int width;
        QList<QPoint> positions;
        int height;
    } cases[] = {
        {1000, {{0, 0}, {108, 0}, {216, 0}, {324, 0}, {432, 0}}, 30},
        {430, {{0, 0}, {108, 0}, {216, 0}, {324, 0}, {0, 36}}, 66},
        {230, {{0, 0}, {108, 0}, {0, 36}, {108, 36}, {0, 72}}, 102},
        {100, {{0, 0}, {0, 36}, {0, 72}, {0, 108}, {0, 144}}, 174},
    };
    for (const auto& c : cases) {
        Row row(8, 6, QList<QSize>(5, QSize(100, 30)));
        EXPECT_EQ(row.flow->heightForWidth(c.width), c.height) << c.width;
        test::showAt(row.host, {c.width, c.height});
        for (int i = 0; i < row.items.size(); ++i)
            EXPECT_EQ(row.items.at(i)->pos(), c.positions.at(i)) << "width " << c.width << " item " << i;
    }
}

TEST(FlowLayout, OneLineHintAndWidestItemMinimum) {
    Row row(10, 4, {{50, 20}, {120, 30}, {70, 24}});
    EXPECT_EQ(row.flow->sizeHint(), QSize(50 + 120 + 70 + 2 * 10, 30));
    EXPECT_EQ(row.flow->minimumSize().width(), 120);
    EXPECT_TRUE(row.flow->hasHeightForWidth());
}

// The 80x50 item sets the line's height, so the 30 px one sits at 0, (50 - 30) / 2 = 10 or 50 - 30
// = 20. Spread apart, the second starts at 400 - 80 = 320 instead of 100 + 16 = 116.
TEST(FlowLayout, LinesAlignItemsAndSpreadThemApart) {
    const struct {
        FlowLayout::Justify justify;
        Qt::Alignment alignment;
        QPoint first;
        QPoint second;
    } cases[] = {
        {FlowLayout::Justify::start, Qt::AlignTop, {0, 0}, {116, 0}},
        {FlowLayout::Justify::start, Qt::AlignVCenter, {0, 10}, {116, 0}},
        {FlowLayout::Justify::spaceBetween, Qt::AlignBottom, {0, 20}, {320, 0}},
    };
    for (const auto& c : cases) {
        Row row(16, 12, {{100, 30}, {80, 50}});
        row.flow->setJustify(c.justify);
        row.flow->setLineAlignment(c.alignment);
        test::showAt(row.host, {400, 50});
        EXPECT_EQ(row.items.at(0)->pos(), c.first);
        EXPECT_EQ(row.items.at(1)->pos(), c.second);
    }
}

TEST(FlowLayout, HiddenItemsTakeNoPlace) {
    Row row(8, 8, QList<QSize>(3, QSize(100, 30)));
    row.items.at(1)->hide();
    // Three items would need 316 px, so at 300 a hidden item that still counted would push the
    // last one onto a second line.
    test::showAt(row.host, {300, 30});
    EXPECT_EQ(row.items.at(2)->pos(), QPoint(108, 0));
    EXPECT_EQ(row.flow->heightForWidth(300), 30);
}

}  // namespace
}  // namespace tlv
