/*
 * Converts text between UTF-8 and UTF-16 through the Win32 conversion calls. Each direction calls
 * twice, first to measure the output and then to fill a string of exactly that size.
 */
#include "utf.h"

#include <limits>

#include <windows.h>

namespace tlv::win {

std::wstring widen(const std::string& utf8) {
    // The conversion functions count in int.
    if (utf8.empty() || utf8.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        // Empty input, input too long for int and a failed conversion all give an empty string.
        return {};
    }
    const int inputLength = static_cast<int>(utf8.size());
    // With an explicit input length the count includes no terminator: the two bytes of "é" measure
    // as 1 unit.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inputLength, nullptr, 0);
    if (length <= 0) return {};
    std::wstring result(static_cast<size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inputLength, result.data(), length) != length) {
        return {};
    }
    return result;
}

std::optional<std::string> narrow(const std::wstring& utf16) {
    // The conversion call rejects a zero length, so empty text is answered here as a success.
    if (utf16.empty()) return std::string();
    if (utf16.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return std::nullopt;
    const int inputLength = static_cast<int>(utf16.size());
    const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), inputLength, nullptr,
                                           0, nullptr, nullptr);
    if (length <= 0) return std::nullopt;
    std::string result(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), inputLength, result.data(), length,
                            nullptr, nullptr) != length) {
        return std::nullopt;
    }
    return result;
}

}  // namespace tlv::win
