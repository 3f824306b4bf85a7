// The class's device choice, offscreen, with devices the test plugs in and unplugs.
#include "call/devices/device_chooser.h"

#include "call/devices/device_rules.h"
#include "call/devices/level_meter.h"
#include "platform/memory_stores.h"
#include "scripted_room.h"
#include "wait.h"
#include "widgets/dropdown.h"
#include "widgets/text_block.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace tlv::call {
namespace {

using namespace std::chrono_literals;
using Kind = MediaDevice::Kind;
using test::waitFor;

// The second field is the id, which the tests look for in the preferences and in the watch's
// calls. The third is the name the lists show and `pick` searches for.
const MediaDevice kUsbMicrophone{Kind::microphone, QStringLiteral("usb-1"), QStringLiteral("USB microphone"),
                                 QStringLiteral("a")};
const MediaDevice kHeadset{Kind::microphone, QStringLiteral("jack-4"), QStringLiteral("Headset"),
                           QStringLiteral("b")};
const MediaDevice kDeskCamera{Kind::camera, QStringLiteral("cam-2"), QStringLiteral("Desk camera"),
                              QStringLiteral("c")};
const MediaDevice kUsbSpeaker{Kind::speaker, QStringLiteral("usb-2"), QStringLiteral("USB speaker"),
                              QStringLiteral("d")};

// Keeps the list's own order, so a comparison with a literal checks the order as well as the
// content.
QStringList itemsOf(Dropdown* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
}

// Picks the entry named `name` as the teacher would.
void pick(Dropdown* list, const QString& name) {
    // An absent name gives -1. The assertion then leaves only this helper, and the calling test
    // goes on with the old choice.
    const int index = list->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    list->setCurrentIndex(index);
    // Setting the index in code is not a user's activation in Qt's combo boxes, so the signal is
    // sent by hand, after the index, when a slot reading the current entry already finds the new
    // one.
    emit list->activated(index);
}

// The choosers are made as children of `window`, so they are shown and hidden with it. The
// preferences belong to the fixture and outlast a chooser that a test deletes.
class DeviceChooserTest : public ::testing::Test {
protected:
    // One list holds all kinds. A test that needs other devices replaces it before the chooser is
    // shown.
    void SetUp() override { client.devices = {kUsbMicrophone, kHeadset, kDeskCamera, kUsbSpeaker}; }

    // Returns with the page on screen but perhaps not yet loaded, so callers wait for `watch()`
    // before they read the lists.
    DeviceChooser* show() {
        auto* chooser = new DeviceChooser(&client, &preferences, &window, 5ms);
        window.resize(560, 500);
        chooser->resize(520, 460);
        window.show();
        chooser->show();
        return chooser;
    }

