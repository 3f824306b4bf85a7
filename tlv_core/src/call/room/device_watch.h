#pragma once

#include "call/room/media_devices.h"
#include "call/room/room.h"

#include <memory>
#include <optional>

#include <QPointer>

namespace tlv::call {

class AudioEngine;
class DeviceList;
class JanusRoom;

// The devices GStreamer's device monitor finds, and a check of the chosen microphone and speaker
// on a sound engine of its own (the microphone heard as it is, without processing).
class MonitoredDevices : public DeviceWatch {
    Q_OBJECT

public:
    // `defaults` are what is used for a device not chosen or gone.
    explicit MonitoredDevices(MediaDevices defaults, QObject* parent = nullptr);
    ~MonitoredDevices() override;

    std::vector<MediaDevice> devices() const override;
    void listen(const QString& microphoneId, const QString& speakerId) override;
    void stopListening() override;
    double microphoneLevel() const override;
    void playTestSound() override;

    // For tests: the engine while listening.
    AudioEngine* sound() const { return _sound.get(); }

private:
    MediaDevices _defaults;
    std::unique_ptr<DeviceList> _list;
    std::unique_ptr<AudioEngine> _sound;
};

// The same during a class. While the room sends the microphone, it is heard from the room's own
// sound (after its processing, as the student hears it) and not opened a second time; the test
// sound plays among the room's sound, where the echo canceller hears it and keeps it from the
// student. A microphone the room does not send (muted) is heard on its own.
class RoomDevices : public DeviceWatch {
    Q_OBJECT

public:
    RoomDevices(MediaDevices defaults, JanusRoom* room, QObject* parent = nullptr);

    std::vector<MediaDevice> devices() const override;
    void listen(const QString& microphoneId, const QString& speakerId) override;
    void stopListening() override;
    double microphoneLevel() const override;
    void playTestSound() override;

    // For tests: whether the microphone is captured apart from the room's sound.
    bool capturingApart() const { return _own.sound() != nullptr; }

private:
    AudioEngine* roomSound() const;  // null while the room has none
    AudioEngine* sending() const;    // the room's sound while it sends the microphone
    void follow();

    MonitoredDevices _own;
    QPointer<JanusRoom> _room;
    std::optional<std::pair<QString, QString>> _listening;  // the microphone and speaker asked for
};

}  // namespace tlv::call
