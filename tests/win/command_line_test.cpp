/*
 * Checks that utf8Arguments splits a Windows command line by the usual quoting rules and returns
 * UTF-8 strings of limited length. The tests pass wide strings directly, so no process has to be
 * started. Empty and null input differ: an empty line gives the running executable's path, a null
 * pointer gives no arguments.
 */
#include "command_line.h"

#include "utf.h"
#include "version_info.h"

#include <gtest/gtest.h>

namespace {

using tlv::win::kMaxArgumentUnits;
using tlv::win::utf8Arguments;

struct Case {
    const char* label;
    std::wstring commandLine;
    std::vector<std::string> arguments;
};

std::wstring withLoneSurrogate() {
    return std::wstring(L"app.exe x") + wchar_t(0xD800) + L"y z";
}

const Case kCases[] = {
    {"plain words", L"app.exe --minimized now", {"app.exe", "--minimized", "now"}},
    {"runs of spaces", L"app.exe   a \t b", {"app.exe", "a", "b"}},
    {"quoted spaces",
     L"\"C:\\Program Files\\Tilavo\\app.exe\" \"with space\" x",
     {"C:\\Program Files\\Tilavo\\app.exe", "with space", "x"}},
    {"quotes inside a word", L"app.exe a\"b c\"d", {"app.exe", "ab cd"}},
    {"escaped quote", L"app.exe a\\\"b", {"app.exe", "a\"b"}},
    {"backslashes before a quote", L"app.exe \"a\\\\\" b", {"app.exe", "a\\", "b"}},
    {"backslashes elsewhere", L"app.exe a\\\\b", {"app.exe", "a\\\\b"}},
    {"empty quoted argument", L"app.exe \"\" x", {"app.exe", "", "x"}},
    {"non-ASCII", L"app.exe \u00DCn\u00EFcode \u0646\u0648\u0631", {"app.exe", "Ünïcode", "نور"}},
    {"outside the BMP", L"app.exe \U0001F4D6", {"app.exe", "\xF0\x9F\x93\x96"}},
    {"lone surrogate", withLoneSurrogate(), {"app.exe", "", "z"}},
};

TEST(CommandLine, SplitsAndConverts) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(utf8Arguments(c.commandLine.c_str()), c.arguments);
    }
}

TEST(CommandLine, CapsLongArguments) {
    // One character, but two UTF-16 units on Windows and four UTF-8 bytes. After kMaxArgumentUnits
    // - 1 letters only its first half would fit, so the whole pair goes; after kMaxArgumentUnits -
    // 2 it fits exactly.
    const std::wstring pair = L"\U0001F4D6";
    const struct {
        const char* label;
        std::wstring argument;
        std::string kept;
    } cases[] = {
        {"at the limit", std::wstring(kMaxArgumentUnits, L'a'), std::string(kMaxArgumentUnits, 'a')},
        {"over the limit", std::wstring(kMaxArgumentUnits + 10, L'b'), std::string(kMaxArgumentUnits, 'b')},
        {"multi-byte text", std::wstring(kMaxArgumentUnits + 1, L'\u0646'),
         [] {
             // U+0646 is one UTF-16 unit but two UTF-8 bytes, so the kept text has 2 *
             // kMaxArgumentUnits bytes: the limit counts units, not bytes.
             std::string text;
             for (size_t i = 0; i < kMaxArgumentUnits; ++i) text += "\u0646";
             return text;
         }()},
        {"pair across the limit", std::wstring(kMaxArgumentUnits - 1, L'c') + pair + L"d",
         std::string(kMaxArgumentUnits - 1, 'c')},
        {"pair just inside the limit", std::wstring(kMaxArgumentUnits - 2, L'e') + pair + L"f",
         std::string(kMaxArgumentUnits - 2, 'e') + "\xF0\x9F\x93\x96"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The argument behind the long one shows that the cut-off rest is dropped, not passed on
        // as another argument.
        const std::wstring commandLine = L"app.exe " + c.argument + L" next";
        const std::vector<std::string> expected = {"app.exe", c.kept, "next"};
        EXPECT_EQ(utf8Arguments(commandLine.c_str()), expected);
    }
}

TEST(CommandLine, EmptyCommandLineNamesTheExecutable) {
    const std::vector<std::string> expected = {*tlv::win::narrow(tlv::win::runningExecutablePath())};
    EXPECT_EQ(utf8Arguments(L""), expected);
}

TEST(CommandLine, NullCommandLineHasNoArguments) {
    EXPECT_TRUE(utf8Arguments(nullptr).empty());
}

}  // namespace
