#pragma once

#include <cstdio>

namespace tlv::win {

// The program is a Windows (GUI) program and so gets no console. Started from a console, it writes
// its diagnostics (Qt's messages among them) to that console; run under a debugger without one, to
// a console of its own. Otherwise nothing changes. Call first thing in main.
void attachConsoleForDiagnostics();

// True when the C runtime already has somewhere to send `stream` (stdout, stderr): a file or pipe the
// parent handed over, or a console. Such a stream is left where it goes.
bool hasDestination(std::FILE* stream);

}  // namespace tlv::win
