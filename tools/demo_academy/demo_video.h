#pragma once

#include <string>

namespace demo {

// The academy's room service: a Janus whose tokens the academy signs with a secret they share.
struct VideoService {
    std::string url;  // the Janus WebSocket address, e.g. ws://127.0.0.1:8188
    std::string secret;
};

// "<expiry>,janus,janus.plugin.videoroom:<base64 HMAC-SHA1(secret, the part before the colon)>".
std::string signedRoomToken(const std::string& secret, long long expiry);

// A call's room: private, with an id no one guesses and a pin that only the call's video record
// carries, so that a token handed out for one class admits to no other class's room.
struct PrivateRoom {
    long long id = 0;  // random, positive, 63 bits
    std::string pin;   // 32 random hex digits
};
PrivateRoom newPrivateRoom();

// The video record's url for a room of the service: its id and pin as query parameters.
std::string roomUrl(const VideoService& service, const PrivateRoom& room);

}  // namespace demo
