/*
 * Runs one GStreamer pipeline around a webrtcbin that either sends a given media branch or
 * receives and decodes what the room service offers. The factories call `build`, `start` sets the
 * pipeline playing, and descriptions and candidates then pass between webrtcbin and the owner
 * through signals and the remote setters. GStreamer calls back on its own threads, so results go
 * through the shared Link, whose `post` queues them for the peer's thread; only remotePad works on
 * the peer directly, under the link's lock. The destructor cuts the link, then stops the pipeline
 * on a pool thread, and a later sending peer waits for that in `start`.
 */
#include "call/room/webrtc_peer.h"

#include "call/room/frame_track.h"
#include "call/room/media_branches.h"
#include "call/room/room_rules.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#define GST_USE_UNSTABLE_API
#include <QPointer>
#include <QThreadPool>

#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

namespace tlv::call {

// What the GStreamer threads reach the peer through. The peer cuts it when it goes, and work handed
// to the UI thread is tied to the peer, so nothing runs once the peer is gone.
struct WebRtcPeer::Link {
    std::recursive_mutex lock;  // a pad-added handler holds it while it posts
    // Null once the peer's destructor has begun; read and written under the lock.
    WebRtcPeer* peer = nullptr;

    // The lock keeps the destructor from clearing `peer` between the test and the queueing. The
    // peer is also the call's context object, so Qt discards work still queued when it is
    // destroyed. The call is queued even from the peer's own thread, so `work` does not run inside
    // the caller.
    void post(std::function<void(WebRtcPeer*)> work) {
        const std::lock_guard guard(lock);
        if (!peer) return;
        WebRtcPeer* target = peer;
        QMetaObject::invokeMethod(
            target, [target, work = std::move(work)] { work(target); }, Qt::QueuedConnection);
    }
};

namespace {

using LinkPtr = std::shared_ptr<WebRtcPeer::Link>;

// Pipelines being stopped off the UI thread: a device is opened again only once they have let go of
// it (a camera turned off and on at once).
struct Closing {
    std::mutex lock;
    std::condition_variable done;
    // Raised by the destructor before its pool task is queued and lowered at the end of that task,
    // under the lock both times.
    int count = 0;
};
// One instance for the whole process, since a device may pass from one peer to another.
Closing& closing() {
    static Closing instance;
    return instance;
}
// The longest `start` holds up its caller; after that it goes on even if a pipeline is still
// closing.
constexpr std::chrono::seconds kDeviceReleaseLimit{2};

// Takes ownership of the error and frees it, so the caller must not touch it afterwards. Null is
// allowed.
QString takeError(GError* error) {
    const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
    if (error) g_error_free(error);
    return text;
}

// A promise whose reply is handed to `handle` on the thread that answers it; the link travels with it.
GstPromise* promiseTo(const LinkPtr& link, void (*handle)(GstPromise*, WebRtcPeer::Link*)) {
    struct Holder {
        LinkPtr link;
        void (*handle)(GstPromise*, WebRtcPeer::Link*);
    };
    // The promise owns the Holder and deletes it through the last callback. The Holder's share of
    // the link keeps the link alive for that long, even when the peer has gone in the meantime.
    return gst_promise_new_with_change_func(
        [](GstPromise* promise, gpointer data) {
            auto* holder = static_cast<Holder*>(data);
            holder->handle(promise, holder->link.get());
        },
        new Holder{link, handle}, [](gpointer data) { delete static_cast<Holder*>(data); });
}

// The session description a create-offer or create-answer promise carries, as SDP text.
std::optional<QString> descriptionIn(GstPromise* promise, const char* field) {
    // Called from the promise's change function, so the wait returns at once. An expired or
    // interrupted promise gives nothing, as does a reply without the field, which is what an error
    // reply looks like.
    if (gst_promise_wait(promise) != GST_PROMISE_RESULT_REPLIED) return std::nullopt;
    const GstStructure* reply = gst_promise_get_reply(promise);
    // gst_structure_get hands out a copy, which is freed below; the reply itself belongs to the
    // promise and is not freed.
    GstWebRTCSessionDescription* description = nullptr;
    if (!reply ||
        !gst_structure_get(reply, field, GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &description, nullptr) ||
        !description)
        return std::nullopt;
    gchar* text = gst_sdp_message_as_text(description->sdp);
    const QString sdp = QString::fromUtf8(text);
    g_free(text);
    gst_webrtc_session_description_free(description);
    return sdp;
}

// Null when the text does not parse. The description takes over the parsed message, so the caller
// frees the description alone.
GstWebRTCSessionDescription* descriptionFrom(GstWebRTCSDPType type, const QString& sdp) {
    GstSDPMessage* message = nullptr;
    if (gst_sdp_message_new_from_text(sdp.toUtf8().constData(), &message) != GST_SDP_OK) return nullptr;
    return gst_webrtc_session_description_new(type, message);
}

// Decoding branches for what a remote stream carries, ending in the track or the sound output.
QString receivingBranch(const GstStructure* caps, const QString& audioOutput) {
    const QString media = QString::fromUtf8(gst_structure_get_string(caps, "media"));
    // Encoding names are compared without regard to case.
    const QString encoding = QString::fromUtf8(gst_structure_get_string(caps, "encoding-name")).toUpper();
    // The names "depay" and "frames" are how remotePad finds these elements. The appsink holds one
    // picture and drops the older one, so a slow reader gets the newest instead of a growing
    // delay.
    if (media == QStringLiteral("video") && encoding == QStringLiteral("VP8"))
        return QStringLiteral(
            "queue ! rtpvp8depay name=depay ! vp8dec ! videoconvert ! video/x-raw,format=BGRx ! "
            "appsink name=frames sync=false max-buffers=1 drop=true");
    if (media == QStringLiteral("audio") && encoding == QStringLiteral("OPUS"))
        // A lost packet is made up from the error correction the next one carries, else concealed.
        return QStringLiteral(
                   "queue ! rtpopusdepay ! opusdec use-inband-fec=true plc=true ! audioconvert ! "
                   "audioresample ! ") +
               audioOutput;
    // Other streams are still taken and thrown away: data pushed into an unlinked pad would come
    // back as a flow error.
    return QStringLiteral("fakesink sync=false");
}

// Keeps pictures larger than we decode from the decoder: from a key frame that declares such a size
// until one that does not, every frame is dropped.
void boundPictureSize(GstElement* depayloader) {
    // The probe sits behind the depayloader because buffers there are VP8 frames rather than RTP
    // packets, so the frame header is at their start.
    GstPad* pad = gst_element_get_static_pad(depayloader, "src");
    if (!pad) return;
    gst_pad_add_probe(
        pad, GST_PAD_PROBE_TYPE_BUFFER,
        [](GstPad*, GstPadProbeInfo* info, gpointer data) -> GstPadProbeReturn {
            auto* refusing = static_cast<bool*>(data);
            GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
            GstMapInfo map;
            if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                // Frames that are not key frames give no size and leave the flag alone, so those
                // that build on a refused key frame are dropped with it. A key frame of 4096 ×
                // 2160 sets the flag, and a following one of 1280 × 720 clears it.
                if (const auto size = room_rules::vp8KeyFrameSize(map.data, map.size))
                    *refusing = !room_rules::isDecodable(*size);
                gst_buffer_unmap(buffer, &map);
            }
            return *refusing ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
        },
        new bool(false), [](gpointer data) { delete static_cast<bool*>(data); });
    gst_object_unref(pad);
}

// Lost video packets are asked for again (NACK), and resent on a stream of their own (RTX) where the
// other side takes it.
void askForLostPackets(GstWebRTCRTPTransceiver* transceiver) {
    if (transceiver) g_object_set(transceiver, "do-nack", TRUE, nullptr);
}

// Asks for the possible caps, as no caps are negotiated yet when `build` links the branch. Only
// the first structure is looked at.
bool carriesVideo(GstPad* pad) {
    GstCaps* caps = gst_pad_query_caps(pad, nullptr);
    const GstStructure* structure =
        caps && !gst_caps_is_empty(caps) ? gst_caps_get_structure(caps, 0) : nullptr;
    const bool video = structure && g_strcmp0(gst_structure_get_string(structure, "media"), "video") == 0;
    if (caps) gst_caps_unref(caps);
    return video;
}

// The figures of a get-stats reply: each field is one statistics record with its "type".
PeerStats statsIn(const GstStructure* reply) {
    // A reply can hold several records of one type: the worst round trip and loss are kept, while
    // bytes and packets are added up. Figures that do not occur leave their optional empty, which
    // means unknown rather than zero.
    PeerStats stats;
    gst_structure_foreach(
        reply,
        [](GQuark, const GValue* value, gpointer data) -> gboolean {
            // Returning TRUE moves on to the next field; FALSE would end the whole walk.
            if (!GST_VALUE_HOLDS_STRUCTURE(value)) return TRUE;
            const GstStructure* record = gst_value_get_structure(value);
            auto* out = static_cast<PeerStats*>(data);
            GstWebRTCStatsType type{};
            if (!gst_structure_get(record, "type", GST_TYPE_WEBRTC_STATS_TYPE, &type, nullptr)) return TRUE;
            if (type == GST_WEBRTC_STATS_REMOTE_INBOUND_RTP) {
                double number = 0;
                if (gst_structure_get_double(record, "round-trip-time", &number))
                    out->roundTrip = std::max(out->roundTrip.value_or(0), number);
                if (gst_structure_get_double(record, "fraction-lost", &number))
                    out->lostFraction = std::max(out->lostFraction.value_or(0), number);
            } else if (type == GST_WEBRTC_STATS_OUTBOUND_RTP) {
                guint64 sent = 0;
                if (gst_structure_get_uint64(record, "bytes-sent", &sent)) out->bytesSent += sent;
            } else if (type == GST_WEBRTC_STATS_INBOUND_RTP) {
                guint64 received = 0;
                gint64 lost = 0;
                if (gst_structure_get_uint64(record, "packets-received", &received))
                    out->packetsReceived += received;
                // RTP counts lost packets with a sign, as duplicates can make the number negative.
                // Such a value would turn into a huge one when cast to unsigned.
                if (gst_structure_get_int64(record, "packets-lost", &lost) && lost > 0)
                    out->packetsLost += static_cast<unsigned long long>(lost);
            }
            return TRUE;
        },
        &stats);
    return stats;
}

}  // namespace

