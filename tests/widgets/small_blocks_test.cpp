// Notice, EmptyState and LoadingRows.
#include "pixels.h"
#include "style/theme.h"
#include "widgets/empty_state.h"
#include "widgets/loading_rows.h"
#include "widgets/notice.h"
#include "widgets/text_block.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tlv {
namespace {

TEST(Notice, ShowsTextAndIconInTheTone) {
    const struct {
        Tone tone;
        std::optional<Icon> icon;
    } cases[] = {{Tone::amber, Icon::info}, {Tone::green, std::nullopt}};
    for (const auto& c : cases) {
        Notice notice(QStringLiteral("Two students have not confirmed."), c.tone, c.icon);
        // The text wraps, so the height depends on the width and is asked for at the same 420 the
        // notice is then shown at.
        test::showAt(notice, {420, notice.heightForWidth(420)});
        EXPECT_EQ(notice.text(), QStringLiteral("Two students have not confirmed."));
        const auto* icon = notice.findChild<QLabel*>(QStringLiteral("noticeIcon"));
        const auto* text = notice.findChild<TextBlock*>(QStringLiteral("noticeText"));
        ASSERT_TRUE(text);
        EXPECT_EQ(icon != nullptr, c.icon.has_value());
        const ToneColors colors = toneColors(c.tone);
        EXPECT_EQ(text->textStyle().color, colors.foreground);
        // With an icon the text starts at 41: the inset of 14, 17 for the icon and a gap of 10.
        // Without one, no space is held and it starts at the inset.
        EXPECT_EQ(text->x(), c.icon ? 14 + 17 + 10 : 14);
        EXPECT_EQ(text->y(), 11);
        const QImage image = test::shot(&notice);
        // Column 7 is halfway into the left inset, clear of both icon and text, so only the
        // background shows there.
        EXPECT_EQ(image.pixelColor(7, notice.height() / 2), colors.background);
        if (icon) {
            const QRect iconArea = icon->geometry();
            EXPECT_EQ(iconArea.left(), 14);
            // Thin strokes blend with the background and may hold no pixel of the pure colour,
            // hence the wide tolerance of 40 per channel.
            EXPECT_TRUE(test::sameColor(test::darkest(image, iconArea), colors.foreground, 40));
        }
    }
}

TEST(Notice, LongTextWrapsInsteadOfWidening) {
    Notice notice(QStringLiteral("The academy has changed the timetable for the coming week, so please check "
                                 "every class before confirming it with your students."),
                  Tone::blue, Icon::calendar);
    const int wide = notice.heightForWidth(900);
    const int narrow = notice.heightForWidth(260);
    // The margin of 20 asks for real extra lines, not a rounding difference.
    EXPECT_GT(narrow, wide + 20);
    test::showAt(notice, {260, narrow});
    EXPECT_EQ(notice.width(), 260);
}

TEST(EmptyState, SubtitleOnlyWhenGiven) {
    const struct {
        const char* subtitle;
        bool shown;
    } cases[] = {{"New classes show up here.", true}, {"", false}};
    for (const auto& c : cases) {
        EmptyState empty(QStringLiteral("No classes today"), QString::fromLatin1(c.subtitle), Icon::calendar);
        test::showAt(empty, {360, empty.heightForWidth(360)});
        const auto* icon = empty.findChild<QWidget*>(QStringLiteral("emptyIcon"));
        const auto* title = empty.findChild<TextBlock*>(QStringLiteral("emptyTitle"));
        const auto* subtitle = empty.findChild<TextBlock*>(QStringLiteral("emptySubtitle"));
        ASSERT_TRUE(icon && title);
        // An empty subtitle makes no widget at all, so neither a blank line nor its gap of 4 is
        // left under the title.
        EXPECT_EQ(subtitle != nullptr, c.shown);
        // Centred in the width: 360 less 54 leaves 153 on each side.
        EXPECT_EQ(icon->geometry(), QRect((360 - 54) / 2, 36, 54, 54));
        EXPECT_EQ(title->y(), icon->geometry().bottom() + 1 + 12);
        EXPECT_TRUE(title->options().alignment & Qt::AlignHCenter);
        const QImage image = test::shot(&empty);
        // Middle of the icon's width, 3 pixels below its top: there the pale backing shows and the
        // drawing does not reach.
        EXPECT_EQ(image.pixelColor(icon->x() + 27, icon->y() + 3), colors::paleTeal);
        EXPECT_TRUE(test::sameColor(test::darkest(image, icon->geometry()), colors::teal, 30));
        if (subtitle) {
            EXPECT_EQ(subtitle->y(), title->geometry().bottom() + 1 + 4);
            EXPECT_EQ(subtitle->textStyle().color, colors::muted);
            EXPECT_EQ(empty.height(), subtitle->geometry().bottom() + 1 + 36);
        } else {
            // The bottom padding of 36 is measured from whichever text comes last, here the title.
            EXPECT_EQ(empty.height(), title->geometry().bottom() + 1 + 36);
        }
    }
}

TEST(LoadingRows, BlocksWithGapsBelow) {
    for (const int count : {1, 3}) {
        LoadingRows rows(count);
        EXPECT_EQ(rows.count(), count);
        test::showAt(rows, {300, rows.sizeHint().height()});
        // The gap follows each block, the last one too, so three rows take 192 and not 182.
        EXPECT_EQ(rows.height(), count * (54 + 10));
        const QImage image = test::shot(&rows);
        for (int i = 0; i < count; ++i) {
            // Rows repeat every 64 pixels: offset 27 is the middle of a block and 58 falls in the
            // gap, which covers 54 to 63. For the third row the samples are at 155 and 186.
            EXPECT_EQ(image.pixelColor(150, i * 64 + 27), colors::placeholder) << i;
            EXPECT_EQ(image.pixelColor(150, i * 64 + 58), colors::page) << i;  // the gap
        }
    }
}

}  // namespace
}  // namespace tlv
