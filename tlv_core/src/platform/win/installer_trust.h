#pragma once

#include <string>

namespace tlv::win {

// True only when `path` carries an Authenticode signature that Windows trusts, with revocation
// checked along the whole chain, made by a certificate whose display name is exactly
// `expectedPublisher`. Unsigned, untrusted, someone else's, unreadable: false.
bool installerTrusted(const std::wstring& path, const std::wstring& expectedPublisher);

}  // namespace tlv::win
