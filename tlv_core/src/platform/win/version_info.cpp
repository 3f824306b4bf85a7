#include "version_info.h"

#include <cwchar>
#include <vector>

#include <windows.h>

namespace tlv::win {
namespace {

// Long-path-aware executables can live deeper than MAX_PATH; the NT limit is 32,767 units.
constexpr DWORD kLongestPath = 32768;

std::wstring hex4(unsigned value) {
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text(4, L'0');
    for (int i = 3; i >= 0; --i) {
        text[static_cast<size_t>(i)] = kDigits[value & 0xF];
        value >>= 4;
    }
    return text;
}

std::optional<std::wstring> stringValue(const std::vector<BYTE>& block, const std::wstring& language,
                                        const wchar_t* name) {
    const std::wstring query = L"\\StringFileInfo\\" + language + L"\\" + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || !value || length == 0) {
        return std::nullopt;
    }
    // The length counts characters, with or without the terminator depending on who wrote the file.
    std::wstring text(static_cast<const wchar_t*>(value),
                      wcsnlen(static_cast<const wchar_t*>(value), length));
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

std::wstring runningExecutablePath() {
    for (DWORD size = MAX_PATH; size <= kLongestPath * 2; size *= 2) {
        std::wstring path(size, L'\0');
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0) return {};
        // A path that fills the buffer completely was cut short.
        if (length < size) {
            path.resize(length);
            return path;
        }
    }
    return {};
}

std::optional<std::wstring> productVersion(const std::wstring& exePath) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exePath.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(exePath.c_str(), 0, size, block.data())) return std::nullopt;

    struct Translation {
        WORD language;
        WORD codePage;
    };
    void* table = nullptr;
    UINT tableSize = 0;
    if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &table, &tableSize) && table) {
        const auto* translations = static_cast<const Translation*>(table);
        for (UINT i = 0; i < tableSize / sizeof(Translation); ++i) {
            const std::wstring language = hex4(translations[i].language) + hex4(translations[i].codePage);
            if (auto version = stringValue(block, language, L"ProductVersion")) return version;
        }
    }
    // US English, Unicode: what resource editors write when they list no translation.
    return stringValue(block, L"040904B0", L"ProductVersion");
}

}  // namespace tlv::win
