#include "demo_video.h"

#include <vector>

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace demo {

std::string signedRoomToken(const std::string& secret, long long expiry) {
    const std::string data = std::to_string(expiry) + ",janus,janus.plugin.videoroom";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &length);
    std::vector<unsigned char> encoded(4 * ((length + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(encoded.data(), digest, static_cast<int>(length));
    return data + ":" + std::string(reinterpret_cast<const char*>(encoded.data()), std::size_t(written));
}

std::string roomUrl(const VideoService& service, int room) {
    return service.url + "/?room=" + std::to_string(room);
}

}  // namespace demo
