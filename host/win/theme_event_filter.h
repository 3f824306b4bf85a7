#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

namespace tlv {

// Keeps the title bars of the app's windows in the user's light or dark colours: when a window is
// shown or gets a new native window, and again for every window when the user switches the colour
// mode. Install it on the application both as an event filter and as a native event filter.
class ThemeEventFilter : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void apply(QWidget* window);
};

}  // namespace tlv
