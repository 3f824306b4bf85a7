#include "desktop/single_instance.h"

#include "desktop/desktop.h"
#include "desktop/start_lock.h"
#include "net/local_channel.h"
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
#include <pwd.h>
#include <unistd.h>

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

// The running copy, listening in a folder of its own, counting the later starts it hears of.
struct RunningCopy {
    RunningCopy() {
        QObject::connect(&instance, &SingleInstance::otherStart, [this](const QStringList&) { ++starts; });
        listening = instance.claim({}) && instance.listen();
    }
    QTemporaryDir folder;
    SingleInstance instance{QStringLiteral("tlv-test"), folder.path()};
    int starts = 0;
    bool listening = false;
};

TEST(SingleInstance, GarbageFromALocalClientIsIgnored) {
    RunningCopy copy;
    ASSERT_TRUE(copy.listening);
    for (const QByteArray& message :
         {QByteArray("not json\n"), QByteArray("{\"a\":1}\n"),
          QByteArray(SingleInstance::kMaxMessageBytes + 10, '['), QByteArray(200, '[') + "\n"}) {
        QLocalSocket socket;
        socket.connectToServer(copy.instance.serverName());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(message);
        socket.waitForBytesWritten(2000);
        test::waitFor([] { return false; }, 100ms);
    }
    EXPECT_EQ(copy.starts, 0);
    // The running copy still listens.
    SingleInstance later(QStringLiteral("tlv-test"), copy.folder.path());
    EXPECT_FALSE(later.claim({}));
    ASSERT_TRUE(test::waitFor([&] { return copy.starts == 1; }));
}

TEST(SingleInstance, OnlyAPrivateFolderHoldsTheChannel) {
    QTemporaryDir folder;
    const QString path = folder.path();
    const auto mode = [&](QFileDevice::Permissions permissions) { QFile::setPermissions(path, permissions); };
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    mode(owner);
    EXPECT_TRUE(SingleInstance::isPrivateFolder(path));
    mode(owner | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    EXPECT_FALSE(SingleInstance::isPrivateFolder(path));
    mode(owner | QFileDevice::WriteOther);
    EXPECT_FALSE(SingleInstance::isPrivateFolder(path));
    mode(owner);
    for (const QString& other : {QString(), QStringLiteral("relative"), path + QStringLiteral("/missing")})
        EXPECT_FALSE(SingleInstance::isPrivateFolder(other)) << other.toStdString();
}

// Without a private runtime folder every start runs on its own, and nothing is put in the working
// folder, where another user could have put a socket or a lock first.
TEST(SingleInstance, WithoutAPrivateRuntimeFolderThereIsNoChannel) {
    QTemporaryDir work;
    QTemporaryDir temp;
    // Neither the runtime folder named nor the one Qt falls back to is this user's (as root, folders
    // given away; otherwise ones the tests cannot make).
    const QString runtime = temp.filePath(QStringLiteral("runtime"));
    const QString fallback =
        temp.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
    for (const QString& folder : {runtime, fallback}) {
        QDir().mkpath(folder);
        if (::chown(QFile::encodeName(folder).constData(), 65534, 65534) != 0)
            GTEST_SKIP() << "needs to give a folder to another user";
    }
    const auto saved = [](const char* name) {
        return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    };
    const auto savedRuntime = saved("XDG_RUNTIME_DIR");
    const auto savedTemp = saved("TMPDIR");
    const QString savedWork = QDir::currentPath();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    QDir::setCurrent(work.path());
    {
        SingleInstance first(QStringLiteral("tlv-test"));
        SingleInstance second(QStringLiteral("tlv-test"));
        EXPECT_TRUE(first.claim({}));
        EXPECT_FALSE(first.listen());
        EXPECT_TRUE(second.claim({}));
    }
    QDir::setCurrent(savedWork);
    restore("XDG_RUNTIME_DIR", savedRuntime);
    restore("TMPDIR", savedTemp);
    EXPECT_TRUE(QDir(work.path()).isEmpty());
}

// Local clients that connect and say nothing are cut off after the line limit, and no more than
// the most clients are held at once: they cannot keep a later start from handing over for long.
TEST(SingleInstance, SilentLocalClientsAreCutOff) {
    RunningCopy copy;
    ASSERT_TRUE(copy.listening);
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i <= net::LocalListener::kMaxClients; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(copy.instance.serverName());
        ASSERT_TRUE(silent.back()->waitForConnected(2000));
    }
    const auto connected = [&] {
        return std::count_if(silent.begin(), silent.end(), [](const auto& socket) {
            return socket->state() == QLocalSocket::ConnectedState;
        });
    };
    // The one past the most is refused at once; the others after the line limit.
    EXPECT_TRUE(test::waitFor([&] { return connected() == net::LocalListener::kMaxClients; }, 1s));
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(test::waitFor([&] { return connected() == 0; }, net::LocalListener::kLineLimit + 3s));
    EXPECT_LT(clock.elapsed(), (net::LocalListener::kLineLimit + 2s).count());
    SingleInstance later(QStringLiteral("tlv-test"), copy.folder.path());
    EXPECT_FALSE(later.claim({}));
    EXPECT_TRUE(test::waitFor([&] { return copy.starts == 1; }));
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
