#pragma once

#include "call/room/media_devices.h"
#include "call/room/room.h"

#include <memory>

namespace tlv::call {

class AudioEngine;
class DeviceList;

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

}  // namespace tlv::call
