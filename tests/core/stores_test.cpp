/*
 * Checks that the settings file keeps its values from one instance to the next and reports a
 * failed write, and that the in-memory secure store answers through the event loop, for failures
 * too.
 */
#include "platform/memory_stores.h"
#include "platform/settings_preferences.h"
#include "wait.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tlv {
namespace {

TEST(SettingsPreferences, WritesReadsAndRemovesAcrossInstances) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    {
        // The block ends this instance before the next one opens the same path, so what is read
        // afterwards has to come from the file.
        SettingsPreferences preferences(path);
        EXPECT_FALSE(preferences.read(QStringLiteral("tlv_academy")).has_value());
        EXPECT_TRUE(preferences.write(QStringLiteral("tlv_academy"), QStringLiteral(R"({"name":"Noor"})")));
        EXPECT_TRUE(preferences.write(QStringLiteral("tlv_install"), QStringLiteral("win-0a1b2c3d")));
    }
    SettingsPreferences again(path);
    EXPECT_EQ(again.read(QStringLiteral("tlv_academy")), QStringLiteral(R"({"name":"Noor"})"));
    EXPECT_TRUE(again.remove(QStringLiteral("tlv_academy")));
    // Each check opens a new instance, which shows that the removal reached the file and left the
    // other key alone.
    EXPECT_FALSE(SettingsPreferences(path).read(QStringLiteral("tlv_academy")).has_value());
    EXPECT_EQ(SettingsPreferences(path).read(QStringLiteral("tlv_install")), QStringLiteral("win-0a1b2c3d"));
}

TEST(SettingsPreferences, ReportsAFileThatCannotBeWritten) {
    QTemporaryDir dir;
    SettingsPreferences preferences(dir.filePath(QStringLiteral("missing-folder/and/more/prefs.ini")));
    QFile blocker(dir.filePath(QStringLiteral("missing-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    EXPECT_FALSE(preferences.write(QStringLiteral("k"), QStringLiteral("v")));
}

TEST(MemorySecureStore, AnswersLaterAndReportsFailures) {
    MemorySecureStore store;
    QObject receiver;
    bool wrote = false;
    store.write(QStringLiteral("k"), QStringLiteral("v"), &receiver, [&](bool ok) { wrote = ok; });
    EXPECT_FALSE(wrote);  // not before the event loop turns
    ASSERT_TRUE(test::waitFor([&] { return wrote; }));

    // Empty until the callback has run, so having a value means an answer came, whether it was
    // good or bad.
    std::optional<SecureStore::ReadResult> read;
    store.read(QStringLiteral("k"), &receiver, [&](const SecureStore::ReadResult& r) { read = r; });
    ASSERT_TRUE(test::waitFor([&] { return read.has_value(); }));
    EXPECT_TRUE(read->ok);
    EXPECT_EQ(read->value, QStringLiteral("v"));

    store.failing = true;
    // Without the reset the earlier answer would end the wait at once, and the checks would read
    // the old result.
    read.reset();
    store.read(QStringLiteral("k"), &receiver, [&](const SecureStore::ReadResult& r) { read = r; });
    ASSERT_TRUE(test::waitFor([&] { return read.has_value(); }));
    EXPECT_FALSE(read->ok);
    EXPECT_FALSE(read->value.has_value());
}

}  // namespace
}  // namespace tlv
