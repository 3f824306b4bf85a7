/*
 * Makes the decisions of a room call that need no connection: it reads ICE server lists, room urls
 * and participants' displays, rates a link, picks send rates, picture sizes and rejoin delays, and
 * inspects VP8 frames and DTLS roles. The functions keep no state between calls, so the caller
 * passes in the current rate, picture size or attempt number and carries the result to the next
 * call. Input that does not fit gives an empty optional, is skipped or, for an SDP answer, comes
 * back unchanged. ICE urls go through addIceUrl and hostAndPort, which turn them into the address
 * form webrtcbin takes.
 */
#include "call/room/room_rules.h"

#include "base/json.h"
#include "base/local_hosts.h"

#include <algorithm>
#include <cmath>

#include <QRegularExpression>
#include <QUrlQuery>

namespace tlv::call::room_rules {
namespace {

struct KindName {
    FeedKind kind;
    const char* name;
};
// Read in both directions: displayOf goes from kind to name, parseDisplay from name to kind. A new
// FeedKind needs a row here, since displayOf counts on finding one.
constexpr KindName kKinds[] = {{FeedKind::presence, "presence"},
                               {FeedKind::microphone, "microphone"},
                               {FeedKind::camera, "camera"},
                               {FeedKind::screenShare, "screen_share"}};

// "host[:port]" with a DNS name, an IPv4 address or a bracketed IPv6 address; nothing else.
std::optional<QString> hostAndPort(const QString& text, int defaultPort) {
    QString host = text;
    int port = defaultPort;
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    const int bracket = text.lastIndexOf(QLatin1Char(']'));
    // A colon inside the brackets belongs to an IPv6 address, so only one after them starts a
    // port: "[::1]:3478" is split, "[::1]" keeps the default. With neither character both
    // positions are -1 and the default stays too.
    if (colon > bracket) {
        bool ok = false;
        const QString digits = text.mid(colon + 1);
        port = digits.toInt(&ok);
        // toInt alone would also take a sign or surrounding spaces, so the characters are checked
        // one by one as well.
        if (!ok || digits.isEmpty() ||
            !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }) || port < 1 ||
            port > 65535)
            return std::nullopt;
        host = text.left(colon);
    }
    if (host.isEmpty() || host.size() > 253) return std::nullopt;
    if (host.startsWith(QLatin1Char('['))) {
        if (!host.endsWith(QLatin1Char(']')) || host.size() < 4) return std::nullopt;
        for (const QChar c : host.mid(1, host.size() - 2))
            if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                  (c >= QLatin1Char('A') && c <= QLatin1Char('F')) || c == QLatin1Char(':') ||
                  c == QLatin1Char('.')))
                return std::nullopt;
    } else {
        for (const QChar c : host)
            if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                  (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('.') ||
                  c == QLatin1Char('-')))
                return std::nullopt;
    }
    // The port is written out even when it is the default, so "turn:host" and "turn:host:3478"
    // give the same text and addIceUrl sees the second as a duplicate.
    return host + QLatin1Char(':') + QString::number(port);
}

// One url of an entry, added to `servers` when it is well formed.
void addIceUrl(const QString& url, const std::optional<QString>& username,
               const std::optional<QString>& credential, IceServers& servers) {
    const int colon = url.indexOf(QLatin1Char(':'));
    if (colon < 0) return;
    const QString scheme = url.left(colon).toLower();
    QString rest = url.mid(colon + 1);
    if (rest.startsWith(QStringLiteral("//"))) rest = rest.mid(2);
    QString transport;
    const int question = rest.indexOf(QLatin1Char('?'));
    // The query has to be exactly one transport choice; anything else after the question mark
    // drops the url.
    if (question >= 0) {
        const QString query = rest.mid(question + 1).toLower();
        rest = rest.left(question);
        if (query == QStringLiteral("transport=udp"))
            transport = QStringLiteral("udp");
        else if (query == QStringLiteral("transport=tcp"))
            transport = QStringLiteral("tcp");
        else
            return;
    }
    if (scheme == QStringLiteral("stun")) {
        if (!transport.isEmpty()) return;
        const auto address = hostAndPort(rest, 3478);
        // A malformed STUN address leaves the place free for the next one in the list.
        if (address && servers.stunServer.isEmpty())
            servers.stunServer = QStringLiteral("stun://") + *address;
        return;
    }
    const bool secure = scheme == QStringLiteral("turns");
    if (!secure && scheme != QStringLiteral("turn")) return;
    // TURN over DTLS is not something the ICE agent speaks.
    if (secure && transport == QStringLiteral("udp")) return;
    if (!username || username->isEmpty() || !credential || credential->isEmpty()) return;
    if (servers.turnServers.size() >= kMaxTurnServers) return;
    const auto address = hostAndPort(rest, secure ? 5349 : 3478);
    if (!address) return;
    // Name and password are percent-encoded so that a colon or an at sign in them is not taken for
    // a separator: the username "17:ann" becomes "17%3Aann".
    QString server = (secure ? QStringLiteral("turns://") : QStringLiteral("turn://")) +
                     QString::fromLatin1(QUrl::toPercentEncoding(*username)) + QLatin1Char(':') +
                     QString::fromLatin1(QUrl::toPercentEncoding(*credential)) + QLatin1Char('@') + *address;
    if (!transport.isEmpty()) server += QStringLiteral("?transport=") + transport;
    if (!servers.turnServers.contains(server)) servers.turnServers.append(server);
}

}  // namespace

