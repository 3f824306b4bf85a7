#pragma once

#include "widgets/buttons.h"
#include "widgets/overlay.h"

#include <functional>

#include <QString>

class QObject;
class QWidget;

namespace tlv {

// Asks a yes/no question in a box over `parent`'s window, on the window's own dimmed layer, and
// returns at once. `done` receives true when the confirm button is pressed and false on cancel,
// Escape or a click beside the box; it runs only while `receiver` is alive, and the dialog closes
// unanswered when the receiver goes. An empty `cancelLabel` leaves the cancel button out. The confirm
// button is filled teal, or error red for `ButtonKind::danger`.
QWidget* showDialog(QWidget* parent, const QString& title, const QString& text, const QString& cancelLabel,
                    const QString& confirmLabel, const QObject* receiver,
                    std::function<void(bool confirmed)> done, ButtonKind confirmKind = ButtonKind::filled);

}  // namespace tlv
