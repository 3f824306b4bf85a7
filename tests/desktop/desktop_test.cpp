#include "desktop/desktop.h"

#include "platform/linux/xdg_autostart.h"
#include "platform/memory_stores.h"
#include "platform/notifier.h"
#include "recorders.h"
#include "wait.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv {
namespace {

class DesktopTest : public ::testing::Test {
protected:
    // The services are pointers into the fixture and the callback captures it, so a Desktop must
    // not outlive the test; as a local variable it goes first. The callback only counts, which
    // lets a test quit without ending the test process.
    std::unique_ptr<Desktop> desktop(bool tray) {
        return std::make_unique<Desktop>(
            Desktop::Services{&preferences, &notifier, &startAtLogin, tray, [this] { ++ended; }});
    }
    // A dash stands for a key that was never written, which keeps it apart from one stored with an
    // empty value.
    QString stored(const char* key) {
        return preferences.read(QString::fromLatin1(key)).value_or(QStringLiteral("-"));
    }

    MemoryPreferences preferences;
    test::RecordingNotifier notifier;
    // Has to stay above startAtLogin, which takes its path: members are built in the order they
    // are declared. The temporary folder keeps the user's own autostart entries out of it.
    QTemporaryDir config;
    XdgAutostart startAtLogin{QStringLiteral("Tilavo Teacher"), QStringLiteral("/opt/tilavo/TilavoTeacher"),
                              config.path()};
    QWidget window;
    int ended = 0;
};

TEST_F(DesktopTest, FirstStartIsTheDefaultSizeCentred) {
    auto d = desktop(false);
    d->init(&window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(1280, 820));
    EXPECT_EQ(window.minimumSize(), QSize(980, 640));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tilavo Teacher"));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((window.frameGeometry().center() - screenCentre).manhattanLength(), 4);  // whole-pixel halves
    EXPECT_TRUE(test::waitFor([&] { return !window.windowIcon().availableSizes().isEmpty(); }));
}

// A place counts only when it is complete, so the lone width is ignored. Yet something is stored,
// so this isn't a first start and the window isn't centred either.
TEST_F(DesktopTest, OnlyAStoredWidthMeansDefaultSizeNotCentred) {
    preferences.write(QStringLiteral("win_w"), QStringLiteral("1400"));
    const QPoint before = window.pos();
    auto d = desktop(false);
    d->init(&window);
    EXPECT_EQ(window.size(), QSize(1280, 820));
    EXPECT_EQ(window.pos(), before);
}

TEST_F(DesktopTest, StoredPlaceIsRestored) {
    for (const auto& [key, value] :
         {std::pair{"win_x", "40"}, {"win_y", "30.5"}, {"win_w", "1100"}, {"win_h", "700"}})
        preferences.write(QString::fromLatin1(key), QString::fromLatin1(value));
    auto d = desktop(false);
    d->init(&window);
    EXPECT_EQ(window.size(), QSize(1100, 700));
    // The stored 30.5 becomes 31, so fractions are rounded and not cut off.
    EXPECT_EQ(window.pos(), QPoint(40, 31));
}

TEST_F(DesktopTest, MovingStoresThePlaceOnceItSettles) {
    auto d = desktop(false);
    d->init(&window);
    // The condition never holds, so this simply runs the event loop until the place stored after
    // init is written. Clearing afterwards leaves only what the move below causes.
    test::waitFor([] { return false; }, Desktop::kPlaceSettles + 100ms);
    preferences.entries.clear();
    window.move(120, 90);
    window.resize(1000, 700);
    EXPECT_EQ(stored("win_x"), QStringLiteral("-"));  // not while it is still moving
    // Waits for one key and then reads all four, which relies on their being written together.
    ASSERT_TRUE(test::waitFor([&] { return stored("win_w") != QStringLiteral("-"); }));
    EXPECT_EQ(stored("win_x"), QStringLiteral("120"));
    EXPECT_EQ(stored("win_y"), QStringLiteral("90"));
    EXPECT_EQ(stored("win_w"), QStringLiteral("1000"));
    EXPECT_EQ(stored("win_h"), QStringLiteral("700"));
}

TEST_F(DesktopTest, NothingIsStoredWhileMaximised) {
    auto d = desktop(false);
    d->init(&window);
    preferences.entries.clear();
    window.showMaximized();
    test::settle();
    // Saves directly instead of waiting for the delay, so an empty store shows that the maximised
    // state itself prevents it. Back at normal size the same call writes x, y, width and height.
    d->savePlace();
    EXPECT_TRUE(preferences.entries.empty());
    window.showNormal();
    test::settle();
    d->savePlace();
    EXPECT_EQ(preferences.entries.size(), 4u);
}

TEST_F(DesktopTest, CloseHidesToTheTrayAndOpenBringsItBack) {
    auto d = desktop(true);
    d->init(&window);
    EXPECT_EQ(d->trayMenu(), nullptr) << "the tray icon follows the window's first frame";
    ASSERT_TRUE(test::waitFor([&] { return d->trayMenu() != nullptr; }));
    // close() returns false because the window refuses the close event and hides instead.
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ended, 0);

