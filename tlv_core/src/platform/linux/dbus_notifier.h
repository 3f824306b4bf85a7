#pragma once

#include "platform/notifier.h"

#include <functional>
#include <map>
#include <optional>

#include <QDBusConnection>
#include <QObject>

namespace tlv {

// Notifications through the desktop's notification service (org.freedesktop.Notifications), with a
// default action so that clicking the notification reaches the app. Falls back to another notifier
// when the service cannot be reached. The bus is opened for the first notification, not at start.
class DBusNotifier : public QObject, public Notifier {
    Q_OBJECT

public:
    using BusOpener = std::function<QDBusConnection()>;
    explicit DBusNotifier(QString appName, BusOpener openBus = &QDBusConnection::sessionBus,
                          QObject* parent = nullptr);

    void show(const QString& title, const QString& body, std::function<void()> clicked) override;
    void setFallback(Notifier* fallback) override { _fallback = fallback; }

private Q_SLOTS:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    QDBusConnection& bus();

    QString _appName;
    Notifier* _fallback = nullptr;
    BusOpener _openBus;
    std::optional<QDBusConnection> _bus;
    std::map<uint, std::function<void()>> _shown;  // notification id -> click handler
};

}  // namespace tlv
