#pragma once

#include <string>

namespace tlv::win {

// The signed-in user's security identifier and the Windows session this process runs in, as
// "S-1-5-21-…-1001.2": what tells one user's desktop session from every other on the machine.
// Empty when either cannot be read.
std::wstring userSessionKey();

}  // namespace tlv::win
