#pragma once

#include <optional>
#include <string>

namespace demo {

// A TURN relay (coturn with use-auth-secret) that accepts passwords the academy derives from a
// secret they share, valid for a few hours: no lasting password is ever handed out.
struct TurnService {
    std::string url;  // "turn:host:port"
    std::string secret;
};

// The academy's room service: a Janus whose tokens the academy signs with a secret they share.
struct VideoService {
    std::string url;  // the Janus WebSocket address, e.g. ws://127.0.0.1:8188
    std::string secret;
    std::optional<TurnService> turn;
};

// A TURN user and password for the relay until `expiry` (seconds since the epoch): the user is
// "<expiry>:<name>", the password base64 HMAC-SHA1(secret, user).
struct TurnCredential {
    std::string username;
    std::string credential;
};
TurnCredential turnCredential(const std::string& secret, long long expiry, const std::string& name);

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
