#include "downloaded_files.h"

#include "test_files.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using namespace tlv::win;

TEST(DownloadedFiles, AMarkedFileComesFromTheInternetZone) {
    const TempFile document(L"class-rules.pdf", "%PDF-1.4\n");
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
    releaseHold(nullptr);
}

}  // namespace
