#pragma once

#include <optional>
#include <string>

namespace tlv::win {

// The full path of this process's executable; empty if Windows cannot tell.
std::wstring runningExecutablePath();

// The "ProductVersion" string of a file's version resource, in the first language the resource
// lists (US English, Unicode when it lists none); nullopt when there is none or the file is unreadable.
std::optional<std::wstring> productVersion(const std::wstring& exePath);

}  // namespace tlv::win
