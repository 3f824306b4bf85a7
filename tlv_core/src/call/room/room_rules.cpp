#include "call/room/room_rules.h"

#include "base/json.h"
#include "base/local_hosts.h"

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
    query.removeAllQueryItems(QStringLiteral("room"));
    server.setQuery(query);
    return RoomAddress{server, room};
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

}  // namespace tlv::call::room_rules
