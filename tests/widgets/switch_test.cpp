/*
 * Clicks and presses keys on a shown switch, then compares its checked state, its thumb position
 * and the pixels it paints. The thumb position runs from 0 when off to 1 when on and is animated
 * in between, so colours are read only after the animation has ended. The trackColor helper does
 * that waiting, and the tests that need a settled position wait or set the state before showing.
 */
#include "widgets/switch.h"

#include "pixels.h"
#include "style/theme.h"
#include "wait.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tlv {
namespace {

// The track away from the thumb: left end when on, right end when off.
QColor trackColor(Switch& toggle) {
    // A grab taken during the slide could catch the thumb or a colour between the two states.
    EXPECT_TRUE(test::waitFor([&] { return !toggle.isAnimating(); }));
    const QImage image = test::shot(&toggle);
    // The sample lies 10 pixels in from the end the thumb has left: x is 10 when on, and the width
    // less 10 when off.
    const int x = toggle.isChecked() ? 2 + 8 : toggle.width() - 2 - 8;
    return image.pixelColor(x, toggle.height() / 2);
}

TEST(Switch, ClickAndSpaceToggle) {
    Switch toggle;
    test::showAt(toggle, toggle.sizeHint());
    EXPECT_TRUE(toggle.isCheckable());
    EXPECT_FALSE(toggle.isChecked());

    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isChecked());
    QTest::keyClick(&toggle, Qt::Key_Space);
    EXPECT_FALSE(toggle.isChecked());
    QTest::keyClick(&toggle, Qt::Key_Space);
    EXPECT_TRUE(toggle.isChecked());
    // The earlier click, given no position, lands in the centre. This one lands 3 pixels from the
    // top right corner, so the area around the track must react as well.
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(toggle.width() - 3, 3));
    EXPECT_FALSE(toggle.isChecked());
}

TEST(Switch, TrackIsTealWhenOnAndGreyWhenOff) {
    Switch toggle;
    test::showAt(toggle, toggle.sizeHint());
    const struct {
        bool checked;
        QColor track;
        qreal thumb;
    } steps[] = {{false, colors::fieldLine, 0}, {true, colors::teal, 1}, {false, colors::fieldLine, 0}};
    for (const auto& step : steps) {
        // Clicks only on a change of state: the first step finds the switch already off, and the
        // next two click once each.
        if (toggle.isChecked() != step.checked) QTest::mouseClick(&toggle, Qt::LeftButton);
        EXPECT_EQ(trackColor(toggle), step.track) << step.checked;
        EXPECT_EQ(toggle.thumbPosition(), step.thumb);
        // The thumb is white, on the side of its state.
        const QImage image = test::shot(&toggle);
        // The sample is 18 pixels in from the edge the thumb rests against, well away from the
        // point where the track is sampled.
        const int thumbX = step.checked ? toggle.width() - 2 - 16 : 2 + 16;
        EXPECT_EQ(image.pixelColor(thumbX, toggle.height() / 2), QColor(Qt::white)) << step.checked;
    }
}

TEST(Switch, ThumbSlidesRatherThanJumps) {
    Switch toggle;
    test::showAt(toggle, toggle.sizeHint());
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isAnimating());
    EXPECT_LT(toggle.thumbPosition(), 1);
    ASSERT_TRUE(test::waitFor([&] { return !toggle.isAnimating(); }, std::chrono::milliseconds(2000)));
    EXPECT_EQ(toggle.thumbPosition(), 1);
}

TEST(Switch, DisabledIsFadedAndIgnoresClicks) {
    Switch toggle;
    // Set before the switch is shown, and the thumb is expected at its end with no wait for a
    // slide.
    toggle.setChecked(true);
    toggle.setEnabled(false);
    toggle.setAccessibleName(QStringLiteral("Reminders"));
    test::showAt(toggle, toggle.sizeHint());
    EXPECT_EQ(toggle.thumbPosition(), 1);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isChecked());
    // The teal track at 38 % over the window.
    const QColor track = test::pixel(&toggle, {10, toggle.height() / 2});
    EXPECT_TRUE(test::sameColor(track, QColor(157, 200, 200), 3)) << track.name().toStdString();
    EXPECT_EQ(toggle.accessibleName(), QStringLiteral("Reminders"));
}

}  // namespace
}  // namespace tlv
