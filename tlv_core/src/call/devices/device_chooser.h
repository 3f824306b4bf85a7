#pragma once

#include "call/room/media_devices.h"
#include "call/room/room.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QPointer>
#include <QWidget>

class QPushButton;
class QTimer;

namespace tlv {
class Dropdown;
class OnScreenWatch;
class PreferencesStore;
class TextBlock;
}  // namespace tlv

namespace tlv::call {

class LevelMeter;

// The class's microphone, camera and speaker, each chosen from the devices present (or the
// computer's default), kept in preferences by id; with the microphone's level and a test sound.
// The devices are watched, and the microphone heard, only while it is on screen: the media module
// is loaded when it first is.
class DeviceChooser : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kMeterEvery{100};

    // `client` may be null (no class media on this computer): only the defaults are offered.
    DeviceChooser(RoomClient* client, PreferencesStore* preferences, QWidget* parent = nullptr,
                  std::chrono::milliseconds meterEvery = kMeterEvery);
    ~DeviceChooser() override;
    // During a class: the devices are checked through `room` where it offers it (set before shown).
    void setRoom(Room* room) { _room = room; }

    Dropdown* list(MediaDevice::Kind kind) const;
    LevelMeter* meter() const { return _meter; }
    QPushButton* testSoundButton() const { return _testSound; }
    // While on screen.
    DeviceWatch* watch() const { return _watch.get(); }
    bool metering() const;

signals:
    // The teacher chose another device.
    void chosen(const tlv::call::ChosenDevices& devices);

private:
    void onScreen(bool shown);
    void fill();
    void pick(MediaDevice::Kind kind, int index);
    void listen();

    RoomClient* _client;
    QPointer<Room> _room;
    PreferencesStore* _preferences;
    std::unique_ptr<DeviceWatch> _watch;
    Dropdown* _microphones;
    Dropdown* _cameras;
    Dropdown* _speakers;
    LevelMeter* _meter;
    QPushButton* _testSound;
    TextBlock* _unavailable;
    QTimer* _meterTimer;
    OnScreenWatch* _screenWatch = nullptr;
    std::optional<std::pair<QString, QString>> _listening;  // the microphone and speaker heard
};

// The same choice in the settings page's panel, and in a side sheet opened from the class room's
// stage (`chosen` hears each change while it is open; `room` is the class's, if joined).
QWidget* deviceChoicePanel(RoomClient* client, PreferencesStore* preferences);
void openDeviceChoice(QWidget* anyWidgetInWindow, RoomClient* client, Room* room,
                      PreferencesStore* preferences, const QObject* receiver,
                      std::function<void(const ChosenDevices&)> chosen);

inline constexpr const char* kDeviceChoiceTitle = "Class sound and camera";

}  // namespace tlv::call
