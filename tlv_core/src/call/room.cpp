/*
 * Turns connection qualities into lower-case names and answers requests for screen sources with an
 * empty list.
 */
#include "call/room.h"

#include "call/screen_sources.h"

#include <QTimer>

namespace tlv::call {

QString qualityName(ConnectionQuality quality) {
    switch (quality) {
        case ConnectionQuality::excellent:
            return QStringLiteral("excellent");
        case ConnectionQuality::good:
            return QStringLiteral("good");
        case ConnectionQuality::poor:
            return QStringLiteral("poor");
        case ConnectionQuality::lost:
            return QStringLiteral("lost");
        case ConnectionQuality::unknown:
            break;
    }
    return QStringLiteral("unknown");
}

void NoScreenSources::list(CaptureKind, QSize, const QObject* receiver,
                           std::function<void(std::vector<CaptureSource>)> done) {
    // The answer waits for the event loop, so `done` never runs inside list() itself, and it is
    // dropped if `receiver` is destroyed first.
    QTimer::singleShot(0, receiver, [done = std::move(done)] { done({}); });
}

}  // namespace tlv::call
