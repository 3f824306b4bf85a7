#include "installer_trust.h"
#include "test_files.h"
#include "trusted_root.h"

#include <string>

#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <shellapi.h>
#include <wincrypt.h>
// clang-format on

namespace {

// Made at build time as the release makes its own: the installer of a stand-in program, signed by
// a throw-away test signer whose root is trusted for the current user while these tests run.
const std::wstring kPublisher = L"Tilavo Test Publisher";
const std::wstring kIssuer = L"Tilavo Test Signing CA";
const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TilavoTeacher";
// The installer and the uninstaller finish in a second or two; a stalled one fails the test instead.
constexpr DWORD kRunLimitMs = 60'000;

std::wstring installer() {
    return besideTestExecutable(L"installer\\TilavoTeacher-test-x64.exe");
}

std::wstring installFolder() {
    wchar_t programFiles[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"ProgramW6432", programFiles, MAX_PATH);
    return std::wstring(programFiles, length) + L"\\Tilavo Teacher";
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Left by the installed stand-in program each time it starts.
std::wstring startMark() {
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    return std::wstring(temp, length) + L"tlv-installed-subject-started";
}

bool appearsWithin(const std::wstring& path, DWORD limitMs) {
    const ULONGLONG deadline = GetTickCount64() + limitMs;
    while (!exists(path)) {
        if (GetTickCount64() > deadline) return false;
        Sleep(50);
    }
    return true;
}

// Runs a program as the updater starts one (the shell, which asks for the rights its manifest
// names) and waits for it; its exit code, or -1 when it did not start or end in time.
long long runAndWait(const std::wstring& program, const std::wstring& parameters) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpFile = program.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_HIDE;
    if (!ShellExecuteExW(&info) || !info.hProcess) return -1;
    DWORD code = 0;
    const bool ended = WaitForSingleObject(info.hProcess, kRunLimitMs) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    return ended ? static_cast<long long>(code) : -1;
}

std::wstring installedVersion() {
    wchar_t value[64] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayVersion", RRF_RT_REG_SZ, nullptr, value,
                     &size) != ERROR_SUCCESS) {
        return {};
    }
    return value;
}

class ReleaseInstallerTest : public WithTrustedRoot {
protected:
    void SetUp() override { trustRoot(besideTestExecutable(L"installer\\signer\\root.cer")); }
};

TEST_F(ReleaseInstallerTest, IsTrustedAsTheBuildsSignerOnly) {
    EXPECT_TRUE(tlv::win::installerTrusted(installer(), {kPublisher, kIssuer}));
    EXPECT_FALSE(tlv::win::installerTrusted(installer(), {L"Tilavo Example Publisher", kIssuer}));
    EXPECT_FALSE(tlv::win::installerTrusted(installer(), {kPublisher, L"Tilavo Test Root"}));
}

TEST_F(ReleaseInstallerTest, InstallsSilentlyWithTheUpdatersSwitchesAndUninstalls) {
    const std::wstring folder = installFolder();
    // What an interrupted earlier run left behind goes first.
    if (exists(folder + L"\\Uninstall.exe")) runAndWait(folder + L"\\Uninstall.exe", L"/S _?=" + folder);
    ASSERT_FALSE(exists(folder + L"\\TilavoTeacher.exe"));

    DeleteFileW(startMark().c_str());

    // As the updater starts it.
    ASSERT_EQ(runAndWait(installer(), L"/SILENT /SUPPRESSMSGBOXES /NORESTART /CLOSEAPPLICATIONS"), 0);
    EXPECT_TRUE(appearsWithin(startMark(), kRunLimitMs)) << "the installed program is started again";
    EXPECT_TRUE(exists(folder + L"\\TilavoTeacher.exe"));
    EXPECT_TRUE(exists(folder + L"\\Uninstall.exe"));
    EXPECT_EQ(installedVersion(), L"" TLV_EXPECTED_VERSION);
    EXPECT_TRUE(tlv::win::installerTrusted(folder + L"\\TilavoTeacher.exe", {kPublisher, kIssuer}))
        << "the program is signed as the installer is";

    // In place (NSIS's "_?="), so that it has finished when it ends; it waits for the program to end.
    ASSERT_EQ(runAndWait(folder + L"\\Uninstall.exe", L"/S _?=" + folder), 0);
    EXPECT_FALSE(exists(folder + L"\\TilavoTeacher.exe"));
    EXPECT_EQ(installedVersion(), L"");
    DeleteFileW((folder + L"\\Uninstall.exe").c_str());
    DeleteFileW(startMark().c_str());
    RemoveDirectoryW(folder.c_str());
}

}  // namespace
