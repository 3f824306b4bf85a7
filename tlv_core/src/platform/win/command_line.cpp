/*
 * Splits a raw command line with CommandLineToArgvW, cuts over-long arguments and converts each to
 * UTF-8, pushing exactly one entry per argument.
 */
#include "command_line.h"

#include "utf.h"

#include <string_view>

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

namespace tlv::win {
namespace {

bool isLowSurrogate(wchar_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::vector<std::string> utf8Arguments(const wchar_t* commandLine) {
    if (!commandLine) return {};
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(commandLine, &count);
    if (!arguments) return {};

    std::vector<std::string> result;
    result.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::wstring_view argument(arguments[i]);
        if (argument.size() > kMaxArgumentUnits) {
            // Cutting a pair in two would make the whole argument unconvertible.
            const bool splitsPair = isLowSurrogate(argument[kMaxArgumentUnits]);
            // When the unit at index 32767 is a low surrogate, its high half sits at 32766, so
            // only 32766 units are kept.
            argument = argument.substr(0, splitsPair ? kMaxArgumentUnits - 1 : kMaxArgumentUnits);
        }
        result.push_back(narrow(std::wstring(argument)).value_or(std::string()));
    }
    // One call frees the pointer array and its strings together, so no view may be used after it.
    LocalFree(arguments);
    return result;
}

}  // namespace tlv::win