// Sets up only the link and the track; the GStreamer objects are made in `build`, and the
// destructor copes with any of them still being null.
WebRtcPeer::WebRtcPeer(const Options& options, QObject* parent)
    : QObject(parent), _options(options), _link(std::make_shared<Link>()) {
    _link->peer = this;
    _track = new FrameTrack(this);
}

WebRtcPeer::~WebRtcPeer() {
    {
        // Waits for a `post` or remotePad that is running. From here on, callbacks find no peer
        // and do nothing.
        const std::lock_guard guard(_link->lock);
        _link->peer = nullptr;
    }
    if (!_pipeline) return;
    // These handlers hold the link as a plain pointer, so they are disconnected before `_link` is
    // released.
    if (_webrtc) g_signal_handlers_disconnect_by_data(_webrtc, _link.get());
    // Stopping joins the streaming threads and closes the devices, ICE and DTLS, which can take a
    // while: it happens off the UI thread. The track stays until then, as the pipeline still feeds
    // it; the pool's threads are waited for when the program ends.
    _track->setParent(nullptr);
    {
        // Counted before the task is queued, so a `start` that follows at once already sees this
        // pipeline as closing.
        const std::lock_guard guard(closing().lock);
        ++closing().count;
    }
    QThreadPool::globalInstance()->start([pipeline = _pipeline, track = _track] {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        GstBus* bus = gst_element_get_bus(pipeline);
        // Removing the handler also frees the share of the link that it owns.
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(pipeline);
        // The track lives on another thread, so its deletion is left to that thread's event loop.
        // This comes after the pipeline has stopped feeding it.
        track->deleteLater();
        // Comes last, because a waiting `start` may open the same device as soon as the count is
        // zero.
        const std::lock_guard guard(closing().lock);
        --closing().count;
        closing().done.notify_all();
    });
}

