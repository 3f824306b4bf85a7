#include "console.h"

#include <cstdint>
#include <cstdio>
#include <iostream>

#include <io.h>
#include <windows.h>

namespace tlv::win {
namespace {

void reopenOnConsole(FILE* stream, int descriptor) {
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) == 0 && reopened) return;
    // Where the stream cannot be reopened, its descriptor at least follows standard output.
    _dup2(_fileno(stdout), descriptor);
}

}  // namespace

bool hasDestination(std::FILE* stream) {
    // Without one, the descriptor or its handle is -2 (the runtimes differ in which).
    const int descriptor = _fileno(stream);
    if (descriptor < 0) return false;
    const intptr_t handle = _get_osfhandle(descriptor);
    return handle != -1 && handle != -2;
}

void attachConsoleForDiagnostics() {
    const bool outRedirected = hasDestination(stdout);
    const bool errRedirected = hasDestination(stderr);
    if (outRedirected && errRedirected) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && !(IsDebuggerPresent() && AllocConsole())) return;
    if (!outRedirected) reopenOnConsole(stdout, 1);
    if (!errRedirected) reopenOnConsole(stderr, 2);
    // The C++ streams write through the reopened C streams, and forget failed writes from before.
    std::ios::sync_with_stdio(true);
    std::cout.clear();
    std::cerr.clear();
    std::wcout.clear();
    std::wcerr.clear();
}

}  // namespace tlv::win
