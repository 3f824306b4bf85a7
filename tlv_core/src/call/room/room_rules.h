#pragma once

#include "base/json.h"
#include "call/room/room.h"

#include <chrono>
#include <optional>

#include <QSize>
#include <QString>
#include <QUrl>

// The conventions of our room service (a Janus VideoRoom), as plain functions.
namespace tlv::call::room_rules {

// Where to connect and which room: the video record's url is the server's WebSocket address with
// the room as its "room" query parameter and, for a private room, its "pin"
// ("wss://rooms.example/janus?room=8812&pin=…"). Nothing when the url is not a wss address (ws only
// on this computer) with a positive whole room number.
struct RoomAddress {
    QUrl server;  // without the room and pin parameters
    long long room = 0;
    QString pin;  // sent on every join; never logged, never stored
};
std::optional<RoomAddress> parseRoomUrl(const QString& url);

// The video record's optional "ice_servers", as browsers take them: a list of objects with "urls"
// (a text or a list of texts: "stun:host[:port]", "turn:host[:port][?transport=udp|tcp]",
// "turns:host[:port][?transport=tcp]"), and for TURN "username" and "credential". Malformed entries
// and other schemes are left out; the first STUN server is used; at most this many TURN servers.
constexpr int kMaxTurnServers = 6;
// Entries and urls looked at, at most: a hostile record cannot make the client try thousands.
constexpr int kMaxIceUrls = 16;
IceServers iceServersOf(const Json& list);

// What a participant's handle in the room carries as its display: which participant it belongs to
// and what it sends. Every participant joins once without sending ("presence") and once more for
// each source it publishes, so turning a source off releases its device.
enum class FeedKind { presence, microphone, camera, screenShare };
struct FeedLabel {
    QString identity;
    FeedKind kind = FeedKind::presence;
};
QString displayOf(const FeedLabel& label);
// Nothing for a display that is not one of ours.
std::optional<FeedLabel> parseDisplay(const QString& display);

// Connection quality from what the media statistics say over the last moments: round-trip time in
// seconds and the fraction of packets lost (0–1), either unknown yet.
ConnectionQuality qualityOf(std::optional<double> roundTrip, std::optional<double> lostFraction);

// How long to wait before the n-th attempt to rejoin (n from 1): 1, 2, 4, 8, then 10 s each.
std::chrono::milliseconds rejoinDelay(int attempt);
// The same, spread by `spread` (0–1, drawn at random) over ±20 %: participants cut off together do
// not all come back at the same instant.
std::chrono::milliseconds rejoinDelay(int attempt, double spread);

// Whether an error code of the room service refuses this address and token for good, so that trying
// again cannot help: the token refused or expired (403), the plugin not allowed (405), no such room
// (426), not allowed into the room (433).
bool isRefusal(int code);
// A room found missing while rejoining may be one the service lost in a restart and the academy makes
// again: it counts as gone from this many attempts in a row on.
constexpr int kMissingRoomTries = 4;
// Whether the answer to an attempt to rejoin ends the trying; `missingInARow` counts the attempts
// that found the room missing, this one included.
bool endsRejoining(int code, int missingInARow);

// The picture size a VP8 frame declares, when it is a key frame (only those carry it).
std::optional<QSize> vp8KeyFrameSize(const unsigned char* data, std::size_t size);
// The largest received picture decoded (a 16383 × 16383 one would take about 1 GB).
constexpr int kLargestPictureWidth = 3840;
constexpr int kLargestPictureHeight = 2160;
bool isDecodable(const QSize& picture);

}  // namespace tlv::call::room_rules