IceServers iceServersOf(const Json& list) {
    IceServers servers;
    if (!list.is_array()) return servers;
    int looked = 0;
    for (const Json* entry : objectsOf(list)) {
        const auto username = textField(*entry, "username");
        const auto credential = textField(*entry, "credential");
        const Json& urls = member(*entry, "urls");
        if (urls.is_string()) {
            // The count runs across all entries, not per entry. In the list branch below, the
            // break leaves only the inner loop; the check at the end of the outer loop then stops
            // the rest.
            if (++looked > kMaxIceUrls) break;
            addIceUrl(toQString(urls.get<std::string>()), username, credential, servers);
        } else if (urls.is_array()) {
            for (const Json& url : urls) {
                if (++looked > kMaxIceUrls) break;
                if (url.is_string())
                    addIceUrl(toQString(url.get<std::string>()), username, credential, servers);
            }
        } else {
            // An entry whose urls are neither a text nor a list uses up one look too, so a long
            // run of such entries also ends at the limit.
            ++looked;
        }
        if (looked >= kMaxIceUrls) break;
    }
    return servers;
}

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
    // Text that is no number or overflows clears `ok`. toLongLong accepts a leading plus sign,
    // which is refused separately.
    if (!ok || room <= 0 || roomText.startsWith(QLatin1Char('+'))) return std::nullopt;
    // Fully decoded, because the default form can leave some escapes, such as %25, as they were
    // written, and the pin would then not match.
    const QString pin = query.queryItemValue(QStringLiteral("pin"), QUrl::FullyDecoded);
    // Only these two parameters are taken out; others stay part of the server address.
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

// Reads what displayOf writes. Broken JSON, a missing or empty identity and an unknown kind all
// give nothing; kind names are compared with case, and further members are ignored.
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
    // An unknown figure counts as zero, so the known one decides alone: a round trip of 0.3 s with
    // unknown loss is good.
    const double rtt = roundTrip.value_or(0);
    const double lost = lostFraction.value_or(0);
    if (lost >= 0.5) return ConnectionQuality::lost;
    if (rtt <= 0.15 && lost < 0.01) return ConnectionQuality::excellent;
    if (rtt <= 0.4 && lost < 0.05) return ConnectionQuality::good;
    return ConnectionQuality::poor;
}

int nextSendRate(int current, const LinkLook& look, const SendBounds& bounds) {
    const double lost = std::clamp(look.lostFraction.value_or(0), 0.0, 1.0);
    const bool known = look.lostFraction || look.roundTrip;
    // How far the round trip lies above the shortest one. Without a shortest one it is compared
    // with itself, which gives zero.
    const double queued =
        look.roundTrip ? std::max(0.0, *look.roundTrip - look.shortestRoundTrip.value_or(*look.roundTrip))
                       : 0;
    double rate = current;
    // One branch at most applies per look, and loss goes before queueing: 20 % lost takes 800000
    // to 720000. With no figures at all the rate holds instead of growing blindly.
    if (lost > kBackOffLoss)
        rate *= 1 - lost / 2;
    else if (queued > kQueuedDelay)
        rate *= kQueuedBackOff;
    else if (known && lost < kGrowLoss && queued < kCalmDelay)
        rate *= kGrowth;
    // std::clamp needs its upper bound to be no less than its lower one, so a top rate below the
    // lowest is raised to it.
    return std::clamp(int(std::lround(rate)), bounds.lowest, std::max(bounds.lowest, bounds.highest));
}

