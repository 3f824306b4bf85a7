#include "title_bar_theme.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <dwmapi.h>

namespace tlv::win {
namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE, from Windows 10 20H1 on; older SDK headers (mingw's too) lack it.
constexpr DWORD kUseImmersiveDarkMode = 20;

}  // namespace

std::optional<bool> darkTitleBarWanted() {
    return darkTitleBarWanted(HKEY_CURRENT_USER);
}

std::optional<bool> darkTitleBarWanted(HKEY root) {
    DWORD type = REG_NONE;
    DWORD value = 0;
    DWORD size = sizeof value;
    // Any type is read so that the check below, not RegGetValueW's conversions, decides: it would
    // take a four-byte REG_BINARY for a DWORD.
    if (RegGetValueW(root, kPersonalizeKey, kAppsUseLightThemeValue, RRF_RT_ANY | RRF_NOEXPAND, &type, &value,
                     &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    if (type != REG_DWORD || size != sizeof value) return std::nullopt;
    return value == 0;
}

void applyTitleBarTheme(HWND window) {
    const std::optional<bool> dark = darkTitleBarWanted();
    if (!window || !dark) return;
    const BOOL on = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &on, sizeof on);
}

}  // namespace tlv::win
