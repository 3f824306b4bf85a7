/*
 * Checks which files installerTrusted accepts: the signature must hold, and the names of the
 * signer and of its issuer must both be the expected ones. The first test passes files without a
 * usable signature, the second passes copies signed at build time. The fixture trusts the test
 * root before the signed cases run, since the accepted ones depend on it.
 */
#include "installer_trust.h"

#include "test_files.h"
#include "trusted_root.h"
#include "version_info.h"

#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on

namespace {

using tlv::win::ExpectedSigner;
using tlv::win::installerTrusted;

// Passed as the expected issuer, because the accepted signers here are certified by the root
// directly.
const std::wstring kRoot = L"Tilavo Test Root";

TEST(InstallerTrust, RefusesWhatIsNotSigned) {
    // The test program itself serves as a well-formed executable without a signature.
    const std::wstring unsignedExe = tlv::win::runningExecutablePath();
    const TempFile text(L"installer.exe", "not a program\r\n");
    const TempFile empty(L"empty.exe", "");
    const TempFile truncatedExe(L"truncated.exe", "MZ\x90");
    const std::wstring missing = missingTempPath(L"missing-installer.exe");

    // The row without a publisher makes sure that an empty expected name does not match a file
    // that has no signer.
    const struct {
        const char* label;
        std::wstring path;
        std::wstring publisher;
    } cases[] = {
        {"unsigned executable", unsignedExe, L"Tilavo"},
        {"unsigned executable, no publisher", unsignedExe, L""},
        {"text file", text.path(), L"Tilavo"},
        {"empty file", empty.path(), L"Tilavo"},
        {"truncated executable", truncatedExe.path(), L"Tilavo"},
        {"missing file", missing, L"Tilavo"},
        {"no path", L"", L"Tilavo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(installerTrusted(c.path, {c.publisher, kRoot}));
    }
}

// Copies signed at build time by certificates from a throw-away root, which is trusted for the
// current user while these tests run. Wine checks the signature and the image digest, but not
// revocation (and not yet the root either): those are left to Windows.
class SignedInstallerTest : public WithTrustedRoot {
protected:
    // Runs before each test of this fixture, so the root is in place by the time a signature is
    // checked.
    void SetUp() override { trustRoot(besideTestExecutable(L"test_root.cer")); }
};

TEST_F(SignedInstallerTest, TrustsOnlyTheExpectedPublisher) {
    const std::wstring publisher = besideTestExecutable(L"signed_by_publisher.exe");
    const std::wstring other = besideTestExecutable(L"signed_by_other.exe");
    const std::wstring unicode = besideTestExecutable(L"signed_by_unicode.exe");

    // A byte of the signed image changed after signing, and one of the signature itself (which
    // sits at the end of the file).
    const std::string signedContent = readFile(publisher);
    // Keeps both offsets used below inside the file: 0x800 from the start and 64 bytes from the
    // end.
    ASSERT_GT(signedContent.size(), 0x1000u);
    // Works on a fresh copy each time, so each damaged file differs from the signed one in a
    // single byte. XOR with a non-zero value is sure to change that byte.
    const auto flipped = [&](size_t at) {
        std::string content = signedContent;
        content[at] = static_cast<char>(content[at] ^ 0x5A);
        return content;
    };
    const TempFile tampered(L"tampered.exe", flipped(0x800));
    const TempFile damagedSignature(L"damaged-signature.exe", flipped(signedContent.size() - 64));

    // Its certificate bears the publisher's name but comes from another issuer, so comparing the
    // signer's name alone would let it through.
    const std::wstring impostor = besideTestExecutable(L"signed_by_impostor.exe");
    const std::wstring publisherName = L"Tilavo Test Publisher";
    // Names must match whole and exactly: a prefix, an added space, other case or missing accents
    // are each refused. Rows that reuse a file with another expectation show the cause of a
    // refusal: signed_by_other.exe is accepted once its own signer is expected, so it was the name
    // that failed it before, not the signature.
    const struct {
        const char* label;
        std::wstring path;
        ExpectedSigner expected;
        bool trusted;
    } cases[] = {
        {"expected publisher", publisher, {publisherName, kRoot}, true},
        {"name is only a prefix", publisher, {L"Tilavo Test", kRoot}, false},
        {"trailing space", publisher, {publisherName + L" ", kRoot}, false},
        {"other case", publisher, {L"tilavo test publisher", kRoot}, false},
        {"organization instead of name", publisher, {L"Tilavo", kRoot}, false},
        {"no publisher", publisher, {L"", kRoot}, false},
        {"another issuer expected", publisher, {publisherName, L"Tilavo Test Root 2"}, false},
        {"no issuer", publisher, {publisherName, L""}, false},
        {"the same name, certified by someone else", impostor, {publisherName, kRoot}, false},
        {"someone else's signature", other, {publisherName, kRoot}, false},
        {"someone else, expected as such", other, {L"Another Publisher", kRoot}, true},
        {"non-ASCII publisher", unicode, {L"Akademie N\u016Br \u00DCn\u00EFcode", kRoot}, true},
        {"non-ASCII publisher, unaccented", unicode, {L"Akademie Nur Unicode", kRoot}, false},
        {"changed after signing", tampered.path(), {publisherName, kRoot}, false},
        {"damaged signature", damagedSignature.path(), {publisherName, kRoot}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(installerTrusted(c.path, c.expected), c.trusted);
    }
}

}  // namespace
