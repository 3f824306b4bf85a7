/*
 * Passes single lines of text between processes of one user over a named pipe. The server makes
 * one pipe instance and reuses it: serve() repeats serveOne(), which connects a client, gathers
 * bytes up to a line feed, hands the line to the callback and disconnects. Its I/O is overlapped
 * so that the stop event can interrupt a wait. sendLine() is the client half: it opens the pipe,
 * retrying while it is busy, and writes only after serverIsThisUser() has compared the users of
 * both processes.
 */
#include "local_pipe.h"

#include <vector>

// clang-format off
#include <windows.h>
#include <aclapi.h>
// clang-format on

namespace tlv::win {
namespace {

// A name that already has the prefix is kept as it is, so both forms reach the same pipe.
std::wstring pipePath(const std::wstring& name) {
    const std::wstring prefix = L"\\\\.\\pipe\\";
    return name.rfind(prefix, 0) == 0 ? name : prefix + name;
}

// The user a process runs as, as its TOKEN_USER; empty when it cannot be read.
std::vector<BYTE> userOf(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size)) user.clear();
    CloseHandle(token);
    return user;
}

// The result points into `user`, which must be filled and must outlive it.
PSID sidOf(std::vector<BYTE>& user) {
    return reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
}

// Waits for `io` to complete, or `stop`, at most `limit` (INFINITE: no limit). True when the I/O
// completed; otherwise it is cancelled before returning.
bool awaitIo(HANDLE pipe, OVERLAPPED& io, HANDLE stop, DWORD limit, DWORD& transferred) {
    const HANDLE events[] = {io.hEvent, stop};
    const DWORD woken = WaitForMultipleObjects(2, events, FALSE, limit);
    // If both events are set, the wait reports the lower index, so finished I/O wins over a stop.
    if (woken == WAIT_OBJECT_0) return GetOverlappedResult(pipe, &io, &transferred, FALSE);
    CancelIo(pipe);
    // Waits for the cancelled operation to end: until then the system may still write to `io` and
    // to the caller's buffer, both on the stack.
    GetOverlappedResult(pipe, &io, &transferred, TRUE);
    return false;
}

}  // namespace

std::unique_ptr<PipeServer> PipeServer::listen(const std::wstring& name, std::size_t maxLineBytes,
                                               std::chrono::milliseconds lineLimit) {
    std::vector<BYTE> user = userOf(GetCurrentProcess());
    if (user.empty()) return nullptr;
    EXPLICIT_ACCESS_W access{};
    access.grfAccessPermissions = GENERIC_ALL;
    access.grfAccessMode = SET_ACCESS;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_USER;
    access.Trustee.ptstrName = static_cast<LPWSTR>(sidOf(user));
    PACL acl = nullptr;
    if (SetEntriesInAclW(1, &access, nullptr, &acl) != ERROR_SUCCESS) return nullptr;
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), &descriptor, FALSE};

    // One instance, and only if it is the first of its name: nobody else serves under it meanwhile.
    const HANDLE pipe = CreateNamedPipeW(
        pipePath(name).c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
        DWORD(maxLineBytes + 1), 0, &attributes);
    // Not freed earlier, because the descriptor only points to this list while the pipe is being
    // created.
    LocalFree(acl);
    if (pipe == INVALID_HANDLE_VALUE) return nullptr;
    return std::unique_ptr<PipeServer>(new PipeServer(pipe, maxLineBytes, lineLimit));
}

