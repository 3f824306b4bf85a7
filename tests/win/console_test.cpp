#include "test_files.h"

#include <string>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

class Pipe {
public:
    Pipe() {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        if (!CreatePipe(&_read, &_write, &inherit, 0)) _read = _write = nullptr;
        // Only the child's end is inherited.
        if (_read) SetHandleInformation(_read, HANDLE_FLAG_INHERIT, 0);
    }
    ~Pipe() {
        closeWriteEnd();
        if (_read) CloseHandle(_read);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool ok() const { return _read && _write; }
    HANDLE writeEnd() const { return _write; }
    void closeWriteEnd() {
        if (_write) CloseHandle(_write);
        _write = nullptr;
    }
    std::string readAll() {
        std::string text;
        char buffer[512];
        DWORD read = 0;
        while (ReadFile(_read, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
        return text;
    }

private:
    HANDLE _read = nullptr;
    HANDLE _write = nullptr;
};

struct Finished {
    DWORD exitCode = 0xFFFFFFFF;
    std::string out;
    std::string err;
};

// Runs the stand-in program with the given standard handles (none where null) and what it printed
// on the pipes among them.
Finished run(const std::wstring& arguments, Pipe* out, Pipe* err) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out ? out->writeEnd() : nullptr;
    startup.hStdError = err ? err->writeEnd() : nullptr;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + besideTestExecutable(L"host_subject.exe") + L"\" " + arguments;
    Finished finished;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        ADD_FAILURE() << "cannot start the stand-in: " << GetLastError();
        return finished;
    }
    for (Pipe* pipe : {out, err}) {
        if (pipe) pipe->closeWriteEnd();
    }
    if (out) finished.out = out->readAll();
    if (err) finished.err = err->readAll();
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 30'000), WAIT_OBJECT_0);
    GetExitCodeProcess(process.hProcess, &finished.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return finished;
}

TEST(Console, KnowsWhichStreamsHaveADestination) {
    {
        Pipe out;
        Pipe err;
        ASSERT_TRUE(out.ok() && err.ok());
        EXPECT_EQ(run(L"destinations", &out, &err).exitCode, 3u);
    }
    {
        Pipe out;
        ASSERT_TRUE(out.ok());
        EXPECT_EQ(run(L"destinations", &out, nullptr).exitCode, 1u);
    }
    {
        Pipe err;
        ASSERT_TRUE(err.ok());
        EXPECT_EQ(run(L"destinations", nullptr, &err).exitCode, 2u);
    }
    // A Windows program started without a console or redirection, as from Explorer.
    EXPECT_EQ(run(L"destinations", nullptr, nullptr).exitCode, 0u);
}

// Started by a script or another program with its output captured, the program keeps writing to
// what it was given instead of turning to a console.
TEST(Console, KeepsStreamsTheParentRedirected) {
    Pipe out;
    Pipe err;
    ASSERT_TRUE(out.ok() && err.ok());
    const Finished finished = run(L"", &out, &err);
    EXPECT_EQ(finished.exitCode, 0u);
    EXPECT_EQ(finished.out, "from printf\r\nfrom cout\r\n");
    EXPECT_EQ(finished.err, "from stderr\r\n");
}

}  // namespace
