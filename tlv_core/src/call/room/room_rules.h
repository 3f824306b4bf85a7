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

// How a video feed's send rate follows what the room service reports about it at each look at the
// statistics (every second): down at once when packets are lost or queue up on the way, up a
// little at a time once they pass again, always within its bounds.
struct SendBounds {
    int lowest = 0;   // bits per second
    int highest = 0;  // bits per second, at the full picture
    QSize picture;    // the full picture
};
// The camera's picture and top rate.
constexpr QSize kCameraPicture{640, 480};
constexpr int kCameraRate = 800'000;
// No video feed is sent below this.
constexpr int kLowestVideoRate = 100'000;
// Loss above this fraction: the rate goes down by half the fraction lost.
constexpr double kBackOffLoss = 0.10;
// Packets queue on the way when the round trip is this much (seconds) above the shortest one seen on
// the connection: the rate goes down by a share. A long but steady round trip (a far country, a
// satellite) is no reason to send less.
constexpr double kQueuedDelay = 0.20;
constexpr double kQueuedBackOff = 0.85;
// Loss below this fraction with a round trip less than this above the shortest: the rate grows by a
// share each look (from a third of the top rate back to it in about 15 s). Between these and the
// back-off thresholds it holds.
constexpr double kGrowLoss = 0.02;
constexpr double kCalmDelay = 0.10;
constexpr double kGrowth = 1.08;
// What a look at the statistics found: the fraction lost (0–1) and the round trip (seconds), either
// unknown yet, and the shortest round trip seen on the connection so far.
struct LinkLook {
    std::optional<double> lostFraction;
    std::optional<double> roundTrip;
    std::optional<double> shortestRoundTrip;
};
// The rate to send at after `look`.
int nextSendRate(int current, const LinkLook& look, const SendBounds& bounds);
// The picture sent at `rate`, from the one sent now: each side ¾ of the full picture below half the
// top rate and ½ below a quarter, so that each pixel keeps enough bits. It grows back only once the
// rate passes the step's threshold by a fifth: a rate near a threshold does not switch sizes (each
// switch costs a key frame). Sides are even.
constexpr double kThreeQuarterPictureBelow = 0.5;  // of the top rate
constexpr double kHalfPictureBelow = 0.25;
constexpr double kPictureGrowMargin = 1.2;
QSize pictureSizeFor(int rate, const QSize& current, const SendBounds& bounds);

// The loss Opus's in-band error correction is set up for: the loss measured on the microphone's
// connection in whole percents (rounded up), at most this much.
constexpr int kMostCorrectedLoss = 25;
int correctedLossPercentage(double lostFraction);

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

// Our answer to an offer that leaves the DTLS roles open (every "a=setup:actpass"), taking the
// server's role ("a=setup:passive" for "a=setup:active"): the room service then starts the handshake
// once its connectivity checks succeed, where ours could start before and be lost, costing a
// second's retry. Other answers are kept as they are.
QString answerAsDtlsServer(const QString& offer, const QString& answer);

}  // namespace tlv::call::room_rules
