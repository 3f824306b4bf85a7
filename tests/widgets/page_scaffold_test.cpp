/*
 * Lays out a scrolling page at several window sizes and measures it in two ways: by the rectangles
 * of its child widgets and by the colours of single pixels. block() supplies content of known
 * height and colour, and inside() brings widgets from different depths into one coordinate system.
 * Pages are shown through test::showAt before anything is measured, because positions are not
 * final until the layouts have run.
 */
#include "widgets/page_scaffold.h"

#include "pixels.h"
#include "style/theme.h"
#include "wait.h"
#include "widgets/buttons.h"
#include "widgets/text_block.h"

#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace tlv {
namespace {

// The ancestor must be a parent of the widget, direct or further up, or mapTo() has no chain to
// follow.
QRect inside(const QWidget* widget, const QWidget* ancestor) {
    return {widget->mapTo(ancestor, QPoint()), widget->size()};
}

// A solid block, so what is not page background shows in pixels.
QWidget* block(int height) {
    auto* widget = new QWidget;
    widget->setFixedHeight(height);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::red);
    widget->setPalette(palette);
    // A plain child widget does not paint its Window colour by itself; without this the page
    // colour would show through and the pixel checks could not tell content from background.
    widget->setAutoFillBackground(true);
    return widget;
}

TEST(PageScaffold, WithoutActionsThereIsNoActionRow) {
    PageScaffold page(QStringLiteral("Students"), QStringLiteral("Everyone you teach."), {}, {block(40)});
    test::showAt(page, {1000, 700});
    // With no actions the page makes no row at all, not even a hidden one, so actions() is null
    // and has to be checked before use.
    EXPECT_EQ(page.actions(), nullptr);
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("pageActions")), nullptr);
    const auto* titleBlock = page.findChild<QWidget*>(QStringLiteral("pageTitleBlock"));
    ASSERT_TRUE(titleBlock);
    EXPECT_EQ(page.header()->height(), titleBlock->height());
}

TEST(PageScaffold, ActionsBesideTheTitleWhenWideAndBelowWhenNarrow) {
    const struct {
        int width;
        bool below;
    } cases[] = {{1200, false}, {1000, false}, {460, true}, {360, true}};
    for (const auto& c : cases) {
        PageScaffold page(QStringLiteral("Today"), QStringLiteral("Your classes and what needs doing."),
                          {makeButton(QStringLiteral("Request time off"), ButtonKind::outlined),
                           makeButton(QStringLiteral("New class"), ButtonKind::filled)},
                          {block(40)});
        test::showAt(page, {c.width, 700});
        const QWidget* header = page.header();
        const auto* titleBlock = page.findChild<QWidget*>(QStringLiteral("pageTitleBlock"));
        ASSERT_TRUE(titleBlock && page.actions());
        EXPECT_TRUE(page.actions()->isVisible());
        const QRect title = inside(titleBlock, header);
        const QRect actions = inside(page.actions(), header);
        EXPECT_EQ(title.topLeft().x(), 0) << c.width;
        if (c.below) {
            // QRect::bottom() is the last row inside the rectangle, so the 1 steps to the first
            // row below it and 12 is the gap. A title 60 high at the top has its bottom at 59, and
            // the actions start at 72.
            EXPECT_EQ(actions.top(), title.bottom() + 1 + 12) << c.width;
            EXPECT_EQ(actions.left(), 0) << c.width;
        } else {
            // Side by side, the two blocks line up at their lower edges, whatever their heights.
            EXPECT_EQ(actions.bottom(), title.bottom()) << c.width;
            EXPECT_EQ(actions.right(), header->width() - 1) << c.width;
            EXPECT_GE(actions.left(), title.right() + 1 + 16) << c.width;
        }
        EXPECT_LE(actions.right(), header->width() - 1) << c.width;
    }
}

TEST(PageScaffold, ColumnIsCappedCentredAndPadded) {
    const struct {
        int width;
        int maxWidth;
        int column;
    } cases[] = {{1400, 1100, 1100}, {1000, 1100, 1000 - 64}, {1400, 760, 760}};
    for (const auto& c : cases) {
        auto* first = block(60);
        auto* second = block(80);
        PageScaffold page(QStringLiteral("Settings"), {}, {}, {first, second}, c.maxWidth);
        test::showAt(page, {c.width, 600});
        const QWidget* viewport = page.viewport();
        const QRect header = inside(page.header(), viewport);
        EXPECT_EQ(header.width(), c.column) << c.width;
        EXPECT_EQ(header.left(), (viewport->width() - c.column) / 2) << c.width;
        EXPECT_EQ(header.top(), 28) << c.width;
        const QRect one = inside(first, viewport);
        const QRect two = inside(second, viewport);
        // The gap of 22 stands only between the header and the first block; the blocks themselves
        // touch, so any space between them has to come from the content.
        EXPECT_EQ(one.top(), header.bottom() + 1 + 22);
        EXPECT_EQ(two.top(), one.bottom() + 1);
        EXPECT_EQ(one.left(), header.left());
        EXPECT_EQ(one.width(), c.column);
        EXPECT_EQ(two.width(), c.column);
        // The page colour fills the margins.
        EXPECT_EQ(test::pixel(&page, {4, 4}), colors::page);
        EXPECT_EQ(test::pixel(&page, {4, 590}), colors::page);
    }
}

TEST(PageScaffold, TitleAndSubtitleStyles) {
    PageScaffold page(QStringLiteral("Earnings"), QStringLiteral("What the academy owes you this month."), {},
                      {});
    test::showAt(page, {1000, 500});
    const auto* title = page.findChild<TextBlock*>(QStringLiteral("pageTitle"));
    const auto* subtitle = page.findChild<TextBlock*>(QStringLiteral("pageSubtitle"));
    ASSERT_TRUE(title && subtitle);
    EXPECT_EQ(title->font().family(), TLV::kDisplayFamily);
    EXPECT_EQ(title->font().pixelSize(), 34);
    EXPECT_EQ(subtitle->font().pixelSize(), 15);
    EXPECT_EQ(subtitle->textStyle().color, colors::body);
    EXPECT_EQ(subtitle->y(), title->geometry().bottom() + 1 + 6);
    EXPECT_LE(subtitle->width(), 620);

    // Clearing the subtitle on a page already shown must give back its height and the gap of 6
    // above it, which leaves the header as tall as the title alone.
    page.setSubtitle({});
    test::settle();
    EXPECT_FALSE(subtitle->isVisible());
    EXPECT_EQ(page.header()->height(), title->height());
}

TEST(PageScaffold, TallContentScrollsVertically) {
    PageScaffold page(QStringLiteral("History"), {}, {}, {block(900), block(900)});
    test::showAt(page, {900, 500});
    QScrollBar* bar = page.verticalScrollBar();
    // Two blocks of 900 in a window 500 high already leave 1300 to scroll before the header and
    // padding are counted.
    EXPECT_GT(bar->maximum(), 1000);
    EXPECT_EQ(page.horizontalScrollBar()->maximum(), 0);
    bar->setValue(bar->maximum());
    test::settle();
    // Scrolled to the end, the bottom padding shows under the last block.
    EXPECT_EQ(test::pixel(&page, {450, 500 - 20}), colors::page);
    // Together the two samples bound the bottom padding: at least 20 pixels, and less than 60.
    EXPECT_EQ(test::pixel(&page, {450, 500 - 60}), QColor(Qt::red));
}

}  // namespace
}  // namespace tlv
