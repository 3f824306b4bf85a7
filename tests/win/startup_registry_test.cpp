/*
 * Checks how a program is registered to start with Windows, which takes two registry values under
 * one name: the command in the Run key and a binary approval record that can turn it off. The main
 * fixture runs each of its tests against HKEY_CURRENT_USER and against a scratch key, and reads
 * and writes the raw values itself, so results are compared with the registry and not just with
 * the functions' own answers. A second fixture uses a scratch key alone to provoke failures: an
 * approval record that cannot be written and a handle that is already closed.
 */
#include "startup_registry.h"

#include "test_files.h"

#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using tlv::win::disableStartup;
using tlv::win::enableStartup;
using tlv::win::kRunKey;
using tlv::win::kStartupApprovedKey;
using tlv::win::startupEnabled;

using Bytes = std::vector<BYTE>;

// Registry strings are stored with their terminating null, hence the + 1: L"ab" becomes (2 + 1) *
// 2 = 6 bytes.
Bytes stringBytes(const std::wstring& text) {
    Bytes bytes((text.size() + 1) * sizeof(wchar_t));
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    return bytes;
}

// Builds a 12-byte approval record with the state in its first byte: approval(0x03, 0x7F) is 03
// followed by eleven bytes of 7F.
Bytes approval(BYTE state, BYTE rest = 0) {
    Bytes bytes(12, rest);
    bytes[0] = state;
    return bytes;
}

// The type takes part in the comparison, so equal bytes stored as REG_SZ and as REG_EXPAND_SZ are
// different values.
struct RawValue {
    DWORD type;
    Bytes data;
    bool operator==(const RawValue&) const = default;
};

// HKEY_CURRENT_USER itself, through the overloads the app uses, or a private key of its own
// passed as the root.
enum class Root { CurrentUser, Scratch };

const char* rootName(Root root) {
    return root == Root::CurrentUser ? "CurrentUser" : "Scratch";
}

void PrintTo(Root root, std::ostream* out) {
    *out << rootName(root);
}

class StartupRegistryTest : public testing::TestWithParam<Root> {
protected:
    void SetUp() override {
        // Process id and tick count make the value name this test's own, so a run against the real
        // HKEY_CURRENT_USER leaves the entries of installed programs alone.
        const std::wstring id =
            std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
        _appName = L"Tilavo Teacher test " + id;
        if (GetParam() == Root::Scratch) {
            _scratch = std::make_unique<ScratchKey>(L"startup");
            _root = _scratch->root();
            ASSERT_NE(_root, nullptr);
        }
    }

    void TearDown() override {
        if (GetParam() == Root::Scratch) {
            // Destroying the scratch key deletes everything below it. The real root stays, so
            // there the two values have to be removed by name.
            _scratch.reset();
        } else {
            clear();
        }
    }

    bool enable(const std::wstring& command) {
        // The call without a root is a separate overload, and the CurrentUser runs are what covers
        // it.
        return GetParam() == Root::Scratch ? enableStartup(_appName, command, _root)
                                           : enableStartup(_appName, command);
    }
    bool enabled(const std::wstring& command) {
        return GetParam() == Root::Scratch ? startupEnabled(_appName, command, _root)
                                           : startupEnabled(_appName, command);
    }
    bool disable() {
        return GetParam() == Root::Scratch ? disableStartup(_appName, _root) : disableStartup(_appName);
    }

    std::optional<RawValue> read(const wchar_t* subKey) {
        DWORD type = 0;
        DWORD size = 0;
        // The first call only asks for the size, the second fetches the data. RRF_NOEXPAND keeps
        // an expandable string as it is stored, with its own type. A missing key or value gives
        // nullopt, while other errors fail the test.
        LONG status =
            RegGetValueW(_root, subKey, _appName.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size);
        if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
        EXPECT_EQ(status, ERROR_SUCCESS);
        Bytes data(size);
        status = RegGetValueW(_root, subKey, _appName.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(),
                              &size);
        EXPECT_EQ(status, ERROR_SUCCESS);
        // The second call sets size to the bytes it copied, which can be fewer than the first call
        // asked for; spare bytes at the end would make the comparison fail.
        data.resize(size);
        return RawValue{type, data};
    }

    void write(const wchar_t* subKey, const RawValue& value) {
        ASSERT_EQ(RegSetKeyValueW(_root, subKey, _appName.c_str(), value.type, value.data.data(),
                                  static_cast<DWORD>(value.data.size())),
                  ERROR_SUCCESS);
    }

