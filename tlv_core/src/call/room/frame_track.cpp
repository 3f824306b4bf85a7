/*
 * Passes pictures from a GStreamer streaming thread to the thread that draws, keeping the newest
 * one. The appsink callback pulls a sample and gives its reference to take(), which swaps it in
 * under the lock and queues a draw request. frame() takes a reference of its own and maps the
 * buffer for a QImage, whose cleanup function returns both.
 */
#include "call/room/frame_track.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

namespace tlv::call {
namespace {

// What a lent picture holds on to until the QImage lets go of it.
struct Lent {
    GstSample* sample;
    GstVideoFrame frame;
};

void giveBack(void* info) {
    auto* lent = static_cast<Lent*>(info);
    gst_video_frame_unmap(&lent->frame);
    gst_sample_unref(lent->sample);
    delete lent;
}

}  // namespace

FrameTrack::FrameTrack(QObject* parent) : VideoTrack(parent) {}

FrameTrack::~FrameTrack() {
    if (_sample) gst_sample_unref(_sample);
}

void FrameTrack::feedFrom(GstElement* appsink) {
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* sink, gpointer self) -> GstFlowReturn {
        GstSample* sample = gst_app_sink_pull_sample(sink);
        if (!sample) return GST_FLOW_EOS;
        static_cast<FrameTrack*>(self)->take(sample);
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &callbacks, this, nullptr);
}

// On a streaming thread: keeps the newest sample and asks for one drawing at a time.
void FrameTrack::take(GstSample* sample) {
    {
        const std::lock_guard lock(_lock);
        if (_sample) gst_sample_unref(_sample);
        _sample = sample;
    }
    _received.fetch_add(1);
    if (_drawPending.exchange(true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so a sample that arrives during the drawing queues
            // another draw.
            _drawPending.store(false);
            emit frameReady();
        },
        Qt::QueuedConnection);
}

QImage FrameTrack::frame() const {
    GstSample* sample = nullptr;
    {
        const std::lock_guard lock(_lock);
        if (!_sample) return {};
        // Referenced under the lock, because take() may drop the stored reference as soon as the
        // lock is free.
        sample = gst_sample_ref(_sample);
    }
    GstVideoInfo info;
    auto* lent = new Lent{sample, {}};
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) ||
        GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_BGRx ||
        !gst_video_frame_map(&lent->frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
        // Nothing is mapped on this path, so giveBack(), which unmaps, must not be used here.
        gst_sample_unref(sample);
        delete lent;
        return {};
    }
    return QImage(static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&lent->frame, 0)),
                  GST_VIDEO_FRAME_WIDTH(&lent->frame), GST_VIDEO_FRAME_HEIGHT(&lent->frame),
                  GST_VIDEO_FRAME_PLANE_STRIDE(&lent->frame, 0), QImage::Format_RGB32, giveBack, lent);
}

}  // namespace tlv::call
