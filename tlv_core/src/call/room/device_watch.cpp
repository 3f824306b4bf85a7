/*
 * Lists the media devices and lets a chosen microphone and speaker be tried, outside a room or
 * during one. The first class builds a sound engine for each check and drops it when the check
 * ends. The second wraps an instance of the first and, whenever the room changes, decides whether
 * the room's engine already hears the microphone or the wrapped one has to capture it.
 */
#include "call/room/device_watch.h"

#include "call/room/audio_engine.h"
#include "call/room/device_list.h"
#include "call/room/janus_room.h"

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
    // The new engine is built before the assignment below would destroy the old one, so stopping
    // first keeps the two from existing together.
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
    // A microphone that fails leaves the engine in place, so the speaker can still be tried.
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

RoomDevices::RoomDevices(MediaDevices defaults, JanusRoom* room, QObject* parent)
    : DeviceWatch(parent), _own(std::move(defaults)), _room(room) {
    connect(&_own, &DeviceWatch::changed, this, &DeviceWatch::changed);
    if (room) connect(room, &Room::changed, this, &RoomDevices::follow);
}

std::vector<MediaDevice> RoomDevices::devices() const {
    return _own.devices();
}

void RoomDevices::listen(const QString& microphoneId, const QString& speakerId) {
    _listening = std::pair(microphoneId, speakerId);
    // follow() leaves a running engine alone, so it has to be gone for the new ids to take effect.
    _own.stopListening();
    follow();
}

void RoomDevices::stopListening() {
    _listening.reset();
    _own.stopListening();
}

AudioEngine* RoomDevices::roomSound() const {
    return _room ? _room->sound() : nullptr;
}

AudioEngine* RoomDevices::sending() const {
    AudioEngine* sound = roomSound();
    return sound && sound->microphoneOn() ? sound : nullptr;
}

// The microphone is captured apart only while asked for and not sent by the room.
void RoomDevices::follow() {
    // Listening while muted gives true and opens the private engine. Once the room sends the
    // microphone, its changed() brings us back here with false and the engine is closed.
    const bool apart = _listening && !sending();
    if (apart && !_own.sound()) _own.listen(_listening->first, _listening->second);
    if (!apart && _own.sound()) _own.stopListening();
}

double RoomDevices::microphoneLevel() const {
    if (const AudioEngine* sound = sending()) return sound->microphoneLevel();
    return _own.microphoneLevel();
}

void RoomDevices::playTestSound() {
    if (AudioEngine* sound = roomSound()) return sound->playTestSound();
    _own.playTestSound();
}

}  // namespace tlv::call