// On failure the result is null and `error`, which must not be a null pointer, holds the reason.
// The half-built peer is destroyed on return, and its destructor releases whatever `build` had
// made.
std::unique_ptr<WebRtcPeer> WebRtcPeer::sending(const QString& branch, const Options& options,
                                                QObject* parent, QString* error) {
    std::unique_ptr<WebRtcPeer> peer(new WebRtcPeer(options, parent));
    if (!peer->build(branch, true, error)) return nullptr;
    return peer;
}

std::unique_ptr<WebRtcPeer> WebRtcPeer::receiving(const Options& options, QObject* parent, QString* error) {
    std::unique_ptr<WebRtcPeer> peer(new WebRtcPeer(options, parent));
    if (!peer->build({}, false, error)) return nullptr;
    return peer;
}

// Creates webrtcbin, sets up ICE, connects the callbacks and then either links the branch to send
// or prepares for incoming pads. Returning false leaves the parts made so far in place for the
// destructor.
bool WebRtcPeer::build(const QString& branch, bool sending, QString* error) {
    // Runs once per process; a failure is remembered, and later peers then fail here at once.
    static const bool ready = [] {
        GError* gerror = nullptr;
        const bool ok = gst_init_check(nullptr, nullptr, &gerror);
        if (gerror) qWarning("media: GStreamer could not start (%s)", qUtf8Printable(takeError(gerror)));
        return ok;
    }();
    if (!ready) {
        *error = QStringLiteral("GStreamer could not start");
        return false;
    }
    _sending = sending;
    _pipeline = gst_pipeline_new(nullptr);
    // Turns the floating reference into one of our own, which the destructor's pool task gives up.
    gst_object_ref_sink(_pipeline);
    _webrtc = gst_element_factory_make("webrtcbin", nullptr);
    if (!_webrtc) {
        *error = QStringLiteral("GStreamer's webrtcbin is missing");
        return false;
    }
    g_object_set(_webrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);
    // The pipeline owns webrtcbin from here on; `_webrtc` is a borrowed pointer, valid as long as
    // the pipeline.
    gst_bin_add(GST_BIN(_pipeline), _webrtc);

    // g_object_get returns a reference to the agent, released at the end of this block.
    if (GstWebRTCICE* ice = [this] {
            GstWebRTCICE* agent = nullptr;
            g_object_get(_webrtc, "ice-agent", &agent, nullptr);
            return agent;
        }()) {
        // Given an address, the agent gathers on that one instead of on all local interfaces.
        if (!_options.iceAddress.isEmpty()) {
            gboolean added = FALSE;
            g_signal_emit_by_name(ice, "add-local-ip-address", _options.iceAddress.toUtf8().constData(),
                                  &added);
        }
        // The range is set only when both ends make sense; otherwise the agent keeps its own
        // default.
        if (_options.firstIcePort > 0 && _options.lastIcePort >= _options.firstIcePort)
            g_object_set(ice, "min-rtp-port", guint(_options.firstIcePort), "max-rtp-port",
                         guint(_options.lastIcePort), nullptr);
        gst_object_unref(ice);
    }
    if (!_options.iceServers.stunServer.isEmpty())
        g_object_set(_webrtc, "stun-server", _options.iceServers.stunServer.toUtf8().constData(), nullptr);
    for (const QString& server : _options.iceServers.turnServers) {
        gboolean added = FALSE;
        g_signal_emit_by_name(_webrtc, "add-turn-server", server.toUtf8().constData(), &added);
        // Not the address itself: it carries the password.
        if (!added) qWarning("media: webrtcbin refused a TURN server");
    }

    GstBus* bus = gst_element_get_bus(_pipeline);
    // The handler runs on whichever thread posts the message, hence the detour through `post`.
    // Dropping each message matters, because no code here reads the bus and they would pile up.
    gst_bus_set_sync_handler(
        bus,
        [](GstBus*, GstMessage* message, gpointer data) {
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                GError* gerror = nullptr;
                gst_message_parse_error(message, &gerror, nullptr);
                const QString reason = takeError(gerror);
                static_cast<LinkPtr*>(data)->get()->post(
                    [reason](WebRtcPeer* peer) { emit peer->failed(reason); });
            }
            return GST_BUS_DROP;
        },
        new LinkPtr(_link), [](gpointer data) { delete static_cast<LinkPtr*>(data); });
    gst_object_unref(bus);

    // The signal handlers get this plain pointer without a share of their own. It is also the key
    // by which the destructor disconnects them.
    Link* link = _link.get();
    g_signal_connect(_webrtc, "on-ice-candidate",
                     G_CALLBACK(+[](GstElement*, guint mline, gchar* candidate, gpointer data) {
                         // The text is copied because the candidate belongs to the signal and is
                         // gone once the handler returns.
                         const QString text = QString::fromUtf8(candidate);
                         const int index = static_cast<int>(mline);
                         static_cast<Link*>(data)->post(
                             [index, text](WebRtcPeer* peer) { emit peer->localCandidate(index, text); });
                     }),
                     link);
    g_signal_connect(_webrtc, "notify::ice-connection-state",
                     G_CALLBACK(+[](GstElement* webrtc, GParamSpec*, gpointer data) {
                         GstWebRTCICEConnectionState state = GST_WEBRTC_ICE_CONNECTION_STATE_NEW;
                         g_object_get(webrtc, "ice-connection-state", &state, nullptr);
                         // Stays empty for states such as new and checking, which say neither that
                         // the connection stands nor that it is lost, so no signal is sent for
                         // them.
                         std::optional<bool> connected;
                         if (state == GST_WEBRTC_ICE_CONNECTION_STATE_CONNECTED ||
                             state == GST_WEBRTC_ICE_CONNECTION_STATE_COMPLETED)
                             connected = true;
                         if (state == GST_WEBRTC_ICE_CONNECTION_STATE_DISCONNECTED ||
                             state == GST_WEBRTC_ICE_CONNECTION_STATE_FAILED)
                             connected = false;
                         if (!connected) return;
                         static_cast<Link*>(data)->post(
                             [on = *connected](WebRtcPeer* peer) { emit peer->connectionChanged(on); });
                     }),
                     link);

    if (sending) {
        GError* gerror = nullptr;
        // TRUE gives the bin ghost pads for the branch's open ends; the "src" pad used below is
        // one of them.
        GstElement* bin = gst_parse_bin_from_description(branch.toUtf8().constData(), TRUE, &gerror);
        if (!bin) {
            *error = takeError(gerror);
            return false;
        }
        // The parser can return a bin and still set an error for something it could recover from.
        if (gerror) g_error_free(gerror);
        // Added before linking, since pads link only between elements with a common parent.
        gst_bin_add(GST_BIN(_pipeline), bin);
        GstPad* out = gst_element_get_static_pad(bin, "src");
        GstPad* in = gst_element_request_pad_simple(_webrtc, "sink_%u");
        // A missing pad is treated as a refused link, so both cases end in the one error path
        // below.
        const GstPadLinkReturn linked = out && in ? gst_pad_link(out, in) : GST_PAD_LINK_REFUSED;
        // webrtcbin creates the transceiver along with the requested pad. NACK is switched on
        // before the pipeline starts, so that the first offer already announces it.
        if (linked == GST_PAD_LINK_OK && carriesVideo(out)) {
            GstWebRTCRTPTransceiver* transceiver = nullptr;
            g_object_get(in, "transceiver", &transceiver, nullptr);
            askForLostPackets(transceiver);
            if (transceiver) gst_object_unref(transceiver);
        }
        if (out) gst_object_unref(out);
        if (in) gst_object_unref(in);
        if (linked != GST_PAD_LINK_OK) {
            *error = QStringLiteral("the media branch does not fit the connection (%1)")
                         .arg(QString::fromUtf8(gst_pad_link_get_name(linked)));
            return false;
        }
        // Only some branches have an element of this name; without one the track gets no pictures.
        if (GstElement* preview = gst_bin_get_by_name(GST_BIN(bin), "preview")) {
            _track->feedFrom(preview);
            gst_object_unref(preview);
        }
        // Only a sending peer makes offers. A receiving one has no such handler and answers in
        // setRemoteDescription.
        g_signal_connect(
            _webrtc, "on-negotiation-needed", G_CALLBACK(+[](GstElement*, gpointer data) {
                static_cast<Link*>(data)->post([](WebRtcPeer* peer) { peer->negotiationNeeded(); });
            }),
            link);
    } else {
        // What the room service offers: one feed, whose lost packets are asked for again.
        g_signal_connect(_webrtc, "on-new-transceiver",
                         G_CALLBACK(+[](GstElement*, GstWebRTCRTPTransceiver* transceiver, gpointer) {
                             // Touches nothing of the peer, so this handler needs neither the link
                             // nor its lock.
                             askForLostPackets(transceiver);
                         }),
                         nullptr);
        g_signal_connect(_webrtc, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer data) {
                             // Runs on a streaming thread: the branch must be linked before data flows.
                             auto* reached = static_cast<Link*>(data);
                             // Held until remotePad returns, so the destructor cannot get past
                             // cutting the link while the branch is being built. `post` takes the
                             // same lock again inside, which is why it is recursive.
                             const std::lock_guard guard(reached->lock);
                             if (reached->peer) reached->peer->remotePad(pad);
                         }),
                         link);
    }
    return true;
}