PipeServer::PipeServer(void* pipe, std::size_t maxLineBytes, std::chrono::milliseconds lineLimit)
    : _pipe(pipe),
      _stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      _io(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      _maxLineBytes(maxLineBytes),
      _lineLimit(lineLimit) {}

// serve() must have returned before this, since it waits on and uses all three handles.
PipeServer::~PipeServer() {
    CloseHandle(_pipe);
    CloseHandle(_stop);
    CloseHandle(_io);
}

// The event is manual-reset and is never reset, so a stop() made before serve() still counts and
// the server cannot serve again afterwards.
void PipeServer::stop() {
    SetEvent(_stop);
}

void PipeServer::serve(const std::function<void(const std::string& line)>& received) {
    while (WaitForSingleObject(_stop, 0) != WAIT_OBJECT_0) serveOne(received);
}

void PipeServer::serveOne(const std::function<void(const std::string& line)>& received) {
    OVERLAPPED io{};
    io.hEvent = _io;
    ResetEvent(_io);
    DWORD transferred = 0;
    // An overlapped connect returns zero even when it goes well, so the error code decides:
    // pending means wait, ERROR_PIPE_CONNECTED means the client was there first.
    if (!ConnectNamedPipe(_pipe, &io)) {
        const DWORD error = GetLastError();
        if (error == ERROR_IO_PENDING) {
            if (!awaitIo(_pipe, io, _stop, INFINITE, transferred)) return;
        } else if (error != ERROR_PIPE_CONNECTED && error != ERROR_NO_DATA) {
            // (ERROR_NO_DATA: a client that has already written and gone; its line is still there.)
            // Not a client this time (one that left at once): wait a moment rather than spin.
            WaitForSingleObject(_stop, 50);
            // The single instance must be disconnected before it can accept another client.
            DisconnectNamedPipe(_pipe);
            return;
        }
    }

    // One deadline covers the whole line, so sending byte by byte gains no time: with a limit of
    // 2000 ms, a read begun after 1500 ms may wait 500.
    const ULONGLONG deadline = GetTickCount64() + ULONGLONG(_lineLimit.count());
    std::string text;
    char piece[4096];
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        // With a maximum of 10, ten bytes without a line end read on, as the next may be the line
        // feed; eleven end the connection.
        if (now >= deadline || text.size() > _maxLineBytes) break;
        io = OVERLAPPED{};
        io.hEvent = _io;
        ResetEvent(_io);
        if (!ReadFile(_pipe, piece, DWORD(sizeof piece), nullptr, &io) && GetLastError() != ERROR_IO_PENDING)
            break;
        // A stop, the deadline or a client closing early all end here, and the partial text is
        // dropped.
        if (!awaitIo(_pipe, io, _stop, DWORD(deadline - now), transferred) || transferred == 0) break;
        text.append(piece, transferred);
        const std::size_t end = text.find('\n');
        if (end != std::string::npos) {
            // The length is checked again because one read of up to 4096 bytes can bring an
            // over-long line together with its end. Whatever follows the first line feed is
            // discarded.
            if (end <= _maxLineBytes) received(text.substr(0, end));
            break;
        }
    }
    DisconnectNamedPipe(_pipe);
}

bool serverIsThisUser(void* pipe) {
    ULONG serverId = 0;
    if (!GetNamedPipeServerProcessId(pipe, &serverId)) return false;
    const HANDLE server = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, serverId);
    if (!server) return false;
    std::vector<BYTE> theirs = userOf(server);
    CloseHandle(server);
    std::vector<BYTE> ours = userOf(GetCurrentProcess());
    // A user that cannot be read counts as a different one; the empty checks come first because
    // sidOf() needs a filled buffer.
    return !theirs.empty() && !ours.empty() && EqualSid(sidOf(theirs), sidOf(ours));
}

PipeSend sendLine(const std::wstring& name, const std::string& line, std::chrono::milliseconds limit) {
    const std::wstring path = pipePath(name);
    const ULONGLONG deadline = GetTickCount64() + ULONGLONG(limit.count());
    HANDLE pipe = INVALID_HANDLE_VALUE;
    for (;;) {
        // Identification only: the server may learn who sends, never act as them.
        pipe = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (pipe != INVALID_HANDLE_VALUE) break;
        const ULONGLONG now = GetTickCount64();
        // Busy with another client: wait for it, within the limit.
        if (GetLastError() != ERROR_PIPE_BUSY || now >= deadline) return PipeSend::notReached;
        // The result is not needed: another client may take the pipe first, so only the next
        // CreateFileW decides. With 3500 ms left this waits at most 1000.
        WaitNamedPipeW(path.c_str(), DWORD(std::min<ULONGLONG>(deadline - now, 1000)));
    }
    // Checked before anything is written, so a server run by another user never receives the line.
    if (!serverIsThisUser(pipe)) {
        CloseHandle(pipe);
        return PipeSend::notReached;
    }
    const std::string sent = line + '\n';
    DWORD written = 0;
    const bool ok =
        WriteFile(pipe, sent.data(), DWORD(sent.size()), &written, nullptr) && written == sent.size();
    CloseHandle(pipe);
    return ok ? PipeSend::sent : PipeSend::notTaken;
}

}  // namespace tlv::win
