/*
 * Checks how the apps' colour mode in the registry becomes a choice of title bar: true for dark,
 * false for light, and nullopt when the setting cannot be told. Most tests write raw values below
 * a scratch key and pass that key as the root. The last one uses the overload without a root, so
 * it works on the real setting and saves the number first to restore it at the end.
 */
#include "title_bar_theme.h"

#include "test_files.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using tlv::win::darkTitleBarWanted;
using tlv::win::kAppsUseLightThemeValue;
using tlv::win::kPersonalizeKey;

struct RawValue {
    DWORD type;
    std::vector<BYTE> data;
};

// The bytes as the number lies in memory, so on Windows dword(1) is 01 00 00 00.
std::vector<BYTE> dword(DWORD value) {
    std::vector<BYTE> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// With its terminator L"0" takes (1 + 1) * 2 = 4 bytes, as many as a DWORD, so the text cases can
// only be told from a number by their type.
std::vector<BYTE> text(const std::wstring& value) {
    std::vector<BYTE> bytes((value.size() + 1) * sizeof(wchar_t));
    std::memcpy(bytes.data(), value.c_str(), bytes.size());
    return bytes;
}

// RegSetKeyValueW creates the subkey when it is missing, so tests need not make it first.
LONG write(HKEY root, const RawValue& value) {
    return RegSetKeyValueW(root, kPersonalizeKey, kAppsUseLightThemeValue, value.type, value.data.data(),
                           static_cast<DWORD>(value.data.size()));
}

// A private key of the test's own stands in for HKEY_CURRENT_USER.
class TitleBarThemeTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(_root, nullptr); }

    ScratchKey _scratch{L"theme"};
    HKEY _root = _scratch.root();
};

TEST_F(TitleBarThemeTest, FollowsTheAppsColourMode) {
    // Zero alone means dark; 1 and 2 both give false. A value of another type, or a REG_DWORD that
    // is not four bytes long, gives nullopt, even where its bytes are all zero.
    const struct {
        const char* label;
        RawValue value;
        std::optional<bool> dark;
    } cases[] = {
        {"dark apps", {REG_DWORD, dword(0)}, true},
        {"light apps", {REG_DWORD, dword(1)}, false},
        {"any other number is not dark", {REG_DWORD, dword(2)}, false},
        {"text", {REG_SZ, text(L"0")}, std::nullopt},
        {"expandable text", {REG_EXPAND_SZ, text(L"0")}, std::nullopt},
        {"four bytes of binary", {REG_BINARY, dword(0)}, std::nullopt},
        {"big-endian number", {REG_DWORD_BIG_ENDIAN, dword(0)}, std::nullopt},
        {"64-bit number", {REG_QWORD, std::vector<BYTE>(8, 0)}, std::nullopt},
        {"a number of two bytes", {REG_DWORD, std::vector<BYTE>(2, 0)}, std::nullopt},
        {"a number without data", {REG_DWORD, {}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each write replaces both type and data of the same value, so nothing has to be cleared
        // between cases.
        ASSERT_EQ(write(_root, c.value), ERROR_SUCCESS);
        EXPECT_EQ(darkTitleBarWanted(_root), c.dark);
    }
}

TEST_F(TitleBarThemeTest, UnknownWithoutTheValueOrTheKey) {
    // Here the key itself does not exist yet. After the write and the delete below it does exist,
    // but without the value.
    EXPECT_EQ(darkTitleBarWanted(_root), std::nullopt);
    ASSERT_EQ(write(_root, {REG_DWORD, dword(0)}), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyValueW(_root, kPersonalizeKey, kAppsUseLightThemeValue), ERROR_SUCCESS);
    EXPECT_EQ(darkTitleBarWanted(_root), std::nullopt);
}

TEST_F(TitleBarThemeTest, UnknownOnAClosedKey) {
    HKEY closed = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, _scratch.path().c_str(), 0, KEY_ALL_ACCESS, &closed),
              ERROR_SUCCESS);
    ASSERT_EQ(write(closed, {REG_DWORD, dword(0)}), ERROR_SUCCESS);
    // Shows that the handle works while open, so the nullopt after closing comes from the closed
    // handle and not from a missing value.
    ASSERT_EQ(darkTitleBarWanted(closed), true);
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    EXPECT_EQ(darkTitleBarWanted(closed), std::nullopt);
}

// The overload the app uses reads HKEY_CURRENT_USER itself; whatever the prefix had is put back.
TEST(TitleBarThemeCurrentUser, ReadsTheCurrentUsersChoice) {
    DWORD saved = 0;
    DWORD savedSize = sizeof saved;
    // Must run before the first write, which replaces the user's own number.
    const bool hadValue = RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kAppsUseLightThemeValue,
                                       RRF_RT_REG_DWORD, nullptr, &saved, &savedSize) == ERROR_SUCCESS;

    ASSERT_EQ(write(HKEY_CURRENT_USER, {REG_DWORD, dword(0)}), ERROR_SUCCESS);
    EXPECT_EQ(darkTitleBarWanted(), true);
    ASSERT_EQ(write(HKEY_CURRENT_USER, {REG_DWORD, dword(1)}), ERROR_SUCCESS);
    EXPECT_EQ(darkTitleBarWanted(), false);
    ASSERT_EQ(RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, kAppsUseLightThemeValue), ERROR_SUCCESS);
    EXPECT_EQ(darkTitleBarWanted(), std::nullopt);

    // If there was no value before, the delete above has already restored that state.
    if (hadValue) {
        EXPECT_EQ(write(HKEY_CURRENT_USER, {REG_DWORD, dword(saved)}), ERROR_SUCCESS);
    }
}

}  // namespace
