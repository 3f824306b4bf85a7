#pragma once

#include "platform/tray_notifier.h"

#include <chrono>
#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace tlv {

class Notifier;
class PreferencesStore;
class SingleInstance;
class StartAtLogin;

// Ties the app to the desktop: the window's size, place and title (remembered between runs), the
// tray icon and its menu, closing to the tray, notifications and starting at login.
class Desktop : public QObject {
    Q_OBJECT

public:
    struct Services {
        PreferencesStore* preferences = nullptr;
        Notifier* notifier = nullptr;  // none: the tray icon's messages
        StartAtLogin* startAtLogin = nullptr;
        bool trayAvailable = false;
        std::function<void()> endProcess;  // after "Quit" has closed the window
    };

    static const QString kTitle;
    static constexpr QSize kDefaultSize{1280, 820};
    static constexpr QSize kMinimumSize{980, 640};
    // Qt reports every step of a move or resize; the place is saved once they stop.
    static constexpr std::chrono::milliseconds kPlaceSettles{400};

    explicit Desktop(Services services, QObject* parent = nullptr);
    ~Desktop() override;

    // The process-wide desktop, made from the registered platform services at first use.
    static Desktop& instance();

    // Sizes, places and shows `window`; a start in the background keeps it in the tray.
    void init(QWidget* window, bool startInBackground = false);

    // Another start of the app brings the window forward, unless it was a start in the background.
    void followOtherStarts(SingleInstance& instance);

    // A click on the notification brings the window forward, then runs `clicked`.
    void notify(const QString& title, const QString& body, std::function<void()> clicked = {});
    void showWindow();
    void quit();
    bool startsWithWindows() const;
    bool setStartsWithWindows(bool on);

    bool quitting() const { return _quitting; }
    QWidget* window() const { return _window; }
    QSystemTrayIcon* tray() const { return _tray; }
    QMenu* trayMenu() const { return _menu; }
    void savePlace();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<double> stored(const char* key) const;
    void finishStart();
    void setUpTray();

    Services _services;
    QPointer<QWidget> _window;
    QSystemTrayIcon* _tray = nullptr;
    QMenu* _menu = nullptr;
    TrayNotifier _trayNotifier;
    QTimer _placeSettles;
    bool _quitting = false;
};

}  // namespace tlv
