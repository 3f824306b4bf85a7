#pragma once

#include "call/room/room.h"

#include <chrono>
#include <optional>

#include <QString>
#include <QUrl>

// The conventions of our room service (a Janus VideoRoom), as plain functions.
namespace tlv::call::room_rules {

// Where to connect and which room: the video record's url is the server's WebSocket address with
// the room as its "room" query parameter ("wss://rooms.example/janus?room=8812"). Nothing when the
// url is not a wss address (ws only on this computer) with a positive whole room number.
struct RoomAddress {
    QUrl server;  // without the room parameter
    long long room = 0;
};
std::optional<RoomAddress> parseRoomUrl(const QString& url);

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

}  // namespace tlv::call::room_rules
