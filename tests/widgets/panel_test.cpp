/*
 * Checks where a panel puts its child, title and trailing widget, and how its box is painted. Each
 * test shows one at a fixed size, then compares positions with sums of the inset and the gaps, or
 * reads pixels.
 */
#include "widgets/panel.h"

#include "pixels.h"
#include "style/theme.h"
#include "widgets/text_block.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tlv {
namespace {

TEST(Panel, WithoutTitleShowsNeitherTitleNorTrailing) {
    auto* child = new QLabel(QStringLiteral("Body"));
    auto* trailing = new QPushButton(QStringLiteral("More"));
    // The trailing widget belongs to the title row, so without a title it stays hidden and the
    // child starts right at the inset.
    Panel panel(child, 20, {}, trailing);
    test::showAt(panel, {400, 200});
    EXPECT_FALSE(trailing->isVisible());
    EXPECT_EQ(panel.findChild<TextBlock*>(QStringLiteral("panelTitle")), nullptr);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(child->geometry().topLeft(), QPoint(20, 20));
    EXPECT_EQ(child->width(), 400 - 2 * 20);
}

TEST(Panel, TitleTakesTheRowAndTrailingEndsIt) {
    for (const int inset : {18, 24}) {
        auto* child = new QLabel(QStringLiteral("Body"));
        auto* trailing = new QPushButton(QStringLiteral("More"));
        Panel panel(child, inset, QStringLiteral("This week"), trailing);
        test::showAt(panel, {500, 240});
        const auto* title = panel.findChild<TextBlock*>(QStringLiteral("panelTitle"));
        ASSERT_TRUE(title);
        EXPECT_TRUE(title->isVisible());
        EXPECT_TRUE(trailing->isVisible());
        EXPECT_EQ(title->text(), QStringLiteral("This week"));
        EXPECT_EQ(title->x(), inset);
        // right() is the last column inside the button: for an inset of 18 that is 481, which
        // leaves columns 482 to 499 free.
        EXPECT_EQ(trailing->geometry().right(), 500 - 1 - inset);
        EXPECT_GT(title->width(), trailing->width());
        // Title and button can differ in height, so the lower of their two edges decides where the
        // row ends and the gap of 14 begins.
        const int headingBottom = std::max(title->geometry().bottom(), trailing->geometry().bottom());
        EXPECT_EQ(child->y(), headingBottom + 1 + 14);
        EXPECT_EQ(child->width(), 500 - 2 * inset);
        EXPECT_EQ(title->font().family(), TLV::kDisplayFamily);
        EXPECT_EQ(title->font().pixelSize(), 20);
    }
}

TEST(Panel, PaintsAWhiteBoxWithALineBorder) {
    Panel panel(new QWidget, 20);
    test::showAt(panel, {300, 120});
    const QImage image = test::shot(&panel);
    EXPECT_EQ(image.pixelColor(150, 0), colors::line);
    EXPECT_EQ(image.pixelColor(0, 60), colors::line);
    EXPECT_EQ(image.pixelColor(150, 60), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, 0), colors::page);  // rounded corner
}

}  // namespace
}  // namespace tlv
