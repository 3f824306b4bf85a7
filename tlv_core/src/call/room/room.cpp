#include "call/room/room.h"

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

std::unique_ptr<DeviceWatch> Room::watchDevices() {
    return nullptr;
}

}  // namespace tlv::call
