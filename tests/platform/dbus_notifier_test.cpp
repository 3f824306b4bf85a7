// Runs inside a private session bus (see support/with_keyring.sh), with a stand-in notification
// service on a second connection of its own.
#include "platform/linux/dbus_notifier.h"

#include "wait.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace tlv {
namespace {

// Qt exports the slots under the interface named in Q_CLASSINFO, so calls meant for the desktop's
// notification service land here.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QStringList calls;
    QStringList actions;

public Q_SLOTS:
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actionList, const QVariantMap& hints, int timeout) {
        Q_UNUSED(replaces);
        Q_UNUSED(icon);
        Q_UNUSED(hints);
        calls << QStringLiteral("%1|%2|%3|%4").arg(app, summary, body).arg(timeout);
        actions = actionList;
        // The id is computed after the call is recorded, so the first notification gets 40 + 1 =
        // 41, the number the click signals below must carry.
        return uint(40 + calls.size());
    }
};

// Serves as the fallback and keeps titles only; the body and the action are dropped.
class Recorder : public Notifier {
public:
    void show(const QString& title, const QString&, std::function<void()>) override { shown << title; }
    QStringList shown;
};

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// Sent from the service's own connection, so the signal reaches the notifier across the bus as a
// real service's would.
void emitSignal(QDBusConnection& bus, const QString& name, const QList<QVariant>& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, name);
    signal.setArguments(arguments);
    bus.send(signal);
}

TEST(DBusNotifier, ClickingTheNotificationRunsItsAction) {
    // A named connection gives the service its own place on the bus, apart from the one the
    // notifier uses.
    QDBusConnection service =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake"));
    ASSERT_TRUE(service.isConnected());
    FakeNotifications fake;
    // The object is registered before the name, so whoever finds the name also finds an object
    // that answers.
    ASSERT_TRUE(service.registerObject(kPath, &fake, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

    Recorder fallback;
    DBusNotifier notifier(QStringLiteral("Tilavo Teacher"));
    notifier.setFallback(&fallback);
    int clicks = 0;
    // The service reads the body as markup: a message's text goes escaped.
    notifier.show(QStringLiteral("Notifications work"),
                  QStringLiteral("Yusuf & <img src=\"file:///dev/zero\">"), [&clicks] { ++clicks; });
    ASSERT_TRUE(test::waitFor([&] { return fake.calls.size() == 1; }));
    // The last field is the timeout; -1 leaves the expiry to the notification service.
    EXPECT_EQ(
        fake.calls[0],
        QStringLiteral(
            "Tilavo Teacher|Notifications work|Yusuf &amp; &lt;img src=&quot;file:///dev/zero&quot;&gt;|-1"));
    // Actions travel as pairs of key and label. The key "default" is the one that comes back in
    // ActionInvoked when the notification itself is clicked.
    EXPECT_EQ(fake.actions, QStringList({QStringLiteral("default"), QStringLiteral("Open")}));
    // The recorded call only shows that the request arrived. The notifier also needs the reply
    // with id 41 before it can match a click to its action.
    test::settle();

    emitSignal(service, QStringLiteral("ActionInvoked"),
               {uint(99), QStringLiteral("default")});  // someone else's
    emitSignal(service, QStringLiteral("ActionInvoked"), {uint(41), QStringLiteral("default")});
    ASSERT_TRUE(test::waitFor([&] { return clicks == 1; }));
    // The same id a second time must do nothing: an action runs at most once.
    emitSignal(service, QStringLiteral("ActionInvoked"), {uint(41), QStringLiteral("default")});
    test::settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(fallback.shown.isEmpty());

    // The name is given up so that the next test, on the same session bus, finds no notification
    // service.
    service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake"));
}

TEST(DBusNotifier, WithoutANotificationServiceTheFallbackShowsIt) {
    Recorder fallback;
    DBusNotifier notifier(QStringLiteral("Tilavo Teacher"));
    notifier.setFallback(&fallback);
    // Nobody owns the service name here, so the call fails and the notification is passed on to
    // the fallback.
    notifier.show(QStringLiteral("Class at 16:30"), QStringLiteral("Yusuf"), [] {});
    ASSERT_TRUE(test::waitFor([&] { return fallback.shown.size() == 1; }));
    EXPECT_EQ(fallback.shown[0], QStringLiteral("Class at 16:30"));
}

TEST(DBusNotifier, OpensTheBusForItsFirstNotificationOnly) {
    int opened = 0;
    Recorder fallback;
    // The function stands in for opening the bus. Qt returns an unconnected QDBusConnection for an
    // unknown name, so each notification has to take the fallback.
    DBusNotifier notifier(QStringLiteral("Tilavo Teacher"), [&opened] {
        ++opened;
        return QDBusConnection(QStringLiteral("no such connection"));
    });
    notifier.setFallback(&fallback);
    EXPECT_EQ(opened, 0);
    notifier.show(QStringLiteral("Class at 16:30"), QStringLiteral("Yusuf"), [] {});
    notifier.show(QStringLiteral("Class at 17:00"), QStringLiteral("Maryam"), [] {});
    // Two notifications but one opening: a failed connection is not tried again, and the second
    // still reaches the fallback.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(fallback.shown,
              QStringList({QStringLiteral("Class at 16:30"), QStringLiteral("Class at 17:00")}));
}

}  // namespace
}  // namespace tlv

#include "dbus_notifier_test.moc"
