#pragma once

#include <string>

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
