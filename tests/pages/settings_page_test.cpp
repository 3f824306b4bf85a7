/*
 * Drives the settings page through its buttons and switch and checks the effect on the services
 * behind it. The fixture supplies a signed-in teacher and recording or fake services for
 * notifications, links and starting at login, so nothing on the real desktop changes. The start
 * switch is filled in some time after the page is shown, so tests wait for its state before
 * clicking. The last test opens the page twice over the same preferences to show that a device
 * choice outlives the page.
 */
#include "pages/settings_page.h"

#include "call/devices/device_chooser.h"
#include "desktop/desktop.h"
#include "platform/notifier.h"
#include "platform/platform_services.h"
#include "platform/start_at_login.h"
#include "platform/url_launcher.h"
#include "recorders.h"
#include "scripted_room.h"
#include "signed_in.h"
#include "wait.h"
#include "widgets/dropdown.h"
#include "widgets/switch.h"
#include "widgets/text_block.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tlv {
namespace {

// Stands in for the system's registration. With refuses set, a change returns false and leaves
// enabled as it was, like a system that denies the change; reads counts how often the state was
// asked for.
class FakeStartAtLogin : public StartAtLogin {
public:
    bool isEnabled() override {
        ++reads;
        return enabled;
    }
    bool setEnabled(bool on) override {
        if (refuses) return false;
        enabled = on;
        return true;
    }
    bool enabled = true;
    bool refuses = false;
    int reads = 0;
};

class SettingsPageTest : public ::testing::Test {
protected:
    // The services are handed over as pointers into this fixture, and each test gets a new
    // fixture, so they must be registered again before every test.
    void SetUp() override { registerPlatformServices({&teacher.preferences, &teacher.secrets, &urls}); }

    test::SignedIn teacher;
    FakeStartAtLogin startAtLogin;
    test::RecordingNotifier notifier;
    test::RecordingUrls urls;
    // Declared last because it takes the addresses of the members above: it is built after them
    // and destroyed before them.
    Desktop desktop{Desktop::Services{&teacher.preferences, &notifier, &startAtLogin, false, [] {}}};
};

TEST_F(SettingsPageTest, SwitchWaitsForTheRegistrationStateThenShowsIt) {
    SettingsPage page(*teacher.session, desktop, QStringLiteral("/teach/security"));
    page.show();
    // The fake reports true, yet right after show() the switch is off and disabled. Until the
    // state has been read it must neither claim one nor accept a click.
    EXPECT_FALSE(page.startSwitch()->isEnabled());
    EXPECT_FALSE(page.startSwitch()->isChecked());
    ASSERT_TRUE(test::waitFor([&] { return page.startsWithWindows().has_value(); }));
    EXPECT_TRUE(page.startSwitch()->isEnabled());
    EXPECT_TRUE(page.startSwitch()->isChecked());
    // Showing the page costs one read of the registration.
    EXPECT_EQ(startAtLogin.reads, 1);
}

TEST_F(SettingsPageTest, SwitchChangesTheRegistrationOrKeepsItsPosition) {
    SettingsPage page(*teacher.session, desktop, QStringLiteral("/teach/security"));
    page.show();
    ASSERT_TRUE(test::waitFor([&] { return page.startSwitch()->isEnabled(); }));
    // The registration starts enabled, so this click turns it off, both on the switch and in the
    // fake.
    page.startSwitch()->click();
    EXPECT_FALSE(page.startSwitch()->isChecked());
    EXPECT_FALSE(startAtLogin.enabled);

    // The next click tries to turn it back on and is refused. The switch must stay off, matching
    // the registration, instead of showing what was asked for.
    startAtLogin.refuses = true;
    page.startSwitch()->click();
    EXPECT_FALSE(page.startSwitch()->isChecked());
    EXPECT_EQ(page.startsWithWindows(), false);
}

TEST_F(SettingsPageTest, TestShowsANotification) {
    SettingsPage page(*teacher.session, desktop, QStringLiteral("/teach/security"));
    page.testButton()->click();
    EXPECT_EQ(
        notifier.shown,
        QStringList{QStringLiteral("Notifications work | You will see class reminders like this one.")});
}

TEST_F(SettingsPageTest, AccountPanel) {
    SettingsPage page(*teacher.session, desktop, QStringLiteral("/teach/security"));
    EXPECT_EQ(page.findChild<TextBlock*>(QStringLiteral("accountName"))->text(),
              QStringLiteral("Amina Rahman"));
    EXPECT_EQ(page.findChild<TextBlock*>(QStringLiteral("accountWhere"))->text(),
              QStringLiteral("amina@noor.example · Noor Quran Academy"));
    page.securityButton()->click();
    ASSERT_EQ(urls.opened.size(), 1);
    // The page joins the academy's origin with the path given to its constructor.
    EXPECT_EQ(urls.opened[0].toString(), teacher.academyOrigin() + QStringLiteral("/teach/security"));
}

TEST_F(SettingsPageTest, ChangeAcademyForgetsIt) {
    SettingsPage page(*teacher.session, desktop, QStringLiteral("/teach/security"));
    page.changeAcademyButton()->click();
    ASSERT_TRUE(test::waitFor([&] { return !teacher.session->academy().has_value(); }));
    // The server hears of it on the side, just after.
    EXPECT_TRUE(test::waitFor([&] { return teacher.server.activeSessions("amina@noor.example") == 0; }));
}

// The class's sound and camera follow "On this PC"; what is chosen there is what the page shows
// when it is opened again.
TEST_F(SettingsPageTest, TheClassDevicesFollowOnThisPcAndKeepTheirChoice) {
    test::ScriptedRoomClient client;
    // One camera gives a list of two entries, with the camera at index 1; the waits for a count of
    // 2 below rely on this.
    client.devices = {{call::MediaDevice::Kind::camera, QStringLiteral("cam-2"),
                       QStringLiteral("Desk camera"), QStringLiteral("videotestsrc")}};
    // Each call builds a new page and a new device panel, while the client and the preferences are
    // shared between them.
    const auto open = [&] {
        auto page = std::make_unique<SettingsPage>(
            *teacher.session, desktop, QStringLiteral("/teach/security"), QList<QWidget*>{},
            QList<QWidget*>{call::deviceChoicePanel(&client, &teacher.preferences)});
        // A fixed size and show() let the layout place its widgets, which the comparison of
        // heights below needs.
        page->resize(900, 1400);
        page->show();
        return page;
    };
    auto page = open();
    auto* cameras = page->findChild<Dropdown*>(QStringLiteral("cameraList"));
    ASSERT_NE(cameras, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return cameras->count() == 2; }));
    // Positions are mapped to the page because y() alone is relative to each widget's own parent.
    const auto top = [&](QWidget* widget) { return widget->mapTo(page.get(), QPoint()).y(); };
    EXPECT_LT(top(page->testButton()), top(cameras));
    EXPECT_LT(top(cameras), top(page->findChild<TextBlock*>(QStringLiteral("accountName"))));

    cameras->setCurrentIndex(1);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex(), so the test
    // emits it to act as the user.
    emit cameras->activated(1);
    // The first page is destroyed before the second opens, so the choice can't be carried over by
    // a live widget. It also ends the old cameras pointer, which is looked up again below.
    page.reset();
    page = open();
    cameras = page->findChild<Dropdown*>(QStringLiteral("cameraList"));
    ASSERT_TRUE(test::waitFor([&] { return cameras->count() == 2; }));
    EXPECT_EQ(cameras->currentText(), QStringLiteral("Desk camera"));
}

}  // namespace
}  // namespace tlv
