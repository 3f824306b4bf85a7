/*
 * Rewrites a JSON answer into one of the same shape with awkward values. One recursive walk copies
 * objects and arrays, keeps machine fields and swaps other texts and numbers, with running
 * counters choosing each replacement.
 */
#include "demo_odd_data.h"

#include <array>
#include <cstdlib>
#include <set>

namespace demo {
namespace {

// Fields a page reads as machine values rather than shows as they are.
bool machineField(const std::string& key) {
    static const std::set<std::string> keys = {"status",
                                               "kind",
                                               "request_type",
                                               "value",
                                               "url",
                                               "id",
                                               "type",
                                               "active",
                                               "online",
                                               "month",
                                               "on",
                                               "until",
                                               "at",
                                               "code",
                                               "has_pay",
                                               "teacher_weekday",
                                               "teacher_start",
                                               "currency",
                                               "off_days",
                                               "conversation",
                                               "tick"};
    // The length test comes first because size() - 3 would wrap around on a shorter key and make
    // compare throw.
    if (keys.count(key)) return true;
    // Dates and times.
    return key.size() > 3 && (key.compare(key.size() - 3, 3, "_at") == 0 || key == "last_seen");
}

// True only when strtod consumes the whole text: "12.50" passes, "12 min" stops at the space and
// fails. Empty text needs its own test, since there the end pointer would also sit on the
// terminator.
bool numeric(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

class Oddity {
public:
    Json apply(const Json& value, const std::string& key) {
        if (value.is_object()) {
            Json out = Json::object();
            for (auto it = value.begin(); it != value.end(); ++it)
                out[it.key()] = apply(it.value(), it.key());
            return out;
        }
        if (value.is_array()) {
            Json out = Json::array();
            // Items take the array's key, so plain values under "off_days" stay as they are.
            for (const Json& item : value) out.push_back(apply(item, key));
            return out;
        }
        // Tested after objects and arrays, so an object under a machine key is still walked and
        // its fields judged by their own keys.
        if (machineField(key)) return value;
        if (value.is_string()) {
            const std::string& text = value.get_ref<const std::string&>();
            if (numeric(text) || text.empty()) return value;
            if (key == "status_label" || key == "kind_label" || key == "label") return odd::kLongLabel;
            static const std::array<const std::string*, 4> texts = {&odd::kLongWord, &odd::kRightToLeft,
                                                                    &odd::kEmoji, &odd::kMarkup};
            // Texts rotate in walk order: the first becomes the long word, the fifth the long word
            // again.
            return *texts[_strings++ % texts.size()];
        }
        if (value.is_number_float()) return (_floats++ % 2) ? odd::kTiny : odd::kFraction;
        // Integers go 28.3, 28.3, huge, then repeat, so some whole numbers turn into fractions.
        // Booleans and nulls fall through unchanged.
        if (value.is_number_integer())
            return (_integers++ % 3) == 2 ? Json(odd::kHuge) : Json(odd::kFraction);
        return value;
    }

private:
    std::size_t _strings = 0;
    std::size_t _floats = 0;
    std::size_t _integers = 0;
};

}  // namespace

Json oddly(const Json& answer) {
    // A new Oddity starts its counters at zero, so equal answers give equal results. The root has
    // an empty key, which is no machine field.
    return Oddity().apply(answer, {});
}

}  // namespace demo
