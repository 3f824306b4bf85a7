/*
 * Checks the looks of the buttons and thin scroll bars as plain values, without painting anything.
 * For buttons, a kind, a small flag and a state give a look, and the look with a label's size
 * gives the button's size. For scroll bars, a look and the bar's rectangle give the track, and the
 * scroll range and position then give the handle. Two further tests make real widgets and check
 * that what was put on them can be read back.
 */
#include "style/button_look.h"

#include "style/theme.h"
#include "style/thin_scroll_bar.h"
#include "widgets/buttons.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace tlv {
namespace {

// The rows are written by hand and nothing walks the enums, so a new kind or state is checked only
// once it has a row here.
TEST(ButtonLook, EachKindHasItsColoursInEachState) {
    const struct {
        ButtonKind kind;
        ButtonState state;
        QColor fill;
        QColor text;
    } cases[] = {
        {ButtonKind::filled, ButtonState::normal, colors::teal, colors::white},
        {ButtonKind::filled, ButtonState::hovered, colors::tealHover, colors::white},
        {ButtonKind::filled, ButtonState::pressed, colors::deepTeal, colors::white},
        {ButtonKind::filled, ButtonState::disabled, colors::disabledFill, colors::disabledText},
        {ButtonKind::gold, ButtonState::normal, colors::gold, colors::ink},
        {ButtonKind::gold, ButtonState::pressed, colors::goldPressed, colors::ink},
        {ButtonKind::gold, ButtonState::disabled, colors::disabledFill, colors::disabledText},
        {ButtonKind::danger, ButtonState::hovered, colors::errorHover, colors::white},
        {ButtonKind::outlined, ButtonState::normal, Qt::transparent, colors::ink},
        {ButtonKind::outlined, ButtonState::hovered, colors::hover, colors::ink},
        {ButtonKind::outlined, ButtonState::disabled, Qt::transparent, colors::disabledText},
        {ButtonKind::outlinedOnNavy, ButtonState::hovered, colors::navyRaised, colors::white},
        {ButtonKind::text, ButtonState::normal, Qt::transparent, colors::teal},
        {ButtonKind::text, ButtonState::pressed, colors::paleTeal, colors::teal},
    };
    for (const auto& c : cases) {
        const ButtonLook look = buttonLook(c.kind, false, c.state);
        // QColor's equality covers alpha and validity, so a transparent row asks for a real colour
        // with alpha 0, which an unset QColor would not match.
        EXPECT_EQ(look.fill, QColor(c.fill)) << buttonKindName(c.kind) << " " << int(c.state);
        EXPECT_EQ(look.text, c.text) << buttonKindName(c.kind) << " " << int(c.state);
    }
    // Only the outlined kinds have a border; a disabled outlined button's is lighter.
    EXPECT_EQ(buttonLook(ButtonKind::outlined, false, ButtonState::normal).border, colors::fieldLine);
    EXPECT_EQ(buttonLook(ButtonKind::outlined, false, ButtonState::disabled).border, colors::line);
    EXPECT_EQ(buttonLook(ButtonKind::outlinedOnNavy, false, ButtonState::normal).border, colors::onNavyMuted);
    EXPECT_EQ(buttonLook(ButtonKind::filled, false, ButtonState::normal).borderWidth, 0);
}

TEST(ButtonLook, SizesRoundTheLabel) {
    const QSize label(64, 20);  // "Continue" in the buttons' font
    // The width is the label's plus a fixed amount for the look: 64 + 44 = 108 for filled, 64 + 36
    // = 100 for small filled, 64 + 42 = 106 for outlined and 64 + 24 = 88 for text.
    const struct {
        ButtonKind kind;
        bool small;
        QSize size;
    } cases[] = {
        {ButtonKind::filled, false, {108, 50}},   {ButtonKind::filled, true, {100, 38}},
        {ButtonKind::gold, false, {108, 50}},     {ButtonKind::danger, false, {108, 50}},
        {ButtonKind::outlined, false, {106, 50}}, {ButtonKind::outlinedOnNavy, false, {106, 50}},
        {ButtonKind::text, false, {88, 36}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(buttonSize(buttonLook(c.kind, c.small, ButtonState::normal), label), c.size)
            << buttonKindName(c.kind) << " small " << c.small;
    // A short label still makes a full-height button; a taller one grows it.
    EXPECT_EQ(buttonSize(buttonLook(ButtonKind::filled, false, ButtonState::normal), {10, 12}),
              QSize(54, 50));
    // The text kind adds 16 to the label's height, 20 + 16 = 36 in the table and 30 + 16 = 46
    // here, while filled stays at 50 for labels 12 and 20 high.
    EXPECT_EQ(buttonSize(buttonLook(ButtonKind::text, false, ButtonState::normal), {10, 30}), QSize(34, 46));
}

TEST(ButtonLook, AButtonCarriesItsKindAndSize) {
    for (ButtonKind kind : {ButtonKind::filled, ButtonKind::gold, ButtonKind::outlined, ButtonKind::text,
                            ButtonKind::danger, ButtonKind::outlinedOnNavy}) {
        std::unique_ptr<QPushButton> button(makeButton(QStringLiteral("Go"), kind));
        EXPECT_EQ(buttonKindOf(button.get()), kind);
        EXPECT_FALSE(isSmallButton(button.get()));
        EXPECT_TRUE(button->styleSheet().isEmpty());
    }
    QPushButton plain;
    EXPECT_EQ(buttonKindOf(&plain), std::nullopt);
    plain.setProperty("tlvKind", QStringLiteral("segment"));  // a kind drawn by a sheet
    EXPECT_EQ(buttonKindOf(&plain), std::nullopt);
    EXPECT_EQ(buttonKindOf(nullptr), std::nullopt);
    // The small mark is read apart from the kind: this button still has a kind that buttonKindOf()
    // does not report.
    plain.setProperty("tlvSize", QStringLiteral("small"));
    EXPECT_TRUE(isSmallButton(&plain));
}

TEST(ThinScrollBar, TheHandleFollowsTheShareShownAndThePosition) {
    const ThinScrollBarLook light = thinScrollBarLook(false);
    const ThinScrollBarLook navy = thinScrollBarLook(true);
    const QRect bar(190, 0, 10, 200);
    const QRect navyBar(194, 0, 6, 200);
    // The light look insets the track by 2 on each side, from 10 x 200 to 6 x 196; the navy one
    // fills its bar.
    EXPECT_EQ(thinScrollBarTrack(bar, light), QRect(192, 2, 6, 196));
    EXPECT_EQ(thinScrollBarTrack(navyBar, navy), navyBar);
    // The handle's length is the track's times pageStep / (maximum + pageStep): 196 * 200 / 900 =
    // 43.6, cut to 43. It travels over the remaining 196 - 43 = 153, so half way its top is 2 +
    // 76.5, rounded to 79, and at the end 2 + 153 = 155. For the long list the share is under 1
    // and the least length of 32 holds; in a track of 16 the handle is held to 16.
    const struct {
        const char* what;
        QRect bar;
        ThinScrollBarLook look;
        int maximum, pageStep, position;
        QRect slider;
    } cases[] = {
        {"at the top", bar, light, 700, 200, 0, {192, 2, 6, 43}},
        {"half way", bar, light, 700, 200, 350, {192, 79, 6, 43}},
        {"at the end", bar, light, 700, 200, 700, {192, 155, 6, 43}},
        {"on navy", navyBar, navy, 700, 200, 0, {194, 0, 6, 44}},
        {"a long list keeps the least handle", bar, light, 100000, 200, 0, {192, 2, 6, 32}},
        {"nothing to scroll", bar, light, 0, 200, 0, {192, 2, 6, 196}},
        {"a bar shorter than the least handle", QRect(0, 0, 10, 20), light, 700, 200, 0, {2, 2, 6, 16}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(thinScrollBarSlider(c.bar, c.look, 0, c.maximum, c.pageStep, c.position), c.slider)
            << c.what;
}

TEST(ThinScrollBar, ABarCarriesItsLook) {
    QScrollBar bar(Qt::Vertical);
    EXPECT_EQ(thinScrollBarLookOf(&bar), std::nullopt);
    makeThinScrollBar(&bar, true);
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(thinScrollBarLookOf(&bar));
    EXPECT_EQ(thinScrollBarLookOf(&bar)->extent, 6);
    EXPECT_TRUE(bar.testAttribute(Qt::WA_Hover));
    makeThinScrollBar(&bar, false);
    EXPECT_EQ(thinScrollBarLookOf(&bar)->extent, 10);
    EXPECT_TRUE(bar.styleSheet().isEmpty());
}

}  // namespace
}  // namespace tlv
