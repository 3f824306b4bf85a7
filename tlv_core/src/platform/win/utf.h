#pragma once

#include <optional>
#include <string>

namespace tlv::win {

// UTF-8 to UTF-16. Invalid sequences become U+FFFD, as everywhere else in Windows.
std::wstring widen(const std::string& utf8);

// UTF-16 to UTF-8; nullopt when the text is not valid UTF-16 (e.g. a lone surrogate).
std::optional<std::string> narrow(const std::wstring& utf16);

}  // namespace tlv::win