    // A value that is already missing counts as cleared, so this can run before anything is
    // written and again after a test has disabled the entry.
    void clear() {
        for (const wchar_t* subKey : {kRunKey, kStartupApprovedKey}) {
            const LONG status = RegDeleteKeyValueW(_root, subKey, _appName.c_str());
            ASSERT_TRUE(status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) << status;
        }
    }

    std::wstring _appName;
    std::unique_ptr<ScratchKey> _scratch;
    HKEY _root = HKEY_CURRENT_USER;
};

const std::wstring kCommand = L"\"C:\\Program Files\\Tilavo Teacher\\tilavo-teacher.exe\" --minimized";

TEST_P(StartupRegistryTest, EnableWritesTheCommandAndAnEnabledApproval) {
    EXPECT_FALSE(enabled(kCommand));
    ASSERT_TRUE(enable(kCommand));
    EXPECT_TRUE(enabled(kCommand));
    EXPECT_EQ(read(kRunKey), (RawValue{REG_SZ, stringBytes(kCommand)}));
    EXPECT_EQ(read(kStartupApprovedKey), (RawValue{REG_BINARY, approval(0x02)}));
}

TEST_P(StartupRegistryTest, EnabledOnlyWhenTheRegistrationMatches) {
    // These eight bytes fill positions 4 to 11 of the 12-byte record, behind the state and three
    // zero bytes. The state still decides the result.
    const BYTE filetime[] = {0x02, 0x90, 0x3F, 0x7A, 0x1C, 0x4B, 0xDA, 0x01};
    Bytes disabledAt = approval(0x03);
    std::memcpy(disabledAt.data() + 4, filetime, sizeof(filetime));
    const RawValue runCommand{REG_SZ, stringBytes(kCommand)};

    // The first byte of the record decides: even states (0x02, 0x06) leave the entry on, odd ones
    // (0x03, 0x01) turn it off, even in a record of a single byte. No record at all counts as on.
    // The Run value has to be a REG_SZ equal to the whole command; substr(1), for instance, drops
    // just the opening quote and that is enough for false.
    const struct {
        const char* label;
        std::optional<RawValue> run;
        std::optional<Bytes> approval;
        bool enabled;
    } cases[] = {
        {"no approval record", runCommand, std::nullopt, true},
        {"approved", runCommand, approval(0x02), true},
        {"approved, other even state", runCommand, approval(0x06), true},
        {"turned off", runCommand, approval(0x03), false},
        {"turned off with a time", runCommand, disabledAt, false},
        {"turned off, short record", runCommand, Bytes{0x01}, false},
        {"another command", RawValue{REG_SZ, stringBytes(L"C:\\Other\\app.exe")}, approval(0x02), false},
        {"the command with more", RawValue{REG_SZ, stringBytes(kCommand + L" --debug")}, approval(0x02),
         false},
        {"the command cut short", RawValue{REG_SZ, stringBytes(kCommand.substr(1))}, approval(0x02), false},
        {"expandable string", RawValue{REG_EXPAND_SZ, stringBytes(kCommand)}, approval(0x02), false},
        {"binary value", RawValue{REG_BINARY, stringBytes(kCommand)}, approval(0x02), false},
        {"approval only", std::nullopt, approval(0x02), false},
        {"nothing", std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this, a case that leaves a value out would see the one written by the case
        // before it.
        clear();
        if (c.run) write(kRunKey, *c.run);
        if (c.approval) write(kStartupApprovedKey, RawValue{REG_BINARY, *c.approval});
        EXPECT_EQ(enabled(kCommand), c.enabled);
    }
}

TEST_P(StartupRegistryTest, DisableRemovesBothValues) {
    ASSERT_TRUE(enable(kCommand));
    EXPECT_TRUE(disable());
    EXPECT_EQ(read(kRunKey), std::nullopt);
    EXPECT_EQ(read(kStartupApprovedKey), std::nullopt);
    EXPECT_FALSE(enabled(kCommand));
}

TEST_P(StartupRegistryTest, DisableRemovesATurnedOffRegistration) {
    // Written directly, because enable would store an approved record and not a turned-off one.
    write(kRunKey, RawValue{REG_SZ, stringBytes(kCommand)});
    write(kStartupApprovedKey, RawValue{REG_BINARY, approval(0x03)});
    EXPECT_TRUE(disable());
    EXPECT_EQ(read(kRunKey), std::nullopt);
    EXPECT_EQ(read(kStartupApprovedKey), std::nullopt);
}

TEST_P(StartupRegistryTest, DisableWithNothingRegisteredSucceeds) {
    EXPECT_TRUE(disable());
    // Success means that nothing is registered afterwards, not that something was removed, so
    // repeating the call is fine.
    EXPECT_TRUE(disable());
    EXPECT_FALSE(enabled(kCommand));
}

TEST_P(StartupRegistryTest, EnableReplacesACommandTheUserTurnedOff) {
    write(kRunKey, RawValue{REG_SZ, stringBytes(L"C:\\Old\\tilavo.exe")});
    // The 0x7F filler shows that enabling replaces the whole record: the one expected below has
    // zeros after its state, so changing the first byte alone would not pass.
    write(kStartupApprovedKey, RawValue{REG_BINARY, approval(0x03, 0x7F)});
    ASSERT_TRUE(enable(kCommand));
    EXPECT_TRUE(enabled(kCommand));
    EXPECT_FALSE(enabled(L"C:\\Old\\tilavo.exe"));
    EXPECT_EQ(read(kStartupApprovedKey), (RawValue{REG_BINARY, approval(0x02)}));
}

TEST_P(StartupRegistryTest, NonAsciiNamesAndCommandsRoundTrip) {
    // The name is extended before the first write, so TearDown clears the same name that the test
    // used.
    _appName += L" \u0646\u0648\u0631 \u00DCn\u00EFcode";
    const std::wstring command = L"\"C:\\Users\\\u0646\u0648\u0631\\Tilavo\\tilavo.exe\"";
    ASSERT_TRUE(enable(command));
    EXPECT_TRUE(enabled(command));
    EXPECT_TRUE(disable());
    EXPECT_FALSE(enabled(command));
}

TEST_P(StartupRegistryTest, EmptyNameIsRefused) {
    // To the registry an empty value name means the default value of a key, so all three calls
    // must return false.
    _appName.clear();
    EXPECT_FALSE(enable(kCommand));
    EXPECT_FALSE(enabled(kCommand));
    EXPECT_FALSE(disable());
}

INSTANTIATE_TEST_SUITE_P(Roots, StartupRegistryTest, testing::Values(Root::CurrentUser, Root::Scratch),
                         [](const testing::TestParamInfo<Root>& param) { return rootName(param.param); });

class StartupRegistryFailureTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(_root, nullptr); }

    ScratchKey _scratch{L"failure"};
    // Initialised from _scratch, as is _path, so both must stay declared after it.
    HKEY _root = _scratch.root();
    const std::wstring& _path = _scratch.path();
};

