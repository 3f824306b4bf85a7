/*
 * Derives expiring access values from a shared secret and makes random private rooms. The room
 * token and the TURN credential both include the expiry in the text that base64HmacSha1 signs, so
 * a changed expiry no longer fits its signature. A new room's id and pin are then written into its
 * url.
 */
#include "demo_video.h"

#include <cstdint>
#include <random>
#include <vector>

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace demo {

namespace {

std::string base64HmacSha1(const std::string& secret, const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &length);
    // Base64 takes four characters per three bytes, rounded up, plus the NUL that EVP_EncodeBlock
    // adds: a 20-byte digest needs 4 * 7 + 1 = 29, and `written` is 28.
    std::vector<unsigned char> encoded(4 * ((length + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(encoded.data(), digest, static_cast<int>(length));
    return std::string(reinterpret_cast<const char*>(encoded.data()), std::size_t(written));
}

}  // namespace

std::string signedRoomToken(const std::string& secret, long long expiry) {
    const std::string data = std::to_string(expiry) + ",janus,janus.plugin.videoroom";
    return data + ":" + base64HmacSha1(secret, data);
}

TurnCredential turnCredential(const std::string& secret, long long expiry, const std::string& name) {
    TurnCredential credential;
    credential.username = std::to_string(expiry) + ":" + name;
    credential.credential = base64HmacSha1(secret, credential.username);
    return credential;
}

PrivateRoom newPrivateRoom() {
    std::random_device device;
    std::mt19937_64 random((std::uint64_t(device()) << 32) ^ device());
    PrivateRoom room;
    // The shift clears the top bit, so the cast cannot give a negative id.
    room.id = static_cast<long long>(random() >> 1);
    if (room.id == 0) room.id = 1;
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) room.pin.push_back(kHex[device() % 16]);
    return room;
}

std::string roomUrl(const VideoService& service, const PrivateRoom& room) {
    return service.url + "/?room=" + std::to_string(room.id) + "&pin=" + room.pin;
}

}  // namespace demo
