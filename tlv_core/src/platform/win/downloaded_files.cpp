/*
 * Protects downloaded files by three independent means: a zone mark in an alternate data stream, a
 * folder access list for one user, and an open handle that blocks changes. Writing and reading the
 * mark meet only in the stream path that zoneStream() builds. Nothing is remembered between calls;
 * a hold lasts until its handle goes to releaseHold().
 */
#include "downloaded_files.h"

#include <string>
#include <vector>

// clang-format off
#include <windows.h>
#include <aclapi.h>
// clang-format on

namespace tlv::win {
namespace {

constexpr char kInternetZone[] = "[ZoneTransfer]\r\nZoneId=3\r\n";

std::wstring zoneStream(const std::wstring& path) {
    return path + L":Zone.Identifier";
}

}  // namespace

bool markFromInternet(const std::wstring& path) {
    if (path.empty()) return false;
    // CREATE_ALWAYS replaces an earlier mark instead of writing over part of it.
    const HANDLE stream = CreateFileW(zoneStream(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (stream == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // Less one, to leave the literal's terminating zero out of the stream.
    const DWORD size = DWORD(sizeof kInternetZone - 1);
    const bool ok = WriteFile(stream, kInternetZone, size, &written, nullptr) && written == size;
    CloseHandle(stream);
    return ok;
}

int zoneOf(const std::wstring& path) {
    const HANDLE stream = CreateFileW(zoneStream(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (stream == INVALID_HANDLE_VALUE) return -1;
    char text[512];
    DWORD read = 0;
    const bool ok = ReadFile(stream, text, DWORD(sizeof text - 1), &read, nullptr);
    CloseHandle(stream);
    if (!ok) return -1;
    const std::string content(text, read);
    const std::size_t at = content.find("ZoneId=");
    if (at == std::string::npos) return -1;
    int zone = 0;
    bool digits = false;
    // Starts after the seven characters of "ZoneId=": "3\r\n" gives 3 and stops at the carriage
    // return, while no digit at all gives -1.
    for (std::size_t i = at + 7; i < content.size() && content[i] >= '0' && content[i] <= '9'; ++i) {
        zone = zone * 10 + (content[i] - '0');
        digits = true;
    }
    return digits ? zone : -1;
}

bool keepToCurrentUser(const std::wstring& folder) {
    if (folder.empty()) return false;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    DWORD size = 0;
    // This call has no buffer and is expected to fail; it only reports the size, which varies with
    // the SID's length.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    const bool haveUser = size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    if (!haveUser) return false;
    // Points into `buffer`, which must therefore stay alive and unresized until the access list
    // has been built.
    PSID user = reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid;

    EXPLICIT_ACCESS_W access{};
    access.grfAccessPermissions = GENERIC_ALL;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_USER;
    access.Trustee.ptstrName = static_cast<LPWSTR>(user);
    PACL acl = nullptr;
    // With no old list passed in, the new one holds this single entry.
    if (SetEntriesInAclW(1, &access, nullptr, &acl) != ERROR_SUCCESS) return false;
    std::wstring path = folder;
    // The PROTECTED flag is what stops entries inherited from parent folders; without it they
    // would apply beside this one.
    const DWORD status = SetNamedSecurityInfoW(
        path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
        nullptr, acl, nullptr);
    LocalFree(acl);
    return status == ERROR_SUCCESS;
}

void* holdAgainstChanges(const std::wstring& path) {
    if (path.empty()) return nullptr;
    // Sharing read only: no writer, no rename and no delete gets in while this handle is open.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // The failure value is not null, so it is mapped to null, which releaseHold() ignores.
    return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

void releaseHold(void* hold) {
    if (hold) CloseHandle(hold);
}

}  // namespace tlv::win
