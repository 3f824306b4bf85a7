#pragma once

#include "test_files.h"

#include <string>

#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on

// A test that trusts a throw-away root certificate, made at build time, for the current user while
// it runs, and no longer once it ends.
class WithTrustedRoot : public testing::Test {
protected:
    void trustRoot(const std::wstring& certificateFile) {
        const std::string root = readFile(certificateFile);
        _store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
        ASSERT_NE(_store, nullptr);
        ASSERT_TRUE(CertAddEncodedCertificateToStore(
            _store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(root.data()),
            static_cast<DWORD>(root.size()), CERT_STORE_ADD_REPLACE_EXISTING, &_root));
    }

    void TearDown() override {
        if (_root) CertDeleteCertificateFromStore(_root);
        if (_store) CertCloseStore(_store, 0);
    }

private:
    HCERTSTORE _store = nullptr;
    PCCERT_CONTEXT _root = nullptr;
};
