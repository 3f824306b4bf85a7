#pragma once

#include "platform/screen_sources.h"

namespace tlv::tour {

// What the tour offers to share: two screens and two windows, their thumbnails painted here (a
// headless screen has nothing to show), each captured as one of GStreamer's test pictures.
class TourScreens : public ScreenSources {
public:
    void list(CaptureKind kind, QSize thumbnail, const QObject* receiver,
              std::function<void(std::vector<CaptureSource>)> done) override;
    static QString captureElement(const QString& id);
};

}  // namespace tlv::tour
