/*
 * Checks conversion between UTF-8 and UTF-16 in both directions over one table of pairs, and how
 * the two differ on bad input: narrow refuses it with nullopt, while widen puts in U+FFFD.
 */
#include "utf.h"

#include <gtest/gtest.h>

namespace {

using tlv::win::narrow;
using tlv::win::widen;

struct Pair {
    const char* label;
    std::string utf8;
    std::wstring utf16;
};

// The strings with a NUL are given their length of 3, since a plain literal would end at "a".
// U+1F4D6 takes four bytes in UTF-8 and the surrogate pair D83D DCD6 in UTF-16.
const Pair kPairs[] = {
    {"empty", "", L""},
    {"ascii", "Tilavo Teacher", L"Tilavo Teacher"},
    {"latin", "Ünïcode", L"\u00DCn\u00EFcode"},
    {"arabic", "نور", L"\u0646\u0648\u0631"},
    {"outside the BMP", "\xF0\x9F\x93\x96 read", L"\U0001F4D6 read"},
    {"embedded NUL", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
};

TEST(Utf, ConvertsBothWays) {
    for (const Pair& pair : kPairs) {
        SCOPED_TRACE(pair.label);
        EXPECT_EQ(widen(pair.utf8), pair.utf16);
        EXPECT_EQ(narrow(pair.utf16), pair.utf8);
    }
}

TEST(Utf, RejectsInvalidUtf16) {
    const struct {
        const char* label;
        std::wstring text;
    } cases[] = {
        {"lone high surrogate", std::wstring(L"a") + wchar_t(0xD83D) + L"b"},
        {"lone low surrogate", std::wstring(L"a") + wchar_t(0xDCD6)},
        {"high surrogate at the end", std::wstring(L"abc") + wchar_t(0xD83D)},
        {"pair in the wrong order", std::wstring() + wchar_t(0xDCD6) + wchar_t(0xD83D)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(narrow(c.text), std::nullopt);
    }
}

TEST(Utf, ReplacesInvalidUtf8) {
    // C3 opens a two-byte sequence that never ends, and FF cannot occur in UTF-8; each becomes one
    // U+FFFD.
    EXPECT_EQ(widen("a\xC3"), std::wstring(L"a\uFFFD"));
    EXPECT_EQ(widen("\xFF"), std::wstring(L"\uFFFD"));
}

}  // namespace
