#include "call/room/media_branches.h"

namespace tlv::call::media {
namespace {

const QString kOpusRtp = QStringLiteral(
    "opusenc ! rtpopuspay pt=111 ! capsfilter "
    "caps=application/x-rtp,media=audio,encoding-name=OPUS,payload=111");

QString vp8Rtp(int bitrate, int keyframeEvery) {
    return QStringLiteral(
               "vp8enc deadline=1 cpu-used=8 error-resilient=partitions keyframe-max-dist=%1 "
               "target-bitrate=%2 ! "
               "rtpvp8pay pt=96 ! capsfilter caps=application/x-rtp,media=video,encoding-name=VP8,payload=96")
        .arg(keyframeEvery)
        .arg(bitrate);
}

}  // namespace

QString microphoneBranch(const QString& source) {
    return source + QStringLiteral(" ! audioconvert ! audioresample ! queue ! ") + kOpusRtp;
}

QString cameraBranch(const QString& source) {
    return source +
           QStringLiteral(
               " ! videoconvert ! videoscale add-borders=true ! video/x-raw,width=640,height=480 ! videorate "
               "! "
               "video/x-raw,framerate=30/1 ! tee name=camera "
               "camera. ! queue leaky=downstream max-size-buffers=2 ! videoconvert ! video/x-raw,format=BGRx "
               "! "
               "appsink name=preview sync=false max-buffers=1 drop=true "
               "camera. ! queue ! ") +
           vp8Rtp(800'000, 60);
}

QString screenBranch(const QString& source, const ScreenShareSettings& settings) {
    const int captureFps = std::max(1, settings.maxCaptureFps);
    const int encodeFps = std::max(1, std::min(settings.encodeFps, captureFps));
    return source +
           QStringLiteral(
               " ! videorate max-rate=%1 ! videoconvert ! videoscale add-borders=true ! "
               "video/x-raw,width=%2,height=%3 ! videorate ! video/x-raw,framerate=%4/1 ! queue ! ")
               .arg(captureFps)
               .arg(std::max(2, settings.size.width()))
               .arg(std::max(2, settings.size.height()))
               .arg(encodeFps) +
           vp8Rtp(std::max(100'000, settings.maxBitrate), encodeFps * 4);
}

}  // namespace tlv::call::media
