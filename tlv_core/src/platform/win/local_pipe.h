#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace tlv::win {

// The channel between two starts of the app for one user, as a named pipe that only that user, on
// this computer, can use: the first instance of its name or none (a name another account made
// first is refused, not shared), one access rule for this user, remote clients refused. A client
// speaks only to a server run by its own user. Each client sends one line.
class PipeServer {
public:
    // Nothing when the name is taken (by anyone, this user included) or cannot be made.
    static std::unique_ptr<PipeServer> listen(const std::wstring& name, std::size_t maxLineBytes,
                                              std::chrono::milliseconds lineLimit);
    ~PipeServer();
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;

    // Serves clients one at a time until stop(), on the calling thread: each one's line (without its
    // end) goes to `received`. A client that sends nothing within the line limit, or more than the
    // most bytes without a line end, is cut off.
    void serve(const std::function<void(const std::string& line)>& received);
    // Ends serve() soon, from any thread.
    void stop();

private:
    PipeServer(void* pipe, std::size_t maxLineBytes, std::chrono::milliseconds lineLimit);
    void serveOne(const std::function<void(const std::string& line)>& received);

    void* _pipe;
    void* _stop;
    void* _io;
    std::size_t _maxLineBytes;
    std::chrono::milliseconds _lineLimit;
};

enum class PipeSend {
    notReached,  // nobody listens under that name (or another user does)
    sent,
    notTaken,  // reached, but the line was not taken within the limit
};

// Sends one line (its end is added) to this user's server under `name`, waiting at most `limit`.
PipeSend sendLine(const std::wstring& name, const std::string& line, std::chrono::milliseconds limit);

// True when the process at the other end of a connected pipe runs as this process's user.
bool serverIsThisUser(void* pipe);

}  // namespace tlv::win
