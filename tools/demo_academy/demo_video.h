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

// The video record's url for a room of the service.
std::string roomUrl(const VideoService& service, int room);

}  // namespace demo