// Blocks the caller for up to kDeviceReleaseLimit when sending, as the new branch may need a
// device that an earlier pipeline still holds. A receiving peer does not wait. Errors after the
// state change arrive later through `failed`.
bool WebRtcPeer::start(QString* error) {
    if (_sending) {
        std::unique_lock guard(closing().lock);
        closing().done.wait_for(guard, kDeviceReleaseLimit, [] { return closing().count == 0; });
    }
    if (gst_element_set_state(_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        *error = QStringLiteral("the media pipeline could not start");
        return false;
    }
    return true;
}

namespace {

// The answer to a create-offer (`offer`) or create-answer promise, handed to the peer.
template <bool offer>
void described(GstPromise* promise, WebRtcPeer::Link* link) {
    // The kind is a template parameter because promiseTo takes a plain function pointer, which
    // cannot capture it. A missing description is posted too, so that takeLocalDescription can
    // report the failure.
    const auto sdp = descriptionIn(promise, offer ? "offer" : "answer");
    gst_promise_unref(promise);
    link->post([sdp](WebRtcPeer* peer) { peer->takeLocalDescription(offer, sdp); });
}

}  // namespace

// Runs on the peer's thread once webrtcbin has made a description: sets it locally, then gives the
// same text to the owner to send.
void WebRtcPeer::takeLocalDescription(bool offer, const std::optional<QString>& sdp) {
    const QString type = offer ? QStringLiteral("offer") : QStringLiteral("answer");
    // The DTLS role is changed before the answer is set locally. Were only the sent text changed,
    // the two sides would disagree about who starts the handshake.
    const QString text = !sdp ? QString() : offer ? *sdp : room_rules::answerAsDtlsServer(_remoteOffer, *sdp);
    GstWebRTCSessionDescription* description =
        sdp ? descriptionFrom(offer ? GST_WEBRTC_SDP_TYPE_OFFER : GST_WEBRTC_SDP_TYPE_ANSWER, text) : nullptr;
    if (!description) {
        emit failed(QStringLiteral("no usable %1 was made").arg(type));
        return;
    }
    g_signal_emit_by_name(_webrtc, "set-local-description", description, nullptr);
    gst_webrtc_session_description_free(description);
    // `_answer` holds the agreed answer in either direction: our own when receiving, the room
    // service's when sending, where setRemoteDescription stores it.
    if (!offer) _answer = text;
    emit localDescription(type, text);
}

void WebRtcPeer::negotiationNeeded() {
    // The offer comes back through described<true> to takeLocalDescription.
    g_signal_emit_by_name(_webrtc, "create-offer", nullptr, promiseTo(_link, &described<true>));
}

// Takes the service's answer to our offer, or its offer, which is answered right away. Any type
// other than "offer" is read as an answer.
void WebRtcPeer::setRemoteDescription(const QString& type, const QString& sdp) {
    const bool offer = type == QStringLiteral("offer");
    GstWebRTCSessionDescription* description =
        descriptionFrom(offer ? GST_WEBRTC_SDP_TYPE_OFFER : GST_WEBRTC_SDP_TYPE_ANSWER, sdp);
    if (!description) {
        emit failed(QStringLiteral("the room service's session description did not parse"));
        return;
    }
    g_signal_emit_by_name(_webrtc, "set-remote-description", description, nullptr);
    gst_webrtc_session_description_free(description);
    // Kept for takeLocalDescription, which checks the offer's DTLS roles when our answer is ready.
    if (offer) _remoteOffer = sdp;
    if (!offer) _answer = sdp;
    // webrtcbin works through its operations in order, so the answer is made from the description
    // just set.
    if (offer) g_signal_emit_by_name(_webrtc, "create-answer", nullptr, promiseTo(_link, &described<false>));
}

void WebRtcPeer::addRemoteCandidate(int mline, const QString& candidate) {
    g_signal_emit_by_name(_webrtc, "add-ice-candidate", static_cast<guint>(mline),
                          candidate.toUtf8().constData());
}

// On a streaming thread, under the link's lock.
void WebRtcPeer::remotePad(void* padPointer) {
    auto* pad = static_cast<GstPad*>(padPointer);
    // webrtcbin announces pads of both directions; only source pads carry received media.
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC) return;
    // The pad may have no caps fixed yet; the query then gives what it can produce.
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps) caps = gst_pad_query_caps(pad, nullptr);
    const QString branch = receivingBranch(gst_caps_get_structure(caps, 0), _options.audioOutput);
    gst_caps_unref(caps);

    GError* gerror = nullptr;
    GstElement* bin = gst_parse_bin_from_description(branch.toUtf8().constData(), TRUE, &gerror);
    if (!bin) {
        const QString reason = takeError(gerror);
        _link->post([reason](WebRtcPeer* peer) { emit peer->failed(reason); });
        return;
    }
    if (gerror) g_error_free(gerror);
    // Track, size probe and sound element are hooked up before the branch is linked, so the first
    // frame already passes through them.
    GstElement* frames = gst_bin_get_by_name(GST_BIN(bin), "frames");
    if (frames) _track->feedFrom(frames);
    if (GstElement* depayloader = gst_bin_get_by_name(GST_BIN(bin), "depay")) {
        boundPictureSize(depayloader);
        gst_object_unref(depayloader);
    }
    if (GstElement* heard = gst_bin_get_by_name(GST_BIN(bin), "heard")) {
        // The shared pointer takes over the reference from the lookup. It is released whether the
        // posted work runs or is discarded because the peer has gone.
        std::shared_ptr<GstElement> held(heard, [](GstElement* element) { gst_object_unref(element); });
        _link->post([held](WebRtcPeer* peer) {
            if (peer->_options.soundArrived) peer->_options.soundArrived(peer, held.get());
        });
    }
    // The order matters: the pipeline is already running and a bin added to it does not follow by
    // itself, so its state is brought up before the link lets data in. A bin still stopped would
    // refuse the first buffers.
    gst_bin_add(GST_BIN(_pipeline), bin);
    gst_element_sync_state_with_parent(bin);
    GstPad* sink = gst_element_get_static_pad(bin, "sink");
    gst_pad_link(pad, sink);
    gst_object_unref(sink);
    // Only the video branch has this element, so trackAdded is not sent for sound or for discarded
    // streams.
    if (frames) {
        gst_object_unref(frames);
        _link->post([](WebRtcPeer* peer) { emit peer->trackAdded(); });
    }
}

