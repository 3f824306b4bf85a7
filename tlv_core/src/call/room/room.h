#pragma once

#include "call/room/media_devices.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

// The audio/video room of a class, as the video stage uses it. One implementation speaks to the
// room service for real; the stage knows only these operations.
namespace tlv::call {

enum class ConnectionQuality { excellent, good, poor, lost, unknown };
// "excellent", "good", "poor", "lost", "unknown".
QString qualityName(ConnectionQuality quality);

enum class TrackSource { camera, screenShare };

// What went wrong with the class's sound, for the teacher to be told.
enum class SoundProblem {
    microphoneStopped,  // the microphone failed during the class: it is no longer sent
    microphoneMoved,    // the chosen microphone failed: the default one is sent instead
    outputMoved,        // the chosen output failed: the sound plays on the default one
    outputLost,         // no output plays the sound
    studentUnheard,     // a received sound feed failed and could not be received again
};

// A stream of pictures a renderer can draw; owned by the room, valid while its publication lists it.
class VideoTrack : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The newest picture (null before the first). It may share the decoder's memory rather than be
    // a copy: draw it, don't keep it.
    virtual QImage frame() const { return {}; }

signals:
    // A new picture is ready to be drawn.
    void frameReady();
};

struct VideoPublication {
    TrackSource source = TrackSource::camera;
    bool subscribed = false;  // its track is present
    bool muted = false;
    VideoTrack* track = nullptr;
};

class Participant {
public:
    virtual ~Participant() = default;
    virtual QString identity() const = 0;
    virtual std::vector<VideoPublication> videoPublications() const = 0;
    // True when the first audio publication is muted, or there is none.
    virtual bool isMuted() const = 0;
};

class LocalParticipant : public Participant {
public:
    virtual bool isMicrophoneEnabled() const = 0;
    virtual bool isCameraEnabled() const = 0;
    virtual bool isScreenShareEnabled() const = 0;
    virtual ConnectionQuality connectionQuality() const = 0;
};

// What a shared screen is captured and sent as.
struct ScreenShareSettings {
    QString sourceId;
    int maxCaptureFps = 15;
    QSize size{1920, 1080};
    int encodeFps = 15;
    int maxBitrate = 2'500'000;
    bool audio = false;
};

// The relays and address helpers a connection's ICE may use, as webrtcbin takes them.
struct IceServers {
    QString stunServer;       // "stun://host:port"; empty: none
    QStringList turnServers;  // "turn://user:password@host:port?transport=udp": secrets, never logged
    bool operator==(const IceServers&) const = default;
};

// An operation's end: no error, or the reason it failed (for logs; never shown as it is).
using RoomDone = std::function<void(const std::optional<QString>& error)>;

// One connection to one room. Continuations run on the UI thread, and not at all once their
// receiver is gone.
class DeviceWatch;

class Room : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The ICE servers of the connections made from now on (none until given).
    virtual void setIceServers(const IceServers& servers) { (void)servers; }
    // Captures from and plays to these devices where present, else the defaults; during the class, a
    // feed whose device changes is made again on the new one, and the others go on.
    virtual void chooseDevices(const ChosenDevices& chosen) { (void)chosen; }
    // The devices present and a check of the microphone and speaker while in this room, through the
    // room's own sound where it has it; null when the room has none to offer (the client's is used).
    virtual std::unique_ptr<DeviceWatch> watchDevices();
    virtual void connectTo(const QString& url, const QString& token, const QObject* receiver,
                           RoomDone done) = 0;
    // None before joining.
    virtual LocalParticipant* localParticipant() const = 0;
    virtual std::vector<Participant*> remoteParticipants() const = 0;
    virtual void setMicrophoneEnabled(bool on, const QObject* receiver, RoomDone done) = 0;
    virtual void setCameraEnabled(bool on, const QObject* receiver, RoomDone done) = 0;
    virtual void setScreenShareEnabled(bool on, const std::optional<ScreenShareSettings>& settings,
                                       const QObject* receiver, RoomDone done) = 0;
    // Leaves the room; `done` runs once it has.
    virtual void disconnectFrom(const QObject* receiver, std::function<void()> done) = 0;

signals:
    // Participants, tracks or states changed.
    void changed();
    void connectionQualityChanged(tlv::call::Participant* participant, tlv::call::ConnectionQuality quality);
    void disconnected();
    // The room is joined again after a disconnection.
    void reconnected();
    // The room service refused this address and token for good (the room is gone, the token
    // expired): nothing more is tried until a new address or token comes.
    void refused();
    void soundProblem(tlv::call::SoundProblem problem);
    // The chosen camera failed during the class: the camera is sent from the default one instead.
    void cameraMoved();
};

// The devices present, and a check of a microphone and a speaker, for the teacher to choose from.
// Reports arrive on the UI thread.
class DeviceWatch : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The microphones, cameras and speakers present now.
    virtual std::vector<MediaDevice> devices() const = 0;
    // Hears the microphone and plays on the speaker with these ids (empty or gone: the defaults)
    // until stopped; the devices are released when it stops.
    virtual void listen(const QString& microphoneId, const QString& speakerId) = 0;
    virtual void stopListening() = 0;
    // What the microphone heard over the last moment, in dBFS; `kSilent` while nothing is heard.
    static constexpr double kSilent = -200;
    virtual double microphoneLevel() const = 0;
    // A short tone on the speaker listened to.
    virtual void playTestSound() = 0;

signals:
    // Devices came or went.
    void changed();
};

// Makes rooms: the platform's room client.
class RoomClient {
public:
    virtual ~RoomClient() = default;
    virtual std::unique_ptr<Room> createRoom() = 0;
    // The devices present, followed while it lives; none when this client offers no choice.
    virtual std::unique_ptr<DeviceWatch> watchDevices() { return nullptr; }
};

}  // namespace tlv::call
