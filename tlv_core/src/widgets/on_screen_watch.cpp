/*
 * Tells a callback when a widget comes on or goes off screen, meaning that it and its window are
 * visible and the window is not minimized. Event filters on both lead to follow(), which works out
 * the state afresh.
 */
#include "widgets/on_screen_watch.h"

#include <QEvent>
#include <QWidget>

namespace tlv {

// Being the widget's child, the watch is destroyed with it. The callback may already run during
// construction.
OnScreenWatch::OnScreenWatch(QWidget* widget, std::function<void(bool onScreen)> changed)
    : QObject(widget), _widget(widget), _changed(std::move(changed)) {
    widget->installEventFilter(this);
    follow();
}

bool OnScreenWatch::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((watched == _widget &&
         (type == QEvent::Show || type == QEvent::Hide || type == QEvent::ParentChange)) ||
        (watched == _window &&
         (type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange)))
        follow();
    return QObject::eventFilter(watched, event);
}

void OnScreenWatch::follow() {
    // The window can change when the widget is put somewhere else.
    QWidget* window = _widget->window();
    if (window != _window) {
        // When the widget is its own window, one filter serves both roles and must stay.
        if (_window && _window != _widget) _window->removeEventFilter(this);
        _window = window;
        if (_window != _widget) _window->installEventFilter(this);
    }
    const bool onScreen = _widget->isVisible() && window->isVisible() && !window->isMinimized();
    if (onScreen == _onScreen) return;
    // Stored before the call, so a callback that shows or hides the widget is compared with the
    // new state.
    _onScreen = onScreen;
    if (_changed) _changed(onScreen);
}

}  // namespace tlv
