#include "platform/tray_notifier.h"

namespace tlv {

void TrayNotifier::setTray(QSystemTrayIcon* tray) {
    _tray = tray;
    if (tray)
        connect(tray, &QSystemTrayIcon::messageClicked, this, [this] {
            if (_clicked) _clicked();
        });
}

void TrayNotifier::show(const QString& title, const QString& body, std::function<void()> clicked) {
    // The tray shows one message at a time, so the newest message owns the click.
    _clicked = std::move(clicked);
    if (_tray && _tray->isVisible()) _tray->showMessage(title, body, QSystemTrayIcon::Information);
}

}  // namespace tlv
