#pragma once

#include <optional>

// As <windows.h> declares them, so that this header does not drag in the whole Windows API.
struct HKEY__;
typedef HKEY__* HKEY;
struct HWND__;
typedef HWND__* HWND;

namespace tlv::win {

// Where Windows keeps the user's choice between light and dark apps, below HKEY_CURRENT_USER.
inline constexpr wchar_t kPersonalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr wchar_t kAppsUseLightThemeValue[] = L"AppsUseLightTheme";

// Whether title bars should be dark: true exactly when the user chose dark apps (the value is a
// DWORD 0), false for light; nullopt when the choice cannot be read (no value, another type).
std::optional<bool> darkTitleBarWanted();
std::optional<bool> darkTitleBarWanted(HKEY root);

// Gives `window`'s title bar the user's light or dark colours; when the choice is unknown the title
// bar keeps whatever it has.
void applyTitleBarTheme(HWND window);

}  // namespace tlv::win
