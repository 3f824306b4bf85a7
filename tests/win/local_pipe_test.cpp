/*
 * Exercises the local pipe from both ends: a server listens under a name made for one test, and
 * sendLine acts as the client from the test thread. Serving runs the blocking serve call on its
 * own thread and gathers the received lines under a mutex, so tests poll for them instead of
 * expecting them as soon as a send returns. The cases cover delivery, a taken name, an absent
 * server, a silent client and an overlong line.
 */
#include "local_pipe.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using namespace std::chrono_literals;
using tlv::win::PipeSend;
using tlv::win::PipeServer;
using tlv::win::sendLine;

constexpr std::chrono::milliseconds kLineLimit{2000};

// The process id keeps parallel runs of these tests apart, and the purpose keeps apart the tests
// within one run.
std::wstring uniqueName(const wchar_t* purpose) {
    return std::wstring(L"tlv-test-") + purpose + L"-" + std::to_wstring(GetCurrentProcessId());
}

// A server serving on a thread of its own, keeping what it receives.
class Serving {
public:
    explicit Serving(std::unique_ptr<PipeServer> server) : _server(std::move(server)) {
        // A null server, as listen gives for a taken name, starts no thread; tests check
        // listening() before they go on.
        if (_server)
            _thread = std::thread([this] {
                _server->serve([this](const std::string& line) {
                    std::lock_guard lock(_mutex);
                    _lines.push_back(line);
                });
            });
    }
    ~Serving() {
        if (!_server) return;
        // stop() has to come before join(), which waits until serve returns. Joining here also
        // ends the thread before the mutex and the lines it uses are destroyed.
        _server->stop();
        _thread.join();
    }
    bool listening() const { return _server != nullptr; }
    std::vector<std::string> lines() {
        std::lock_guard lock(_mutex);
        return _lines;
    }

private:
    std::unique_ptr<PipeServer> _server;
    std::thread _thread;
    std::mutex _mutex;
    std::vector<std::string> _lines;
};

TEST(LocalPipe, ALineReachesTheServerOfThisUser) {
    const std::wstring name = uniqueName(L"line");
    Serving serving(PipeServer::listen(name, 1024, kLineLimit));
    ASSERT_TRUE(serving.listening());
    EXPECT_EQ(sendLine(name, "[\"--from-tray\"]", 3s), PipeSend::sent);
    EXPECT_EQ(sendLine(name, "second", 3s), PipeSend::sent);
    // A sent line may not be stored yet, so this waits up to 100 times 20 ms, about 2 seconds.
    for (int i = 0; i < 100 && serving.lines().size() < 2; ++i) Sleep(20);
    EXPECT_EQ(serving.lines(), (std::vector<std::string>{"[\"--from-tray\"]", "second"}));
}

TEST(LocalPipe, ANameAlreadyServedIsNotShared) {
    const std::wstring name = uniqueName(L"first");
    const auto first = PipeServer::listen(name, 1024, kLineLimit);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PipeServer::listen(name, 1024, kLineLimit), nullptr);
}

TEST(LocalPipe, NobodyListening) {
    const auto start = GetTickCount64();
    EXPECT_EQ(sendLine(uniqueName(L"nobody"), "x", 3s), PipeSend::notReached);
    // The bound is below the 3 s allowed to the call, so waiting out the whole time would fail.
    EXPECT_LT(GetTickCount64() - start, 2000u);
}

// A client that connects and says nothing holds the channel for the line limit at most.
TEST(LocalPipe, ASilentClientIsCutOff) {
    const std::wstring name = uniqueName(L"silent");
    Serving serving(PipeServer::listen(name, 1024, kLineLimit));
    ASSERT_TRUE(serving.listening());
    const HANDLE silent =
        CreateFileW((L"\\\\.\\pipe\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(silent, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(tlv::win::serverIsThisUser(silent));
    const auto start = GetTickCount64();
    EXPECT_EQ(sendLine(name, "later start", 6s), PipeSend::sent);
    // 2000 ms for the silent client plus 2 s of slack gives 4000 ms, still under the 6 s allowed
    // to sendLine.
    EXPECT_LT(GetTickCount64() - start, ULONGLONG((kLineLimit + 2s).count()));
    CloseHandle(silent);
    for (int i = 0; i < 100 && serving.lines().empty(); ++i) Sleep(20);
    EXPECT_EQ(serving.lines(), std::vector<std::string>{"later start"});
}

TEST(LocalPipe, ALineOverTheLimitIsDropped) {
    const std::wstring name = uniqueName(L"long");
    Serving serving(PipeServer::listen(name, 16, kLineLimit));
    ASSERT_TRUE(serving.listening());
    // 100 characters against a limit of 16. The result is left unchecked; what counts is that the
    // next line still arrives, and arrives alone.
    sendLine(name, std::string(100, 'x'), 3s);
    EXPECT_EQ(sendLine(name, "short", 3s), PipeSend::sent);
    for (int i = 0; i < 100 && serving.lines().empty(); ++i) Sleep(20);
    EXPECT_EQ(serving.lines(), std::vector<std::string>{"short"});
}

}  // namespace
