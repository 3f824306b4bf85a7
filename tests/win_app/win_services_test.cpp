// The Qt side of the Windows services, against the real Credential Manager and registry of the Wine
// prefix the tests run in: what the app stores is found where Windows and the app look for it.
#include "desktop/desktop.h"
#include "platform/settings_preferences.h"
#include "platform/win/registry_start_at_login.h"
#include "platform/win/startup_registry.h"
#include "platform/win/win_secure_store.h"
#include "wait.h"

#include <optional>
#include <string>

#include <QUuid>
#include <QWidget>

#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <wincred.h>
// clang-format on

namespace tlv {
namespace {

// A name no other test or run uses.
QString uniqueName(const QString& stem) {
    return stem + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A text value below HKEY_CURRENT_USER, read without the app's code; nothing when absent.
std::optional<std::wstring> registryText(const std::wstring& key, const std::wstring& name) {
    wchar_t text[2048];
    DWORD size = sizeof text;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(text);
}

SecureStore::ReadResult readFrom(SecureStore& store, const QString& key) {
    QObject receiver;
    std::optional<SecureStore::ReadResult> result;
    store.read(key, &receiver, [&result](const SecureStore::ReadResult& read) { result = read; });
    EXPECT_FALSE(result) << "answers come later, as from any secure store";
    EXPECT_TRUE(test::waitFor([&] { return result.has_value(); }));
    return result.value_or(SecureStore::ReadResult{});
}

bool finished(const std::function<void(const QObject*, std::function<void(bool)>)>& call) {
    QObject receiver;
    std::optional<bool> ok;
    call(&receiver, [&ok](bool answer) { ok = answer; });
    EXPECT_FALSE(ok) << "answers come later, as from any secure store";
    EXPECT_TRUE(test::waitFor([&] { return ok.has_value(); }));
    return ok.value_or(false);
}

// The desktop service with only its start-at-login registration.
Desktop::Services startingWith(StartAtLogin& startAtLogin) {
    Desktop::Services services;
    services.startAtLogin = &startAtLogin;
    return services;
}

TEST(WinSecureStore, KeepsASessionTokenUnderItsKeyUntilRemoved) {
    WinSecureStore store;
    const QString key = uniqueName(QStringLiteral("tlv_token_http://noor.localhost:8765/"));
    const QString token = QStringLiteral("t0k€n-") + QString(600, u'ا');

    EXPECT_EQ(readFrom(store, key).value, std::nullopt);
    EXPECT_TRUE(readFrom(store, key).ok);
    EXPECT_TRUE(finished([&](const QObject* r, auto done) { store.write(key, token, r, done); }));
    const SecureStore::ReadResult stored = readFrom(store, key);
    EXPECT_TRUE(stored.ok);
    EXPECT_EQ(stored.value, token);

    // The Credential Manager holds it under the key itself, for this user.
    PCREDENTIALW credential = nullptr;
    ASSERT_TRUE(CredReadW(key.toStdWString().c_str(), CRED_TYPE_GENERIC, 0, &credential));
    EXPECT_EQ(credential->Persist, DWORD(CRED_PERSIST_LOCAL_MACHINE));
    CredFree(credential);

    EXPECT_TRUE(finished([&](const QObject* r, auto done) { store.remove(key, r, done); }));
    EXPECT_EQ(readFrom(store, key).value, std::nullopt);
    // Removing what is not there is no failure.
    EXPECT_TRUE(finished([&](const QObject* r, auto done) { store.remove(key, r, done); }));
}

TEST(WinSecureStore, AnAnswerForAReceiverThatIsGoneIsDropped) {
    WinSecureStore store;
    const QString key = uniqueName(QStringLiteral("tlv_token_gone_"));
    bool called = false;
    {
        QObject receiver;
        store.write(key, QStringLiteral("secret"), &receiver, [&called](bool) { called = true; });
    }
    test::settle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(finished([&](const QObject* r, auto done) { store.remove(key, r, done); }));
}

struct StartCase {
    const char* name;
    QString executable;
    std::wstring command;  // as the Run entry must hold it
};

class StartWithWindows : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartWithWindows, TheSettingWritesAndRemovesTheRunEntry) {
    const StartCase& c = GetParam();
    const QString appName = uniqueName(QStringLiteral("Tilavo Teacher test "));
    RegistryStartAtLogin startAtLogin(appName, c.executable);
    Desktop desktop(startingWith(startAtLogin));
    const std::wstring runKey = win::kRunKey;

    EXPECT_FALSE(desktop.startsWithWindows());
    ASSERT_TRUE(desktop.setStartsWithWindows(true));
    EXPECT_EQ(registryText(runKey, appName.toStdWString()), c.command);
    EXPECT_TRUE(desktop.startsWithWindows());

    ASSERT_TRUE(desktop.setStartsWithWindows(false));
    EXPECT_EQ(registryText(runKey, appName.toStdWString()), std::nullopt);
    EXPECT_FALSE(desktop.startsWithWindows());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StartWithWindows,
    ::testing::Values(StartCase{"InProgramFiles",
                                QStringLiteral("C:/Program Files/Tilavo Teacher/TilavoTeacher.exe"),
                                L"\"C:\\Program Files\\Tilavo Teacher\\TilavoTeacher.exe\" --background"},
                      StartCase{"InAFolderWithAnArabicName",
                                QStringLiteral("C:/Users/Amina/برامج/TilavoTeacher.exe"),
                                L"\"C:\\Users\\Amina\\برامج\\TilavoTeacher.exe\" --background"}),
    [](const ::testing::TestParamInfo<StartCase>& testCase) { return std::string(testCase.param.name); });

TEST(RunEntry, OneForAnotherProgramIsNotThisAppsSetting) {
    const QString appName = uniqueName(QStringLiteral("Tilavo Teacher test "));
    RegistryStartAtLogin startAtLogin(appName,
                                      QStringLiteral("C:/Program Files/Tilavo Teacher/TilavoTeacher.exe"));
    ASSERT_TRUE(
        win::enableStartup(appName.toStdWString(), L"\"C:\\Elsewhere\\TilavoTeacher.exe\" --background"));
    Desktop desktop(startingWith(startAtLogin));
    EXPECT_FALSE(desktop.startsWithWindows());
    // Turning it on puts this program's command in its place.
    ASSERT_TRUE(desktop.setStartsWithWindows(true));
    EXPECT_EQ(registryText(win::kRunKey, appName.toStdWString()),
              L"\"C:\\Program Files\\Tilavo Teacher\\TilavoTeacher.exe\" --background");
    EXPECT_TRUE(desktop.setStartsWithWindows(false));
}

TEST(SettingsPreferences, TheUsersPreferencesAreKeptInTheRegistry) {
    SettingsPreferences preferences;
    const QString key = uniqueName(QStringLiteral("tlv_test_"));
    const QString academy =
        QStringLiteral(R"({"name":"Noor Quran Academy","origin":"http://noor.localhost:8765"})");
    ASSERT_TRUE(preferences.write(key, academy));
    EXPECT_EQ(registryText(L"Software\\Tilavo\\Tilavo Teacher", key.toStdWString()), academy.toStdWString());
    EXPECT_EQ(SettingsPreferences().read(key), academy);
    ASSERT_TRUE(preferences.remove(key));
    EXPECT_EQ(registryText(L"Software\\Tilavo\\Tilavo Teacher", key.toStdWString()), std::nullopt);
}

}  // namespace
}  // namespace tlv
