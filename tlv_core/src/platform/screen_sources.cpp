/*
 * Encodes thumbnails as PNG in memory and provides the empty source list.
 */
#include "platform/screen_sources.h"

#include <QBuffer>
#include <QTimer>

namespace tlv {

QByteArray pngThumbnail(const QImage& picture) {
    if (picture.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    picture.save(&buffer, "PNG");
    return bytes;
}

void NoScreenSources::list(CaptureKind, QSize, const QObject* receiver,
                           std::function<void(std::vector<CaptureSource>)> done) {
    // Answers from the event loop, so `done` never runs inside the list() call itself.
    QTimer::singleShot(0, receiver, [done = std::move(done)] { done({}); });
}

}  // namespace tlv
