#pragma once

#include <string>

namespace tlv::win {

// Who must have signed: the display names of the signing certificate's subject and of its issuer.
// The name alone is not enough: any authority Windows trusts may certify that name to someone else.
struct ExpectedSigner {
    std::wstring publisher;
    std::wstring issuer;
};

// True only when `path` carries an Authenticode signature that Windows trusts, with revocation
// checked along the whole chain, made by a certificate whose subject and issuer display names are
// exactly the expected ones. Unsigned, untrusted, someone else's, unreadable: false.
bool installerTrusted(const std::wstring& path, const ExpectedSigner& expected);

}  // namespace tlv::win
