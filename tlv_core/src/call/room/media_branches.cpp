#include "call/room/media_branches.h"

namespace tlv::call::media {
namespace {

// The loss the error correction is set up for starts at none; the room sets it from what it measures.
const QString kOpusRtp =
    QStringLiteral(
        "opusenc name=%1 audio-type=voice inband-fec=true packet-loss-percentage=0 ! rtpopuspay pt=111 ! "
        "capsfilter caps=application/x-rtp,media=audio,encoding-name=OPUS,payload=111")
        .arg(QLatin1String(kSpeech));

// Scaled once more before the encoder, so that the room can send a smaller picture without
// restarting anything. Constant bit rate: libvpx heeds a new target at once only in that mode (with
// a variable rate it kept to the old one).
QString vp8Rtp(const QSize& picture, int bitrate, int keyframeEvery) {
    return QStringLiteral(
               "videoscale ! capsfilter name=%4 caps=%1 ! "
               "vp8enc name=%5 end-usage=cbr deadline=1 cpu-used=8 error-resilient=partitions "
               "keyframe-max-dist=%2 "
               "target-bitrate=%3 ! "
               "rtpvp8pay pt=96 ! capsfilter caps=application/x-rtp,media=video,encoding-name=VP8,payload=96")
        .arg(pictureCaps(picture))
        .arg(keyframeEvery)
        .arg(bitrate)
        .arg(QLatin1String(kPicture), QLatin1String(kEncoder));
}

}  // namespace

QString pictureCaps(const QSize& size) {
    return QStringLiteral("video/x-raw,width=%1,height=%2").arg(size.width()).arg(size.height());
}

room_rules::SendBounds cameraBounds() {
    return {room_rules::kLowestVideoRate, room_rules::kCameraRate, room_rules::kCameraPicture};
}

room_rules::SendBounds screenBounds(const ScreenShareSettings& settings) {
    return {room_rules::kLowestVideoRate, std::max(room_rules::kLowestVideoRate, settings.maxBitrate),
            QSize(std::max(2, settings.size.width()), std::max(2, settings.size.height()))};
}

QString microphoneBranch(const QString& source) {
    return source + QStringLiteral(" ! audioconvert ! audioresample ! queue ! ") + kOpusRtp;
}

QString cameraBranch(const QString& source) {
    const room_rules::SendBounds bounds = cameraBounds();
    const QSize full = bounds.picture;
    return source +
           QStringLiteral(
               " ! videoconvert ! videoscale add-borders=true ! video/x-raw,width=%1,height=%2 ! videorate "
               "! "
               "video/x-raw,framerate=30/1 ! tee name=camera "
               "camera. ! queue leaky=downstream max-size-buffers=2 ! videoconvert ! video/x-raw,format=BGRx "
               "! "
               "appsink name=preview sync=false max-buffers=1 drop=true "
               "camera. ! queue ! ")
               .arg(full.width())
               .arg(full.height()) +
           vp8Rtp(full, bounds.highest, 60);
}

QString screenBranch(const QString& source, const ScreenShareSettings& settings) {
    const int captureFps = std::max(1, settings.maxCaptureFps);
    const int encodeFps = std::max(1, std::min(settings.encodeFps, captureFps));
    const room_rules::SendBounds bounds = screenBounds(settings);
    const QSize size = bounds.picture;
    return source +
           QStringLiteral(
               " ! videorate max-rate=%1 ! videoconvert ! videoscale add-borders=true ! "
               "video/x-raw,width=%2,height=%3 ! videorate ! video/x-raw,framerate=%4/1 ! queue ! ")
               .arg(captureFps)
               .arg(size.width())
               .arg(size.height())
               .arg(encodeFps) +
           vp8Rtp(size, bounds.highest, encodeFps * 4);
}

}  // namespace tlv::call::media