    const QList<QAction*> entries = d->trayMenu()->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->objectName(), QStringLiteral("open"));
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Open Tilavo Teacher"));
    EXPECT_TRUE(entries[1]->isSeparator());
    EXPECT_EQ(entries[2]->objectName(), QStringLiteral("quit"));
    EXPECT_EQ(entries[2]->text(), QStringLiteral("Quit"));
    EXPECT_EQ(d->tray()->toolTip(), QStringLiteral("Tilavo Teacher"));

    entries[0]->trigger();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(DesktopTest, OpenRestoresAMinimisedWindow) {
    auto d = desktop(true);
    d->init(&window);
    window.showMinimized();
    test::settle();
    d->showWindow();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

// With no tray a hidden window could not be brought back, so it goes to the taskbar. Qt still
// calls a minimised window visible.
TEST_F(DesktopTest, WithoutATrayCloseMinimisesInstead) {
    auto d = desktop(false);
    d->init(&window);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
}

// The icon normally waits for the first frame, which a window hidden this early may never draw. It
// is checked at once, without waiting, as it is the only way back.
TEST_F(DesktopTest, ClosedBeforeItsFirstFrameTheWindowStillHasItsTray) {
    auto d = desktop(true);
    d->init(&window);
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_NE(d->tray(), nullptr);
}

TEST_F(DesktopTest, QuitClosesTheWindowAndEndsTheProcess) {
    auto d = desktop(true);
    d->init(&window);
    ASSERT_TRUE(test::waitFor([&] { return d->trayMenu() != nullptr; }));
    // Entry 2 is Quit, after Open and the separator. Unlike a plain close, it also removes the
    // tray icon and calls the end callback exactly once.
    d->trayMenu()->actions()[2]->trigger();
    EXPECT_TRUE(d->quitting());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(d->tray(), nullptr);
    EXPECT_EQ(ended, 1);
}

TEST_F(DesktopTest, BackgroundStartStaysInTheTrayOnlyWhenThereIsOne) {
    auto inTray = desktop(true);
    inTray->init(&window, /*startInBackground=*/true);
    EXPECT_FALSE(window.isVisible());
    EXPECT_NE(inTray->tray(), nullptr) << "the tray is all there is to see";

    // Declared before its Desktop so that it is destroyed after it. Without a tray the request for
    // the background is overruled, or nothing would be on screen.
    QWidget other;
    auto noTray = desktop(false);
    noTray->init(&other, /*startInBackground=*/true);
    EXPECT_TRUE(other.isVisible());
}

TEST_F(DesktopTest, ClickingANotificationShowsTheWindow) {
    auto d = desktop(true);
    d->init(&window);
    window.hide();
    d->notify(QStringLiteral("Notifications work"), QStringLiteral("You'll be reminded before each class."));
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0],
              QStringLiteral("Notifications work | You'll be reminded before each class."));
    // Runs the click action that came with the latest notification, as if the user had clicked it.
    notifier.lastClick();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(DesktopTest, StartAtLoginRoundTrip) {
    auto d = desktop(false);
    EXPECT_FALSE(d->startsWithWindows());
    EXPECT_TRUE(d->setStartsWithWindows(true));
    EXPECT_TRUE(d->startsWithWindows());
    EXPECT_TRUE(d->setStartsWithWindows(false));
    EXPECT_FALSE(d->startsWithWindows());
}

TEST(XdgAutostart, EntryRunsTheExecutableInTheBackground) {
    QTemporaryDir config;
    XdgAutostart entry(QStringLiteral("Tilavo Teacher"),
                       QStringLiteral("/opt/Tilavo Apps/100%/TilavoTeacher"), config.path());
    EXPECT_EQ(entry.entryPath(), config.filePath(QStringLiteral("autostart/Tilavo-Teacher.desktop")));
    // The quotes hold the path together across its space. A percent sign begins a field code in an
    // Exec line, so a literal one is doubled.
    EXPECT_EQ(entry.execLine(), QStringLiteral("\"/opt/Tilavo Apps/100%%/TilavoTeacher\" --background"));
    ASSERT_TRUE(entry.setEnabled(true));
    QFile file(entry.entryPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("\nExec=\"/opt/Tilavo Apps/100%%/TilavoTeacher\" --background\n")));
    EXPECT_TRUE(entry.isEnabled());
}

TEST(XdgAutostart, OnlyOurOwnVisibleEntryCountsAsEnabled) {
    QTemporaryDir config;
    XdgAutostart entry(QStringLiteral("Tilavo Teacher"), QStringLiteral("/usr/bin/TilavoTeacher"),
                       config.path());
    EXPECT_FALSE(entry.isEnabled());
    EXPECT_TRUE(entry.setEnabled(false));  // nothing to remove is fine

    ASSERT_TRUE(entry.setEnabled(true));
    // Same name and folder, so it finds the same file, but that file starts another executable and
    // doesn't count as its own.
    XdgAutostart moved(QStringLiteral("Tilavo Teacher"), QStringLiteral("/opt/new/TilavoTeacher"),
                       config.path());
    EXPECT_FALSE(moved.isEnabled());

    QFile file(entry.entryPath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    // In a desktop entry Hidden=true means the same as deleted, so the file is there but must not
    // count. Closing it first gets the line to disk before it is read.
    file.write("Hidden=true\n");
    file.close();
    EXPECT_FALSE(entry.isEnabled());

    EXPECT_TRUE(entry.setEnabled(false));
    EXPECT_FALSE(QFile::exists(entry.entryPath()));
}

}  // namespace
}  // namespace tlv
