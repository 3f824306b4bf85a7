#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

namespace tlv {

// Server answers keep their key order (error texts and page layouts depend on it).
using Json = nlohmann::ordered_json;

inline QString toQString(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
inline std::string toStdString(const QString& text) {
    return text.toUtf8().toStdString();
}

// The value under `key` when `object` is an object holding it, else nullptr. Never throws.
const Json* field(const Json& object, const char* key);

// The value under `key`, or null when `object` is not an object or lacks the key. Never throws.
const Json& member(const Json& object, const char* key);

// The text under `key`, or nothing when the key is missing or holds another type.
std::optional<QString> textField(const Json& object, const char* key);

// The objects of the list under `key`, in order; entries that are not objects are left out, and a
// missing key or one that holds no list gives none.
QList<const Json*> objectsIn(const Json& object, const char* key);
// The objects of `list` itself, as above.
QList<const Json*> objectsOf(const Json& list);

// True only when the value under `key` is the boolean true.
bool isTrue(const Json& object, const char* key);

// Deeper than any real answer; copying or destroying a value recurses once per level, so a hostile
// body of thousands of nested lists would otherwise exhaust the stack.
inline constexpr int kMaxJsonDepth = 128;

// Decodes JSON text, or nothing when it is not JSON or nests deeper than `maxDepth`. Never throws.
std::optional<Json> parseJson(std::string_view text, int maxDepth = kMaxJsonDepth);

// A value shown as text: a string as it is, a number in its shortest exact form, anything else "".
QString plainText(const Json& value);

// An integer from a JSON integer; nothing for anything else (text, fraction, null, missing).
std::optional<long long> integerOf(const Json& value);

// Serialises without ever throwing (invalid UTF-8 in strings is replaced).
std::string dumpJson(const Json& value);

}  // namespace tlv
