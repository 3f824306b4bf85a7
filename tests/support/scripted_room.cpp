/*
 * Plays a call room, its client, its device watch and the screen source list from values a test
 * sets. Room operations are logged as text, and join and media answers go through one helper on a
 * later event loop turn, so a test must run the loop to see them. A join passes from connectTo to
 * finishConnect, at once or when the test calls it, while source listings wait for
 * ScriptedSources::answer.
 */
#include "scripted_room.h"

#include <QTimer>

namespace tlv::test {

// Keeps at most one entry per source: switching off mutes the entry instead of removing it,
// switching on again reuses it, and switching off something never published adds nothing.
void ScriptedParticipant::publish(call::TrackSource source, bool on) {
    ScriptedTrack* track = source == call::TrackSource::camera ? &cameraTrack : &screenTrack;
    for (call::VideoPublication& publication : publications) {
        if (publication.source != source) continue;
        publication.muted = !on;
        return;
    }
    if (on) publications.push_back({source, true, false, track});
}

ScriptedParticipant& ScriptedRoom::addStudent() {
    // Held by pointer, so the returned reference stays valid when later additions make the vector
    // grow.
    remotes.push_back(std::make_unique<ScriptedParticipant>());
    remotes.back()->name = QStringLiteral("student");
    emit changed();
    return *remotes.back();
}

void ScriptedRoom::answer(const QObject* receiver, const std::optional<QString>& error,
                          std::function<void()> apply, call::RoomDone done) {
    // The error is copied now, so changing the script afterwards does not alter an answer already
    // queued. On success the state changes first, then `changed` is emitted, and `done` comes last
    // and sees the new state; on failure only `done` runs. If the receiver is destroyed first,
    // nothing runs.
    QTimer::singleShot(0, receiver, [this, error, apply = std::move(apply), done = std::move(done)] {
        if (!error) {
            apply();
            emit changed();
        }
        done(error);
    });
}

void ScriptedRoom::connectTo(const QString& url, const QString& token, const QObject* receiver,
                             call::RoomDone done) {
    calls << QStringLiteral("connect %1 %2").arg(url, token);
    _connectReceiver = receiver;
    _connectDone = std::move(done);
    if (!script.holdConnect) finishConnect();
}

void ScriptedRoom::finishConnect() {
    if (!_connectReceiver) return;
    // The connect error is read here, not in connectTo, so a test holding the join can still
    // choose its outcome. The callback is moved out, so one finishConnect belongs to one
    // connectTo.
    answer(
        _connectReceiver, script.connectError, [this] { joined = true; }, std::exchange(_connectDone, {}));
}

call::LocalParticipant* ScriptedRoom::localParticipant() const {
    // Null before a successful join and again after disconnecting. The cast is needed because the
    // method is const but callers get a participant they can change.
    return joined ? const_cast<ScriptedParticipant*>(&local) : nullptr;
}

std::vector<call::Participant*> ScriptedRoom::remoteParticipants() const {
    std::vector<call::Participant*> out;
    for (const auto& remote : remotes) out.push_back(remote.get());
    return out;
}

void ScriptedRoom::setMicrophoneEnabled(bool on, const QObject* receiver, call::RoomDone done) {
    calls << (on ? QStringLiteral("microphone on") : QStringLiteral("microphone off"));
    // The scripted error applies only to switching on; switching off succeeds whatever the script
    // says, as with the camera and screen.
    answer(
        receiver, on ? script.microphoneError : std::nullopt, [this, on] { local.microphone = on; },
        std::move(done));
}

void ScriptedRoom::setCameraEnabled(bool on, const QObject* receiver, call::RoomDone done) {
    calls << (on ? QStringLiteral("camera on") : QStringLiteral("camera off"));
    answer(
        receiver, on ? script.cameraError : std::nullopt,
        [this, on] {
            // The flag and the publication change together, so isCameraEnabled and
            // videoPublications agree when `changed` is emitted.
            local.camera = on;
            local.publish(call::TrackSource::camera, on);
        },
        std::move(done));
}

void ScriptedRoom::setScreenShareEnabled(bool on, const std::optional<call::ScreenShareSettings>& settings,
                                         const QObject* receiver, call::RoomDone done) {
    if (on && settings) {
        calls << QStringLiteral("screen on %1 %2fps %3x%4 %5fps %6bps audio:%7")
                     .arg(settings->sourceId)
                     .arg(settings->maxCaptureFps)
                     .arg(settings->size.width())
                     .arg(settings->size.height())
                     .arg(settings->encodeFps)
                     .arg(settings->maxBitrate)
                     .arg(settings->audio ? QStringLiteral("yes") : QStringLiteral("no"));
    } else {
        calls << (on ? QStringLiteral("screen on") : QStringLiteral("screen off"));
    }
    answer(
        receiver, on ? script.shareError : std::nullopt,
        [this, on] {
            local.screen = on;
            local.publish(call::TrackSource::screenShare, on);
        },
        std::move(done));
}

void ScriptedRoom::disconnectFrom(const QObject* receiver, std::function<void()> done) {
    calls << QStringLiteral("disconnect");
    QTimer::singleShot(0, receiver, [this, done = std::move(done)] {
        joined = false;
        done();
    });
}

std::unique_ptr<call::Room> ScriptedRoomClient::createRoom() {
    // The room gets its own copy of the script: later edits to the client's script reach only
    // rooms made afterwards.
    auto room = std::make_unique<ScriptedRoom>(script);
    last = room.get();
    return room;
}

void ScriptedSources::list(CaptureKind kind, QSize, const QObject* receiver,
                           std::function<void(std::vector<CaptureSource>)> done) {
    asked.push_back(kind);
    _pending.push_back({kind, receiver, std::move(done)});
}

void ScriptedSources::answer() {
    // The queue is emptied before any callback runs, so a listing requested from inside a callback
    // waits for the next answer. Sources are looked up now, not when asked, and a kind the test
    // never filled gives an empty list.
    for (Pending& pending : std::exchange(_pending, {}))
        if (pending.receiver) pending.done(sources[pending.kind]);
}

void ScriptedDeviceWatch::setPresent(std::vector<call::MediaDevice> devices) {
    // Stored before the signal, so a listener that calls devices() gets the new list.
    present = std::move(devices);
    emit changed();
}

void ScriptedDeviceWatch::listen(const QString& microphoneId, const QString& speakerId) {
    calls << QStringLiteral("listen %1 %2").arg(microphoneId, speakerId);
}

void ScriptedDeviceWatch::stopListening() {
    calls << QStringLiteral("stop");
}

void ScriptedDeviceWatch::playTestSound() {
    calls << QStringLiteral("test sound");
}

std::unique_ptr<call::DeviceWatch> ScriptedRoom::watchDevices() {
    if (!offersDevices) return nullptr;
    auto watch = std::make_unique<ScriptedDeviceWatch>(devices);
    lastWatch = watch.get();
    return watch;
}

std::unique_ptr<call::DeviceWatch> ScriptedRoomClient::watchDevices() {
    if (!offersDevices) return nullptr;
    ++watchesMade;
    auto watch = std::make_unique<ScriptedDeviceWatch>(devices);
    lastWatch = watch.get();
    return watch;
}

}  // namespace tlv::test
