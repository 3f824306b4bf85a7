#pragma once

#include <string>

#include <windows.h>

// Paths the Windows tests need: next to the test executable, and scratch files in the temp folder.
std::wstring besideTestExecutable(const std::wstring& fileName);

// A file in the temp folder with the given content, removed again on destruction.
class TempFile {
public:
    TempFile(const std::wstring& name, const std::string& content);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::wstring& path() const { return _path; }

private:
    std::wstring _path;
};

// The whole content of a file; throws when it cannot be read.
std::string readFile(const std::wstring& path);

// A path in the temp folder where nothing is.
std::wstring missingTempPath(const std::wstring& name);

// A key of the test's own under HKEY_CURRENT_USER that stands in for a registry root; it goes, with
// everything below it, on destruction. `root()` is null when it could not be made.
class ScratchKey {
public:
    explicit ScratchKey(const std::wstring& purpose);
    ~ScratchKey();
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;

    HKEY root() const { return _root; }
    const std::wstring& path() const { return _path; }

private:
    std::wstring _path;
    HKEY _root = nullptr;
};
