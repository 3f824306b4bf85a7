// A device provider of the tests' own, whose devices are GStreamer test sources they plug and unplug.
#include "test_devices.h"

#include <gtest/gtest.h>

namespace {

// A device that makes `factory` with one or two properties set.
struct TestDevice {
    // Must stay the first member: GObject treats a pointer to the instance as a pointer to its
    // parent, and the casts in this file rely on that.
    GstDevice parent;
    gchar* factory;
    gchar* property;
    gchar* value;
    // Null when the device sets just one property; the strings are copies that the device owns.
    gchar* otherProperty;
    gchar* otherValue;
};
struct TestDeviceClass {
    GstDeviceClass parent;
};

GstElement* createTestElement(GstDevice* device, const gchar* name) {
    auto* self = reinterpret_cast<TestDevice*>(device);
    GstElement* element = gst_element_factory_make(self->factory, name);
    // Converts the text to the property's own type, so one string field can serve numbers,
    // booleans and enums alike. A factory that cannot be made leaves `element` null, which is
    // returned as it is.
    if (element) gst_util_set_object_arg(G_OBJECT(element), self->property, self->value);
    if (element && self->otherProperty)
        gst_util_set_object_arg(G_OBJECT(element), self->otherProperty, self->otherValue);
    return element;
}

void finalizeTestDevice(GObject* object) {
    auto* self = reinterpret_cast<TestDevice*>(object);
    g_free(self->factory);
    g_free(self->property);
    g_free(self->value);
    g_free(self->otherProperty);
    g_free(self->otherValue);
    // Chains up last, since the parent's finalize ends the object's life and the strings must be
    // freed before it. The lookup starts at the object's own class, so it suits TestDevice only
    // while no type derives from it.
    G_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)))->finalize(object);
}

GType testDeviceType() {
    // A GType name can be registered once per process, so the static keeps the first result for
    // every later call.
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
                                 // Starting finds no devices by itself; they appear when a test
                                 // adds them. The cast matters: in C++ TRUE is a bool, and a
                                 // lambda returning bool would not convert to the function pointer
                                 // expected here.
                                 provider->start = [](GstDeviceProvider*) { return gboolean(TRUE); };
                                 provider->stop = [](GstDeviceProvider*) {};
                                 // The class list is what a device monitor's filters are matched
                                 // against, so it names each kind of device a test may plug in.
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

}  // namespace

namespace tlv::test {

GstDevice* testDevice(const char* name, const char* classes, const char* serial, const char* factory,
                      const char* property, const char* value, const char* otherProperty,
                      const char* otherValue) {
    GstStructure* properties =
        gst_structure_new("properties", "device.serial", G_TYPE_STRING, serial, nullptr);
    // The class prefix picks the caps: "Video/Source" gives video/x-raw, while "Audio/Source" and
    // "Audio/Sink" give audio/x-raw.
    GstCaps* caps =
        gst_caps_new_empty_simple(g_str_has_prefix(classes, "Video") ? "video/x-raw" : "audio/x-raw");
    auto* device =
        static_cast<GstDevice*>(g_object_new(testDeviceType(), "display-name", name, "device-class", classes,
                                             "properties", properties, "caps", caps, nullptr));
    // The device keeps its own hold on the caps and its own copy of the structure, so the local
    // ones are released here.
    gst_caps_unref(caps);
    gst_structure_free(properties);
    auto* self = reinterpret_cast<TestDevice*>(device);
    self->factory = g_strdup(factory);
    self->property = g_strdup(property);
    self->value = g_strdup(value);
    // g_strdup returns null for null, so a missing second property stays null and
    // createTestElement skips it.
    self->otherProperty = g_strdup(otherProperty);
    self->otherValue = g_strdup(otherValue);
    // The new device carries a floating reference, which a provider takes over when the device is
    // added to it.
    return device;
}

// The provider the device monitor uses: one per process, registered once.
GstDeviceProvider* testProvider() {
    static const bool registered = [] {
        // GStreamer must be initialised before a plugin can be registered; repeated gst_init calls
        // do no harm.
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
    // The factory hands out the same provider each time, so devices added to it here reach a
    // monitor using it. The caller owns the returned reference.
    return gst_device_provider_factory_get_by_name("tlvtestdeviceprovider");
}

// Imitates a vanished device by posting a read error from its element on the bus. It uses up one
// reference to the element, which the caller must hold; a null element fails the test and returns
// early.
void unplug(GstElement* element) {
    ASSERT_NE(element, nullptr);
    GError* error = g_error_new_literal(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ, "the device went away");
    gst_element_post_message(element, gst_message_new_error(GST_OBJECT(element), error, nullptr));
    // The message holds its own copy of the error, so this one is still ours to free.
    g_error_free(error);
    gst_object_unref(element);
}

}  // namespace tlv::test
