/*
 * Lists monitors or windows as sources to share, each with an id, a name and a PNG thumbnail, and
 * finds the capture element for an id.
 */
#include "platform/win/win_screen_sources.h"

#include "platform/win/capture_sources.h"

#include <QImage>
#include <QTimer>

namespace tlv {
namespace {

QByteArray png(const win::CaptureTarget& target) {
    // A target without a thumbnail stays in the list with empty image bytes.
    if (target.thumbnailWidth <= 0 || target.thumbnailHeight <= 0) return {};
    // The QImage borrows the target's pixels, so the target must outlive the encoding. Rows are
    // taken as tightly packed at 4 bytes a pixel: 1280 bytes for a width of 320.
    return pngThumbnail(QImage(reinterpret_cast<const uchar*>(target.thumbnail.data()), target.thumbnailWidth,
                               target.thumbnailHeight, QImage::Format_ARGB32));
}

}  // namespace

void WinScreenSources::list(CaptureKind kind, QSize thumbnail, const QObject* receiver,
                            std::function<void(std::vector<CaptureSource>)> done) {
    // Answered on the next turn of the event loop, as a listing that takes time would be.
    QTimer::singleShot(0, receiver, [kind, thumbnail, done = std::move(done)] {
        // The receiver is the timer's context: if it is destroyed first, neither the listing nor
        // the callback runs.
        const std::vector<win::CaptureTarget> targets =
            kind == CaptureKind::screens ? win::captureMonitors(thumbnail.width(), thumbnail.height())
                                         : win::captureWindows(thumbnail.width(), thumbnail.height());
        std::vector<CaptureSource> sources;
        for (const win::CaptureTarget& target : targets)
            sources.push_back(
                {QString::fromStdWString(target.id), QString::fromStdWString(target.name), png(target)});
        done(std::move(sources));
    });
}

QString WinScreenSources::captureElement(const QString& id) {
    return QString::fromStdWString(win::captureElement(id.toStdWString()));
}

}  // namespace tlv
