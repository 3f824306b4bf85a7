/*
 * Checks the credential functions against the real Windows credential store of the user running
 * the tests. The fixture provides a target name, the tests write and read through the functions
 * under test, and CredReadW or CredWriteW is used directly where the raw entry matters. The tests
 * keep a missing entry apart from a failed read.
 */
#include "credential_store.h"

#include <string>

#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <wincred.h>
// clang-format on

namespace {

using tlv::win::CredentialStatus;
using tlv::win::deleteCredential;
using tlv::win::readCredential;
using tlv::win::writeCredential;

// A target of this run's own, named as the app names its entries, removed after each test.
class CredentialStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id separates runs going on at once, and the tick count separates a later run
        // that is given the same id.
        _target = L"tlv_token_http://academy-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(GetTickCount64()) + L".localhost:8080";
    }
    // The result is ignored because some tests leave nothing to delete. GoogleTest calls this
    // after a failed assertion too, so the entry does not outlive the test.
    void TearDown() override { CredDeleteW(_target.c_str(), CRED_TYPE_GENERIC, 0); }

    std::wstring _target;
};

TEST_F(CredentialStoreTest, KeepsSecretsAsWritten) {
    const struct {
        const char* name;
        std::wstring secret;
    } cases[] = {
        {"token", L"k3Jd9-Qa_x.ZZ0"},
        {"non-ASCII", L"\u0633\u0644\u0627\u0645 \u00e9t\u00e9 \U0001F600"},
        {"empty", L""},
        {"longest", std::wstring(tlv::win::kMaxCredentialSecretChars, L'x')},
    };
    // The empty secret must read as Found, or it could not be told from an entry that does not
    // exist. The longest one sits exactly on the limit; one character more is refused in a later
    // test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeCredential(_target, L"Tilavo Teacher", c.secret));
        const auto read = readCredential(_target);
        EXPECT_EQ(read.status, CredentialStatus::Found);
        EXPECT_EQ(read.secret, c.secret);
    }
}

TEST_F(CredentialStoreTest, EntryCarriesTheKeyAsItsNameForThisUserOnly) {
    ASSERT_TRUE(writeCredential(_target, L"Tilavo Teacher", L"secret"));
    PCREDENTIALW raw = nullptr;
    ASSERT_TRUE(CredReadW(_target.c_str(), CRED_TYPE_GENERIC, 0, &raw));
    EXPECT_EQ(std::wstring(raw->TargetName), _target);
    EXPECT_EQ(std::wstring(raw->UserName), L"Tilavo Teacher");
    // This persistence keeps the entry for the same user's later logons on this computer, without
    // carrying it to other computers.
    EXPECT_EQ(raw->Persist, static_cast<DWORD>(CRED_PERSIST_LOCAL_MACHINE));
    // The strings compared above lie in the block CredReadW allocated, so it is freed once, after
    // the last use.
    CredFree(raw);
}

TEST_F(CredentialStoreTest, WritingAgainReplacesAndRemovingForgets) {
    EXPECT_EQ(readCredential(_target).status, CredentialStatus::Missing);
    EXPECT_TRUE(deleteCredential(_target)) << "nothing to remove is fine";

    ASSERT_TRUE(writeCredential(_target, L"Tilavo Teacher", L"old"));
    ASSERT_TRUE(writeCredential(_target, L"Tilavo Teacher", L"new"));
    EXPECT_EQ(readCredential(_target).secret, L"new");

    EXPECT_TRUE(deleteCredential(_target));
    EXPECT_EQ(readCredential(_target).status, CredentialStatus::Missing);
}

TEST_F(CredentialStoreTest, RefusedWritesLeaveTheStoredSecret) {
    ASSERT_TRUE(writeCredential(_target, L"Tilavo Teacher", L"kept"));
    EXPECT_FALSE(writeCredential(_target, L"Tilavo Teacher",
                                 std::wstring(tlv::win::kMaxCredentialSecretChars + 1, L'x')));
    EXPECT_EQ(readCredential(_target).secret, L"kept");
}

TEST_F(CredentialStoreTest, NoNameIsAFailureNotAnEntry) {
    EXPECT_EQ(readCredential(L"").status, CredentialStatus::Failed);
    EXPECT_FALSE(writeCredential(L"", L"Tilavo Teacher", L"secret"));
    EXPECT_FALSE(deleteCredential(L""));
}

TEST_F(CredentialStoreTest, AnEntryThatIsNotTextIsUnreadable) {
    // Written by something else: an odd number of bytes cannot be UTF-16 text.
    BYTE odd[] = {'a', 'b', 'c'};
    // Stored with CredWriteW because writeCredential takes a std::wstring, whose size in bytes is
    // even on Windows.
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = _target.data();
    credential.CredentialBlobSize = sizeof odd;
    credential.CredentialBlob = odd;
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    ASSERT_TRUE(CredWriteW(&credential, 0));
    EXPECT_EQ(readCredential(_target).status, CredentialStatus::Failed);
}

}  // namespace
