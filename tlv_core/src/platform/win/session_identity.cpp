/*
 * Joins the process user's SID, in text form, and its session number into one key, or gives an
 * empty string if either lookup fails.
 */
#include "session_identity.h"

#include <vector>

// clang-format off
#include <windows.h>
#include <sddl.h>
// clang-format on

namespace tlv::win {
namespace {

std::wstring userSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    std::wstring text;
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
        LPWSTR sid = nullptr;
        if (ConvertSidToStringSidW(user->User.Sid, &sid)) {
            // Copied first, because the converted string is a separate allocation that the next
            // line frees.
            text = sid;
            LocalFree(sid);
        }
    }
    CloseHandle(token);
    return text;
}

}  // namespace

std::wstring userSessionKey() {
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session)) return {};
    const std::wstring sid = userSid();
    // Without this check a failed lookup would give a key such as ".2", the same for different
    // users.
    if (sid.empty()) return {};
    return sid + L"." + std::to_wstring(session);
}

}  // namespace tlv::win
