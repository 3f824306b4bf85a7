// The devices offered for the class, with a device provider of the test's own standing in for the
// system's: its devices are GStreamer test sources, and the test plugs and unplugs them.
#include "call/room/device_list.h"

#include "wait.h"

#include <QSignalSpy>

#include <gst/gst.h>
#include <gtest/gtest.h>

namespace {

// A device that makes `factory` with one property set.
struct TestDevice {
    GstDevice parent;
    gchar* factory;
    gchar* property;
    gchar* value;
};
struct TestDeviceClass {
    GstDeviceClass parent;
};

GType testDeviceType();

GstElement* createTestElement(GstDevice* device, const gchar* name) {
    auto* self = reinterpret_cast<TestDevice*>(device);
    GstElement* element = gst_element_factory_make(self->factory, name);
    if (element) gst_util_set_object_arg(G_OBJECT(element), self->property, self->value);
    return element;
}

void finalizeTestDevice(GObject* object) {
    auto* self = reinterpret_cast<TestDevice*>(object);
    g_free(self->factory);
    g_free(self->property);
    g_free(self->value);
    G_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)))->finalize(object);
}

GType testDeviceType() {
    static const GType type = [] {
        const GTypeInfo info{sizeof(TestDeviceClass),
                             nullptr,
                             nullptr,
                             [](gpointer klass, gpointer) {
                                 G_OBJECT_CLASS(klass)->finalize = finalizeTestDevice;
                                 GST_DEVICE_CLASS(klass)->create_element = createTestElement;
                             },
                             nullptr,
                             nullptr,
                             sizeof(TestDevice),
                             0,
                             nullptr,
                             nullptr};
        return g_type_register_static(GST_TYPE_DEVICE, "TlvTestDevice", &info, GTypeFlags(0));
    }();
    return type;
}

GstDevice* testDevice(const char* name, const char* classes, const char* serial, const char* factory,
                      const char* property, const char* value) {
    GstStructure* properties =
        gst_structure_new("properties", "device.serial", G_TYPE_STRING, serial, nullptr);
    GstCaps* caps =
        gst_caps_new_empty_simple(g_str_has_prefix(classes, "Video") ? "video/x-raw" : "audio/x-raw");
    auto* device =
        static_cast<GstDevice*>(g_object_new(testDeviceType(), "display-name", name, "device-class", classes,
                                             "properties", properties, "caps", caps, nullptr));
    gst_caps_unref(caps);
    gst_structure_free(properties);
    auto* self = reinterpret_cast<TestDevice*>(device);
    self->factory = g_strdup(factory);
    self->property = g_strdup(property);
    self->value = g_strdup(value);
    return device;
}

struct TestProvider {
    GstDeviceProvider parent;
};
struct TestProviderClass {
    GstDeviceProviderClass parent;
};

GType testProviderType() {
    static const GType type = [] {
        const GTypeInfo info{sizeof(TestProviderClass),
                             nullptr,
                             nullptr,
                             [](gpointer klass, gpointer) {
                                 auto* provider = GST_DEVICE_PROVIDER_CLASS(klass);
                                 provider->start = [](GstDeviceProvider*) { return gboolean(TRUE); };
                                 provider->stop = [](GstDeviceProvider*) {};
                                 gst_device_provider_class_set_static_metadata(
                                     provider, "Test devices", "Audio/Source/Audio/Sink/Video/Source",
                                     "Devices a test plugs in", "Tilavo");
                             },
                             nullptr,
                             nullptr,
                             sizeof(TestProvider),
                             0,
                             nullptr,
                             nullptr};
        return g_type_register_static(GST_TYPE_DEVICE_PROVIDER, "TlvTestDeviceProvider", &info,
                                      GTypeFlags(0));
    }();
    return type;
}

// The provider the device monitor uses: one per process, registered once.
GstDeviceProvider* testProvider() {
    static const bool registered = [] {
        gst_init(nullptr, nullptr);
        return gst_plugin_register_static(
            GST_VERSION_MAJOR, GST_VERSION_MINOR, "tlvtestdevices", "Devices a test plugs in",
            [](GstPlugin* plugin) {
                return gst_device_provider_register(plugin, "tlvtestdeviceprovider", GST_RANK_PRIMARY,
                                                    testProviderType());
            },
            "1.0", "LGPL", "tilavo", "tilavo", "https://example.invalid");
    }();
    EXPECT_TRUE(registered);
    return gst_device_provider_factory_get_by_name("tlvtestdeviceprovider");
}

}  // namespace

