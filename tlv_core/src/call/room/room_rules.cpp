#include "call/room/room_rules.h"

#include "base/json.h"
#include "base/local_hosts.h"

#include <algorithm>
#include <cmath>

#include <QUrlQuery>

namespace tlv::call::room_rules {
namespace {

struct KindName {
    FeedKind kind;
    const char* name;
};
constexpr KindName kKinds[] = {{FeedKind::presence, "presence"},
                               {FeedKind::microphone, "microphone"},
                               {FeedKind::camera, "camera"},
                               {FeedKind::screenShare, "screen_share"}};

}  // namespace

std::optional<RoomAddress> parseRoomUrl(const QString& url) {
    QUrl server(url, QUrl::StrictMode);
    if (!server.isValid() || server.host().isEmpty()) return std::nullopt;
    if (server.scheme() != QStringLiteral("ws") && server.scheme() != QStringLiteral("wss"))
        return std::nullopt;
    // The room's token travels on it: unencrypted only on this computer.
    if (!isSecureOrLocal(server)) return std::nullopt;
    QUrlQuery query(server);
    const QString roomText = query.queryItemValue(QStringLiteral("room"));
    bool ok = false;
    const long long room = roomText.toLongLong(&ok);
    if (!ok || room <= 0 || roomText.startsWith(QLatin1Char('+'))) return std::nullopt;
    const QString pin = query.queryItemValue(QStringLiteral("pin"), QUrl::FullyDecoded);
    query.removeAllQueryItems(QStringLiteral("room"));
    query.removeAllQueryItems(QStringLiteral("pin"));
    server.setQuery(query);
    return RoomAddress{server, room, pin};
}

QString displayOf(const FeedLabel& label) {
    const auto* entry = std::find_if(std::begin(kKinds), std::end(kKinds),
                                     [&](const KindName& k) { return k.kind == label.kind; });
    const Json display = {{"identity", toStdString(label.identity)}, {"kind", entry->name}};
    return toQString(display.dump());
}

std::optional<FeedLabel> parseDisplay(const QString& display) {
    const auto json = parseJson(toStdString(display));
    if (!json || !json->is_object()) return std::nullopt;
    const auto identity = textField(*json, "identity");
    const auto kind = textField(*json, "kind");
    if (!identity || identity->isEmpty() || !kind) return std::nullopt;
    for (const KindName& entry : kKinds) {
        if (*kind == QLatin1String(entry.name)) return FeedLabel{*identity, entry.kind};
    }
    return std::nullopt;
}

ConnectionQuality qualityOf(std::optional<double> roundTrip, std::optional<double> lostFraction) {
    if (!roundTrip && !lostFraction) return ConnectionQuality::unknown;
    const double rtt = roundTrip.value_or(0);
    const double lost = lostFraction.value_or(0);
    if (lost >= 0.5) return ConnectionQuality::lost;
    if (rtt <= 0.15 && lost < 0.01) return ConnectionQuality::excellent;
    if (rtt <= 0.4 && lost < 0.05) return ConnectionQuality::good;
    return ConnectionQuality::poor;
}

std::chrono::milliseconds rejoinDelay(int attempt) {
    using namespace std::chrono_literals;
    if (attempt <= 1) return 1s;
    if (attempt >= 5) return 10s;
    return std::chrono::milliseconds(1000LL << (attempt - 1));
}

std::chrono::milliseconds rejoinDelay(int attempt, double spread) {
    const double factor = 0.8 + 0.4 * std::clamp(spread, 0.0, 1.0);
    return std::chrono::milliseconds(std::llround(double(rejoinDelay(attempt).count()) * factor));
}

bool isRefusal(int code) {
    return code == 403 || code == 405 || code == 426 || code == 433;
}

bool endsRejoining(int code, int missingInARow) {
    if (code == 426) return missingInARow >= kMissingRoomTries;
    return isRefusal(code);
}

std::optional<QSize> vp8KeyFrameSize(const unsigned char* data, std::size_t size) {
    // A key frame: the frame tag's lowest bit clear, then the start code 9d 01 2a, then the width
    // and height in 14 bits each (the upper two bits are a scaling hint).
    if (size < 10 || (data[0] & 0x01) != 0) return std::nullopt;
    if (data[3] != 0x9d || data[4] != 0x01 || data[5] != 0x2a) return std::nullopt;
    const int width = (data[6] | (data[7] << 8)) & 0x3fff;
    const int height = (data[8] | (data[9] << 8)) & 0x3fff;
    return QSize(width, height);
}

bool isDecodable(const QSize& picture) {
    return picture.width() > 0 && picture.height() > 0 && picture.width() <= kLargestPictureWidth &&
           picture.height() <= kLargestPictureHeight;
}

}  // namespace tlv::call::room_rules
