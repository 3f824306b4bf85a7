/*
 * Gives the Windows tests their files and registry space: paths beside the test executable,
 * temporary files and a scratch key. Temporary names are built from the process id, the tick count
 * and the caller's own name. File helpers throw when something fails, while ScratchKey leaves its
 * root null for the fixture to check.
 */
#include "test_files.h"

#include "version_info.h"

#include <stdexcept>

#include <windows.h>

namespace {

std::wstring tempFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    // When the buffer is too small the call returns the size it needs, not an error, so a length
    // above MAX_PATH also means failure. The path ends in a backslash, so names are appended
    // directly.
    if (length == 0 || length > MAX_PATH) throw std::runtime_error("no temp folder");
    return std::wstring(buffer, length);
}

std::wstring unique(const std::wstring& name) {
    return std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64()) + L"-" + name;
}

}  // namespace

std::wstring besideTestExecutable(const std::wstring& fileName) {
    std::wstring path = tlv::win::runningExecutablePath();
    // The + 1 keeps the backslash. Without one, npos + 1 wraps to 0 and the file name alone is
    // returned.
    return path.substr(0, path.find_last_of(L'\\') + 1) + fileName;
}

TempFile::TempFile(const std::wstring& name, const std::string& content)
    : _path(tempFolder() + unique(name)) {
    // CREATE_NEW fails if the file exists, so no existing file is overwritten.
    HANDLE file =
        CreateFileW(_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create a temp file");
    DWORD written = 0;
    const BOOL ok = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || written != content.size()) throw std::runtime_error("cannot write a temp file");
}

TempFile::~TempFile() {
    DeleteFileW(_path.c_str());
}

std::wstring missingTempPath(const std::wstring& name) {
    return tempFolder() + unique(name);
}

std::string readFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open a test file");
    LARGE_INTEGER size{};
    std::string content;
    DWORD read = 0;
    // The steps stop at the first failure. The size is checked to be below 1 GiB before the string
    // is resized and the size narrowed to a DWORD, and a short read counts as a failure.
    const bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (1 << 30) &&
                    (content.resize(static_cast<size_t>(size.QuadPart)),
                     ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr)) &&
                    read == content.size();
    CloseHandle(file);
    if (!ok) throw std::runtime_error("cannot read a test file");
    return content;
}

ScratchKey::ScratchKey(const std::wstring& purpose) : _path(L"Software\\Tilavo Tests\\" + unique(purpose)) {
    if (RegCreateKeyExW(HKEY_CURRENT_USER, _path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &_root,
                        nullptr) != ERROR_SUCCESS)
        _root = nullptr;
}

ScratchKey::~ScratchKey() {
    if (_root) RegCloseKey(_root);
    RegDeleteTreeW(HKEY_CURRENT_USER, _path.c_str());
}
