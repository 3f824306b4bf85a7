#include "credential_store.h"

#include <vector>

// clang-format off
#include <windows.h>
#include <wincred.h>
// clang-format on

namespace tlv::win {

namespace {

// Secrets never outlive their use in memory the process gives back.
void wipe(void* bytes, std::size_t size) {
    if (bytes && size) SecureZeroMemory(bytes, size);
}

}  // namespace

CredentialRead readCredential(const std::wstring& target) {
    if (target.empty()) return {};
    PCREDENTIALW credential = nullptr;
    if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
        return {GetLastError() == ERROR_NOT_FOUND ? CredentialStatus::Missing : CredentialStatus::Failed, {}};
    }
    CredentialRead result;
    const DWORD size = credential->CredentialBlobSize;
    // Text of whole UTF-16 units, nothing else: anything odd was not written here.
    if (size % sizeof(wchar_t) == 0 && (size == 0 || credential->CredentialBlob)) {
        result.status = CredentialStatus::Found;
        result.secret.assign(reinterpret_cast<const wchar_t*>(credential->CredentialBlob),
                             size / sizeof(wchar_t));
    }
    wipe(credential->CredentialBlob, size);
    CredFree(credential);
    return result;
}

bool writeCredential(const std::wstring& target, const std::wstring& userName, const std::wstring& secret) {
    if (target.empty() || secret.size() > kMaxCredentialSecretChars) return false;
    std::vector<wchar_t> blob(secret.begin(), secret.end());
    std::wstring user = userName;
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = const_cast<wchar_t*>(target.c_str());
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size() * sizeof(wchar_t));
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
    // This user on this computer only: a session token does not roam to other machines.
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    credential.UserName = user.data();
    const bool ok = CredWriteW(&credential, 0) != FALSE;
    wipe(blob.data(), blob.size() * sizeof(wchar_t));
    return ok;
}

bool deleteCredential(const std::wstring& target) {
    if (target.empty()) return false;
    return CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0) || GetLastError() == ERROR_NOT_FOUND;
}

}  // namespace tlv::win
