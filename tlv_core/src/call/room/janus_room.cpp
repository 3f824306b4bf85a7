/*
 * Runs the teacher's side of a class in a Janus video room. One session carries the signalling: a
 * presence handle joins first, then each source sent and each feed received gets a handle and a
 * WebRTC peer of its own. Events fill the feed tables, from which participants and subscriptions
 * are worked out again. A timer reads statistics to judge the link, adapt what is sent and find
 * silent feeds. A loss clears the connections but keeps what was asked for, which is published
 * again after rejoining. Handshake replies can come after their connection was replaced, so they
 * compare generations first.
 */
#include "call/room/janus_room.h"

#include "base/async.h"
#include "call/room/audio_engine.h"
#include "call/room/device_list.h"
#include "call/room/device_watch.h"
#include "call/room/frame_track.h"
#include "call/room/janus_session.h"
#include "call/room/media_branches.h"
#include "call/room/webrtc_peer.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QTimer>
#include <QUuid>

namespace tlv::call {

using room_rules::FeedKind;
using room_rules::FeedLabel;

namespace {

// Runs `done` once at most, and only while `receiver` is there.
RoomDone once(const QObject* receiver, RoomDone done) {
    // The returned function is copied into timers and reply handlers. The flag is shared by those
    // copies, so a call through one of them silences the others.
    auto called = std::make_shared<bool>(false);
    return [continuation = Continuation<const std::optional<QString>&>(receiver, std::move(done)),
            called](const std::optional<QString>& error) {
        if (std::exchange(*called, true)) return;
        continuation(error);
    };
}

Json candidateJson(int mline, const QString& candidate) {
    return {{"candidate", toStdString(candidate)}, {"sdpMLineIndex", mline}};
}

// A higher number is a worse link, and peerStats() keeps the highest. Unknown is -1, so a known
// quality outranks it: unknown, excellent (0) and poor (2) together give poor.
int rank(ConnectionQuality quality) {
    switch (quality) {
        case ConnectionQuality::excellent:
            return 0;
        case ConnectionQuality::good:
            return 1;
        case ConnectionQuality::poor:
            return 2;
        case ConnectionQuality::lost:
            return 3;
        case ConnectionQuality::unknown:
            break;
    }
    return -1;
}

}  // namespace

// One media connection on a plugin handle of its own.
struct JanusRoom::Connection {
    unsigned long long generation = 0;  // tells this connection from a later one in its place
    // Zero until the service has answered the attach. Until then local candidates are held back
    // and there is nothing to detach.
    long long handle = 0;
    std::unique_ptr<WebRtcPeer> peer;
    std::vector<Json> candidates;  // the peer's, until the handle exists
};

// A source the teacher sends.
struct JanusRoom::Feed : Connection {
    Kind kind = Kind::microphone;
    bool inRoom = false;  // joined as a publisher, ready to be configured
    // Set when the offer is sent, not when it is answered, so that the offer goes out once.
    bool configured = false;
    // Set when the answer has arrived. Before that the feed is not listed, its statistics are not
    // read, and a hangup on its handle is not taken for the loss of the room.
    bool published = false;
    std::optional<QString> offer;
    // Whoever asked for the source, waiting for the outcome. It is emptied when answered, so a
    // function still here means the source is still being turned on.
    std::function<void(const std::optional<QString>&)> done;
    // Video: what its link allows now, within its bounds.
    room_rules::SendBounds bounds;
    // The rate, in bits per second, and the picture size below start at the upper bounds and then
    // follow what the peer has accepted.
    int rate = 0;
    QSize picture;
    unsigned long long bytesSent = 0;
    int correctedLoss = 0;  // sound
    // The lowest round trip reported for this connection, given to the rate rules beside the
    // current one. A new feed starts without it.
    std::optional<double> shortestRoundTrip;
};

// A remote feed being received.
struct JanusRoom::Subscription : Connection {
    FeedLabel label;
    bool trackReady = false;
    bool arrived = false;  // something arrived since the last look at the statistics
    // Statistics looks in a row without a new packet. pollStats() counts it up and sets it back to
    // 0 after something arrived.
    int quietLooks = 0;
};

// A view of the room's tables that keeps no state of its own, so it needs no update when feeds
// change. The enabled flags tell what was asked for, while the publications tell what the service
// has accepted. During a rejoin the camera can thus be enabled and yet not be listed.
class JanusRoom::Local : public LocalParticipant {
public:
    explicit Local(const JanusRoom& room) : _room(room) {}
    QString identity() const override { return _room._identity; }
    std::vector<VideoPublication> videoPublications() const override {
        std::vector<VideoPublication> out;
        const auto camera = _room._feeds.find(Kind::camera);
        if (camera != _room._feeds.end() && camera->second->published)
            out.push_back({TrackSource::camera, true, false, camera->second->peer->track()});
        const auto screen = _room._feeds.find(Kind::screenShare);
        if (screen != _room._feeds.end() && screen->second->published)
            out.push_back({TrackSource::screenShare, false, false, nullptr});
        return out;
    }
    bool isMuted() const override { return !isMicrophoneEnabled(); }
    bool isMicrophoneEnabled() const override { return wanted(Kind::microphone); }
    bool isCameraEnabled() const override { return wanted(Kind::camera); }
    bool isScreenShareEnabled() const override { return wanted(Kind::screenShare); }
    ConnectionQuality connectionQuality() const override { return _room._quality; }

private:
    bool wanted(Kind kind) const {
        const auto it = _room._wanted.find(kind);
        return it != _room._wanted.end() && it->second;
    }
    const JanusRoom& _room;
};

// Holds an identity and works the rest out of the room's tables at each call.
// rebuildParticipants() creates and removes these objects, so a pointer to one lasts no longer
// than that participant's feeds.
class JanusRoom::Remote : public Participant {
public:
    Remote(const JanusRoom& room, QString identity) : _room(room), _identity(std::move(identity)) {}
    QString identity() const override { return _identity; }
    // The newest feed of each kind; those not received are listed without their track.
    std::vector<VideoPublication> videoPublications() const override {
        std::vector<VideoPublication> out;
        for (const auto& [feed, label] : _room._remoteFeeds) {
            if (label.identity != _identity ||
                (label.kind != Kind::camera && label.kind != Kind::screenShare))
                continue;
            if (!_room.isNewest(feed)) continue;
            const auto it = _room._subscriptions.find(feed);
            const bool ready = it != _room._subscriptions.end() && it->second->trackReady;
            out.push_back({label.kind == Kind::screenShare ? TrackSource::screenShare : TrackSource::camera,
                           ready, false, ready ? it->second->peer->track() : nullptr});
        }
        return out;
    }
    // Muted means that no microphone feed of this participant is in the table. Whether the room
    // receives that feed plays no part.
    bool isMuted() const override {
        return std::none_of(_room._remoteFeeds.begin(), _room._remoteFeeds.end(), [this](const auto& entry) {
            return entry.second.identity == _identity && entry.second.kind == Kind::microphone;
        });
    }

private:
    const JanusRoom& _room;
    QString _identity;
};

JanusRoomClient::JanusRoomClient(MediaDevices devices) : _devices(std::move(devices)) {}

std::unique_ptr<Room> JanusRoomClient::createRoom() {
    auto room = std::make_unique<JanusRoom>(_devices);
    // The chosen ids are looked up for each new room, among the devices present at that moment.
    room->chooseDevices({_devices.microphoneId, _devices.cameraId, _devices.speakerId});
    return room;
}

std::unique_ptr<DeviceWatch> JanusRoomClient::watchDevices() {
    return std::make_unique<MonitoredDevices>(_devices);
}

// The random identity is put into every display name this room joins with. Announcements carrying
// it are skipped, which keeps the teacher's own feeds from being received back.
JanusRoom::JanusRoom(MediaDevices devices, QObject* parent)
    : JanusRoom(std::move(devices), QUuid::createUuid().toString(QUuid::WithoutBraces), parent) {}

// `_given` keeps the devices as passed in, while `_devices` changes with each choice. Members are
// initialised in the order the class declares them, so `_given` must stay declared before
// `_devices`, whose initialiser moves the argument away.
JanusRoom::JanusRoom(MediaDevices devices, QString identity, QObject* parent)
    : Room(parent),
      _given(devices),
      _devices(std::move(devices)),
      _identity(std::move(identity)),
      _stats(new QTimer(this)),
      _rejoin(new QTimer(this)),
      _mediaGrace(new QTimer(this)) {
    _local = std::make_unique<Local>(*this);
    _stats->setInterval(kStatsEvery);
    connect(_stats, &QTimer::timeout, this, &JanusRoom::pollStats);
    _rejoin->setSingleShot(true);
    connect(_rejoin, &QTimer::timeout, this, [this] {
        join([this](const JanusReply& reply) {
            if (reply.error) {
                // Counts replies with code 426 that follow each other; another code starts over.
                // The codes 426, 426, 500, 426 leave the count at 1, not 3.
                _missingInARow = reply.code == 426 ? _missingInARow + 1 : 0;
                if (room_rules::endsRejoining(reply.code, _missingInARow)) return refuse(*reply.error);
                qInfo("room: rejoining failed (%s)", qUtf8Printable(*reply.error));
                // join() makes a new session each time, so the failed one has to be closed before
                // the next attempt is planned.
                tearDown();
                return scheduleRejoin();
            }
            // The pauses start over only once media flows again (mediaChanged).
            _missingInARow = 0;
            ++_rejoins;
            for (const auto& [kind, on] : _wanted) {
                if (!on) continue;
                // publish() can report a failure before it returns, thus inside this loop. The
                // callback writes to a key that is already in the map, which does not disturb the
                // iteration.
                publish(kind, [this, kind = kind](const std::optional<QString>& publishError) {
                    if (!publishError) return;
                    _wanted[kind] = false;
                    emit changed();
                });
            }
            emit reconnected();
            emit changed();
        });
    });
    _mediaGrace->setSingleShot(true);
    _mediaGrace->setInterval(kMediaGrace);
    // Media that comes back within the grace time stops this timer, so a short cut does not lead
    // to a rejoin.
    connect(_mediaGrace, &QTimer::timeout, this, [this] { lose(QStringLiteral("the media stayed cut")); });
}

JanusRoom::~JanusRoom() {
    // Set first, because tearDown() stops the rejoin timer and releases the sound engine only when
    // this is true.
    _left = true;
    tearDown();
}

// Starts from the devices given at construction, not from the current ones, so an id that is now
// empty goes back to the default instead of keeping the last choice.
void JanusRoom::chooseDevices(const ChosenDevices& chosen) {
    MediaDevices next = _given;
    next.microphoneId = chosen.microphone;
    next.cameraId = chosen.camera;
    next.speakerId = chosen.speaker;
    if (!chosen.microphone.isEmpty() || !chosen.camera.isEmpty() || !chosen.speaker.isEmpty()) {
        // The chosen devices as they are now.
        DeviceList present;
        present.start();
        next = withChosenDevices(next, present.devices());
    }
    // Stored before acting, because remakeCamera() reads the camera from `_devices`. The previous
    // set is kept for comparison, so a device that did not change is left running. A microphone
    // that is off is not moved; the new choice is used when it is next turned on.
    const MediaDevices was = std::exchange(_devices, next);
    QString error;
    if (next.camera != was.camera && _joined && _feeds.count(Kind::camera)) remakeCamera();
    if (_audio && next.microphone != was.microphone && _audio->microphoneOn() &&
        !_audio->moveMicrophone(next.microphone, &error))
        microphoneFailed(error);
    if (_audio && next.audioOutput != was.audioOutput && !_audio->moveOutput(next.audioOutput, &error))
        qWarning("room: the chosen output failed (%s)", qUtf8Printable(error));
}

std::unique_ptr<DeviceWatch> JanusRoom::watchDevices() {
    return std::make_unique<RoomDevices>(_given, this);
}

// The camera is sent afresh from the camera now chosen; the other feeds go on.
void JanusRoom::remakeCamera() {
    publish(Kind::camera, [this](const std::optional<QString>& error) {
        if (!error) return;
        qWarning("room: the camera cannot be sent (%s)", qUtf8Printable(*error));
        _wanted[Kind::camera] = false;
        emit changed();
    });
}

GstElement* JanusRoom::sentElement(TrackSource source, const char* name) const {
    const auto it = _feeds.find(source == TrackSource::camera ? Kind::camera : Kind::screenShare);
    return it == _feeds.end() ? nullptr : it->second->peer->element(name);
}

unsigned long long JanusRoom::sentConnection(bool microphone, TrackSource source) const {
    const Kind kind =
        microphone ? Kind::microphone : (source == TrackSource::camera ? Kind::camera : Kind::screenShare);
    const auto it = _feeds.find(kind);
    return it == _feeds.end() ? 0 : it->second->generation;
}

// True during the pause, while the timer runs, and during the attempt that follows, when a session
// exists but the room is not joined yet.
bool JanusRoom::isRejoining() const {
    return _rejoin->isActive() || (!_joined && _session);
}

void JanusRoom::connectTo(const QString& url, const QString& token, const QObject* receiver, RoomDone done) {
    done = once(receiver, std::move(done));
    _address = room_rules::parseRoomUrl(url);
    _token = token;
    if (!_address) {
        // Reported from the event loop, so the caller's function does not run inside connectTo().
        QTimer::singleShot(0, this,
                           [done] { done(QStringLiteral("the room's address is not one we can join")); });
        return;
    }
    join([this, done](const JanusReply& reply) {
        // A first join that fails is final: nothing schedules another attempt, as that is done for
        // rooms that were joined before. The caller may call connectTo() again.
        if (reply.error) tearDown();
        done(reply.error);
    });
}

// Opens the session, attaches the presence handle and joins, each step sent after the reply to the
// one before. The first error ends the chain and goes to `done`. `_session` is still set then, so
// `done` has to tear down, as both callers do. `_address` must hold a value before this is called.
void JanusRoom::join(std::function<void(const JanusReply&)> done) {
    auto* session = new JanusSession(_address->server, _token, this);
    _session = session;
    connect(session, &JanusSession::event, this, &JanusRoom::handleEvent);
    connect(session, &JanusSession::lost, this, [this](const QString& reason) { lose(reason); });
    session->open(this, [this, session, done](const JanusReply& opened) {
        if (opened.error) return done(opened);
        session->attach(this, [this, session, done](const JanusReply& attached) {
            if (attached.error) return done(attached);
            _presence = integerOf(member(attached.data, "id")).value_or(0);
            const Json body =
                withPin({{"request", "join"},
                         {"ptype", "publisher"},
                         {"room", _address->room},
                         {"display", toStdString(room_rules::displayOf({_identity, Kind::presence}))}});
            session->message(_presence, body, std::nullopt, this, [this, done](const JanusReply& reply) {
                if (reply.error) return done(reply);
                joined(reply.data);
                done({});
            });
        });
    });
}

void JanusRoom::joined(const Json& data) {
    _joined = true;
    _everJoined = true;
    for (const Json* attendee : objectsIn(data, "attendees")) {
        const auto id = integerOf(member(*attendee, "id"));
        const auto label = room_rules::parseDisplay(plainText(member(*attendee, "display")));
        // Attendees are present without sending. They go into `_remoteFeeds`, which makes them
        // participants, but not into `_announced`, so isNewest() is false for them and nothing is
        // subscribed.
        if (id && label && label->identity != _identity) _remoteFeeds[*id] = *label;
    }
    addPublishers(member(data, "publishers"));  // also rebuilds the participants
    _stats->start();
    emit changed();
}

void JanusRoom::addPublishers(const Json& list) {
    for (const Json* publisher : objectsOf(list)) {
        const auto id = integerOf(member(*publisher, "id"));
        const auto label = room_rules::parseDisplay(plainText(member(*publisher, "display")));
        if (!id || !label || label->identity == _identity) continue;
        // A feed keeps the number of its first announcement. If it is listed again later, it does
        // not overtake a feed that was announced in between.
        if (!_announced.count(*id)) _announced[*id] = ++_announcements;
        _remoteFeeds[*id] = *label;
    }
    rebuildParticipants();
    receiveWhatIsShown();
}

// A feed is shown when it is the newest publication of its participant and kind: a participant who
// joins again while their old connection lingers is shown from the new one.
bool JanusRoom::isNewest(long long feed) const {
    const auto it = _remoteFeeds.find(feed);
    const auto published = _announced.find(feed);
    if (it == _remoteFeeds.end() || published == _announced.end()) return false;
    for (const auto& [other, order] : _announced) {
        const auto label = _remoteFeeds.find(other);
        if (other == feed || label == _remoteFeeds.end()) continue;
        // Example: a student's camera is feed 70, announced as number 1, and after they join again
        // it is feed 12, announced as number 3. Feed 70 meets 3 > 1 and loses, while feed 12 is
        // shown although its id is lower.
        if (label->second.identity == it->second.identity && label->second.kind == it->second.kind &&
            order > published->second)
            return false;
    }
    return true;
}

// Receives the newest feeds of the student (the first other participant) and nothing else.
void JanusRoom::receiveWhatIsShown() {
    const QString student = _remoteOrder.empty() ? QString() : _remoteOrder.front();
    std::set<long long> wanted;
    for (const auto& [feed, label] : _remoteFeeds) {
        if (label.kind == Kind::presence || label.identity != student || !isNewest(feed)) continue;
        // A feed that failed more often than it is received afresh stays given up.
        if (const auto remade = _remade.find(feed); remade != _remade.end() && remade->second > kRemakes)
            continue;
        // Feeds beyond the limit are not received but stay in the table, so the participant still
        // lists their pictures, without a track.
        if (int(wanted.size()) < kMaxReceived) wanted.insert(feed);
    }
    // Collected first, because dropSubscription() erases from the map this loop walks through.
    std::vector<long long> unwanted;
    for (const auto& [feed, subscription] : _subscriptions)
        if (!wanted.count(feed)) unwanted.push_back(feed);
    for (const long long feed : unwanted) dropSubscription(feed);
    for (const long long feed : wanted)
        if (!_subscriptions.count(feed)) subscribe(feed);
}

void JanusRoom::dropSubscription(long long feed) {
    const auto it = _subscriptions.find(feed);
    if (it == _subscriptions.end()) return;
    if (_session && it->second->handle) _session->detach(it->second->handle);
    // The tables of cuts, counts and qualities use the peer's address as key. They are cleared
    // before the peer is destroyed, since a later peer may be created at the same address and
    // would inherit the entries.
    forgetPeer(it->second->peer.get());
    _subscriptions.erase(it);
}

// Handles three kinds of message: remote candidates, which go to the peer on that handle; the end
// of a handle; and room events, which change the feed tables.
void JanusRoom::handleEvent(long long handle, const Json& message) {
    const QString kind = plainText(member(message, "janus"));
    if (kind == QStringLiteral("trickle")) {
        const Json& candidate = member(message, "candidate");
        const auto mline = integerOf(member(candidate, "sdpMLineIndex"));
        const auto text = textField(candidate, "candidate");
        // A trickle message that lacks either field, such as one that only marks the end of the
        // candidates, is skipped.
        if (!mline || !text) return;
        if (Connection* connection = connectionOn(handle))
            connection->peer->addRemoteCandidate(int(*mline), *text);
        return;
    }
    if (kind == QStringLiteral("hangup") || kind == QStringLiteral("detached")) {
        // When a published source is hung up, the whole room counts as lost and is joined again.
        // lose() clears `_feeds`, so the loop must be left at once.
        for (const auto& [feedKind, feed] : _feeds)
            if (feed->handle == handle && feed->published) return lose(QStringLiteral("the room hung up"));
        for (const auto& [id, subscription] : _subscriptions) {
            if (subscription->handle != handle) continue;
            // Copied, because `id` refers into the entry that is erased below. The iterators are
            // invalid after that too, hence the return at the end of this block.
            const long long feed = id;
            forgetPeer(subscription->peer.get());
            _subscriptions.erase(feed);
            receiveWhatIsShown();  // still there: received afresh
            emit changed();
            return;
        }
        return;
    }
    // Handles of sources and subscriptions get events as well. Room changes are taken from the
    // presence handle alone, so an announcement is not worked through once per handle.
    if (kind != QStringLiteral("event") || handle != _presence) return;
    const Json& data = member(member(message, "plugindata"), "data");
    if (plainText(member(data, "videoroom")) == QStringLiteral("destroyed"))
        return refuse(QStringLiteral("the room was closed"));
    if (data.contains("publishers")) addPublishers(member(data, "publishers"));
    if (const Json& joining = member(data, "joining"); joining.is_object()) {
        const auto id = integerOf(member(joining, "id"));
        const auto label = room_rules::parseDisplay(plainText(member(joining, "display")));
        if (id && label && label->identity != _identity) _remoteFeeds.emplace(*id, *label);
        rebuildParticipants();
    }
    for (const char* key : {"leaving", "unpublished", "kicked"}) {
        // One feed may be reported as unpublished and later as leaving. The second removal does no
        // harm, since erasing an id that is gone changes nothing.
        if (const auto id = integerOf(member(data, key))) removeFeed(*id);
    }
    emit changed();
}

void JanusRoom::removeFeed(long long id) {
    _remoteFeeds.erase(id);
    _announced.erase(id);
    _receivedAfresh.erase(id);
    dropSubscription(id);
    rebuildParticipants();
    receiveWhatIsShown();  // an older feed of the same kind may be the newest again
}

// Builds the peer, stores it, connects its signals and starts it, and only then asks for a handle.
// The room's offer arrives with the reply to the subscriber's join. It is set on the peer, whose
// answer goes back with "start".
void JanusRoom::subscribe(long long feed) {
    QString error;
    WebRtcPeer::Options options = peerOptions();
    // Only a feed of sound needs the room's sound: pictures alone leave it unmade, and the output
    // device closed.
    if (AudioEngine* engine = _remoteFeeds[feed].kind == Kind::microphone ? audio() : nullptr) {
        options.audioOutput = AudioEngine::receivingSink();
        // The engine is held as a plain pointer. This works because tearDown() destroys the
        // subscriptions and their peers before it releases the engine.
        options.soundArrived = [engine](WebRtcPeer* peer, GstElement* heard) { engine->play(peer, heard); };
    }
    auto peer = WebRtcPeer::receiving(options, this, &error);
    if (!peer) {
        qWarning("room: cannot receive a feed (%s)", qUtf8Printable(error));
        return;
    }
    auto owned = std::make_unique<Subscription>();
    Subscription* subscription = owned.get();
    subscription->generation = ++_generations;
    subscription->label = _remoteFeeds[feed];
    subscription->peer = std::move(peer);
    _subscriptions[feed] = std::move(owned);
    // Whether this subscription is still the one kept for `feed` (a later one may sit at the same
    // address: the generation tells them apart).
    auto current = [this, feed, generation = subscription->generation] {
        const auto it = _subscriptions.find(feed);
        return it != _subscriptions.end() && it->second->generation == generation;
    };
    WebRtcPeer* media = subscription->peer.get();
    // These handlers hold `subscription` without the generation check. It owns the peer that
    // emits, and Qt ends the connections of a destroyed sender, so they do not run after it is
    // gone.
    connect(media, &WebRtcPeer::localDescription, this,
            [this, subscription](const QString& type, const QString& sdp) {
                if (!_session) return;
                _session->message(subscription->handle, {{"request", "start"}},
                                  Json{{"type", toStdString(type)}, {"sdp", toStdString(sdp)}}, this,
                                  [](const JanusReply&) {});
            });
    connect(media, &WebRtcPeer::localCandidate, this,
            [this, subscription](int mline, const QString& candidate) {
                trickle(*subscription, candidateJson(mline, candidate));
            });
    connect(media, &WebRtcPeer::trackAdded, this, [this, subscription] {
        subscription->trackReady = true;
        emit changed();
    });
    connect(media, &WebRtcPeer::failed, this, [this, feed, current](const QString& reason) {
        if (!current()) return;
        qWarning("room: receiving a feed failed (%s)", qUtf8Printable(reason));
        // The kind is read now, because dropping the subscription also destroys its label.
        const auto failedFeed = _subscriptions.find(feed);
        const bool sound =
            failedFeed != _subscriptions.end() && failedFeed->second->label.kind == Kind::microphone;
        // Dropped before the next step, since receiveWhatIsShown() subscribes only to feeds that
        // have no subscription. Failures up to kRemakes lead to another try; the one after that
        // gives the feed up.
        dropSubscription(feed);
        // Received afresh, a few times at most: a feed that keeps failing is given up, and said so.
        if (++_remade[feed] <= kRemakes)
            receiveWhatIsShown();
        else if (sound)
            emit soundProblem(SoundProblem::studentUnheard);
        emit changed();
    });
    if (!media->start(&error)) {
        qWarning("room: cannot receive a feed (%s)", qUtf8Printable(error));
        _subscriptions.erase(feed);
        return;
    }
    JanusSession* session = _session;
    session->attach(this, [this, session, feed, subscription, current](const JanusReply& attached) {
        const long long handle = integerOf(member(attached.data, "id")).value_or(0);
        if (!current() || attached.error || handle == 0) {
            // The subscription may be gone by the time its handle arrives. The handle is then let
            // go, but only if its session is still the current one, as a handle means nothing to
            // another session.
            if (handle != 0 && session == _session) session->detach(handle);
            if (current()) dropSubscription(feed);
            return;
        }
        // From here on candidates are sent directly, and those gathered during the wait go out
        // now.
        takeHandle(*subscription, handle);
        const Json body = withPin({{"request", "join"},
                                   {"ptype", "subscriber"},
                                   {"room", _address->room},
                                   {"streams", Json::array({Json{{"feed", feed}}})}});
        session->message(handle, body, std::nullopt, this,
                         [this, feed, subscription, current](const JanusReply& reply) {
                             if (!current()) return;
                             // Without an offer there is nothing to answer, so a reply that lacks
                             // one is treated like an error.
                             if (reply.error || !reply.jsep) {
                                 qWarning("room: subscribing failed (%s)",
                                          qUtf8Printable(reply.error.value_or(QStringLiteral("no offer"))));
                                 dropSubscription(feed);  // its handle is let go too
                                 emit changed();
                                 return;
                             }
                             subscription->peer->setRemoteDescription(plainText(member(*reply.jsep, "type")),
                                                                      plainText(member(*reply.jsep, "sdp")));
                         });
    });
}

// Read from `_devices` for each new peer, so a changed choice reaches the connections made after
// it.
WebRtcPeer::Options JanusRoom::peerOptions() const {
    WebRtcPeer::Options options{_devices.iceAddress, _devices.audioOutput, _iceServers, {}};
    options.firstIcePort = _devices.firstIcePort;
    options.lastIcePort = _devices.lastIcePort;
    return options;
}

// A private room's pin goes with every join.
Json JanusRoom::withPin(Json join) const {
    if (!_address->pin.isEmpty()) join["pin"] = toStdString(_address->pin);
    return join;
}

// A local candidate goes to the room service once the connection's handle exists.
void JanusRoom::trickle(Connection& connection, const Json& candidate) {
    if (connection.handle == 0) return connection.candidates.push_back(candidate);
    if (_session) _session->trickle(connection.handle, candidate);
}

void JanusRoom::takeHandle(Connection& connection, long long handle) {
    // Set before the loop: with the handle still 0, trickle() would put each candidate back into
    // the list.
    connection.handle = handle;
    for (const Json& candidate : std::exchange(connection.candidates, {})) trickle(connection, candidate);
}

// Null for the presence handle and for handles already let go, so late candidates for those are
// dropped by the caller.
JanusRoom::Connection* JanusRoom::connectionOn(long long handle) const {
    for (const auto& [kind, feed] : _feeds)
        if (feed->handle == handle) return feed.get();
    for (const auto& [id, subscription] : _subscriptions)
        if (subscription->handle == handle) return subscription.get();
    return nullptr;
}

// Describes where a source is captured. An empty text means there is nothing to send from, which
// publish() turns into an error for its caller.
QString JanusRoom::branchFor(Kind kind) const {
    switch (kind) {
        case Kind::microphone:
            // With a sound engine the branch reads what the engine puts out, otherwise it opens
            // the device itself. The engine must therefore be made before this is asked.
            return media::microphoneBranch(_audio ? AudioEngine::sendingSource() : _devices.microphone);
        case Kind::camera:
            return media::cameraBranch(_devices.camera);
        case Kind::screenShare: {
            const ScreenShareSettings settings = _screenSettings.value_or(ScreenShareSettings{});
            const QString source = _devices.screen ? _devices.screen(settings.sourceId) : QString();
            return source.isEmpty() ? QString() : media::screenBranch(source, settings);
        }
        case Kind::presence:
            break;
    }
    return {};
}

// Made at first use; without it (no echo canceller installed) sound goes straight to and from the
// devices.
AudioEngine* JanusRoom::audio() {
    // A failure is remembered, so later calls return null at once instead of trying the engine
    // again for each feed of sound.
    if (_audio || _audioFailed) return _audio.get();
    QString error;
    _audio = AudioEngine::create(
        {_devices.audioOutput, _devices.defaultAudioOutput, _devices.defaultMicrophone, true}, this, &error);
    if (!_audio) {
        _audioFailed = true;
        qWarning("room: no sound processing (%s)", qUtf8Printable(error));
        return nullptr;
    }
    connect(_audio.get(), &AudioEngine::microphoneFailed, this, &JanusRoom::microphoneFailed);
    connect(_audio.get(), &AudioEngine::microphoneMoved, this,
            [this] { emit soundProblem(SoundProblem::microphoneMoved); });
    connect(_audio.get(), &AudioEngine::outputMoved, this,
            [this] { emit soundProblem(SoundProblem::outputMoved); });
    connect(_audio.get(), &AudioEngine::outputLost, this,
            [this] { emit soundProblem(SoundProblem::outputLost); });
    return _audio.get();
}

void JanusRoom::microphoneFailed(const QString& reason) {
    const auto it = _feeds.find(Kind::microphone);
    // Taken out before unpublish(), which answers a waiting caller without an error. Left in
    // place, the failure would be reported as a success.
    auto finish = it != _feeds.end() ? std::exchange(it->second->done, {}) : nullptr;
    unpublish(Kind::microphone);
    if (finish) return finish(reason);  // still being turned on: its caller hears of it
    _wanted[Kind::microphone] = false;
    emit changed();
    emit soundProblem(SoundProblem::microphoneStopped);
}

// Sends a source on a new connection, replacing the one sent for that kind. Two things run side by
// side: the peer prepares its offer, and the service attaches a handle and lets it join.
// configureIfReady() brings them together. The outcome goes to `done`; once that has been used,
// later failures are told by signals.
void JanusRoom::publish(Kind kind, std::function<void(const std::optional<QString>&)> done) {
    // Called for its effect: branchFor() looks at `_audio` to choose between the engine and the
    // device.
    if (kind == Kind::microphone) audio();
    const QString branch = branchFor(kind);
    if (branch.isEmpty() || !_session) {
        // The failures found before the feed is in the table are reported from the event loop. An
        // existing feed of this kind is not touched by them.
        QTimer::singleShot(0, this, [done] { done(QStringLiteral("nothing to send from")); });
        return;
    }
    QString error;
    auto peer = WebRtcPeer::sending(branch, peerOptions(), this, &error);
    if (!peer) {
        QTimer::singleShot(0, this, [done, error] { done(error); });
        return;
    }
    // The microphone is captured by the room's sound, which hands the connection what it makes of it.
    if (kind == Kind::microphone && audio() && !_audio->sendMicrophone(*peer, _devices.microphone, &error)) {
        QTimer::singleShot(0, this, [done, error] { done(error); });
        return;
    }
    auto owned = std::make_unique<Feed>();
    Feed* feed = owned.get();
    feed->generation = ++_generations;
    feed->kind = kind;
    feed->peer = std::move(peer);
    feed->done = std::move(done);
    if (kind == Kind::camera) feed->bounds = media::cameraBounds();
    if (kind == Kind::screenShare)
        feed->bounds = media::screenBounds(_screenSettings.value_or(ScreenShareSettings{}));
    // Sending starts at the highest rate and the full picture. followLink() lowers them when the
    // reports call for it.
    feed->rate = feed->bounds.highest;
    feed->picture = feed->bounds.picture;
    // The feed sent until now is removed only after the new peer could be made, and before that
    // peer is started. If someone was still waiting for the old feed, unpublish() answers them.
    unpublish(kind);
    _feeds[kind] = std::move(owned);
    // Whether this feed is still the one sent for `kind`: a feed turned off and on again may sit at
    // the same address, so its generation tells them apart.
    auto current = [this, kind, generation = feed->generation] {
        const auto it = _feeds.find(kind);
        return it != _feeds.end() && it->second->generation == generation;
    };
    // Ends the attempt with `error`: the feed goes, and so does its device.
    auto fail = [this, kind, feed, current](const QString& reason) {
        if (!current()) return;
        // Whether someone was still waiting separates two cases. A source that never got going is
        // reported to its caller, while one that stops later is announced by signals.
        auto finish = std::exchange(feed->done, {});
        // A chosen camera that goes during the class (unplugged): the default one is sent instead.
        if (!finish && kind == Kind::camera && _devices.camera != _devices.defaultCamera) {
            qWarning("room: the camera stopped (%s); sending the default one", qUtf8Printable(reason));
            // This also ends the fallback: if the default camera stops later, the comparison above
            // is false and the camera is turned off instead of being tried again.
            _devices.camera = _devices.defaultCamera;
            remakeCamera();
            emit cameraMoved();
            return;
        }
        unpublish(kind);
        if (finish) return finish(reason);
        qWarning("room: sending stopped (%s)", qUtf8Printable(reason));
        _wanted[kind] = false;
        emit changed();
    };
    WebRtcPeer* media = feed->peer.get();
    connect(media, &WebRtcPeer::localDescription, this, [this, feed](const QString&, const QString& sdp) {
        feed->offer = sdp;
        configureIfReady(*feed);
    });
    connect(media, &WebRtcPeer::localCandidate, this, [this, feed](int mline, const QString& candidate) {
        trickle(*feed, candidateJson(mline, candidate));
    });
    connect(media, &WebRtcPeer::connectionChanged, this,
            [this, media](bool connected) { mediaChanged(media, connected); });
    connect(media, &WebRtcPeer::failed, this, fail);
    // Unlike the failures above, one that happens here calls `done` before publish() returns.
    if (!media->start(&error)) return fail(error);

    JanusSession* session = _session;
    session->attach(this, [this, session, kind, feed, current, fail](const JanusReply& attached) {
        const long long handle = integerOf(member(attached.data, "id")).value_or(0);
        if (!current()) {
            // The source was turned off or replaced while the handle was being made. Nobody would
            // use this handle, so it is given back, provided its session is still the current one.
            if (handle != 0 && session == _session) session->detach(handle);
            return;
        }
        if (attached.error || handle == 0) return fail(attached.error.value_or(QStringLiteral("no handle")));
        takeHandle(*feed, handle);
        // Each source joins as a publisher of its own. The display name carries the identity and
        // the kind, the same two things this class reads from others with parseDisplay().
        const Json body = withPin({{"request", "join"},
                                   {"ptype", "publisher"},
                                   {"room", _address->room},
                                   {"display", toStdString(room_rules::displayOf({_identity, kind}))}});
        session->message(handle, body, std::nullopt, this,
                         [this, feed, current, fail](const JanusReply& reply) {
                             if (!current()) return;
                             if (reply.error) return fail(*reply.error);
                             feed->inRoom = true;
                             configureIfReady(*feed);
                         });
    });
}

// Called when the offer is ready and again when the join is accepted, in whichever order they
// come. If the offer is first, `inRoom` is still false and nothing happens; the join then sends
// it. `configured` stops a further call from sending a second offer.
void JanusRoom::configureIfReady(Feed& feed) {
    if (!feed.inRoom || !feed.offer || feed.configured || !_session) return;
    feed.configured = true;
    Feed* sent = &feed;
    const Kind kind = feed.kind;
    const unsigned long long generation = feed.generation;
    // One of the two is true for each feed: sound for the microphone, video for the camera and the
    // screen.
    const Json body = {
        {"request", "configure"}, {"audio", kind == Kind::microphone}, {"video", kind != Kind::microphone}};
    _session->message(feed.handle, body, Json{{"type", "offer"}, {"sdp", toStdString(*feed.offer)}}, this,
                      [this, sent, kind, generation](const JanusReply& reply) {
                          const auto it = _feeds.find(kind);
                          // `sent` may point to a destroyed feed by now. It must not be touched
                          // until the generation has shown that the same feed is still in the
                          // table.
                          if (it == _feeds.end() || it->second->generation != generation) return;
                          // Taken before the error path calls unpublish(), which would otherwise
                          // tell the caller that all went well.
                          auto finish = std::exchange(sent->done, {});
                          if (reply.error || !reply.jsep) {
                              const QString reason = reply.error.value_or(QStringLiteral("no answer"));
                              unpublish(kind);
                              if (finish) finish(reason);
                              return;
                          }
                          sent->peer->setRemoteDescription(plainText(member(*reply.jsep, "type")),
                                                           plainText(member(*reply.jsep, "sdp")));
                          sent->published = true;
                          if (finish) finish(std::nullopt);
                          emit changed();
                      });
}

void JanusRoom::unpublish(Kind kind) {
    const auto it = _feeds.find(kind);
    if (it == _feeds.end()) return;
    // Moved out of the table before anyone is told. The function called at the end may turn the
    // source on again, and must not find the old feed there or have its new one erased.
    std::unique_ptr<Feed> feed = std::move(it->second);
    _feeds.erase(it);
    if (_session && feed->handle) _session->detach(feed->handle);
    forgetPeer(feed->peer.get());
    // A request still under way is answered: what the teacher asked since decides.
    if (auto finish = std::exchange(feed->done, {})) finish(std::nullopt);
}

void JanusRoom::setEnabled(Kind kind, bool on, const QObject* receiver, RoomDone done) {
    done = once(receiver, std::move(done));
    const bool was = _wanted[kind];
    // Recorded before anything is sent, since this is what a rejoin publishes from and what the
    // local participant reports.
    _wanted[kind] = on;
    if (!on) {
        unpublish(kind);
        emit changed();
        // The caller waiting for an earlier turning on was answered by unpublish() above; this one
        // answers the request to turn off.
        QTimer::singleShot(0, this, [done] { done(std::nullopt); });
        return;
    }
    // While the room is being rejoined, the source is sent once it is back.
    if (!_joined || (was && _feeds.count(kind))) {
        QTimer::singleShot(0, this, [done] { done(std::nullopt); });
        return;
    }
    emit changed();
    publish(kind, [this, kind, done](const std::optional<QString>& error) {
        if (error) {
            qInfo("room: cannot send (%s)", qUtf8Printable(*error));
            // Only a real failure clears the wish. A request overtaken by a later one ends without
            // an error, so it cannot undo what was asked in the meantime.
            _wanted[kind] = false;
        }
        emit changed();
        done(error);
    });
}

void JanusRoom::setMicrophoneEnabled(bool on, const QObject* receiver, RoomDone done) {
    setEnabled(Kind::microphone, on, receiver, std::move(done));
}

void JanusRoom::setCameraEnabled(bool on, const QObject* receiver, RoomDone done) {
    setEnabled(Kind::camera, on, receiver, std::move(done));
}

void JanusRoom::setScreenShareEnabled(bool on, const std::optional<ScreenShareSettings>& settings,
                                      const QObject* receiver, RoomDone done) {
    // Kept beyond this call, because a rejoin publishes the screen again with the same settings.
    if (on) _screenSettings = settings;
    setEnabled(Kind::screenShare, on, receiver, std::move(done));
}

void JanusRoom::disconnectFrom(const QObject* receiver, std::function<void()> done) {
    _left = true;
    tearDown();
    // Bound to the receiver and not to the room: the function still runs if the room is destroyed
    // first, but not if the receiver is.
    QTimer::singleShot(0, receiver, std::move(done));
}

// Once joined, the teacher stays a participant through any rejoining, with what they chose to send.
LocalParticipant* JanusRoom::localParticipant() const {
    return _everJoined && !_left ? _local.get() : nullptr;
}

// The pointers stay owned by the room and are valid until the participant leaves or the room is
// torn down. `_remoteOrder` and `_remotes` must hold the same identities, since at() throws for
// one that is missing.
std::vector<Participant*> JanusRoom::remoteParticipants() const {
    std::vector<Participant*> out;
    for (const QString& identity : _remoteOrder) out.push_back(_remotes.at(identity).get());
    return out;
}

void JanusRoom::rebuildParticipants() {
    std::set<QString> present;
    for (const auto& [id, label] : _remoteFeeds) present.insert(label.identity);
    // Those who stay keep both their object and their place. With A and B present, A is the one
    // received; when A leaves, B moves to the front, and if A returns it stands behind B.
    std::erase_if(_remoteOrder, [&](const QString& identity) { return !present.count(identity); });
    std::erase_if(_remotes, [&](const auto& entry) { return !present.count(entry.first); });
    // Feeds are kept by id; newcomers join the end of the order.
    for (const auto& [id, label] : _remoteFeeds) {
        if (_remotes.count(label.identity)) continue;
        _remotes[label.identity] = std::make_unique<Remote>(*this, label.identity);
        _remoteOrder.push_back(label.identity);
    }
}

// Only the teacher's sending connections are watched: a student whose upload stalls is received
// afresh (pollStats), never a reason to leave the room.
void JanusRoom::mediaChanged(const WebRtcPeer* peer, bool connected) {
    if (connected) {
        _cut.erase(peer);
        // Reset here rather than on joining, so a room that can be joined but carries no media
        // still gets growing attempt numbers.
        _attempt = 0;  // media flows again: the next loss starts the pauses over
    } else {
        _cut.insert(peer);
    }
    if (_cut.empty()) {
        _mediaGrace->stop();
    } else if (!_mediaGrace->isActive()) {
        // Not restarted while it runs, so the time counts from the first cut. If the camera is cut
        // and the microphone follows two seconds later, the microphone does not extend the wait.
        _mediaGrace->start();
    }
}

void JanusRoom::forgetPeer(const WebRtcPeer* peer) {
    _cut.erase(peer);
    _lastCounts.erase(peer);
    _peerQuality.erase(peer);
    // Turning off the one source that was cut must also end the countdown, or the room would be
    // left and joined again over a connection that no longer exists.
    if (_cut.empty()) _mediaGrace->stop();
}

void JanusRoom::lose(const QString& reason) {
    // One loss may be reported by the session, a hangup and the grace timer. tearDown() clears
    // `_joined`, so the reports after the first are ignored and a single rejoin is planned.
    if (_left || !_joined) return;
    qInfo("room: connection lost (%s); joining again", qUtf8Printable(reason));
    tearDown();
    _quality = ConnectionQuality::lost;
    emit connectionQualityChanged(_local.get(), _quality);
    emit disconnected();
    emit changed();
    scheduleRejoin();
}

// The room service will not have this address and token: nothing more is tried.
void JanusRoom::refuse(const QString& reason) {
    if (_left) return;
    qInfo("room: refused (%s)", qUtf8Printable(reason));
    // Stops further attempts: tearDown() now halts the timer too, and both lose() and
    // scheduleRejoin() return early.
    _left = true;
    tearDown();
    emit refused();
    emit changed();
}

void JanusRoom::scheduleRejoin() {
    // Checked again because lose() emits signals before coming here, and a handler of those may
    // have left the room.
    if (_left) return;
    // A loss makes this 1, and each failed attempt adds one more, until a sending connection comes
    // up and sets it to 0.
    ++_attempt;
    _rejoin->start(room_rules::rejoinDelay(_attempt, QRandomGenerator::global()->generateDouble()));
}

// Clears what belongs to the current session. What was asked for, the screen settings and the
// attempt count stay, which is what a rejoin builds on. The sound engine stays too, unless the
// room is being left.
void JanusRoom::tearDown() {
    _joined = false;
    _stats->stop();
    _mediaGrace->stop();
    if (_left) _rejoin->stop();
    // The peers are destroyed here without detaching their handles one by one, as the whole
    // session is closed below.
    _subscriptions.clear();
    _feeds.clear();
    _remoteFeeds.clear();
    _announced.clear();
    _receivedAfresh.clear();
    _remade.clear();
    _remotes.clear();
    _remoteOrder.clear();
    _cut.clear();
    // The reply that clears this flag belongs to the session being closed. If it stayed set,
    // pollStats() would not check the link again after a rejoin.
    _checkingLink = false;
    _lastCounts.clear();
    _peerQuality.clear();
    _presence = 0;
    if (_left) _audio.reset();  // releases the output device
    if (JanusSession* session = _session) {
        // Cut off first, so that closing the session cannot come back to us as another loss.
        session->disconnect(this);
        session->close();
        // Deleted later, because this may be running inside a signal of that same session: its
        // lost() leads through lose() to here.
        session->deleteLater();
    }
    _session = nullptr;
}

// Works in two halves. First it judges what arrived since the last look, then it asks each peer
// for new numbers, whose replies set `arrived` for the next look.
void JanusRoom::pollStats() {
    std::vector<long long> quiet;  // to be received afresh
    bool silence = false;          // something did not arrive since the last look
    for (const auto& [feed, subscription] : _subscriptions) {
        subscription->quietLooks = subscription->arrived ? 0 : subscription->quietLooks + 1;
        subscription->arrived = false;
        silence = silence || subscription->quietLooks > 0;
        // The patience doubles with each time the feed was received afresh, up to three times:
        // kQuietLooks times 1, 2, 4 and then 8. A feed that is silent for long is thus not set up
        // again at every look.
        const int patience = kQuietLooks << std::min(_receivedAfresh[feed], 3);
        if (subscription->quietLooks >= patience) quiet.push_back(feed);
    }
    // One question at a time: the timer may fire again before the answer to the last one is in.
    if (silence && !_checkingLink && _session) {
        // Quiet feeds are the student's affair only if the teacher's own link answers: a room service
        // that does not answer either means the teacher is cut off. Asked at the first quiet look,
        // so that a cut is noticed within a few seconds.
        _checkingLink = true;
        _session->keepAlive(this, kLinkAnswerLimit, [this, quiet](const JanusReply& reply) {
            _checkingLink = false;
            if (!_joined) return;
            if (reply.error) return lose(QStringLiteral("the room service does not answer"));
            for (const long long feed : quiet) {
                // The list was made when the question was asked. A feed may have been removed or
                // have come alive since, so each one is looked up again.
                const auto it = _subscriptions.find(feed);
                if (it == _subscriptions.end() || it->second->arrived) continue;
                // Counted by feed id and kept when the subscription is dropped, so the next
                // subscription to this feed starts with the longer patience.
                ++_receivedAfresh[feed];
                qInfo("room: nothing arrives on a feed; receiving it afresh");
                dropSubscription(feed);
            }
            receiveWhatIsShown();
            emit changed();
        });
    }

    for (const auto& [kind, feed] : _feeds) {
        if (!feed->published) continue;
        // Handed on as a key only: peerStats() compares the address and looks it up, but does not
        // read through it.
        const WebRtcPeer* peer = feed->peer.get();
        feed->peer->stats(this, [this, peer](const PeerStats& stats) { peerStats(peer, true, stats); });
    }
    for (const auto& [id, subscription] : _subscriptions) {
        const WebRtcPeer* peer = subscription->peer.get();
        subscription->peer->stats(this,
                                  [this, peer](const PeerStats& stats) { peerStats(peer, false, stats); });
    }
}

// The teacher's quality is that of their own link: what the room service reports about what they
// send. What arrives from the student only tells whether the student's feeds are alive.
void JanusRoom::peerStats(const WebRtcPeer* peer, bool sending, const PeerStats& stats) {
    if (!_joined) return;
    if (!sending) {
        auto& [received, lost] = _lastCounts[peer];
        // The count is unsigned, so the smaller value is subtracted. From 500 to 620 gives 120 new
        // packets; a count that falls from 500 to 40 gives 0 instead of a huge number, and the
        // next look compares with 40.
        const unsigned long long newReceived =
            stats.packetsReceived - std::min(received, stats.packetsReceived);
        received = stats.packetsReceived;
        lost = stats.packetsLost;
        if (newReceived == 0) return;
        for (const auto& [feed, subscription] : _subscriptions) {
            if (subscription->peer.get() != peer) continue;
            subscription->arrived = true;
            // A feed that delivers again gets back the shortest patience.
            _receivedAfresh.erase(feed);
        }
        return;
    }
    for (const auto& [kind, feed] : _feeds)
        if (feed->peer.get() == peer) followLink(*feed, stats);
    // Each sending connection keeps its last quality, and the worst of them is the teacher's. A
    // good camera and a poor microphone give poor.
    _peerQuality[peer] = room_rules::qualityOf(stats.roundTrip, stats.lostFraction);
    ConnectionQuality overall = ConnectionQuality::unknown;
    for (const auto& [each, known] : _peerQuality)
        if (rank(known) > rank(overall)) overall = known;
    // Signalled on a change only. After a loss the quality stands at lost, so the first known
    // quality after rejoining is announced.
    if (overall == _quality) return;
    _quality = overall;
    emit connectionQualityChanged(_local.get(), _quality);
}

// What is sent follows what the room service reports about it: the video's rate and picture (down
// at once, up slowly), the sound's error correction.
void JanusRoom::followLink(Feed& feed, const PeerStats& stats) {
    feed.bytesSent = stats.bytesSent;
    if (feed.kind == Kind::microphone) {
        const int percentage = room_rules::correctedLossPercentage(stats.lostFraction.value_or(0));
        // Remembered only if the peer accepted it; otherwise the value still differs at the next
        // report and is tried again. Without a loss figure nothing is changed.
        if (stats.lostFraction && percentage != feed.correctedLoss && feed.peer->setCorrectedLoss(percentage))
            feed.correctedLoss = percentage;
        return;
    }
    if (feed.kind != Kind::camera && feed.kind != Kind::screenShare) return;
    // Round trips of 80, 45 and 60 leave 45 here, so the rules can compare the present 60 with the
    // best this connection has shown.
    if (stats.roundTrip)
        feed.shortestRoundTrip =
            std::min(feed.shortestRoundTrip.value_or(*stats.roundTrip), *stats.roundTrip);
    const int rate = room_rules::nextSendRate(
        feed.rate, {stats.lostFraction, stats.roundTrip, feed.shortestRoundTrip}, feed.bounds);
    // Chosen from the new rate and the size sent now. Rate and size are then each stored only if
    // the peer took them, so a refused change comes up again at the next report.
    const QSize picture = room_rules::pictureSizeFor(rate, feed.picture, feed.bounds);
    if (rate != feed.rate && feed.peer->setSendRate(rate)) feed.rate = rate;
    if (picture != feed.picture && feed.peer->setPictureSize(picture)) {
        qInfo("room: sending %dx%d at %d kbit/s", picture.width(), picture.height(), rate / 1000);
        feed.picture = picture;
    }
}

// Empty until the service has answered the offer, even if the source is already in the table.
std::optional<JanusRoom::Sent> JanusRoom::sent(Kind kind) const {
    const auto it = _feeds.find(kind);
    if (it == _feeds.end() || !it->second->published) return std::nullopt;
    const Feed& feed = *it->second;
    return Sent{feed.rate, feed.picture, feed.bytesSent, feed.correctedLoss, feed.peer->answer()};
}

QString JanusRoom::receivedAnswer(TrackSource source) const {
    const QString student = _remoteOrder.empty() ? QString() : _remoteOrder.front();
    const Kind kind = source == TrackSource::screenShare ? Kind::screenShare : Kind::camera;
    // During a rejoin of the student an older feed of the same kind may still be subscribed, so
    // the newest one is picked, as in receiveWhatIsShown().
    for (const auto& [feed, subscription] : _subscriptions)
        if (subscription->label.identity == student && subscription->label.kind == kind && isNewest(feed))
            return subscription->peer->answer();
    return {};
}

}  // namespace tlv::call
