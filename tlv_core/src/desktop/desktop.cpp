/*
 * Runs the life of the main window and its tray icon, from the first showing to quitting. init
 * places the window, then finishStart adds the icons, at once for a background start with a tray
 * and otherwise after the first frame. From then on eventFilter sees the window's events: a close
 * becomes a hide or a minimise, and moves and resizes restart a timer that ends in savePlace. Tray
 * clicks, notifications and later starts of the app all lead to showWindow. The flag _quitting,
 * which quit sets, is what lets a close through.
 */
#include "desktop/desktop.h"

#include "desktop/first_frame.h"
#include "desktop/single_instance.h"
#include "platform/notifier.h"
#include "platform/platform_services.h"
#include "platform/preferences_store.h"
#include "platform/start_at_login.h"
#include "style/icons.h"
#include "style/sheets.h"
#include "style/theme.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWidget>

namespace tlv {

const QString Desktop::kTitle = QStringLiteral("Tilavo Teacher");

Desktop::Desktop(Services services, QObject* parent) : QObject(parent), _services(std::move(services)) {
    _placeSettles.setSingleShot(true);
    _placeSettles.setInterval(kPlaceSettles);
    connect(&_placeSettles, &QTimer::timeout, this, &Desktop::savePlace);
    // The notifier gets a pointer to a member of this object, which has no icon to show messages
    // with until setUpTray gives it one.
    if (_services.notifier) _services.notifier->setFallback(&_trayNotifier);
}

// Neither the tray icon nor its menu has a parent, so they are deleted here. After quit both
// pointers are null and nothing is deleted twice.
Desktop::~Desktop() {
    delete _tray;
    delete _menu;
}

// Must first be called once the application object exists, because that object becomes the parent
// and the tray is asked for at this moment. The answer about the tray is kept for the rest of the
// run.
Desktop& Desktop::instance() {
    static Desktop* desktop = [] {
        const PlatformServices& platform = platformServices();
        Services services{platform.preferences, platform.notifier, platform.startAtLogin,
                          QSystemTrayIcon::isSystemTrayAvailable(), [] { QCoreApplication::quit(); }};
        return new Desktop(std::move(services), qApp);
    }();
    return *desktop;
}

// A missing store, a missing key and a text that is no number all give nothing, so callers need
// only one fallback. For example "1280" gives 1280.0 and "wide" gives nothing.
std::optional<double> Desktop::stored(const char* key) const {
    if (!_services.preferences) return std::nullopt;
    const auto text = _services.preferences->read(QString::fromLatin1(key));
    if (!text) return std::nullopt;
    bool ok = false;
    const double value = text->toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

void Desktop::init(QWidget* window, bool startInBackground) {
    _window = window;
    const auto width = stored("win_w");
    const auto height = stored("win_h");
    // Both measures must be readable; one alone is dropped for the default size.
    const QSize size = width && height ? QSize(qRound(*width), qRound(*height)) : kDefaultSize;

    window->setWindowTitle(kTitle);
    window->setMinimumSize(kMinimumSize);
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, colors::page);
    window->setPalette(palette);
    // Raises each side separately: a stored 800 x 700 opens as 980 x 700.
    window->resize(size.expandedTo(kMinimumSize));

    // No stored width is taken as a first run, so the window is centred in the part of the screen
    // that panels leave free. A stored place, read below, still overrides this.
    if (!width) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            window->move(frame.topLeft());
        }
    }
    const auto x = stored("win_x");
    const auto y = stored("win_y");
    if (x && y) window->move(qRound(*x), qRound(*y));

    // Installed after the placing above, so that those calls are not taken for the user's own
    // moves.
    window->installEventFilter(this);

    // Started at login: stay in the tray (reminders run) until the teacher opens the window. Without
    // a tray there would be no way to open it, so the window shows, and the tray icon follows its
    // first frame.
    if (startInBackground && _services.trayAvailable) return finishStart();
    window->show();
    window->raise();
    window->activateWindow();
    // The window may be closed before this callback runs. eventFilter then makes the tray icon
    // itself, and the later call to setUpTray finds it and returns.
    afterFirstFrame(window, this, [this] { finishStart(); });
}

// The window and tray icons wait for the first frame: reading their pictures would hold it back.
void Desktop::finishStart() {
    if (_window) _window->setWindowIcon(appIcon());
    setUpTray();
}