    QWidget window;
    test::ScriptedRoomClient client;
    MemoryPreferences preferences;
};

TEST_F(DeviceChooserTest, DevicesAreWatchedAndHeardOnlyWhileOnScreen) {
    // Made directly and not through `show()`, since the state before the first showing is checked
    // too.
    auto* chooser = new DeviceChooser(&client, &preferences, &window, 5ms);
    EXPECT_EQ(client.watchesMade, 0);  // made, not shown: nothing is loaded
    EXPECT_EQ(itemsOf(chooser->list(Kind::microphone)), QStringList({"Default"}));
    window.show();
    ASSERT_TRUE(waitFor([&] { return chooser->watch() != nullptr; }));
    EXPECT_EQ(client.watchesMade, 1);
    EXPECT_EQ(itemsOf(chooser->list(Kind::microphone)),
              QStringList({"Default", "USB microphone", "Headset"}));
    EXPECT_EQ(itemsOf(chooser->list(Kind::camera)), QStringList({"Default", "Desk camera"}));
    EXPECT_EQ(itemsOf(chooser->list(Kind::speaker)), QStringList({"Default", "USB speaker"}));
    // A call is written as "listen", the microphone's id and the speaker's id with a space between
    // each. Two empty ids, the defaults, leave the two trailing spaces.
    EXPECT_EQ(client.lastWatch->calls, QStringList({"listen  "}));
    EXPECT_TRUE(chooser->metering());

    // The meter follows the microphone.
    client.lastWatch->level = -30;
    // The meter runs from -60 to 0, so -30 gives (-30 + 60) / 60 = 0.5, a value a double holds
    // exactly, which makes `==` usable here.
    EXPECT_TRUE(waitFor([&] { return chooser->meter()->fraction() == 0.5; }));
    client.lastWatch->level = DeviceWatch::kSilent;
    EXPECT_TRUE(waitFor([&] { return chooser->meter()->fraction() == 0; }));

    chooser->testSoundButton()->click();
    EXPECT_EQ(client.lastWatch->calls.back(), QStringLiteral("test sound"));

    // Hidden (the window in the tray), the meter stops and the devices are let go.
    window.hide();
    // Checked without waiting, so the release has to happen within the hide itself. The client's
    // own pointer is checked as well, because the chooser's being null would not show that the
    // watch is gone.
    EXPECT_FALSE(chooser->metering());
    EXPECT_EQ(chooser->watch(), nullptr);
    EXPECT_EQ(client.lastWatch, nullptr);
    window.show();
    EXPECT_TRUE(waitFor([&] { return chooser->metering(); }));
    // Showing the page again makes a second watch, as the first was given up on hiding.
    EXPECT_EQ(client.watchesMade, 2);
}

// Opened from the class room, the devices are checked through the room where it offers it (its
// own sound), else as anywhere else.
TEST_F(DeviceChooserTest, DuringAClassTheRoomChecksTheDevices) {
    // The room has one microphone and the client all four devices, so the content of the list
    // tells which of them was asked.
    test::ScriptedRoom room({});
    room.offersDevices = true;
    room.devices = {kUsbMicrophone};
    auto* chooser = new DeviceChooser(&client, &preferences, &window, 5ms);
    // Set before the window is shown, because the source of the watch is picked at the showing.
    chooser->setRoom(&room);
    window.show();
    ASSERT_TRUE(waitFor([&] { return chooser->watch() != nullptr; }));
    EXPECT_EQ(chooser->watch(), room.lastWatch.data());
    EXPECT_EQ(client.watchesMade, 0);
    EXPECT_EQ(itemsOf(chooser->list(Kind::microphone)), QStringList({"Default", "USB microphone"}));
    chooser->testSoundButton()->click();
    EXPECT_EQ(room.lastWatch->calls.back(), QStringLiteral("test sound"));

    // The room stays set and only stops offering devices. Hiding and showing makes the chooser
    // pick its source again, and this time it falls back to the client.
    window.hide();
    room.offersDevices = false;
    window.show();
    ASSERT_TRUE(waitFor([&] { return chooser->watch() != nullptr; }));
    EXPECT_EQ(chooser->watch(), client.lastWatch.data());
}

TEST_F(DeviceChooserTest, TheChoiceIsKeptAcrossARestartOfThePage) {
    auto* chooser = show();
    ASSERT_TRUE(waitFor([&] { return chooser->watch() != nullptr; }));
    // Each pick should add one entry, and an entry carries all three choices, not just the one
    // that changed. The last entry therefore equals the full set.
    std::vector<ChosenDevices> told;
    QObject::connect(chooser, &DeviceChooser::chosen,
                     [&](const ChosenDevices& devices) { told.push_back(devices); });
    pick(chooser->list(Kind::microphone), QStringLiteral("Headset"));
    pick(chooser->list(Kind::camera), QStringLiteral("Desk camera"));
    pick(chooser->list(Kind::speaker), QStringLiteral("USB speaker"));
    const ChosenDevices all{QStringLiteral("jack-4"), QStringLiteral("cam-2"), QStringLiteral("usb-2")};
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told.back(), all);
    EXPECT_EQ(devices::savedDevices(&preferences), all);
    // The microphone and speaker heard follow the choice; the camera is not heard.
    EXPECT_EQ(client.lastWatch->calls, QStringList({"listen  ", "listen jack-4 ", "listen jack-4 usb-2"}));
    // Only the preferences are left after this, so whatever the next page shows has been read from
    // them.
    delete chooser;

