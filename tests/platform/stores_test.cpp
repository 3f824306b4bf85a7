/*
 * Exercises the file-backed preferences and the in-memory secure store through their public calls.
 * The preference tests give an ini file in a temporary folder to several SettingsPreferences
 * objects, so a value stored by one has to be seen by another on the same path. Where it matters
 * whether the file was touched at all, they compare its inode before and after. The secure store
 * test works through callbacks instead, and must let the event loop run before it looks at an
 * answer.
 */
#include "platform/memory_stores.h"
#include "platform/settings_preferences.h"
#include "wait.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tlv {
namespace {

TEST(SettingsPreferences, WritesReadsAndRemovesAcrossInstances) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    {
        // The inner scope destroys this object before the next one opens the path, so the later
        // reads cannot lean on a live writer.
        SettingsPreferences preferences(path);
        EXPECT_FALSE(preferences.read(QStringLiteral("tlv_academy")).has_value());
        EXPECT_TRUE(preferences.write(QStringLiteral("tlv_academy"), QStringLiteral(R"({"name":"Noor"})")));
        EXPECT_TRUE(preferences.write(QStringLiteral("tlv_install"), QStringLiteral("win-0a1b2c3d")));
    }
    SettingsPreferences again(path);
    EXPECT_EQ(again.read(QStringLiteral("tlv_academy")), QStringLiteral(R"({"name":"Noor"})"));
    EXPECT_TRUE(again.remove(QStringLiteral("tlv_academy")));
    EXPECT_FALSE(SettingsPreferences(path).read(QStringLiteral("tlv_academy")).has_value());
    // Removing one key must leave its neighbour in place, even though both sit in the same file.
    EXPECT_EQ(SettingsPreferences(path).read(QStringLiteral("tlv_install")), QStringLiteral("win-0a1b2c3d"));
}

// The file is replaced on each real write (written aside, then renamed over the old one).
ino_t fileIdentity(const QString& path) {
    struct stat status {};
    // A failed stat gives 0. Two failures would compare equal, so a caller has to rule out 0
    // before it takes equal results to mean the same file.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

TEST(SettingsPreferences, StoringTheStoredValueLeavesTheFileAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    SettingsPreferences preferences(path);
    ASSERT_TRUE(preferences.write(QStringLiteral("tlv_install"), QStringLiteral("win-0a1b2c3d")));
    const ino_t written = fileIdentity(path);
    ASSERT_NE(written, ino_t(0));

    // Written through a new object, so the comparison has to be with what is stored and not with
    // what the first object remembers writing.
    EXPECT_TRUE(
        SettingsPreferences(path).write(QStringLiteral("tlv_install"), QStringLiteral("win-0a1b2c3d")));
    EXPECT_EQ(fileIdentity(path), written);

    // The counterpart to the check above: a different value does change the inode, which shows
    // that the earlier equality was not just an inode that never moves.
    EXPECT_TRUE(preferences.write(QStringLiteral("tlv_install"), QStringLiteral("win-ffffffff")));
    EXPECT_NE(fileIdentity(path), written);
    EXPECT_EQ(SettingsPreferences(path).read(QStringLiteral("tlv_install")), QStringLiteral("win-ffffffff"));
}

TEST(SettingsPreferences, HeldChangesReachTheFileTogetherOnRelease) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    // Gives the file a value to lose, so that a held removal can be told apart from a key that was
    // never there.
    ASSERT_TRUE(SettingsPreferences(path).write(QStringLiteral("tlv_academy"), QStringLiteral("old")));
    const ino_t before = fileIdentity(path);

    SettingsPreferences preferences(path);
    // From here until releaseWrites, write and remove still return true, although nothing has
    // reached the file.
    preferences.holdWrites();
    EXPECT_TRUE(preferences.write(QStringLiteral("tlv_install"), QStringLiteral("win-0a1b2c3d")));
    EXPECT_TRUE(preferences.remove(QStringLiteral("tlv_academy")));
    // The holder reads its own changes; the file has none of them yet.
    EXPECT_EQ(preferences.read(QStringLiteral("tlv_install")), QStringLiteral("win-0a1b2c3d"));
    EXPECT_FALSE(preferences.read(QStringLiteral("tlv_academy")).has_value());
    EXPECT_EQ(fileIdentity(path), before);
    // A second object on the path still sees "old", so held changes are private to their holder
    // and not shared between objects.
    EXPECT_EQ(SettingsPreferences(path).read(QStringLiteral("tlv_academy")), QStringLiteral("old"));

    preferences.releaseWrites();
    EXPECT_EQ(SettingsPreferences(path).read(QStringLiteral("tlv_install")), QStringLiteral("win-0a1b2c3d"));
    EXPECT_FALSE(SettingsPreferences(path).read(QStringLiteral("tlv_academy")).has_value());

    // Released, writes go straight to the file again.
    EXPECT_TRUE(preferences.write(QStringLiteral("tlv_academy"), QStringLiteral("new")));
    EXPECT_EQ(SettingsPreferences(path).read(QStringLiteral("tlv_academy")), QStringLiteral("new"));
}

TEST(SettingsPreferences, WhatIsStillHeldIsStoredAtTheEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    {
        SettingsPreferences preferences(path);
        // No releaseWrites follows: the closing brace destroys the object while it still holds the
        // change, and that alone must store it.
        preferences.holdWrites();
        EXPECT_TRUE(preferences.write(QStringLiteral("tlv_install"), QStringLiteral("win-0a1b2c3d")));
    }
    EXPECT_EQ(SettingsPreferences(path).read(QStringLiteral("tlv_install")), QStringLiteral("win-0a1b2c3d"));
}

TEST(SettingsPreferences, ReportsAFileThatCannotBeWritten) {
    QTemporaryDir dir;
    // The object is built before the blocking file. Had construction already made the folder,
    // opening a file of that name below would fail and stop the test.
    SettingsPreferences preferences(dir.filePath(QStringLiteral("missing-folder/and/more/prefs.ini")));
    QFile blocker(dir.filePath(QStringLiteral("missing-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    // The failure has to come back as the return value, since the folders in the path cannot be
    // made beneath a plain file.
    EXPECT_FALSE(preferences.write(QStringLiteral("k"), QStringLiteral("v")));
}

TEST(MemorySecureStore, AnswersLaterAndReportsFailures) {
    MemorySecureStore store;
    QObject receiver;
    bool wrote = false;
    // The callback writes to a local by reference, so the test waits for the answer before going
    // on.
    store.write(QStringLiteral("k"), QStringLiteral("v"), &receiver, [&](bool ok) { wrote = ok; });
    EXPECT_FALSE(wrote);  // not before the event loop turns
    ASSERT_TRUE(test::waitFor([&] { return wrote; }));

    std::optional<SecureStore::ReadResult> read;
    store.read(QStringLiteral("k"), &receiver, [&](const SecureStore::ReadResult& r) { read = r; });
    ASSERT_TRUE(test::waitFor([&] { return read.has_value(); }));
    EXPECT_TRUE(read->ok);
    EXPECT_EQ(read->value, QStringLiteral("v"));

    // "k" still holds "v" from the write above, so the missing value below comes from the failure
    // and not from an empty store.
    store.failing = true;
    // Without the reset the wait below would pass at once on the previous answer.
    read.reset();
    store.read(QStringLiteral("k"), &receiver, [&](const SecureStore::ReadResult& r) { read = r; });
    ASSERT_TRUE(test::waitFor([&] { return read.has_value(); }));
    EXPECT_FALSE(read->ok);
    EXPECT_FALSE(read->value.has_value());
}

}  // namespace
}  // namespace tlv
