/*
 * Turns the devices present and the saved ids into list entries, and a level into a bar fraction,
 * without touching a widget. The first entry from optionsFor is always the default, and
 * shownOption relies on that when it falls back to index 0. A missing preference and an empty id
 * both mean the default.
 */
#include "call/devices/device_rules.h"

#include "platform/preferences_store.h"

#include <algorithm>

namespace tlv::call::devices {

std::vector<DeviceOption> optionsFor(const std::vector<MediaDevice>& present, MediaDevice::Kind kind) {
    std::vector<DeviceOption> options{{QString(), QString::fromUtf8(kDefault)}};
    // A device without an id is left out: its empty id would be read as the default.
    for (const MediaDevice& device : present)
        if (device.kind == kind && !device.id.isEmpty()) options.push_back({device.id, device.name});
    return options;
}

int shownOption(const std::vector<DeviceOption>& options, const QString& savedId) {
    if (savedId.isEmpty()) return 0;
    const auto it = std::find_if(options.begin(), options.end(),
                                 [&](const DeviceOption& option) { return option.id == savedId; });
    return it == options.end() ? 0 : int(it - options.begin());
}

QString preferenceKey(MediaDevice::Kind kind) {
    switch (kind) {
        case MediaDevice::Kind::microphone:
            return QStringLiteral("classDevices/microphone");
        case MediaDevice::Kind::camera:
            return QStringLiteral("classDevices/camera");
        case MediaDevice::Kind::speaker:
            break;
    }
    return QStringLiteral("classDevices/speaker");
}

ChosenDevices savedDevices(PreferencesStore* preferences) {
    if (!preferences) return {};
    const auto read = [preferences](MediaDevice::Kind kind) {
        return preferences->read(preferenceKey(kind)).value_or(QString());
    };
    return {read(MediaDevice::Kind::microphone), read(MediaDevice::Kind::camera),
            read(MediaDevice::Kind::speaker)};
}

void saveDevice(PreferencesStore* preferences, MediaDevice::Kind kind, const QString& id) {
    if (!preferences) return;
    if (id.isEmpty()) {
        preferences->remove(preferenceKey(kind));
    } else {
        preferences->write(preferenceKey(kind), id);
    }
}

// Maps -60 to 0 evenly onto 0 to 1: -45 gives (-45 + 60) / 60 = 0.25, and a level above 0 is held
// at 1.
double meterFraction(double level) {
    if (!(level > kQuietest)) return 0;  // NaN too
    return std::min(1.0, (level - kQuietest) / -kQuietest);
}

}  // namespace tlv::call::devices
