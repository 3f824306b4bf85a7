#pragma once

#include "base/json.h"

#include <functional>
#include <optional>

#include <QString>

class QObject;
class QWidget;

namespace tlv {
class Session;
}

namespace tlv::tutor {

// The body of a new request: its kind, the chosen type (null when the academy lists none) and the
// details exactly as typed.
Json newRequestBody(const std::optional<QString>& requestType, const QString& text);

// Opens the "Send a request" side sheet over `anchor`'s window with the academy's request `types`.
// `sent` runs, while `receiver` lives, once the academy has stored a request; closing the sheet in
// any other way calls nothing. Returns the sheet's layer.
QWidget* openNewRequestSheet(QWidget* anchor, Session& session, const Json& types, const QObject* receiver,
                             std::function<void()> sent);

}  // namespace tlv::tutor
