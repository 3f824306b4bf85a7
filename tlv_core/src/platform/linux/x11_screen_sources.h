#pragma once

#include "platform/screen_sources.h"

namespace tlv {

// What can be shared on an X11 desktop: each screen, and each top-level window that is shown and has
// a title (the window manager's list when there is one, else the root window's children), with
// thumbnails taken from the screen. Ids: "screen:<n>" and "window:<X11 id>".
class X11ScreenSources : public ScreenSources {
public:
    void list(CaptureKind kind, QSize thumbnail, const QObject* receiver,
              std::function<void(std::vector<CaptureSource>)> done) override;

    static std::vector<CaptureSource> screens(QSize thumbnail);
    static std::vector<CaptureSource> windows(QSize thumbnail);
    // The GStreamer element that captures the source with this id; empty for an unknown id.
    static QString captureElement(const QString& id);
};

}  // namespace tlv
