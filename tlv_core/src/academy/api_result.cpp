#include "academy/api_result.h"

namespace tlv {

const QString ApiResult::kDefaultFallback = QStringLiteral("That didn't work. Try again.");
const QString ApiResult::kConnectionText =
    QStringLiteral("Can't reach the academy. Check your internet connection.");

const Json& ApiResult::map() const {
    static const Json empty = Json::object();
    return _body.is_object() ? _body : empty;
}

QString ApiResult::error(const QString& fallback) const {
    if (_status == 0) return kConnectionText;
    if (!_body.is_object()) return fallback;

    if (const auto detail = textField(_body, "detail")) return *detail;

    if (const Json* errors = field(_body, "errors"); errors && errors->is_array() && !errors->empty()) {
        if (const auto message = textField(errors->front(), "message")) return *message;
    }

    // Field-validation answers map field names to lists of messages; the first in key order wins.
    for (const Json& value : _body) {
        if (value.is_array() && !value.empty() && value.front().is_string())
            return toQString(value.front().get_ref<const std::string&>());
        if (value.is_string() && !value.get_ref<const std::string&>().empty())
            return toQString(value.get_ref<const std::string&>());
    }
    return fallback;
}

}  // namespace tlv
