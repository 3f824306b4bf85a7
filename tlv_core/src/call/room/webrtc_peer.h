#pragma once

#include "base/async.h"
#include "call/room/room.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QSize>
#include <QString>

typedef struct _GstElement GstElement;

namespace tlv::call {

class FrameTrack;

// Numbers from one look at a connection's statistics.
struct PeerStats {
    std::optional<double> roundTrip;         // seconds, as the far end reports it (sending side)
    std::optional<double> lostFraction;      // 0–1
    unsigned long long packetsReceived = 0;  // receiving side, since the start
    unsigned long long packetsLost = 0;
    unsigned long long bytesSent = 0;  // sending side, since the start
};

// One WebRTC connection to the room service and the GStreamer pipeline that feeds or drains it; no
// UI. A sending peer encodes what its source description produces; a receiving peer decodes what
// arrives, hands the pictures to its track and plays the sound. Everything it reports arrives on
// the UI thread; nothing arrives once it is gone.
class WebRtcPeer : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString iceAddress;  // the only local address to gather candidates on; empty: every interface
        QString audioOutput = QStringLiteral("autoaudiosink");
        IceServers iceServers;
        // When `audioOutput` holds an appsink named "heard": handed it, on the UI thread, once a
        // remote sound stream ends in it.
        std::function<void(WebRtcPeer* peer, GstElement* heard)> soundArrived;
        int firstIcePort = 0;  // the local UDP ports to use, both included; 0: any
        int lastIcePort = 0;
    };

    // A sending peer: `branch` is a GStreamer description ending in RTP of one medium; when
    // `preview` is set, it also holds an appsink named "preview" whose pictures the local track gets.
    static std::unique_ptr<WebRtcPeer> sending(const QString& branch, const Options& options, QObject* parent,
                                               QString* error);
    // A receiving peer: its streams come from the remote offer.
    static std::unique_ptr<WebRtcPeer> receiving(const Options& options, QObject* parent, QString* error);
    ~WebRtcPeer() override;

    // Starts the pipeline: a sending peer then offers; false (with the reason) when a device fails.
    bool start(QString* error);
    void setRemoteDescription(const QString& type, const QString& sdp);
    void addRemoteCandidate(int mline, const QString& candidate);
    void stats(const QObject* receiver, std::function<void(const PeerStats&)> done);
    // A description this side made (an offer, or the answer to the remote offer): set and sent on.
    void takeLocalDescription(bool offer, const std::optional<QString>& sdp);

    // Steer a sending peer's branch while it runs (media_branches' named elements); false when its
    // branch has no such element.
    bool setSendRate(int bitsPerSecond);
    bool setPictureSize(const QSize& size);
    bool setCorrectedLoss(int percentage);
    // The answer that settled what this connection carries (the room service's to a sending peer's
    // offer, ours to a receiving peer's); empty until then.
    const QString& answer() const { return _answer; }

    // The pictures: a receiving peer's remote video, a sending peer's preview; null before the first.
    FrameTrack* track() const { return _track; }
    // An element of the pipeline by name (a new reference), or null: where another pipeline joins.
    GstElement* element(const char* name) const;

signals:
    void localDescription(const QString& type, const QString& sdp);
    void localCandidate(int mline, const QString& candidate);
    // ICE connected or completed (true); disconnected or failed (false).
    void connectionChanged(bool connected);
    void failed(const QString& reason);
    // A remote video stream arrived (receiving) and its track exists.
    void trackAdded();

public:
    struct Link;  // reached from GStreamer's threads

private:
    using Asked = Continuation<const PeerStats&>;

    explicit WebRtcPeer(const Options& options, QObject* parent);
    bool build(const QString& branch, bool sending, QString* error);
    void negotiationNeeded();
    void remotePad(void* pad);
    void statsArrived(const PeerStats& stats);

    Options _options;
    std::shared_ptr<Link> _link;
    GstElement* _pipeline = nullptr;
    GstElement* _webrtc = nullptr;
    FrameTrack* _track = nullptr;
    bool _sending = false;
    QString _remoteOffer;
    QString _answer;
    std::deque<Asked> _askedStats;
};

}  // namespace tlv::call
