#pragma once

#include "base/json.h"
#include "call/room/media_devices.h"
#include "call/room/room.h"
#include "call/room/room_rules.h"
#include "call/room/webrtc_peer.h"

#include <chrono>
#include <map>
#include <memory>
#include <set>

#include <QPointer>

class QTimer;
typedef struct _GstElement GstElement;

namespace tlv::call {

class AudioEngine;
class JanusSession;
struct JanusReply;
class WebRtcPeer;
struct PeerStats;

// Our room service's client: a Janus VideoRoom over its WebSocket API, media through GStreamer.
class JanusRoomClient : public RoomClient {
public:
    explicit JanusRoomClient(MediaDevices devices);
    std::unique_ptr<Room> createRoom() override;
    std::unique_ptr<DeviceWatch> watchDevices() override;

private:
    MediaDevices _devices;
};

// One connection to one Janus room. Each source the teacher sends is a feed of its own (turning it
// off leaves the room with that feed and releases the device); each remote feed is received on a
// connection of its own. A lost connection is rejoined with the same address and token, with
// growing pauses, until the room is left.
class JanusRoom : public Room {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kStatsEvery{1};
    // The teacher's own media cut this long (one of their sending connections says so) counts as a
    // lost connection: the room is joined again.
    static constexpr std::chrono::seconds kMediaGrace{4};
    // A received feed with nothing arriving for this many looks at the statistics in a row is
    // received afresh on its own (twice as many looks each time, up to eight times).
    static constexpr int kQuietLooks = 3;
    // How long the room service has to answer when a quiet feed makes the teacher's own link suspect.
    static constexpr std::chrono::seconds kLinkAnswerLimit{2};
    // At most the student's microphone, camera and shared screen are received.
    static constexpr int kMaxReceived = 3;
    // How many times a received feed that fails is received afresh.
    static constexpr int kRemakes = 3;

    using Kind = room_rules::FeedKind;

    explicit JanusRoom(MediaDevices devices, QObject* parent = nullptr);
    // `identity` names the participant in the room: one person joining again is known by it.
    JanusRoom(MediaDevices devices, QString identity, QObject* parent = nullptr);
    ~JanusRoom() override;

    void setIceServers(const IceServers& servers) override { _iceServers = servers; }
    void chooseDevices(const ChosenDevices& chosen) override;
    std::unique_ptr<DeviceWatch> watchDevices() override;
    void connectTo(const QString& url, const QString& token, const QObject* receiver, RoomDone done) override;
    LocalParticipant* localParticipant() const override;
    std::vector<Participant*> remoteParticipants() const override;
    void setMicrophoneEnabled(bool on, const QObject* receiver, RoomDone done) override;
    void setCameraEnabled(bool on, const QObject* receiver, RoomDone done) override;
    void setScreenShareEnabled(bool on, const std::optional<ScreenShareSettings>& settings,
                               const QObject* receiver, RoomDone done) override;
    void disconnectFrom(const QObject* receiver, std::function<void()> done) override;

    bool isJoined() const { return _joined; }
    int rejoins() const { return _rejoins; }
    bool isRejoining() const;
    // How many remote feeds are being received.
    int receiving() const { return int(_subscriptions.size()); }
    // What a source is sent at now: the send rate and picture its link allows (video), what has
    // gone out so far and the answer that settled the connection; nothing while it is not sent.
    struct Sent {
        int rate = 0;  // bits per second
        QSize picture;
        unsigned long long bytes = 0;
        int correctedLoss = 0;  // sound: the loss percentage its error correction is set up for
        QString answer;
    };
    std::optional<Sent> sent(Kind kind) const;
    // Our answer to the room service's offer of the student's feed of `source`; empty when none.
    QString receivedAnswer(TrackSource source) const;
    // The room's sound, once something is sent or received.
    AudioEngine* sound() const { return _audio.get(); }
    // For tests: an element of the connection sending `source` by name (a new reference), or null;
    // and which connection that is (0: none), told apart from an earlier one in its place.
    GstElement* sentElement(TrackSource source, const char* name) const;
    unsigned long long sentConnection(bool microphone, TrackSource source = TrackSource::camera) const;
    // The devices captured from and played to now.
    const MediaDevices& devices() const { return _devices; }

private:
    class Local;
    class Remote;
    struct Connection;
    struct Feed;
    struct Subscription;

