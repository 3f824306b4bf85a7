/*
 * Parses, reads and writes JSON without throwing on unexpected types or bad text. The keyed
 * readers go through field(), so a value that is not an object acts like one lacking the key.
 * Several results point into the caller's JSON and copy nothing, so that value must outlive them
 * unchanged.
 */
#include "base/json.h"

#include "base/json_depth.h"
#include "base/numbers.h"

#include <limits>

namespace tlv {

const Json* field(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& member(const Json& object, const char* key) {
    // One shared null gives the returned reference something lasting to refer to when the key is
    // missing.
    static const Json null;
    const Json* value = field(object, key);
    return value ? *value : null;
}

std::optional<QString> textField(const Json& object, const char* key) {
    const Json* value = field(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return toQString(value->get_ref<const std::string&>());
}

QList<const Json*> objectsOf(const Json& list) {
    QList<const Json*> objects;
    if (!list.is_array()) return objects;
    // The pointers lead into `list` itself, so passing a temporary would leave them dangling.
    for (const Json& item : list)
        if (item.is_object()) objects << &item;
    return objects;
}

QList<const Json*> objectsIn(const Json& object, const char* key) {
    const Json* list = field(object, key);
    return list ? objectsOf(*list) : QList<const Json*>{};
}

bool isTrue(const Json& object, const char* key) {
    const Json* value = field(object, key);
    return value && value->is_boolean() && value->get<bool>();
}

std::optional<Json> parseJson(std::string_view text, int maxDepth) {
    // Must come before parsing, since merely destroying a deeply nested value could exhaust the
    // stack.
    if (!jsonNestsWithin(text, maxDepth)) return std::nullopt;
    // With exceptions off, a syntax error yields a discarded value, which the next check turns
    // into nothing.
    Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

QString plainText(const Json& value) {
    if (value.is_string()) return toQString(value.get_ref<const std::string&>());
    // Unsigned comes first because is_number_integer() is also true for unsigned values; read as
    // signed, 18446744073709551615 would show as -1.
    if (value.is_number_unsigned()) return QString::number(value.get<unsigned long long>());
    if (value.is_number_integer()) return QString::number(value.get<long long>());
    if (value.is_number()) return shortestNumber(value.get<double>());
    return {};
}

std::optional<long long> integerOf(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<unsigned long long>();
        // 9223372036854775807 still fits; one more gives nothing instead of wrapping to a negative
        // number.
        if (number > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return std::nullopt;
        return static_cast<long long>(number);
    }
    if (value.is_number_integer()) return value.get<long long>();
    return std::nullopt;
}

std::string dumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tlv
