#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

class QWidget;

namespace tlv {

// Follows whether a widget can be seen: shown, in a window that is shown and not minimised. Tells
// `changed` each time that turns; goes with the widget. Pages use it to stop what only the eye
// needs while the app waits in the tray or in the taskbar.
class OnScreenWatch : public QObject {
public:
    OnScreenWatch(QWidget* widget, std::function<void(bool onScreen)> changed);

    bool onScreen() const { return _onScreen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QWidget* _widget;
    QPointer<QWidget> _window;
    std::function<void(bool)> _changed;
    bool _onScreen = false;
};

}  // namespace tlv