    void join(std::function<void(const JanusReply&)> done);
    void joined(const Json& data);
    void handleEvent(long long handle, const Json& message);
    void addPublishers(const Json& list);
    void removeFeed(long long id);
    void subscribe(long long feed);
    void dropSubscription(long long feed);
    void receiveWhatIsShown();
    bool isNewest(long long feed) const;
    void refuse(const QString& reason);
    void publish(Kind kind, std::function<void(const std::optional<QString>&)> done);
    void unpublish(Kind kind);
    void setEnabled(Kind kind, bool on, const QObject* receiver, RoomDone done);
    void configureIfReady(Feed& feed);
    void trickle(Connection& connection, const Json& candidate);
    void takeHandle(Connection& connection, long long handle);
    Connection* connectionOn(long long handle) const;
    void mediaChanged(const WebRtcPeer* peer, bool connected);
    void forgetPeer(const WebRtcPeer* peer);
    void peerStats(const WebRtcPeer* peer, bool sending, const PeerStats& stats);
    void followLink(Feed& feed, const PeerStats& stats);
    void lose(const QString& reason);
    void tearDown();
    void scheduleRejoin();
    void pollStats();
    QString branchFor(Kind kind) const;
    Json withPin(Json join) const;
    WebRtcPeer::Options peerOptions() const;
    void rebuildParticipants();
    AudioEngine* audio();
    void microphoneFailed(const QString& reason);
    void remakeCamera();

    const MediaDevices _given;  // before any choice
    MediaDevices _devices;
    IceServers _iceServers;
    std::optional<room_rules::RoomAddress> _address;
    QString _token;  // never logged, never stored
    QString _identity;
    QPointer<JanusSession> _session;
    long long _presence = 0;
    bool _joined = false;
    bool _everJoined = false;
    bool _left = false;
    int _rejoins = 0;
    int _attempt = 0;
    int _missingInARow = 0;  // attempts to rejoin that found the room missing

    std::map<Kind, bool> _wanted;  // what the teacher asked to send, kept across rejoins
    std::optional<ScreenShareSettings> _screenSettings;
    std::map<Kind, std::unique_ptr<Feed>> _feeds;
    std::map<long long, room_rules::FeedLabel> _remoteFeeds;  // every other participant's handle
    std::map<long long, unsigned long long> _announced;       // when each was published, by count
    unsigned long long _announcements = 0;
    std::map<long long, int> _receivedAfresh;  // how often each quiet feed was
    unsigned long long _generations = 0;       // connections made so far
    std::map<long long, std::unique_ptr<Subscription>> _subscriptions;
    std::map<long long, int> _remade;  // received feeds that failed: how often they were received again

    std::unique_ptr<Local> _local;
    std::map<QString, std::unique_ptr<Remote>> _remotes;
    std::vector<QString> _remoteOrder;  // identities, first seen first

    std::unique_ptr<AudioEngine> _audio;
    bool _audioFailed = false;

    QTimer* _stats;
    QTimer* _rejoin;
    QTimer* _mediaGrace;
    ConnectionQuality _quality = ConnectionQuality::unknown;
    std::map<const WebRtcPeer*, std::pair<unsigned long long, unsigned long long>> _lastCounts;
    std::map<const WebRtcPeer*, ConnectionQuality> _peerQuality;
    std::set<const WebRtcPeer*> _cut;  // sending peers whose media is cut now
    bool _checkingLink = false;
};

}  // namespace tlv::call
