#pragma once

#include <string>

// As <windows.h> declares it, so that this header does not drag in the whole Windows API.
struct HKEY__;
typedef HKEY__* HKEY;

namespace tlv::win {

// Where Windows looks for programs to start at sign-in, and its record of which of them the user
// turned off (Task Manager's Startup tab). Both are below HKEY_CURRENT_USER by default.
inline constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kStartupApprovedKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// True only when `appName` is registered to run exactly `command` and the user has not turned it off.
bool startupEnabled(const std::wstring& appName, const std::wstring& command);
bool startupEnabled(const std::wstring& appName, const std::wstring& command, HKEY root);

// Registers `command` and marks it enabled; false on any registry failure or an empty name.
bool enableStartup(const std::wstring& appName, const std::wstring& command);
bool enableStartup(const std::wstring& appName, const std::wstring& command, HKEY root);

// Removes the registration; nothing to remove is fine. False on a registry failure or an empty name.
bool disableStartup(const std::wstring& appName);
bool disableStartup(const std::wstring& appName, HKEY root);

}  // namespace tlv::win
