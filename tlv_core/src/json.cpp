/*
 * Reads fields from JSON that may lack them or hold another type, answering with null, an empty
 * value or false instead of throwing. Lookups by key go through field(), while parseJson() checks
 * the nesting before it hands text to the parser.
 */
#include "json.h"

namespace tlv {

const Json* field(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& member(const Json& object, const char* key) {
    // One null for the whole process, so the reference returned for an absent key does not dangle.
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
    // These point into `list`, so they hold only while it lives and is not modified.
    QList<const Json*> objects;
    if (!list.is_array()) return objects;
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

namespace {

// The deepest nesting of lists and objects in `text`, counted without recursion; brackets inside
// strings do not count. Stops counting once past `limit`.
bool nestsWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string and a bracket behind it stays uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[[" stops at the third bracket, when the depth reaches 3.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::optional<Json> parseJson(std::string_view text, int maxDepth) {
    if (!nestsWithin(text, maxDepth)) return std::nullopt;
    Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::string dumpJson(const Json& value) {
    // Invalid UTF-8 is replaced with U+FFFD; the default handler would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tlv
