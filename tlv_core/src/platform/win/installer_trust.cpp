#include "installer_trust.h"

#include <vector>

// clang-format off
#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>
// clang-format on

namespace tlv::win {
namespace {

// The display name of the certificate's subject, or with CERT_NAME_ISSUER_FLAG of its issuer.
std::wstring simpleDisplayName(PCCERT_CONTEXT certificate, DWORD flags) {
    const DWORD length =
        CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, flags, nullptr, nullptr, 0);
    if (length <= 1) return {};
    std::vector<wchar_t> name(length);
    CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, flags, nullptr, name.data(), length);
    return std::wstring(name.data());
}

// The signer's certificate as WinVerifyTrust saw it, read while its state is still open so that it
// is the very signature that was verified.
ExpectedSigner signerOf(HANDLE state) {
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(state);
    if (!provider) return {};
    CRYPT_PROVIDER_SGNR* signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
    if (!signer) return {};
    CRYPT_PROVIDER_CERT* certificate = WTHelperGetProvCertFromChain(signer, 0);
    if (!certificate || !certificate->pCert) return {};
    return {simpleDisplayName(certificate->pCert, 0),
            simpleDisplayName(certificate->pCert, CERT_NAME_ISSUER_FLAG)};
}

}  // namespace

bool installerTrusted(const std::wstring& path, const ExpectedSigner& expected) {
    if (path.empty() || expected.publisher.empty() || expected.issuer.empty()) return false;

    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = path.c_str();

    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    data.dwProvFlags = WTD_REVOCATION_CHECK_CHAIN;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    // INVALID_HANDLE_VALUE: there is no interactive user to ask.
    const HWND noUser = static_cast<HWND>(INVALID_HANDLE_VALUE);
    const LONG status = WinVerifyTrust(noUser, &action, &data);
    bool trusted = false;
    if (status == ERROR_SUCCESS) {
        const ExpectedSigner signer = signerOf(data.hWVTStateData);
        trusted = signer.publisher == expected.publisher && signer.issuer == expected.issuer;
    }

    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(noUser, &action, &data);
    return trusted;
}

}  // namespace tlv::win
