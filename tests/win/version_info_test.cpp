/*
 * Checks the path of the running test program and the product version read from files, using the
 * test executable, modules beside it with unusual version resources, and paths that hold no
 * version. Wherever no version can be read, nullopt is expected.
 */
#include "version_info.h"

#include "test_files.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using tlv::win::productVersion;
using tlv::win::runningExecutablePath;

TEST(VersionInfo, RunningExecutablePathNamesThisFile) {
    const std::wstring path = runningExecutablePath();
    // A full path starts with a drive letter, a colon and a backslash, so it must be longer than 3
    // characters.
    ASSERT_GT(path.size(), 3u);
    EXPECT_EQ(path.substr(1, 2), L":\\");
    EXPECT_TRUE(path.ends_with(L"\\tlv_win_tests.exe"));
    const DWORD attributes = GetFileAttributesW(path.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST(VersionInfo, ReadsTheProductVersion) {
    // Holds the same text as the executable's version, but in a plain file, so finding it there
    // would be wrong.
    const TempFile text(L"version.txt", "1.0.2+3");
    const struct {
        const char* label;
        std::wstring path;
        std::optional<std::wstring> version;
    } cases[] = {
        {"this executable, first listed language", runningExecutablePath(), L"1.0.2+3"},
        {"no translation table", besideTestExecutable(L"version_no_translation.dll"), L"2.5.0"},
        {"listed language has no block", besideTestExecutable(L"version_unlisted_language.dll"), L"3.1.4"},
        {"no version resource", besideTestExecutable(L"version_none.dll"), std::nullopt},
        {"not a program", text.path(), std::nullopt},
        {"missing file", missingTempPath(L"missing.exe"), std::nullopt},
        {"no path", L"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(productVersion(c.path), c.version);
    }
}

}  // namespace
