#pragma once

#include <string>
#include <vector>

namespace tlv::win {

// The longest argument kept, in UTF-16 units: the most a Windows command line can hold.
inline constexpr size_t kMaxArgumentUnits = 32767;

// Splits a command line (GetCommandLineW()) the way Windows does and converts each argument to
// UTF-8. An argument that is not valid UTF-16 becomes empty, so positions still line up. Longer
// arguments are cut to kMaxArgumentUnits, never between the halves of a surrogate pair. An empty
// command line yields the executable's path, as CommandLineToArgvW does; a null one yields nothing.
std::vector<std::string> utf8Arguments(const wchar_t* commandLine);

}  // namespace tlv::win
