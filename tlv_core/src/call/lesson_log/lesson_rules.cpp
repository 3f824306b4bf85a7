/*
 * Turns the lesson form's state and the JSON options into answers: which course applies, which
 * parts show, what a save posts, and whether something is still unsaved. The functions work on
 * their arguments alone, so their results can be chained: the id from chosenCourse suits
 * courseRow, and the row it finds, or null, suits parts. A missing value is carried as an empty
 * optional or a null pointer until body writes it out as an empty string.
 */
#include "call/lesson_log/lesson_rules.h"

#include <algorithm>

namespace tlv::call::lesson {

bool wholeJuzLogged(const Json& lesson) {
    const Json& juz = member(lesson, "sabaq_juz");
    return !juz.is_null() && !(juz.is_string() && juz.get<std::string>().empty());
}

const QStringList& allParts() {
    static const QStringList parts = {QStringLiteral("book"),         QStringLiteral("sabaq"),
                                      QStringLiteral("sabqi_manzil"), QStringLiteral("pages"),
                                      QStringLiteral("tajweed_rule"), QStringLiteral("new_words"),
                                      QStringLiteral("reflection")};
    return parts;
}

std::optional<long long> chosenCourse(std::optional<long long> chosen, bool lessonLogged,
                                      const Json& options) {
    if (chosen) return chosen;
    // With a lesson already logged, no course is a real answer, so the default must not replace
    // it.
    if (lessonLogged) return std::nullopt;
    return integerOf(member(options, "default_course"));
}

const Json* courseRow(const Json& options, std::optional<long long> course) {
    if (!course) return nullptr;
    // An entry without a readable id cannot match, because `course` holds a value by now.
    for (const Json* row : objectsIn(options, "courses"))
        if (integerOf(member(*row, "id")) == course) return row;
    return nullptr;
}

namespace {

// Keeps "no list" apart from "empty list": a value that is not an array lets parts fall back to
// the next source, while [] is returned as it stands and shows no parts. Items that are not
// strings are skipped.
std::optional<QStringList> textList(const Json& value) {
    if (!value.is_array()) return std::nullopt;
    QStringList out;
    for (const Json& item : value)
        if (item.is_string()) out << plainText(item);
    return out;
}

}  // namespace

QStringList parts(const Json* course, const Json& options) {
    if (course)
        if (auto fields = textList(member(*course, "fields"))) return *fields;
    if (auto fields = textList(member(options, "default_fields"))) return *fields;
    return allParts();
}

QString courseLabel(const Json& course) {
    return plainText(member(course, "name")) + (isTrue(course, "mine") ? QStringLiteral(" ★") : QString());
}

std::pair<std::optional<long long>, std::optional<long long>> splitKey(const QString& value) {
    // "2:255" gives 2 and 255, "2" gives 2 and nothing, and an empty value gives nothing twice.
    // Pieces after a second colon are ignored.
    const QStringList parts = value.split(u':');
    const auto number = [](const QString& text) -> std::optional<long long> {
        bool ok = false;
        const long long n = text.toLongLong(&ok);
        return ok ? std::optional<long long>(n) : std::nullopt;
    };
    return {number(parts.value(0)), parts.size() > 1 ? number(parts.value(1)) : std::nullopt};
}

long long ayahCount(const Json& surahs, long long surah) {
    // Surahs count from 1 and the list from 0, so surah 1 reads entry 0; the range check keeps the
    // index inside the list.
    if (!surahs.is_array() || surah < 1 || surah > static_cast<long long>(surahs.size())) return 0;
    return integerOf(member(surahs[std::size_t(surah - 1)], "ayahs")).value_or(0);
}

QString withSurah(const QString& value, long long surah, const Json& surahs) {
    const auto [old, ayah] = splitKey(value);
    (void)old;
    // With a surah of 200 ayahs, ayah 7 stays 7 and ayah 255 becomes 1. An unknown surah counts 0
    // ayahs, so a positive ayah becomes 1 there too.
    const long long kept = !ayah || ayahCount(surahs, surah) < *ayah ? 1 : *ayah;
    return QStringLiteral("%1:%2").arg(surah).arg(kept);
}

Json body(const FormState& state) {
    Json out = Json::object();
    // The texts go in first, so the fixed keys below win over a text with the same key.
    for (const auto& [key, text] : state.texts) out[toStdString(key)] = toStdString(text);
    const auto numberOrEmpty = [](std::optional<long long> n) { return n ? Json(*n) : Json(""); };
    out["course"] = numberOrEmpty(state.course);
    out["book"] = numberOrEmpty(state.book);
    // A range and a whole juz exclude each other in the body: the one not in use is sent empty,
    // while the state keeps both.
    out["sabaq_from"] = state.wholeJuz ? "" : toStdString(state.rangeStart);
    out["sabaq_to"] = state.wholeJuz ? "" : toStdString(state.rangeEnd);
    out["sabaq_juz"] = state.wholeJuz ? numberOrEmpty(state.juz) : Json("");
    // An empty page field is filled with the current Mushaf page, but only when the form shows
    // that part; a typed page is left alone.
    const Json& pages = member(out, "pages");
    if ((pages.is_null() || plainText(pages).isEmpty()) && state.parts.contains(QStringLiteral("pages")))
        out["pages"] = toStdString(QString::number(state.mushafPage));
    return out;
}

bool unsaved(const FormState& form, const FormState& saved, const Json& logged) {
    // `parts` and `mushafPage` are not compared, so turning the page does not by itself make the
    // form unsaved.
    if (form.course != saved.course || form.book != saved.book || form.rangeStart != saved.rangeStart ||
        form.rangeEnd != saved.rangeEnd || form.wholeJuz != saved.wholeJuz || form.juz != saved.juz)
        return true;
    for (const auto& [key, text] : form.texts) {
        const auto kept = std::find_if(saved.texts.begin(), saved.texts.end(),
                                       [&key](const auto& entry) { return entry.first == key; });
        // A field made after the last save has no saved text, so the logged lesson supplies it;
        // merely showing a logged remark is then no change.
        const QString before =
            kept != saved.texts.end() ? kept->second : plainText(member(logged, toStdString(key).c_str()));
        if (text != before) return true;
    }
    return false;
}

QMap<QString, QString> errorsOf(const Json& answer, const QString& general, const QSet<QString>& shown) {
    QMap<QString, QString> errors;
    if (answer.is_object()) {
        for (auto it = answer.begin(); it != answer.end(); ++it) {
            QString text;
            // A list of messages becomes one line: "Too short." and "Required." read "Too short.
            // Required."
            if (it->is_array()) {
                QStringList messages;
                for (const Json& message : *it) messages << plainText(message);
                text = messages.join(u' ');
            } else {
                text = plainText(*it);
            }
            errors.insert(toQString(it.key()), text);
        }
    }
    // A message for a field that is not shown stays in the map but does not count as seen. An
    // answer that is not an object leaves the map empty, so the general text is added.
    const bool seen = std::any_of(errors.keyBegin(), errors.keyEnd(),
                                  [&](const QString& key) { return shown.contains(key); });
    if (!seen) errors.insert(QString(), general);
    return errors;
}

}  // namespace tlv::call::lesson
