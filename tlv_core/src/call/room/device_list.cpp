/*
 * Keeps a list of the microphones, speakers and cameras that GStreamer's device monitor reports,
 * each with a name, an id and a description from which its element can be made again. start()
 * comes first: it creates the monitor and fills the list. After that, messages from the monitor's
 * threads queue refresh() on the UI thread, which builds the whole list anew and emits changed().
 */
#include "call/room/device_list.h"

#include <QPointer>

#include <gst/gst.h>

namespace tlv::call {

namespace {

// Takes over a string that GLib allocated and frees it, so the caller must not keep the pointer.
QString stringOf(gchar* text) {
    const QString out = QString::fromUtf8(text);
    g_free(text);
    return out;
}

// The element a device makes, written as a description: its factory and every property it set
// (those that differ from a fresh element of the same factory).
QString describedElement(GstDevice* device) {
    GstElement* element = gst_device_create_element(device, nullptr);
    if (!element) return {};
    gst_object_ref_sink(element);
    GstElementFactory* factory = gst_element_get_factory(element);
    GstElement* fresh = gst_element_factory_create(factory, nullptr);
    if (!fresh) {
        gst_object_unref(element);
        return {};
    }
    gst_object_ref_sink(fresh);
    QString description = QString::fromUtf8(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)));
    guint count = 0;
    GParamSpec** properties = g_object_class_list_properties(G_OBJECT_GET_CLASS(element), &count);
    for (guint i = 0; i < count; ++i) {
        GParamSpec* property = properties[i];
        // A property that cannot be read has nothing to compare, and one that cannot be written
        // could not be set from the description.
        if (!(property->flags & G_PARAM_READABLE) || !(property->flags & G_PARAM_WRITABLE)) continue;
        if (g_str_equal(property->name, "name") || g_str_equal(property->name, "parent")) continue;
        GValue value = G_VALUE_INIT;
        GValue usual = G_VALUE_INIT;
        g_value_init(&value, property->value_type);
        g_value_init(&usual, property->value_type);
        g_object_get_property(G_OBJECT(element), property->name, &value);
        g_object_get_property(G_OBJECT(fresh), property->name, &usual);
        if (gst_value_compare(&value, &usual) != GST_VALUE_EQUAL) {
            if (gchar* text = gst_value_serialize(&value)) {
                QString serialized = QString::fromUtf8(text);
                g_free(text);
                // Quoted, so that no value a device reports can end the property or add elements.
                serialized.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
                // This has to follow the backslashes, or the ones added here would be doubled: a"b
                // becomes a\"b, but in the other order it would become a\\"b, whose quote ends the
                // value.
                serialized.replace(QLatin1Char('"'), QStringLiteral("\\\""));
                description +=
                    QStringLiteral(" %1=\"%2\"").arg(QString::fromUtf8(property->name), serialized);
            }
        }
        g_value_unset(&value);
        g_value_unset(&usual);
    }
    g_free(properties);
    gst_object_unref(fresh);
    gst_object_unref(element);
    return description;
}

// What stays the same for a device across restarts and replugging, as far as its provider says.
QString stableKey(GstDevice* device) {
    GstStructure* properties = gst_device_get_properties(device);
    QString key;
    // The fields stand in order of preference and the first one present wins. If its value is
    // empty, or no field is present, the display name is used as the key.
    for (const char* field :
         {"device.serial", "device.bus_path", "node.name", "udev-probed-path", "device.path"}) {
        if (!properties) break;
        if (const gchar* value = gst_structure_get_string(properties, field)) {
            key = QString::fromUtf8(value);
            break;
        }
    }
    if (properties) gst_structure_free(properties);
    return key.isEmpty() ? stringOf(gst_device_get_display_name(device)) : key;
}

}  // namespace

DeviceList::DeviceList(QObject* parent) : QObject(parent) {}

// Without a monitor there is nothing to undo. The handler goes before the monitor stops, so that
// messages sent while it stops queue no further refresh.
DeviceList::~DeviceList() {
    if (!_monitor) return;
    GstBus* bus = gst_device_monitor_get_bus(_monitor);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_device_monitor_stop(_monitor);
    gst_object_unref(_monitor);
}

bool DeviceList::start() {
    if (!gst_is_initialized() && !gst_init_check(nullptr, nullptr, nullptr)) return false;
    _monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(_monitor, "Audio/Source", nullptr);
    gst_device_monitor_add_filter(_monitor, "Audio/Sink", nullptr);
    gst_device_monitor_add_filter(_monitor, "Video/Source", nullptr);
    GstBus* bus = gst_device_monitor_get_bus(_monitor);
    // Devices come and go on the monitor's threads; the list is made again on the UI thread.
    gst_bus_set_sync_handler(
        bus,
        [](GstBus*, GstMessage* message, gpointer data) {
            const GstMessageType type = GST_MESSAGE_TYPE(message);
            if (type == GST_MESSAGE_DEVICE_ADDED || type == GST_MESSAGE_DEVICE_REMOVED ||
                type == GST_MESSAGE_DEVICE_CHANGED) {
                QPointer<DeviceList> list = *static_cast<QPointer<DeviceList>*>(data);
                if (list)
                    QMetaObject::invokeMethod(
                        list,
                        [list] {
                            if (list) list->refresh();
                        },
                        Qt::QueuedConnection);
            }
            return GST_BUS_DROP;
        },
        new QPointer<DeviceList>(this),
        [](gpointer data) { delete static_cast<QPointer<DeviceList>*>(data); });
    gst_object_unref(bus);
    // Started after the handler is in place, so that a device appearing from here on is not
    // missed; refresh() then takes in those already there.
    if (!gst_device_monitor_start(_monitor)) return false;
    refresh();
    return true;
}

void DeviceList::refresh() {
    std::vector<MediaDevice> devices;
    GList* found = gst_device_monitor_get_devices(_monitor);
    for (GList* item = found; item; item = item->next) {
        auto* device = static_cast<GstDevice*>(item->data);
        MediaDevice entry;
        if (gst_device_has_classes(device, "Audio/Source")) {
            entry.kind = MediaDevice::Kind::microphone;
        } else if (gst_device_has_classes(device, "Audio/Sink")) {
            entry.kind = MediaDevice::Kind::speaker;
        } else if (gst_device_has_classes(device, "Video/Source")) {
            entry.kind = MediaDevice::Kind::camera;
        } else {
            continue;
        }
        entry.name = stringOf(gst_device_get_display_name(device));
        entry.element = describedElement(device);
        entry.id = stableKey(device);
        // A device whose element could not be made has an empty description and is left out, as
        // nothing could be opened with it.
        if (!entry.element.isEmpty()) devices.push_back(entry);
    }
    g_list_free_full(found, gst_object_unref);
    // Swapped in before the signal, so that receivers read the new list. The signal comes with
    // each refresh, even when nothing differs from before.
    _devices = std::move(devices);
    emit changed();
}

}  // namespace tlv::call