QSize pictureSizeFor(int rate, const QSize& current, const SendBounds& bounds) {
    struct Step {
        double scale;
        double from;  // the lowest rate of this step, as a share of the top rate
    };
    // `from` is the rate share below which the next smaller step is taken. The last one is zero,
    // as there is nothing smaller.
    constexpr Step kSteps[] = {{1.0, kThreeQuarterPictureBelow}, {0.75, kHalfPictureBelow}, {0.5, 0.0}};
    constexpr int kLast = int(std::size(kSteps)) - 1;
    auto sizeOf = [&](int step) {
        auto side = [&](int full) {
            // Rounding half the side and doubling it keeps it even: 480 at three quarters gives
            // 180, then 360.
            return std::max(2, int(std::lround(full * kSteps[step].scale / 2)) * 2);
        };
        return QSize(side(bounds.picture.width()), side(bounds.picture.height()));
    };
    const double top = std::max(1, bounds.highest);
    int natural = 0;
    while (natural < kLast && rate < kSteps[natural].from * top) ++natural;
    // The step being sent is the largest one whose width the current picture reaches; a picture
    // smaller than all of them counts as the last step.
    int now = kLast;
    for (int step = 0; step <= kLast; ++step)
        if (current.width() >= sizeOf(step).width()) {
            now = step;
            break;
        }
    if (natural >= now) return sizeOf(natural);
    // Shrinking was handled above and may skip a step. Growing has to clear each threshold with
    // the margin: at a top rate of 800000 the half picture gives way to three quarters at about
    // 240000 and to the full one at about 480000.
    int grown = now;
    while (grown > natural && rate >= kSteps[grown - 1].from * top * kPictureGrowMargin) --grown;
    return sizeOf(grown);
}

int correctedLossPercentage(double lostFraction) {
    // The small subtraction keeps rounding errors from adding a percent: 0.07 * 100 comes out
    // slightly above 7 and would otherwise become 8.
    return std::clamp(int(std::ceil(lostFraction * 100 - 1e-9)), 0, kMostCorrectedLoss);
}

std::chrono::milliseconds rejoinDelay(int attempt) {
    using namespace std::chrono_literals;
    if (attempt <= 1) return 1s;
    if (attempt >= 5) return 10s;
    // Attempts 2, 3 and 4 shift to 2000, 4000 and 8000 ms; the two returns above keep the shift
    // within that range.
    return std::chrono::milliseconds(1000LL << (attempt - 1));
}

std::chrono::milliseconds rejoinDelay(int attempt, double spread) {
    // The factor runs from 0.8 to 1.2, so the third attempt, 4 s, waits between 3200 and 4800 ms.
    const double factor = 0.8 + 0.4 * std::clamp(spread, 0.0, 1.0);
    return std::chrono::milliseconds(std::llround(double(rejoinDelay(attempt).count()) * factor));
}

bool isRefusal(int code) {
    return code == 403 || code == 405 || code == 426 || code == 433;
}

bool endsRejoining(int code, int missingInARow) {
    // Has to come before isRefusal, which also lists 426 and would end the trying at the first
    // missing room.
    if (code == 426) return missingInARow >= kMissingRoomTries;
    return isRefusal(code);
}

std::optional<QSize> vp8KeyFrameSize(const unsigned char* data, std::size_t size) {
    // A key frame: the frame tag's lowest bit clear, then the start code 9d 01 2a, then the width
    // and height in 14 bits each (the upper two bits are a scaling hint).
    if (size < 10 || (data[0] & 0x01) != 0) return std::nullopt;
    if (data[3] != 0x9d || data[4] != 0x01 || data[5] != 0x2a) return std::nullopt;
    // Both sizes are little-endian: the bytes 0x80 0x02 give 0x0280, which is 640.
    const int width = (data[6] | (data[7] << 8)) & 0x3fff;
    const int height = (data[8] | (data[9] << 8)) & 0x3fff;
    return QSize(width, height);
}

bool isDecodable(const QSize& picture) {
    return picture.width() > 0 && picture.height() > 0 && picture.width() <= kLargestPictureWidth &&
           picture.height() <= kLargestPictureHeight;
}

QString answerAsDtlsServer(const QString& offer, const QString& answer) {
    // SDP lines usually end in CR LF, and the multiline end matches only before the LF, so the CR
    // is allowed for explicitly.
    static const QRegularExpression setup(QStringLiteral("^a=setup:(\\S*)\\r?$"),
                                          QRegularExpression::MultilineOption);
    bool open = false;
    for (auto it = setup.globalMatch(offer); it.hasNext();) {
        if (it.next().captured(1) != QLatin1String("actpass")) return answer;
        open = true;
    }
    if (!open) return answer;
    QString passive = answer;
    // The lookahead leaves the CR out of the match, so the replacement keeps the line ending.
    static const QRegularExpression active(QStringLiteral("^a=setup:active(?=\\r?$)"),
                                           QRegularExpression::MultilineOption);
    return passive.replace(active, QStringLiteral("a=setup:passive"));
}

}  // namespace tlv::call::room_rules