namespace tlv::call {
namespace {

using Kind = MediaDevice::Kind;

const MediaDevice* byName(const DeviceList& list, const QString& name) {
    for (const MediaDevice& device : list.devices())
        if (device.name == name) return &device;
    return nullptr;
}

TEST(DeviceList, ListsDevicesAndFollowsTheirComingsAndGoings) {
    GstDeviceProvider* provider = testProvider();
    ASSERT_NE(provider, nullptr);
    GstDevice* headset =
        testDevice("Headset microphone", "Audio/Source", "headset-17", "audiotestsrc", "freq", "523");
    gst_device_provider_device_add(provider, headset);

    DeviceList list;
    QSignalSpy changed(&list, &DeviceList::changed);
    ASSERT_TRUE(list.start());
    const MediaDevice* found = byName(list, QStringLiteral("Headset microphone"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->kind, Kind::microphone);
    EXPECT_EQ(found->id, QStringLiteral("headset-17"));
    EXPECT_EQ(found->element, QStringLiteral("audiotestsrc freq=\"523\""));
    // The description captures from the device.
    GError* error = nullptr;
    GstElement* made = gst_parse_launch(found->element.toUtf8().constData(), &error);
    EXPECT_EQ(error, nullptr);
    if (made) gst_object_unref(made);

    // Plugged in during the class, and unplugged.
    GstDevice* camera = testDevice("Desk camera", "Video/Source", "cam-2", "videotestsrc", "pattern", "ball");
    gst_device_provider_device_add(provider, camera);
    ASSERT_TRUE(test::waitFor([&] { return byName(list, QStringLiteral("Desk camera")) != nullptr; }));
    EXPECT_EQ(byName(list, QStringLiteral("Desk camera"))->kind, Kind::camera);
    gst_device_provider_device_remove(provider, headset);
    EXPECT_TRUE(test::waitFor([&] { return byName(list, QStringLiteral("Headset microphone")) == nullptr; }));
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
    devices.defaultMicrophone = QStringLiteral("default mic");
    devices.camera = QStringLiteral("default camera");
    devices.audioOutput = QStringLiteral("default speaker");
    devices.microphoneId = QStringLiteral("usb-1");
    devices.cameraId = QStringLiteral("unplugged");
    devices.speakerId = QStringLiteral("usb-2");
    const MediaDevices chosen = withChosenDevices(devices, present);
    EXPECT_EQ(chosen.microphone, QStringLiteral("usb mic"));
    EXPECT_EQ(chosen.camera, QStringLiteral("default camera"));
    EXPECT_EQ(chosen.audioOutput, QStringLiteral("usb speaker"));
    // Should the chosen ones fail during the class, the defaults take over.
    EXPECT_EQ(chosen.defaultMicrophone, QStringLiteral("default mic"));
    EXPECT_EQ(chosen.defaultAudioOutput, MediaDevices{}.defaultAudioOutput);
}

// What a device reports goes into a description: it stays one property of one element.
TEST(DeviceList, AnOddDeviceValueStaysInItsProperty) {
    GstDeviceProvider* provider = testProvider();
    ASSERT_NE(provider, nullptr);
    const char* odd = R"(/tmp/mic" ! fakesink name=\"x)";
    GstDevice* device = testDevice("Odd microphone", "Audio/Source", "odd-1", "filesrc", "location", odd);
    gst_device_provider_device_add(provider, device);
    DeviceList list;
    ASSERT_TRUE(list.start());
    const MediaDevice* found = byName(list, QStringLiteral("Odd microphone"));
    ASSERT_NE(found, nullptr);
    GError* error = nullptr;
    GstElement* made = gst_parse_launch(found->element.toUtf8().constData(), &error);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(error, nullptr);
    EXPECT_TRUE(GST_IS_ELEMENT(made) && !GST_IS_BIN(made)) << found->element.toStdString();
    gchar* location = nullptr;
    g_object_get(made, "location", &location, nullptr);
    EXPECT_STREQ(location, odd);
    g_free(location);
    gst_object_unref(made);
    gst_device_provider_device_remove(provider, device);
    gst_object_unref(provider);
}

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
        EXPECT_EQ(chosen ? chosen->element : QString(), QString::fromUtf8(c.element)) << c.saved;
    }
}

}  // namespace
}  // namespace tlv::call