void Desktop::setUpTray() {
    // Both finishStart and a close before the first frame can get here, and a second pass would
    // make a second icon and lose the first pointer.
    if (!_services.trayAvailable || _tray) return;
    _menu = new QMenu;
    _menu->setStyleSheet(sheets::menu());
    QAction* open = _menu->addAction(QStringLiteral("Open Tilavo Teacher"));
    open->setObjectName(QStringLiteral("open"));
    connect(open, &QAction::triggered, this, &Desktop::showWindow);
    _menu->addSeparator();
    QAction* quitAction = _menu->addAction(QStringLiteral("Quit"));
    quitAction->setObjectName(QStringLiteral("quit"));
    connect(quitAction, &QAction::triggered, this, &Desktop::quit);

    _tray = new QSystemTrayIcon(appIcon());
    _tray->setToolTip(kTitle);
    _tray->setContextMenu(_menu);
    connect(_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) showWindow();
    });
    _trayNotifier.setTray(_tray);
    _tray->show();
}

// Returning true for a close keeps the event from the window, which would otherwise accept it.
// Everything else is only observed and passed on.
bool Desktop::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _window) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Close:
            // quit closes the window through this same event, so it has to reach the window then.
            if (_quitting) break;
            event->ignore();
            // Keep running in the tray; without a tray a hidden window could never come back.
            if (_services.trayAvailable) {
                setUpTray();  // closed before its first frame
                _window->hide();
            } else
                _window->showMinimized();
            return true;
        case QEvent::Resize:
        case QEvent::Move:
            // Starting a running timer begins its wait again: moves at 0, 100 and 200 ms give one
            // save at 600 ms. A hidden window's changes are not the user's and are left out.
            if (_window->isVisible()) _placeSettles.start();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void Desktop::savePlace() {
    if (!_window || !_services.preferences) return;
    // Keeps the last ordinary size and place in the store, rather than one that fills the screen.
    if (_window->isMaximized() || _window->isFullScreen()) return;
    // pos counts the window frame and size does not, which matches what move and resize expect
    // when init reads the values back.
    const QPoint position = _window->pos();
    const QSize size = _window->size();
    PreferencesStore& preferences = *_services.preferences;
    preferences.write(QStringLiteral("win_x"), QString::number(position.x()));
    preferences.write(QStringLiteral("win_y"), QString::number(position.y()));
    preferences.write(QStringLiteral("win_w"), QString::number(size.width()));
    preferences.write(QStringLiteral("win_h"), QString::number(size.height()));
}

void Desktop::showWindow() {
    if (!_window) return;
    // Clears only the minimised bit, so a window that was maximised before comes back maximised.
    // show alone would leave it minimised.
    if (_window->isMinimized()) _window->setWindowState(_window->windowState() & ~Qt::WindowMinimized);
    _window->show();
    _window->raise();
    _window->activateWindow();
}

void Desktop::followOtherStarts(SingleInstance& instance) {
    connect(&instance, &SingleInstance::otherStart, this, [this](const QStringList& arguments) {
        if (!arguments.contains(QStringLiteral("--background"))) showWindow();
    });
}

void Desktop::notify(const QString& title, const QString& body, std::function<void()> clicked) {
    Notifier* notifier = _services.notifier ? _services.notifier : &_trayNotifier;
    notifier->show(title, body, [this, clicked = std::move(clicked)] {
        showWindow();
        if (clicked) clicked();
    });
}

// The flag comes first, or eventFilter would turn the close below into a hide. The menu and icon
// go by deleteLater because this can run inside the menu's own "Quit" signal, where deleting the
// sender at once would pull it from under the call.
void Desktop::quit() {
    _quitting = true;
    if (_tray) {
        _tray->hide();
        _tray->deleteLater();
        _tray = nullptr;
    }
    if (_menu) {
        _menu->deleteLater();
        _menu = nullptr;
    }
    if (_window) _window->close();
    if (_services.endProcess) _services.endProcess();
}

bool Desktop::startsWithWindows() const {
    return _services.startAtLogin && _services.startAtLogin->isEnabled();
}

// False means the change was not made or that the platform offers no such service.
bool Desktop::setStartsWithWindows(bool on) {
    return _services.startAtLogin && _services.startAtLogin->setEnabled(on);
}

}  // namespace tlv
