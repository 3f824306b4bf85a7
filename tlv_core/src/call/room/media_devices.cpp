#include "call/room/media_devices.h"

namespace tlv::call {

std::optional<MediaDevice> chosenDevice(const std::vector<MediaDevice>& present, MediaDevice::Kind kind,
                                        const QString& savedId) {
    if (savedId.isEmpty()) return std::nullopt;
    for (const MediaDevice& device : present)
        if (device.kind == kind && device.id == savedId) return device;
    return std::nullopt;
}

MediaDevices withChosenDevices(MediaDevices devices, const std::vector<MediaDevice>& present) {
    if (const auto microphone = chosenDevice(present, MediaDevice::Kind::microphone, devices.microphoneId))
        devices.microphone = microphone->element;
    if (const auto camera = chosenDevice(present, MediaDevice::Kind::camera, devices.cameraId))
        devices.camera = camera->element;
    if (const auto speaker = chosenDevice(present, MediaDevice::Kind::speaker, devices.speakerId))
        devices.audioOutput = speaker->element;
    return devices;
}

MediaDevices demoDevices(std::function<QString(const QString&)> screen) {
    MediaDevices devices;
    devices.microphone = QStringLiteral("audiotestsrc is-live=true wave=sine freq=330 volume=0.05");
    devices.camera = QStringLiteral("videotestsrc is-live=true pattern=smpte");
    devices.defaultCamera = devices.camera;
    devices.screen = std::move(screen);
    devices.iceAddress = QStringLiteral("127.0.0.2");
    return devices;
}

}  // namespace tlv::call
