#include "desktop/single_instance.h"

#include "desktop/desktop.h"
#include "desktop/start_lock.h"
#include "platform/memory_stores.h"
#include "recorders.h"
#include "wait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv {
namespace {

TEST(SingleInstance, ALaterStartHandsItsArgumentsToTheRunningCopy) {
    QTemporaryDir folder;
    SingleInstance running(QStringLiteral("tlv-test"), folder.path());
    QList<QStringList> received;
    QObject::connect(&running, &SingleInstance::otherStart,
                     [&received](const QStringList& arguments) { received << arguments; });
    ASSERT_TRUE(running.claim({}));
    ASSERT_TRUE(running.listen());

    SingleInstance later(QStringLiteral("tlv-test"), folder.path());
    EXPECT_FALSE(later.claim({QStringLiteral("--background"), QStringLiteral("ünïcode \"quoted\"\nline")}));
    ASSERT_TRUE(test::waitFor([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0], QStringList({"--background", "ünïcode \"quoted\"\nline"}));

    // Another key is another copy.
    SingleInstance other(QStringLiteral("tlv-test-other"), folder.path());
    EXPECT_TRUE(other.claim({}));
}

// The running copy holds its lock until it ends; a later start that finds it held but never gets
// an answer goes on by itself once the limit has passed.
TEST(SingleInstance, TheRunningCopyHoldsItsLockUntilItEnds) {
    QTemporaryDir folder;
    const QString lockPath = folder.filePath(QStringLiteral("tlv-test.lock"));
    {
        SingleInstance running(QStringLiteral("tlv-test"), folder.path());
        ASSERT_TRUE(running.claim({}));
        const StartLock probe(lockPath, 0ms);
        EXPECT_FALSE(probe.held());
        EXPECT_TRUE(probe.busy());

        SingleInstance later(QStringLiteral("tlv-test"), folder.path());
        QElapsedTimer waited;
        waited.start();
        EXPECT_TRUE(later.claim({}, 200ms)) << "nobody listens: it goes on";
        EXPECT_GE(waited.elapsed(), 150);
    }
    const StartLock free(lockPath, 0ms);
    EXPECT_TRUE(free.held());
    EXPECT_FALSE(free.busy());
}

TEST(StartLock, OneHolderAtATimeAndFreeOnceReleased) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("start.lock"));
    {
        const StartLock first(path, 0ms);
        EXPECT_TRUE(first.held());
        const StartLock second(path, 30ms);
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.busy());
    }
    const StartLock later(path, 0ms);
    EXPECT_TRUE(later.held());
    const StartLock unusable(folder.filePath(QStringLiteral("no/such/folder/start.lock")), 0ms);
    EXPECT_FALSE(unusable.held());
    EXPECT_FALSE(unusable.busy());
}

TEST(SingleInstance, ASocketLeftByACrashedCopyIsTakenOver) {
    QTemporaryDir folder;
    SingleInstance first(QStringLiteral("tlv-test"), folder.path());
    {
        QFile stale(first.serverName());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(first.claim({}));
    ASSERT_TRUE(first.listen());
    SingleInstance later(QStringLiteral("tlv-test"), folder.path());
    EXPECT_FALSE(later.claim({}));
}

// A copy that listens without holding the lock (one that could not use it) keeps its socket.
TEST(SingleInstance, ASocketSomeoneListensOnIsNotTakenOver) {
    QTemporaryDir folder;
    SingleInstance first(QStringLiteral("tlv-test"), folder.path());
    QLocalServer other;
    ASSERT_TRUE(other.listen(first.serverName()));
    ASSERT_TRUE(first.claim({}));
    EXPECT_FALSE(first.listen());
    QLocalSocket client;
    client.connectToServer(first.serverName());
    EXPECT_TRUE(client.waitForConnected(2000));
    EXPECT_TRUE(other.waitForNewConnection(2000));
}

TEST(SingleInstance, GarbageFromALocalClientIsIgnored) {
    QTemporaryDir folder;
    SingleInstance running(QStringLiteral("tlv-test"), folder.path());
    int starts = 0;
    QObject::connect(&running, &SingleInstance::otherStart, [&starts](const QStringList&) { ++starts; });
    ASSERT_TRUE(running.claim({}));
    ASSERT_TRUE(running.listen());
    for (const QByteArray& message :
         {QByteArray("not json\n"), QByteArray("{\"a\":1}\n"),
          QByteArray(SingleInstance::kMaxMessageBytes + 10, '['), QByteArray(200, '[') + "\n"}) {
        QLocalSocket socket;
        socket.connectToServer(running.serverName());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(message);
        socket.waitForBytesWritten(2000);
        test::waitFor([] { return false; }, 100ms);
    }
    EXPECT_EQ(starts, 0);
    // The running copy still listens.
    SingleInstance later(QStringLiteral("tlv-test"), folder.path());
    EXPECT_FALSE(later.claim({}));
    ASSERT_TRUE(test::waitFor([&] { return starts == 1; }));
}

// The real program started a second time hands over and ends; the first window comes forward, but
// not for a start in the background. A copy still starting (not listening yet) is waited for.
TEST(SingleInstance, ASecondProgramEndsAndBringsTheWindowForward) {
    QTemporaryDir runtime;
    QTemporaryDir home;
    SingleInstance running(QStringLiteral("tilavo-teacher"), runtime.path());
    ASSERT_TRUE(running.claim({}));
    QTimer::singleShot(500ms, &running, [&running] { EXPECT_TRUE(running.listen()); });
    MemoryPreferences preferences;
    Desktop desktop(Desktop::Services{&preferences, nullptr, nullptr, true, [] {}});
    QWidget window;
    desktop.init(&window, /*startInBackground=*/true);
    ASSERT_FALSE(window.isVisible());
    desktop.followOtherStarts(running);

    auto startProgram = [&](const QStringList& arguments) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TLV_HOST_PROGRAM), arguments);
        EXPECT_TRUE(program.waitForStarted(5000));
        // The event loop must run meanwhile: this process is the one the program talks to.
        EXPECT_TRUE(test::waitFor([&] { return program.state() == QProcess::NotRunning; }, 20s));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        return program.exitCode();
    };

    EXPECT_EQ(startProgram({QStringLiteral("--background")}), 0);
    test::waitFor([] { return false; }, 200ms);
    EXPECT_FALSE(window.isVisible());

    EXPECT_EQ(startProgram({}), 0);
    ASSERT_TRUE(test::waitFor([&] { return window.isVisible(); }));
}

}  // namespace
}  // namespace tlv
