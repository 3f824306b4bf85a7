#include "academy/academy.h"

namespace tlv {
namespace {

Json textOrNull(const std::optional<QString>& text) {
    return text ? Json(toStdString(*text)) : Json(nullptr);
}

// Reads an optional text field: nothing inside when null or missing; false when of another type.
bool readOptionalText(const Json& json, const char* key, std::optional<QString>& out) {
    const Json* value = field(json, key);
    if (!value || value->is_null()) return true;
    if (!value->is_string()) return false;
    out = toQString(value->get_ref<const std::string&>());
    return true;
}

}  // namespace

Json Academy::toJson() const {
    Json json = Json::object();
    json["name"] = toStdString(name);
    json["origin"] = toStdString(origin);
    json["logo"] = textOrNull(logo);
    json["color"] = textOrNull(color);
    return json;
}

std::optional<Academy> Academy::fromJson(const Json& json) {
    const auto name = textField(json, "name");
    const auto origin = textField(json, "origin");
    if (!name || !origin) return std::nullopt;
    Academy academy{*name, *origin, std::nullopt, std::nullopt};
    if (!readOptionalText(json, "logo", academy.logo) || !readOptionalText(json, "color", academy.color))
        return std::nullopt;
    return academy;
}

}  // namespace tlv
