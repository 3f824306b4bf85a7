#pragma once

#include "call/room/media_devices.h"

#include <vector>

#include <QString>

namespace tlv {
class PreferencesStore;
}

// The device choice as plain functions: what each list offers, what it shows, and where the choice
// is kept.
namespace tlv::call::devices {

// One entry of a device list: the system's default (no id) first, then the devices of its kind.
struct DeviceOption {
    QString id;
    QString name;
    bool operator==(const DeviceOption&) const = default;
};

inline constexpr const char* kDefault = "Default";

std::vector<DeviceOption> optionsFor(const std::vector<MediaDevice>& present, MediaDevice::Kind kind);
// The entry shown for the saved id: its device when present, else the default (the saved id is
// kept: the device is chosen again when it comes back).
int shownOption(const std::vector<DeviceOption>& options, const QString& savedId);

// The preference each kind is kept under.
QString preferenceKey(MediaDevice::Kind kind);
// The chosen ids (empty: the default; no store: none chosen).
ChosenDevices savedDevices(PreferencesStore* preferences);
// Keeps `id` as the chosen device of `kind` (empty: the default).
void saveDevice(PreferencesStore* preferences, MediaDevice::Kind kind, const QString& id);

// How full the level meter is, 0 to 1, for a level in dBFS: silence below kQuietest, full at 0.
inline constexpr double kQuietest = -60;
double meterFraction(double level);

}  // namespace tlv::call::devices
