#pragma once

#include "platform/notifier.h"

#include <map>

#include <QDBusConnection>
#include <QObject>

namespace tlv {

// Notifications through the desktop's notification service (org.freedesktop.Notifications), with a
// default action so that clicking the notification reaches the app. Falls back to another notifier
// when the service cannot be reached.
class DBusNotifier : public QObject, public Notifier {
    Q_OBJECT

public:
    explicit DBusNotifier(QString appName, QDBusConnection bus = QDBusConnection::sessionBus(),
                          QObject* parent = nullptr);

    void show(const QString& title, const QString& body, std::function<void()> clicked) override;
    void setFallback(Notifier* fallback) override { _fallback = fallback; }

private Q_SLOTS:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    QString _appName;
    Notifier* _fallback = nullptr;
    QDBusConnection _bus;
    std::map<uint, std::function<void()>> _shown;  // notification id -> click handler
};

}  // namespace tlv
