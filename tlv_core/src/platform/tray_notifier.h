#pragma once

#include "platform/notifier.h"

#include <QPointer>
#include <QSystemTrayIcon>

namespace tlv {

// Notifications as balloon messages of the tray icon (the Windows way, and the fallback elsewhere).
class TrayNotifier : public QObject, public Notifier {
    Q_OBJECT

public:
    explicit TrayNotifier(QObject* parent = nullptr) : QObject(parent) {}
    void setTray(QSystemTrayIcon* tray);
    void show(const QString& title, const QString& body, std::function<void()> clicked) override;

private:
    QPointer<QSystemTrayIcon> _tray;
    std::function<void()> _clicked;
};

}  // namespace tlv
