#pragma once

#include "platform/screen_sources.h"

namespace tlv {

// What can be shared on Windows: each monitor and each window a user would call a window, with
// thumbnails (capture_sources). Ids: "monitor:<index>" and "window:<handle>".
class WinScreenSources : public ScreenSources {
public:
    void list(CaptureKind kind, QSize thumbnail, const QObject* receiver,
              std::function<void(std::vector<CaptureSource>)> done) override;

    // The GStreamer element that captures the source with this id; empty for an unknown id.
    static QString captureElement(const QString& id);
};

}  // namespace tlv
