#include "call/room/media_module.h"

#include "base/module_entry.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcMediaModule, "tlv.media")

namespace tlv::call {
namespace {

// A room whose every operation fails with the reason the media module could not be used.
class UnavailableRoom : public Room {
public:
    explicit UnavailableRoom(QString reason) : _reason(std::move(reason)) {}

    void connectTo(const QString&, const QString&, const QObject* receiver, RoomDone done) override {
        fail(receiver, std::move(done));
    }
    LocalParticipant* localParticipant() const override { return nullptr; }
    std::vector<Participant*> remoteParticipants() const override { return {}; }
    void setMicrophoneEnabled(bool, const QObject* receiver, RoomDone done) override {
        fail(receiver, std::move(done));
    }
    void setCameraEnabled(bool, const QObject* receiver, RoomDone done) override {
        fail(receiver, std::move(done));
    }
    void setScreenShareEnabled(bool, const std::optional<ScreenShareSettings>&, const QObject* receiver,
                               RoomDone done) override {
        fail(receiver, std::move(done));
    }
    void disconnectFrom(const QObject* receiver, std::function<void()> done) override {
        if (receiver && done) QTimer::singleShot(0, receiver, std::move(done));
    }

private:
    // Later, as a real room answers: callers may rely on not being called back from inside.
    void fail(const QObject* receiver, RoomDone done) const {
        if (!receiver || !done) return;
        QTimer::singleShot(0, receiver, [reason = _reason, done = std::move(done)] { done(reason); });
    }

    QString _reason;
};

}  // namespace

MediaModuleClient::MediaModuleClient(QString modulePath, MediaDevices devices)
    : _module(modulePath), _devices(std::move(devices)) {}

// The rooms it made are gone by now; the module itself stays loaded until the process ends, as
// the code of any object it made must.
MediaModuleClient::~MediaModuleClient() = default;

std::unique_ptr<Room> MediaModuleClient::createRoom() {
    load();
    if (!_client) return std::make_unique<UnavailableRoom>(_failure);
    return _client->createRoom();
}

std::unique_ptr<DeviceWatch> MediaModuleClient::watchDevices() {
    load();
    return _client ? _client->watchDevices() : nullptr;
}

void MediaModuleClient::load() {
    if (_tried) return;
    _tried = true;
    const QFunctionPointer entry =
        moduleEntry(_module, kEntryPoint, QStringLiteral("the media module"), _failure);
    if (const auto create = reinterpret_cast<TlvCreateRoomClient>(entry)) {
        _client.reset(create(&_devices));
        if (!_client) _failure = QStringLiteral("the media module made no room client");
    }
    if (!_client) qCWarning(lcMediaModule).noquote() << _failure;
}

}  // namespace tlv::call