TEST_F(StartupRegistryFailureTest, EnableFailsWithoutLeavingAStartingRegistration) {
    // The Run key is writable, but below a volatile Explorer key no lasting key can be made, so the
    // approval record cannot be written.
    for (const auto& [path, options] :
         {std::pair{kRunKey, REG_OPTION_NON_VOLATILE},
          std::pair{L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer", REG_OPTION_VOLATILE}}) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(_root, path, 0, nullptr, options, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // Closing the handle does not remove the key; both keys are in place when enableStartup
        // runs.
        RegCloseKey(key);
    }

    EXPECT_FALSE(enableStartup(L"Tilavo", kCommand, _root));
    DWORD size = 0;
    // The command must be gone too. A Run value without an approval record counts as enabled, so
    // one left behind would start the program although enabling had failed.
    EXPECT_EQ(RegGetValueW(_root, kRunKey, L"Tilavo", RRF_RT_ANY, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(startupEnabled(L"Tilavo", kCommand, _root));
}

TEST_F(StartupRegistryFailureTest, EverythingFailsOnAClosedKey) {
    HKEY closed = nullptr;
    // A second handle to the scratch key. _root stays open, so the last check can still look at
    // the registration after this one is closed.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, _path.c_str(), 0, KEY_ALL_ACCESS, &closed), ERROR_SUCCESS);
    ASSERT_TRUE(enableStartup(L"Tilavo", kCommand, closed));
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);

    // The variable keeps its old number, but that no longer names an open key, so each call has to
    // report failure.
    EXPECT_FALSE(enableStartup(L"Tilavo", kCommand, closed));
    EXPECT_FALSE(startupEnabled(L"Tilavo", kCommand, closed));
    EXPECT_FALSE(disableStartup(L"Tilavo", closed));
    // Still registered where it was.
    EXPECT_TRUE(startupEnabled(L"Tilavo", kCommand, _root));
}

}  // namespace
