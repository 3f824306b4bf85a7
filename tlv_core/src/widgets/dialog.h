#pragma once

#include <functional>

#include <QString>

class QDialog;
class QObject;
class QWidget;

namespace tlv {

// Asks a yes/no question in a dialog over `parent`'s window and returns at once. `done` receives
// true when the confirm button is pressed and false on cancel, Escape or a click beside the box; it
// runs only while `receiver` is alive, and the dialog closes unanswered when the receiver goes.
// An empty `cancelLabel` leaves the cancel button out.
QDialog* showDialog(QWidget* parent, const QString& title, const QString& text, const QString& cancelLabel,
                    const QString& confirmLabel, const QObject* receiver,
                    std::function<void(bool confirmed)> done);

}  // namespace tlv
