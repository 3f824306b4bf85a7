#pragma once

#include "call/room/room.h"
#include "platform/screen_sources.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QStringList>

namespace tlv::test {

// A picture source the test fills.
class ScriptedTrack : public call::VideoTrack {
public:
    QImage picture;
    QImage frame() const override { return picture; }
};

// A participant whose state the test sets.
class ScriptedParticipant : public call::LocalParticipant {
public:
    QString name = QStringLiteral("participant");
    std::vector<call::VideoPublication> publications;
    bool muted = false;
    bool microphone = false;
    bool camera = false;
    bool screen = false;
    call::ConnectionQuality quality = call::ConnectionQuality::unknown;
    ScriptedTrack cameraTrack;
    ScriptedTrack screenTrack;

    QString identity() const override { return name; }
    std::vector<call::VideoPublication> videoPublications() const override { return publications; }
    bool isMuted() const override { return muted; }
    bool isMicrophoneEnabled() const override { return microphone; }
    bool isCameraEnabled() const override { return camera; }
    bool isScreenShareEnabled() const override { return screen; }
    call::ConnectionQuality connectionQuality() const override { return quality; }

    // Publishes (or, with `on` false, mutes) this participant's camera or screen.
    void publish(call::TrackSource source, bool on);
};

// How the room answers: an error for an operation makes it fail; `holdConnect` keeps the join
// waiting until `finishConnect`.
struct RoomScript {
    std::optional<QString> connectError;
    std::optional<QString> microphoneError;
    std::optional<QString> cameraError;
    std::optional<QString> shareError;
    bool holdConnect = false;
};

// Devices the test plugs in and unplugs, and a microphone level it sets. It writes down what it was
// asked: "listen <microphone id> <speaker id>" (ids empty for the default), "stop", "test sound".
class ScriptedDeviceWatch : public call::DeviceWatch {
public:
    explicit ScriptedDeviceWatch(std::vector<call::MediaDevice> devices) : present(std::move(devices)) {}

    std::vector<call::MediaDevice> present;
    double level = kSilent;
    QStringList calls;

    // The devices present change (a device plugged in or unplugged).
    void setPresent(std::vector<call::MediaDevice> devices);

    std::vector<call::MediaDevice> devices() const override { return present; }
    void listen(const QString& microphoneId, const QString& speakerId) override;
    void stopListening() override;
    double microphoneLevel() const override { return level; }
    void playTestSound() override;
};

// A room that answers as scripted, on the next turn of the event loop, and writes down what it was
// asked: "connect <url> <token>", "microphone on", "camera off", "screen on <id> 15fps 1920x1080
// 15fps 2500000bps audio:no", "disconnect".
class ScriptedRoom : public call::Room {
public:
    explicit ScriptedRoom(RoomScript scripted) : script(std::move(scripted)) {}

    RoomScript script;
    QStringList calls;
    ScriptedParticipant local;
    std::vector<std::unique_ptr<ScriptedParticipant>> remotes;
    bool joined = false;
    call::IceServers iceServers;              // as the stage gave them
    std::vector<call::ChosenDevices> chosen;  // the device choices given, in order
    // With `offersDevices`, the room checks the devices itself (a watch listing `devices`).
    bool offersDevices = false;
    std::vector<call::MediaDevice> devices;
    QPointer<ScriptedDeviceWatch> lastWatch;

    ScriptedParticipant& addStudent();
    void finishConnect();

    void setIceServers(const call::IceServers& servers) override { iceServers = servers; }
    void chooseDevices(const call::ChosenDevices& choice) override { chosen.push_back(choice); }
    std::unique_ptr<call::DeviceWatch> watchDevices() override;
    void connectTo(const QString& url, const QString& token, const QObject* receiver,
                   call::RoomDone done) override;
    call::LocalParticipant* localParticipant() const override;
    std::vector<call::Participant*> remoteParticipants() const override;
    void setMicrophoneEnabled(bool on, const QObject* receiver, call::RoomDone done) override;
    void setCameraEnabled(bool on, const QObject* receiver, call::RoomDone done) override;
    void setScreenShareEnabled(bool on, const std::optional<call::ScreenShareSettings>& settings,
                               const QObject* receiver, call::RoomDone done) override;
    void disconnectFrom(const QObject* receiver, std::function<void()> done) override;

private:
    void answer(const QObject* receiver, const std::optional<QString>& error, std::function<void()> apply,
                call::RoomDone done);

    QPointer<const QObject> _connectReceiver;
    call::RoomDone _connectDone;
};

class ScriptedRoomClient : public call::RoomClient {
public:
    RoomScript script;
    QPointer<ScriptedRoom> last;
    // What a device watch made from now on lists; `offersDevices` false: the client has none.
    std::vector<call::MediaDevice> devices;
    bool offersDevices = true;
    int watchesMade = 0;
    QPointer<ScriptedDeviceWatch> lastWatch;

    std::unique_ptr<call::Room> createRoom() override;
    std::unique_ptr<call::DeviceWatch> watchDevices() override;
};

// Screen sources the test lists; each listing is answered when the test says so.
class ScriptedSources : public ScreenSources {
public:
    std::map<CaptureKind, std::vector<CaptureSource>> sources;
    std::vector<CaptureKind> asked;

    void list(CaptureKind kind, QSize thumbnail, const QObject* receiver,
              std::function<void(std::vector<CaptureSource>)> done) override;
    // Answers every listing asked for so far.
    void answer();

private:
    struct Pending {
        CaptureKind kind;
        QPointer<const QObject> receiver;
        std::function<void(std::vector<CaptureSource>)> done;
    };
    std::vector<Pending> _pending;
};

}  // namespace tlv::test
