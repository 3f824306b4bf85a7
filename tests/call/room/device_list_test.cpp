// The devices offered for the class, with a device provider of the test's own standing in for the
// system's: its devices are GStreamer test sources, and the test plugs and unplugs them.
#include "call/room/device_list.h"

#include "call/room/audio_engine.h"
#include "call/room/device_watch.h"
#include "test_devices.h"
#include "wait.h"

#include <QSignalSpy>

#include <gst/gst.h>
#include <gtest/gtest.h>

namespace tlv::call {
namespace {

using Kind = MediaDevice::Kind;

// Gives the first device in list order with this name, or null when there is none. The tests look
// a device up again after each change instead of keeping the pointer.
const MediaDevice* byName(const DeviceList& list, const QString& name) {
    for (const MediaDevice& device : list.devices())
        if (device.name == name) return &device;
    return nullptr;
}

// One device is added before the list starts and one after, so both the first listing and the
// later updates are covered.
TEST(DeviceList, ListsDevicesAndFollowsTheirComingsAndGoings) {
    GstDeviceProvider* provider = test::testProvider();
    ASSERT_NE(provider, nullptr);
    GstDevice* headset =
        test::testDevice("Headset microphone", "Audio/Source", "headset-17", "audiotestsrc", "freq", "523");
    // The provider takes the device over here, so the test never unrefs the device itself, only
    // the provider.
    gst_device_provider_device_add(provider, headset);

    DeviceList list;
    QSignalSpy changed(&list, &DeviceList::changed);
    ASSERT_TRUE(list.start());
    const MediaDevice* found = byName(list, QStringLiteral("Headset microphone"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->kind, Kind::microphone);
    EXPECT_EQ(found->id, QStringLiteral("headset-17"));
    // The factory name and the property given to testDevice above come back as launch syntax, with
    // the value in quotes.
    EXPECT_EQ(found->element, QStringLiteral("audiotestsrc freq=\"523\""));
    // The description captures from the device.
    GError* error = nullptr;
    // gst_parse_launch can return an element and still set an error, for an unknown property say,
    // so the error is checked apart from the element.
    GstElement* made = gst_parse_launch(found->element.toUtf8().constData(), &error);
    EXPECT_EQ(error, nullptr);
    if (made) gst_object_unref(made);

    // Plugged in during the class, and unplugged.
    GstDevice* camera =
        test::testDevice("Desk camera", "Video/Source", "cam-2", "videotestsrc", "pattern", "ball");
    gst_device_provider_device_add(provider, camera);
    // The list may follow the provider with a delay, hence the wait. It is an ASSERT because the
    // next line dereferences the lookup.
    ASSERT_TRUE(test::waitFor([&] { return byName(list, QStringLiteral("Desk camera")) != nullptr; }));
    EXPECT_EQ(byName(list, QStringLiteral("Desk camera"))->kind, Kind::camera);
    gst_device_provider_device_remove(provider, headset);
    EXPECT_TRUE(test::waitFor([&] { return byName(list, QStringLiteral("Headset microphone")) == nullptr; }));
    // At least one signal for the camera arriving and one for the headset leaving; a lower bound
    // leaves room for extra ones.
    EXPECT_GE(changed.count(), 2);

    gst_device_provider_device_remove(provider, camera);
    gst_object_unref(provider);
}

TEST(DeviceList, ARoomCapturesFromTheChosenDevicesThatArePresent) {
    const std::vector<MediaDevice> present = {
        {Kind::microphone, QStringLiteral("usb-1"), QStringLiteral("USB microphone"),
         QStringLiteral("usb mic")},
        {Kind::speaker, QStringLiteral("usb-2"), QStringLiteral("USB speaker"),
         QStringLiteral("usb speaker")},
    };
    MediaDevices devices;
    devices.microphone = QStringLiteral("default mic");
    // Same text as the microphone above: the choice must replace the microphone and leave this
    // fallback as it was.
    devices.defaultMicrophone = QStringLiteral("default mic");
    devices.camera = QStringLiteral("default camera");
    devices.audioOutput = QStringLiteral("default speaker");
    devices.microphoneId = QStringLiteral("usb-1");
    // No entry in `present` has this id, so the camera has to keep its default description.
    devices.cameraId = QStringLiteral("unplugged");
    devices.speakerId = QStringLiteral("usb-2");
    const MediaDevices chosen = withChosenDevices(devices, present);
    EXPECT_EQ(chosen.microphone, QStringLiteral("usb mic"));
    EXPECT_EQ(chosen.camera, QStringLiteral("default camera"));
    EXPECT_EQ(chosen.audioOutput, QStringLiteral("usb speaker"));
    // Should the chosen ones fail during the class, the defaults take over.
    EXPECT_EQ(chosen.defaultMicrophone, QStringLiteral("default mic"));
    // Never set above, so it must still equal a fresh struct's value: choosing a speaker does not
    // write to the default.
    EXPECT_EQ(chosen.defaultAudioOutput, MediaDevices{}.defaultAudioOutput);
}

// What a device reports goes into a description: it stays one property of one element.
TEST(DeviceList, AnOddDeviceValueStaysInItsProperty) {
    GstDeviceProvider* provider = test::testProvider();
    ASSERT_NE(provider, nullptr);
    // Unescaped, the first quote would end the value and "! fakesink" would add a second element.
    // The backslash before the second quote catches escaping of quotes alone: \" would become \\",
    // an escaped backslash and then a closing quote.
    const char* odd = R"(/tmp/mic" ! fakesink name=\"x)";
    GstDevice* device =
        test::testDevice("Odd microphone", "Audio/Source", "odd-1", "filesrc", "location", odd);
    gst_device_provider_device_add(provider, device);
    DeviceList list;
    ASSERT_TRUE(list.start());
    const MediaDevice* found = byName(list, QStringLiteral("Odd microphone"));
    ASSERT_NE(found, nullptr);
    GError* error = nullptr;
    GstElement* made = gst_parse_launch(found->element.toUtf8().constData(), &error);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(error, nullptr);
    // A description of one element parses to that bare element, while two linked ones come back
    // wrapped in a bin.
    EXPECT_TRUE(GST_IS_ELEMENT(made) && !GST_IS_BIN(made)) << found->element.toStdString();
    gchar* location = nullptr;
    g_object_get(made, "location", &location, nullptr);
    // The value must also survive unchanged, with its quotes and backslash. g_object_get hands out
    // a copy, freed below.
    EXPECT_STREQ(location, odd);
    g_free(location);
    gst_object_unref(made);
    gst_device_provider_device_remove(provider, device);
    gst_object_unref(provider);
}

// The microphone and the speaker share the id "usb-1", so a lookup by id alone would return the
// wrong one for one of them. Likewise "cam-2" saved as a microphone matches only a camera and must
// give nothing.
TEST(DeviceList, TheSavedDeviceWhenPresentElseTheDefault) {
    const std::vector<MediaDevice> present = {
        {Kind::microphone, QStringLiteral("usb-1"), QStringLiteral("USB microphone"), QStringLiteral("a")},
        {Kind::speaker, QStringLiteral("usb-1"), QStringLiteral("USB speaker"), QStringLiteral("b")},
        {Kind::camera, QStringLiteral("cam-2"), QStringLiteral("Camera"), QStringLiteral("c")},
    };
    const struct {
        Kind kind;
        const char* saved;
        const char* element;  // empty: the default
    } cases[] = {
        {Kind::microphone, "usb-1", "a"}, {Kind::speaker, "usb-1", "b"},  {Kind::camera, "cam-2", "c"},
        {Kind::microphone, "", ""},       {Kind::microphone, "gone", ""}, {Kind::microphone, "cam-2", ""},
    };
    for (const auto& c : cases) {
        const auto chosen = chosenDevice(present, c.kind, QString::fromUtf8(c.saved));
        // No device found counts as an empty string, which equals the empty `element` of the last
        // three cases.
        EXPECT_EQ(chosen ? chosen->element : QString(), QString::fromUtf8(c.element)) << c.saved;
    }
}

// What the device choice sees: the devices present as they come and go, the chosen microphone
// heard (the default one once it is gone), and a test sound on the chosen speaker.
TEST(MonitoredDevices, HearsTheChosenMicrophoneAndFollowsTheDevices) {
    GstDeviceProvider* provider = test::testProvider();
    ASSERT_NE(provider, nullptr);
    GstDevice* headset =
        test::testDevice("Desk microphone", "Audio/Source", "desk-mic-3", "audiotestsrc", "is-live", "true");
    GstDevice* speaker =
        test::testDevice("Desk speaker", "Audio/Sink", "desk-speaker-3", "fakesink", "sync", "false");
    gst_device_provider_device_add(provider, headset);
    gst_device_provider_device_add(provider, speaker);
    MediaDevices defaults;
    // The default microphone is silent and the default speaker has a name, so the test can tell
    // from the level and from an element lookup which device is in use.
    defaults.microphone = QStringLiteral("audiotestsrc is-live=true wave=silence");
    defaults.audioOutput = QStringLiteral("fakesink name=defaultspeaker sync=true");
    defaults.defaultAudioOutput = defaults.audioOutput;

    MonitoredDevices watch(defaults);
    QSignalSpy changed(&watch, &DeviceWatch::changed);
    const auto named = [&](const char* name) {
        for (const MediaDevice& device : watch.devices())
            if (device.name == QString::fromUtf8(name)) return true;
        return false;
    };
    // Checked without waiting and before listen(): the devices present are listed from
    // construction on.
    ASSERT_TRUE(named("Desk microphone"));
    EXPECT_EQ(watch.microphoneLevel(), DeviceWatch::kSilent);

    // The chosen microphone is heard, the test sound plays on the chosen speaker.
    watch.listen(QStringLiteral("desk-mic-3"), QStringLiteral("desk-speaker-3"));
    // Only the chosen device makes a tone, so a level above -30 cannot come from the silent
    // default.
    EXPECT_TRUE(test::waitFor([&] { return watch.microphoneLevel() > -30; }));
    ASSERT_NE(watch.sound(), nullptr);
    EXPECT_EQ(watch.sound()->element("defaultspeaker"), nullptr);  // the chosen one plays
    watch.playTestSound();
    EXPECT_TRUE(test::waitFor([&] { return watch.sound()->outputLevel() > -50; }));

    // Unplugged: the list follows, and listening again hears the default (silent) microphone.
    gst_device_provider_device_remove(provider, headset);
    ASSERT_TRUE(test::waitFor([&] { return !named("Desk microphone"); }));
    EXPECT_GE(changed.count(), 1);
    // The id of the unplugged microphone is passed on purpose, and the empty speaker id selects
    // the default speaker.
    watch.listen(QStringLiteral("desk-mic-3"), QString());
    // A condition that is never true makes this a fixed pause. Waiting for a low level instead
    // could succeed before the new capture has delivered anything.
    test::waitFor([] { return false; }, std::chrono::milliseconds(400));
    EXPECT_LT(watch.microphoneLevel(), -100);
    GstElement* defaultSpeaker = watch.sound()->element("defaultspeaker");
    EXPECT_NE(defaultSpeaker, nullptr);
    // element() hands back a reference that the caller has to release.
    if (defaultSpeaker) gst_object_unref(defaultSpeaker);

    // Stopped, nothing is heard and the devices are let go.
    watch.stopListening();
    EXPECT_EQ(watch.sound(), nullptr);
    EXPECT_EQ(watch.microphoneLevel(), DeviceWatch::kSilent);
    gst_device_provider_device_remove(provider, speaker);
    gst_object_unref(provider);
}

}  // namespace
}  // namespace tlv::call
