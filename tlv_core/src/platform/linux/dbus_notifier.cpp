/*
 * Sends notifications over D-Bus without waiting for the service, and brings clicks back to the
 * handler given with each one. show() gets the connection from bus(), which also subscribes to the
 * service's signals. The reply to the call carries the id under which the handler is kept in
 * _shown; a click takes it out and runs it, and closing the notification drops it. Without a
 * connection, or when the call fails, the fallback shows the notification if one is set.
 */
#include "platform/linux/dbus_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcNotify, "tlv.notify")

namespace tlv {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

DBusNotifier::DBusNotifier(QString appName, BusOpener openBus, QObject* parent)
    : QObject(parent), _appName(std::move(appName)), _openBus(std::move(openBus)) {}

QDBusConnection& DBusNotifier::bus() {
    if (_bus) return *_bus;
    // The connection is kept even when opening it failed, so no later show() tries to open it
    // again.
    _bus = _openBus ? _openBus() : QDBusConnection(QString());
    if (_bus->isConnected()) {
        // Subscribed before the first notification is sent, so that its click can't come before
        // anyone listens.
        _bus->connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                      SLOT(actionInvoked(uint, QString)));
        _bus->connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                      SLOT(notificationClosed(uint, uint)));
    }
    return *_bus;
}

void DBusNotifier::show(const QString& title, const QString& body, std::function<void()> clicked) {
    if (!bus().isConnected()) {
        if (_fallback) _fallback->show(title, body, std::move(clicked));
        return;
    }
    // In the arguments, id 0 asks for a new notification instead of replacing one, and the timeout
    // of -1 leaves the display time to the server.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The "default" action is what a click on the notification body invokes. Servers read the body
    // as markup (pictures included), so it goes escaped.
    call << _appName << uint(0) << QString() << title << body.toHtmlEscaped()
         << QStringList{QStringLiteral("default"), QStringLiteral("Open")} << QVariantMap() << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(_bus->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, title, body, clicked = std::move(clicked)]() mutable {
                watcher->deleteLater();
                const QDBusPendingReply<uint> reply = *watcher;
                if (reply.isError()) {
                    qCWarning(lcNotify) << "notification service unavailable:" << reply.error().name();
                    if (_fallback) _fallback->show(title, body, std::move(clicked));
                    return;
                }
                // The server chooses the id, so the handler can't be filed before the reply.
                _shown[reply.value()] = std::move(clicked);
            });
}

void DBusNotifier::actionInvoked(uint id, const QString& action) {
    const auto it = _shown.find(id);
    if (it == _shown.end() || action != QLatin1String("default")) return;
    // Copied and erased before it runs: the handler may show another notification and change the
    // map, and a second signal for this id finds nothing.
    const auto clicked = it->second;
    _shown.erase(it);
    if (clicked) clicked();
}

void DBusNotifier::notificationClosed(uint id, uint) {
    _shown.erase(id);
}

}  // namespace tlv
