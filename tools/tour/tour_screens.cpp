/*
 * Supplies made-up screens, windows and call devices for the tour, so nothing is read from the
 * real desktop or hardware. The ids tie the steps together: list() hands out sources with painted
 * thumbnails, and captureElement() turns one of those ids into a GStreamer source description. No
 * state is kept between calls, so a source added to the list also needs an id that
 * captureElement() recognises.
 */
#include "tour_screens.h"

#include "style/theme.h"

#include <QImage>
#include <QPainter>
#include <QTimer>

namespace tlv::tour {
namespace {

QByteArray thumbnail(QSize size, const QColor& ground, const QString& title) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    // Offsets are fixed pixels and only widths follow the size: at 320 wide the short bar spans
    // 160 and the block 288. The block ends at y = 124, so a lower image clips it.
    painter.fillRect(QRect(0, 0, size.width(), 18), ground.darker(140));
    painter.fillRect(QRect(16, 34, size.width() / 2, 10), ground.lighter(150));
    painter.fillRect(QRect(16, 54, size.width() - 32, 70), ground.lighter(125));
    painter.setPen(Qt::white);
    painter.drawText(QRect(6, 0, size.width() - 12, 18), Qt::AlignVCenter | Qt::AlignLeft, title);
    painter.end();
    return pngThumbnail(image);
}

}  // namespace

void TourScreens::list(CaptureKind kind, QSize size, const QObject* receiver,
                       std::function<void(std::vector<CaptureSource>)> done) {
    std::vector<CaptureSource> sources;
    if (kind == CaptureKind::screens) {
        sources = {
            {QStringLiteral("screen:0"), QStringLiteral("Screen 1"), thumbnail(size, colors::teal, {})},
            {QStringLiteral("screen:1"), QStringLiteral("Screen 2"), thumbnail(size, colors::ink, {})}};
    } else {
        sources = {{QStringLiteral("window:1"), QStringLiteral("Tajweed rules – slides"),
                    thumbnail(size, colors::gold, QStringLiteral("Slides"))},
                   {QStringLiteral("window:2"), QStringLiteral("Lesson notes"),
                    thumbnail(size, colors::muted, QStringLiteral("Notes"))}};
    }
    // Even with the list ready, done runs from the event loop after list() has returned, and not
    // at all if receiver is destroyed first.
    QTimer::singleShot(0, receiver, [done = std::move(done), sources] { done(sources); });
}

QString TourScreens::captureElement(const QString& id) {
    if (id == QStringLiteral("screen:0")) return QStringLiteral("videotestsrc is-live=true pattern=smpte");
    if (id == QStringLiteral("screen:1")) return QStringLiteral("videotestsrc is-live=true pattern=bar");
    // Windows match by prefix and share one picture, while screens match exactly, so "screen:2"
    // falls through to the null string.
    if (id.startsWith(QStringLiteral("window:")))
        return QStringLiteral("videotestsrc is-live=true pattern=pinwheel");
    return {};
}

std::vector<call::MediaDevice> TourDevices::devices() const {
    using Kind = call::MediaDevice::Kind;
    const auto device = [](Kind kind, const char* id, const char* name) {
        return call::MediaDevice{kind, QString::fromLatin1(id), QString::fromUtf8(name), QString()};
    };
    return {device(Kind::microphone, "usb-headset-mic", "USB headset microphone"),
            device(Kind::microphone, "built-in-mic", "Built-in microphone array"),
            device(Kind::camera, "hd-webcam", "HD webcam C920"),
            device(Kind::camera, "integrated-camera", "Integrated camera"),
            device(Kind::speaker, "usb-headset-out", "USB headset"),
            device(Kind::speaker, "built-in-speakers", "Speakers (built-in)")};
}

}  // namespace tlv::tour
