#pragma once

#include <cstddef>
#include <string>

namespace tlv::win {

// The current user's generic credentials in the Windows Credential Manager, one secret per target
// name. Secrets are kept as UTF-16 text, as the Credential Manager shows them.
enum class CredentialStatus { Found, Missing, Failed };

struct CredentialRead {
    CredentialStatus status = CredentialStatus::Failed;
    std::wstring secret;  // only when found
};

// The longest secret the Credential Manager keeps (it caps the blob at 2,560 bytes).
inline constexpr std::size_t kMaxCredentialSecretChars = 1280;

CredentialRead readCredential(const std::wstring& target);
// Creates or replaces the entry; false on an empty target, an over-long secret or a refusal.
bool writeCredential(const std::wstring& target, const std::wstring& userName, const std::wstring& secret);
// Removing an entry that does not exist succeeds.
bool deleteCredential(const std::wstring& target);

}  // namespace tlv::win
