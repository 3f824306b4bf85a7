/*
 * Checks, on real files and folders, how a download is marked with its zone, held against changes,
 * and how a folder is kept to one user. The effects are looked at from outside where possible: a
 * second handle tries to write to the held file, and the folder's access list is read back through
 * the Windows security functions. A hold is an opaque pointer that lasts until releaseHold is
 * given it.
 */
#include "downloaded_files.h"

#include "test_files.h"

#include <vector>

#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <aclapi.h>
// clang-format on

namespace {

using namespace tlv::win;

TEST(DownloadedFiles, AMarkedFileComesFromTheInternetZone) {
    const TempFile document(L"class-rules.pdf", "%PDF-1.4\n");
    // -1 means that there is no zone to read, for an unmarked file here and for a missing one in
    // the next test.
    EXPECT_EQ(zoneOf(document.path()), -1);
    ASSERT_TRUE(markFromInternet(document.path()));
    EXPECT_EQ(zoneOf(document.path()), 3);
    // The file itself is untouched.
    EXPECT_EQ(readFile(document.path()), "%PDF-1.4\n");
    // Marking again keeps one mark.
    ASSERT_TRUE(markFromInternet(document.path()));
    EXPECT_EQ(zoneOf(document.path()), 3);
}

TEST(DownloadedFiles, NothingToMark) {
    EXPECT_FALSE(markFromInternet(L""));
    EXPECT_EQ(zoneOf(missingTempPath(L"never-saved.pdf")), -1);
}

// Shares reading, writing and deleting, so that a sharing violation comes from what the handle
// already open refuses, not from what this one denies.
HANDLE openForWriting(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(DownloadedFiles, AHeldFileCanBeReadButNotChanged) {
    const TempFile installer(L"held-setup.exe", "MZ installer");
    void* hold = holdAgainstChanges(installer.path());
    ASSERT_NE(hold, nullptr);

    const HANDLE writer = openForWriting(installer.path());
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    // Deleting and renaming both need delete access, which an open handle blocks unless it shares
    // it. Without that, the held file could be replaced by another of the same name.
    EXPECT_FALSE(DeleteFileW(installer.path().c_str()));
    const std::wstring moved = installer.path() + L".moved";
    EXPECT_FALSE(MoveFileW(installer.path().c_str(), moved.c_str()));
    EXPECT_EQ(readFile(installer.path()), "MZ installer");

    releaseHold(hold);
    const HANDLE after = openForWriting(installer.path());
    EXPECT_NE(after, INVALID_HANDLE_VALUE);
    if (after != INVALID_HANDLE_VALUE) CloseHandle(after);
}

TEST(DownloadedFiles, AMissingFileCannotBeHeld) {
    EXPECT_EQ(holdAgainstChanges(missingTempPath(L"missing-setup.exe")), nullptr);
    EXPECT_EQ(holdAgainstChanges(L""), nullptr);
    // A failed hold is null, so callers may release whatever they were given.
    releaseHold(nullptr);
}

// The user this process runs as.
std::vector<BYTE> currentUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    // This call is expected to fail and only tells the size needed. The buffer holds a TOKEN_USER
    // followed by the SID it points to, so the vector must stay alive while that SID is used.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) buffer.clear();
    CloseHandle(token);
    return buffer;
}

// Wine takes a folder's access list but keeps only what maps onto Unix rights, so what it reads
// back is made up from those: the list itself can only be read back on Windows.
bool underWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

TEST(DownloadedFiles, AKeptFolderHasOneRuleForThisUserAndInheritsNone) {
    const std::wstring folder = missingTempPath(L"tlv-update-test");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(keepToCurrentUser(folder));
    EXPECT_FALSE(keepToCurrentUser(L""));
    EXPECT_FALSE(keepToCurrentUser(missingTempPath(L"never-made")));
    if (underWine()) {
        // The folder goes first, because GTEST_SKIP returns from the test.
        RemoveDirectoryW(folder.c_str());
        GTEST_SKIP() << "the access list set is read back only on Windows";
    }

    PACL acl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                    nullptr, &acl, nullptr, &descriptor),
              DWORD(ERROR_SUCCESS));
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
    // A protected list takes no inheritable entries from the parent folder, even if those change
    // later.
    EXPECT_TRUE(control & SE_DACL_PROTECTED);
    // A null list would grant everyone full access, the opposite of an empty one.
    ASSERT_NE(acl, nullptr);
    ASSERT_EQ(acl->AceCount, 1);
    void* entry = nullptr;
    ASSERT_TRUE(GetAce(acl, 0, &entry));
    const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    const std::vector<BYTE> user = currentUser();
    ASSERT_FALSE(user.empty());
    // The SID is stored in place at the end of the entry, and SidStart is its first DWORD, so the
    // address of that field is the address of the SID.
    EXPECT_TRUE(EqualSid(const_cast<DWORD*>(&allowed->SidStart),
                         reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid));
    // acl and entry point into this block, so it is freed after the last check on them.
    LocalFree(descriptor);
    RemoveDirectoryW(folder.c_str());
}

}  // namespace
