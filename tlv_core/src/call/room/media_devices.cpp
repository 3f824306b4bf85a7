#include "call/room/media_devices.h"

namespace tlv::call {

MediaDevices demoDevices(std::function<QString(const QString&)> screen) {
    MediaDevices devices;
    devices.microphone = QStringLiteral("audiotestsrc is-live=true wave=sine freq=330 volume=0.05");
    devices.camera = QStringLiteral("videotestsrc is-live=true pattern=smpte");
    devices.screen = std::move(screen);
    devices.iceAddress = QStringLiteral("127.0.0.2");
    return devices;
}

}  // namespace tlv::call
