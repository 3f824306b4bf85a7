/*
 * Checks the rules behind the device lists without any widget: which entries a list offers, which
 * one is shown for a saved id, how choices are stored, and how a sound level fills the meter. The
 * options built from the present devices are the input for finding the shown entry, where index 0
 * is the default. An empty id stands for the default throughout, both in the options and in the
 * store.
 */
#include "call/devices/device_rules.h"

#include "platform/memory_stores.h"

#include <gtest/gtest.h>

namespace tlv::call::devices {
namespace {

using Kind = MediaDevice::Kind;

// A microphone and the speaker share the id "usb-1", so an id is only unique within its kind. The
// camera stands between the microphones to show that filtering keeps their order.
const std::vector<MediaDevice> kPresent = {
    {Kind::microphone, QStringLiteral("usb-1"), QStringLiteral("USB microphone"), QStringLiteral("a")},
    {Kind::camera, QStringLiteral("cam-2"), QStringLiteral("Desk camera"), QStringLiteral("b")},
    {Kind::microphone, QStringLiteral("jack-4"), QStringLiteral("Headset"), QStringLiteral("c")},
    {Kind::speaker, QStringLiteral("usb-1"), QStringLiteral("USB speaker"), QStringLiteral("d")},
};

TEST(DeviceRules, EachListOffersTheDefaultThenItsKindsDevices) {
    const struct {
        Kind kind;
        std::vector<DeviceOption> options;
    } cases[] = {
        {Kind::microphone,
         {{QString(), QStringLiteral("Default")},
          {QStringLiteral("usb-1"), QStringLiteral("USB microphone")},
          {QStringLiteral("jack-4"), QStringLiteral("Headset")}}},
        {Kind::camera,
         {{QString(), QStringLiteral("Default")}, {QStringLiteral("cam-2"), QStringLiteral("Desk camera")}}},
        {Kind::speaker,
         {{QString(), QStringLiteral("Default")}, {QStringLiteral("usb-1"), QStringLiteral("USB speaker")}}},
    };
    for (const auto& c : cases) EXPECT_EQ(optionsFor(kPresent, c.kind), c.options);
    EXPECT_EQ(optionsFor({}, Kind::camera).size(), 1u);
}

TEST(DeviceRules, TheSavedDeviceIsShownWhilePresentElseTheDefault) {
    const auto microphones = optionsFor(kPresent, Kind::microphone);
    // "cam-2" is present but is a camera, so it is not among the microphone options and gives 0,
    // just like an unplugged device.
    const struct {
        const char* saved;
        int shown;
    } cases[] = {{"", 0}, {"usb-1", 1}, {"jack-4", 2}, {"unplugged", 0}, {"cam-2", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(shownOption(microphones, QString::fromUtf8(c.saved)), c.shown) << c.saved;
}

TEST(DeviceRules, TheChoiceIsKeptByIdAndTheDefaultKeepsNothing) {
    MemoryPreferences preferences;
    EXPECT_EQ(savedDevices(&preferences), ChosenDevices{});
    // Without a store, reading gives the defaults and the write at the end does nothing.
    EXPECT_EQ(savedDevices(nullptr), ChosenDevices{});
    saveDevice(&preferences, Kind::microphone, QStringLiteral("usb-1"));
    saveDevice(&preferences, Kind::camera, QStringLiteral("cam-2"));
    saveDevice(&preferences, Kind::speaker, QStringLiteral("usb-1"));
    EXPECT_EQ(savedDevices(&preferences),
              (ChosenDevices{QStringLiteral("usb-1"), QStringLiteral("cam-2"), QStringLiteral("usb-1")}));
    saveDevice(&preferences, Kind::camera, QString());
    EXPECT_FALSE(preferences.read(preferenceKey(Kind::camera)).has_value());
    EXPECT_EQ(savedDevices(&preferences).camera, QString());
    saveDevice(nullptr, Kind::camera, QStringLiteral("cam-2"));  // no store: nothing happens
}

TEST(DeviceRules, TheMeterFillsFromTheQuietestLevelToFull) {
    // The fraction is (level + 60) / 60 held between 0 and 1: -15 gives 45 / 60 = 0.75 and 6 is
    // cut to 1. NaN compares false with everything, so it needs its own row to prove it ends at 0.
    const struct {
        double level;
        double fraction;
    } cases[] = {{-200, 0}, {-60, 0}, {-70, 0}, {-30, 0.5}, {-15, 0.75}, {0, 1}, {6, 1}, {std::nan(""), 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(meterFraction(c.level), c.fraction) << c.level;
}

}  // namespace
}  // namespace tlv::call::devices
