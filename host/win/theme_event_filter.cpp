#include "theme_event_filter.h"

#include "title_bar_theme.h"

#include <cwchar>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <windows.h>

namespace tlv {
namespace {

bool colourModeChanged(const MSG& message) {
    if (message.message == WM_DWMCOLORIZATIONCOLORCHANGED) return true;
    // Switching between light and dark apps is announced as a change of "ImmersiveColorSet".
    return message.message == WM_SETTINGCHANGE && message.lParam &&
           std::wcscmp(reinterpret_cast<const wchar_t*>(message.lParam), L"ImmersiveColorSet") == 0;
}

}  // namespace

void ThemeEventFilter::apply(QWidget* window) {
    // Only windows with a title bar, and only once they have a native window: asking a hidden one
    // for its handle would create it.
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog) return;
    if (const WId id = window->internalWinId()) win::applyTitleBarTheme(reinterpret_cast<HWND>(id));
}

bool ThemeEventFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "windows_generic_MSG" || !message) return false;
    if (colourModeChanged(*static_cast<const MSG*>(message))) {
        for (QWidget* window : QApplication::topLevelWidgets()) apply(window);
    }
    return false;
}

bool ThemeEventFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::WinIdChange) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) apply(widget);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tlv