namespace {

// Sets a property of the named element of `pipeline`; false when there is none.
template <typename Value>
bool steer(GstElement* pipeline, const char* name, const char* property, Value value) {
    // The lookup also searches nested bins, which is where the branch's elements are, and returns
    // a reference to release. `Value` must have exactly the property's type, because g_object_set
    // reads it as a variadic argument; hence the gint casts in the callers.
    GstElement* element = pipeline ? gst_bin_get_by_name(GST_BIN(pipeline), name) : nullptr;
    if (!element) return false;
    g_object_set(element, property, value, nullptr);
    gst_object_unref(element);
    return true;
}

}  // namespace

// Takes effect on the running encoder without a new negotiation. False when the branch has no
// element of that name.
bool WebRtcPeer::setSendRate(int bitsPerSecond) {
    return steer(_pipeline, media::kEncoder, "target-bitrate", gint(bitsPerSecond));
}

// The scaler before it follows at once; the encoder starts again at the new size with a key frame.
bool WebRtcPeer::setPictureSize(const QSize& size) {
    GstCaps* caps = gst_caps_from_string(media::pictureCaps(size).toUtf8().constData());
    // The element takes its own reference to the caps, so ours is dropped below either way. Caps
    // that do not parse give false.
    const bool set = caps && steer(_pipeline, media::kPicture, "caps", caps);
    if (caps) gst_caps_unref(caps);
    return set;
}

