// Runs inside a private session bus (see support/with_keyring.sh), with a stand-in screen saver
// on a second connection of its own.
#include "platform/linux/dbus_stay_awake.h"

#include "wait.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

namespace tlv {
namespace {

// Records both calls in one list, so tests can check their order as well as their content.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList calls;

public Q_SLOTS:
    uint Inhibit(const QString& app, const QString& reason) {
        calls << QStringLiteral("Inhibit %1|%2").arg(app, reason);
        // The cookie follows from the number of calls so far: the first Inhibit makes the list one
        // long and returns 70 + 1 = 71, which the matching UnInhibit must carry.
        return 70 + uint(calls.size());
    }
    void UnInhibit(uint cookie) { calls << QStringLiteral("UnInhibit %1").arg(cookie); }
};

class DBusStayAwakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                                           QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    }
    // Both the name and the connection go, because connectToBus() with a name still in use returns
    // the existing connection instead of opening a new one for the next test.
    void TearDown() override {
        service.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("screen-saver"));
    }

    // Connects while the fixture is being built, so SetUp() can check the result before
    // registering anything.
    QDBusConnection service =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("screen-saver"));
    FakeScreenSaver screenSaver;
};

TEST_F(DBusStayAwakeTest, HoldsOffTheScreenSaverUntilReleased) {
    DBusStayAwake awake(QStringLiteral("Tilavo Teacher"));
    awake.hold(QStringLiteral("A class is live"));
    // A repeated hold must not send a second Inhibit. If it did, calls[1] below would not be the
    // UnInhibit.
    awake.hold(QStringLiteral("A class is live"));
    ASSERT_TRUE(test::waitFor([&] { return screenSaver.calls.size() == 1; }));
    EXPECT_EQ(screenSaver.calls[0], QStringLiteral("Inhibit Tilavo Teacher|A class is live"));
    // Lets the cookie travel back first, so this test covers a release with the cookie already
    // known; the next one covers the other case.
    test::settle();
    awake.release();
    ASSERT_TRUE(test::waitFor([&] { return screenSaver.calls.size() == 2; }));
    EXPECT_EQ(screenSaver.calls[1], QStringLiteral("UnInhibit 71"));
}

// Released before the screen saver has answered: the hold it grants is given back at once.
TEST_F(DBusStayAwakeTest, AReleaseBeforeTheAnswerStillGivesTheHoldBack) {
    DBusStayAwake awake(QStringLiteral("Tilavo Teacher"));
    awake.hold(QStringLiteral("A class is live"));
    awake.release();
    // UnInhibit needs the cookie, so it can only follow the answer to Inhibit: two calls are
    // expected even though release() came first.
    ASSERT_TRUE(test::waitFor([&] { return screenSaver.calls.size() == 2; }));
    EXPECT_EQ(screenSaver.calls[1], QStringLiteral("UnInhibit 71"));
    EXPECT_FALSE(awake.held());
}

TEST_F(DBusStayAwakeTest, AHolderThatGoesGivesItsHoldBack) {
    {
        // The inner block ends the holder's life without a call to release(), so its destructor
        // has to give back cookie 71.
        DBusStayAwake awake(QStringLiteral("Tilavo Teacher"));
        awake.hold(QStringLiteral("A class is live"));
        ASSERT_TRUE(test::waitFor([&] { return screenSaver.calls.size() == 1; }));
        test::settle();
    }
    ASSERT_TRUE(test::waitFor([&] { return screenSaver.calls.size() == 2; }));
    EXPECT_EQ(screenSaver.calls[1], QStringLiteral("UnInhibit 71"));
}

}  // namespace
}  // namespace tlv

#include "dbus_stay_awake_test.moc"
