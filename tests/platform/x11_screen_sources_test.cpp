// What can be shared on an X11 desktop, on a virtual display of the test's own (with_xvfb.sh).
#include "platform/linux/x11_screen_sources.h"

#include "wait.h"

#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace tlv {
namespace {

// Turns the callback of `list` into a return value by running the event loop until it answers. No
// answer fails the test and gives an empty list, so callers check the size or the match before
// they use an element.
std::vector<CaptureSource> listed(CaptureKind kind) {
    X11ScreenSources sources;
    std::optional<std::vector<CaptureSource>> answer;
    QObject receiver;
    sources.list(kind, ScreenSources::kThumbnail, &receiver,
                 [&answer](std::vector<CaptureSource> found) { answer = std::move(found); });
    EXPECT_TRUE(test::waitFor([&] { return answer.has_value(); }));
    return answer.value_or(std::vector<CaptureSource>{});
}

TEST(X11ScreenSources, EachScreenWithAThumbnail) {
    // Window ids and screen grabs here are those of X11, so another Qt platform stops the test
    // with a hint on how to run it.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run through with_xvfb.sh";
    const auto screens = listed(CaptureKind::screens);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].id, QStringLiteral("screen:0"));
    EXPECT_EQ(screens[0].name, QStringLiteral("Screen 1"));
    const QImage thumbnail = QImage::fromData(screens[0].thumbnail);
    // Stops here if the bytes do not decode, as the size of a null image would say nothing useful.
    // The size below follows from the tighter side: 320/1280 is 0.25 and 180/800 is 0.225, so the
    // scale is 0.225 and the width 1280 × 0.225 = 288.
    ASSERT_FALSE(thumbnail.isNull());
    // 1280 × 800 fitted inside 320 × 180.
    EXPECT_EQ(thumbnail.size(), QSize(288, 180));
}

TEST(X11ScreenSources, ShownTitledWindowsOnly) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run through with_xvfb.sh";
    QWidget notes;
    notes.setWindowTitle(QStringLiteral("Lesson notes — Surah Al-Mulk"));
    notes.setStyleSheet(QStringLiteral("background: #0F7C74"));
    notes.resize(400, 300);
    notes.show();
    // Has a title but is never shown, so the title alone must not be enough to get a window
    // listed.
    QWidget hidden;
    hidden.setWindowTitle(QStringLiteral("Hidden"));
    hidden.resize(200, 200);
    // Being visible is not enough for a picture: the window must also be exposed before it has
    // anything on screen to capture. The visibility test comes first because the window handle
    // exists once the widget has been shown.
    ASSERT_TRUE(test::waitFor([&] { return notes.isVisible() && notes.windowHandle()->isExposed(); }));
    test::settle();

    const auto windows = listed(CaptureKind::windows);
    std::optional<CaptureSource> found;
    for (const CaptureSource& source : windows) {
        EXPECT_NE(source.name, QStringLiteral("Hidden"));
        if (source.name == notes.windowTitle()) found = source;
    }
    ASSERT_TRUE(found) << windows.size() << " windows listed";
    // The id carries the native window id in decimal, which ties the entry to this very window and
    // not just to one with the same title.
    EXPECT_EQ(found->id, QStringLiteral("window:%1").arg(notes.winId()));
    const QImage thumbnail = QImage::fromData(found->thumbnail);
    ASSERT_FALSE(thumbnail.isNull());
    // The height decides: 180/300 is 0.6, and 400 × 0.6 = 240.
    EXPECT_EQ(thumbnail.size(), QSize(240, 180));
    // The window's own picture, teal.
    const QColor middle = thumbnail.pixelColor(120, 90);
    // The tolerance of 8 leaves room for small colour shifts from scaling and encoding, while
    // still telling teal from a blank or black picture.
    EXPECT_NEAR(middle.red(), 0x0F, 8);
    EXPECT_NEAR(middle.green(), 0x7C, 8);
}

}  // namespace
}  // namespace tlv
