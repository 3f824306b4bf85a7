#include "call/room/device_watch.h"

#include "call/room/audio_engine.h"
#include "call/room/device_list.h"

namespace tlv::call {

MonitoredDevices::MonitoredDevices(MediaDevices defaults, QObject* parent)
    : DeviceWatch(parent), _defaults(std::move(defaults)), _list(std::make_unique<DeviceList>()) {
    connect(_list.get(), &DeviceList::changed, this, &DeviceWatch::changed);
    if (!_list->start()) qWarning("devices: GStreamer offers no device monitoring");
}

MonitoredDevices::~MonitoredDevices() = default;

std::vector<MediaDevice> MonitoredDevices::devices() const {
    return _list->devices();
}

void MonitoredDevices::listen(const QString& microphoneId, const QString& speakerId) {
    stopListening();
    MediaDevices devices = _defaults;
    devices.microphoneId = microphoneId;
    devices.speakerId = speakerId;
    devices = withChosenDevices(devices, _list->devices());
    QString error;
    _sound =
        AudioEngine::create({devices.audioOutput, _defaults.defaultAudioOutput, {}, false}, this, &error);
    if (!_sound) {
        qWarning("devices: the speaker cannot be checked (%s)", qUtf8Printable(error));
        return;
    }
    if (!_sound->sendMicrophone(this, devices.microphone, nullptr, &error))
        qWarning("devices: the microphone cannot be heard (%s)", qUtf8Printable(error));
}

void MonitoredDevices::stopListening() {
    _sound.reset();
}

double MonitoredDevices::microphoneLevel() const {
    return _sound ? _sound->microphoneLevel() : kSilent;
}

void MonitoredDevices::playTestSound() {
    if (_sound) _sound->playTestSound();
}

}  // namespace tlv::call