    // The page made again shows the choice.
    auto* again = show();
    ASSERT_TRUE(waitFor([&] { return again->watch() != nullptr; }));
    EXPECT_EQ(again->list(Kind::microphone)->currentText(), QStringLiteral("Headset"));
    EXPECT_EQ(again->list(Kind::camera)->currentText(), QStringLiteral("Desk camera"));
    EXPECT_EQ(again->list(Kind::speaker)->currentText(), QStringLiteral("USB speaker"));
    // The new watch has a call list of its own. Its single entry shows that the saved devices are
    // heard from the start, without the defaults being heard first.
    EXPECT_EQ(client.lastWatch->calls, QStringList({"listen jack-4 usb-2"}));

    // Back to the default: nothing is kept.
    pick(again->list(Kind::camera), QStringLiteral("Default"));
    // Choosing the default removes the entry; an empty text is not stored in its place.
    EXPECT_FALSE(preferences.read(devices::preferenceKey(Kind::camera)).has_value());
}

TEST_F(DeviceChooserTest, ASavedDeviceThatIsGoneShowsTheDefaultAndComesBackWithIt) {
    devices::saveDevice(&preferences, Kind::camera, QStringLiteral("cam-2"));
    devices::saveDevice(&preferences, Kind::microphone, QStringLiteral("usb-1"));
    // Neither saved device is present now, so both lists have to fall back.
    client.devices = {kHeadset};
    auto* chooser = show();
    ASSERT_TRUE(waitFor([&] { return chooser->watch() != nullptr; }));
    EXPECT_EQ(chooser->list(Kind::camera)->currentText(), QStringLiteral("Default"));
    EXPECT_EQ(chooser->list(Kind::microphone)->currentText(), QStringLiteral("Default"));
    // Showing the default must not overwrite the saved id, or the device could not be chosen again
    // once it is plugged in.
    EXPECT_EQ(devices::savedDevices(&preferences).camera, QStringLiteral("cam-2"));
    EXPECT_EQ(client.lastWatch->calls, QStringList({"listen  "}));  // the default microphone is heard

    // Plugged in while shown: it appears, and the saved one is chosen again.
    client.lastWatch->setPresent({kHeadset, kUsbMicrophone, kDeskCamera});
    // Read straight after `setPresent`, so the lists have to be updated within that call.
    EXPECT_EQ(itemsOf(chooser->list(Kind::camera)), QStringList({"Default", "Desk camera"}));
    EXPECT_EQ(chooser->list(Kind::camera)->currentText(), QStringLiteral("Desk camera"));
    EXPECT_EQ(chooser->list(Kind::microphone)->currentText(), QStringLiteral("USB microphone"));
    EXPECT_EQ(client.lastWatch->calls.back(), QStringLiteral("listen usb-1 "));

    // Unplugged while shown: gone from the list, the default shown, the choice kept.
    client.lastWatch->setPresent({kHeadset});
    EXPECT_EQ(itemsOf(chooser->list(Kind::microphone)), QStringList({"Default", "Headset"}));
    EXPECT_EQ(chooser->list(Kind::microphone)->currentText(), QStringLiteral("Default"));
    // The sound falls back together with the list: the last call names no microphone, while the
    // saved id below still does.
    EXPECT_EQ(client.lastWatch->calls.back(), QStringLiteral("listen  "));
    EXPECT_EQ(devices::savedDevices(&preferences).microphone, QStringLiteral("usb-1"));
}

TEST_F(DeviceChooserTest, WithoutTheMediaModuleOnlyTheDefaultsAreOffered) {
    client.offersDevices = false;
    auto* chooser = show();
    // The block can be found whether or not it applies, so its visibility is what the test waits
    // for.
    auto* unavailable = chooser->findChild<TextBlock*>(QStringLiteral("devicesUnavailable"));
    ASSERT_NE(unavailable, nullptr);
    ASSERT_TRUE(waitFor([&] { return unavailable->isVisible(); }));
    // The lists keep their default entry but are disabled, so there is nothing to pick and no
    // saved choice can be changed.
    for (Kind kind : {Kind::microphone, Kind::camera, Kind::speaker}) {
        EXPECT_EQ(itemsOf(chooser->list(kind)), QStringList({"Default"}));
        EXPECT_FALSE(chooser->list(kind)->isEnabled());
    }
    EXPECT_FALSE(chooser->testSoundButton()->isEnabled());
}

}  // namespace
}  // namespace tlv::call