bool WebRtcPeer::setCorrectedLoss(int percentage) {
    return steer(_pipeline, media::kSpeech, "packet-loss-percentage", gint(percentage));
}

// The caller owns the returned reference and has to release it; null when there is no such
// element.
GstElement* WebRtcPeer::element(const char* name) const {
    return _pipeline ? gst_bin_get_by_name(GST_BIN(_pipeline), name) : nullptr;
}

void WebRtcPeer::stats(const QObject* receiver, std::function<void(const PeerStats&)> done) {
    // Answers come back in the order they were asked for.
    _askedStats.push_back({receiver, std::move(done)});
    g_signal_emit_by_name(_webrtc, "get-stats", nullptr,
                          promiseTo(_link, [](GstPromise* promise, Link* link) {
                              // A failed request still posts its empty figures. Each answer takes
                              // one entry off the queue, so leaving one out would hand the next
                              // answer to the wrong asker.
                              PeerStats stats;
                              if (gst_promise_wait(promise) == GST_PROMISE_RESULT_REPLIED) {
                                  if (const GstStructure* reply = gst_promise_get_reply(promise))
                                      stats = statsIn(reply);
                              }
                              gst_promise_unref(promise);
                              link->post([stats](WebRtcPeer* peer) { peer->statsArrived(stats); });
                          }));
}

void WebRtcPeer::statsArrived(const PeerStats& stats) {
    if (_askedStats.empty()) return;
    // Taken off the queue before it is called, so the callback can ask for statistics again
    // without disturbing the order.
    const Asked asked = std::move(_askedStats.front());
    _askedStats.pop_front();
    asked(stats);
}

}  // namespace tlv::call
