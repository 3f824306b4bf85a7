#pragma once

#include "call/room/room.h"

#include <atomic>
#include <mutex>

typedef struct _GstSample GstSample;
typedef struct _GstElement GstElement;

namespace tlv::call {

// A video track fed by a GStreamer appsink: the streaming thread leaves the newest sample here and
// asks the UI thread to draw; `frame()` lends the sample's memory to a QImage without copying it.
class FrameTrack : public VideoTrack {
    Q_OBJECT

public:
    explicit FrameTrack(QObject* parent = nullptr);
    ~FrameTrack() override;

    // Takes the pictures of `appsink` (which must deliver BGRx); call before the pipeline runs. The
    // pipeline must have stopped before the track goes.
    void feedFrom(GstElement* appsink);

    QImage frame() const override;
    unsigned long long framesReceived() const { return _received.load(); }

private:
    void take(GstSample* sample);

    mutable std::mutex _lock;
    GstSample* _sample = nullptr;
    std::atomic<bool> _drawPending{false};
    std::atomic<unsigned long long> _received{0};
};

}  // namespace tlv::call
