#pragma once

#include "base/json.h"

#include <optional>
#include <utility>
#include <vector>

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// The lesson log's rules as plain functions of its state and the options.
namespace tlv::call::lesson {

// Whether a logged lesson is a whole juz: its "sabaq_juz" holds one (null and "" are none).
bool wholeJuzLogged(const Json& lesson);

// The seven parts of the form, all of them when neither the course nor the options name any.
const QStringList& allParts();

// The course chosen: the one chosen, else (only when nothing is logged yet) the options' default.
std::optional<long long> chosenCourse(std::optional<long long> chosen, bool lessonLogged,
                                      const Json& options);
// The first course whose "id" is `course`.
const Json* courseRow(const Json& options, std::optional<long long> course);
// The parts of the form: the course's "fields", else the options' "default_fields", else all.
QStringList parts(const Json* course, const Json& options);
// A course as listed: its name, with " ★" for the teacher's own.
QString courseLabel(const Json& course);

// The value an ayah picker reports when surah `surah` is chosen: "s:a", where a is the ayah chosen
// so far, or 1 when none was or the new surah is shorter.
QString withSurah(const QString& value, long long surah, const Json& surahs);
// The ayah count of surah `surah` (its entry in the list by position), 0 when there is none.
long long ayahCount(const Json& surahs, long long surah);
// The surah and ayah of a picker value; nothing where a part does not read as a number.
std::pair<std::optional<long long>, std::optional<long long>> splitKey(const QString& value);

// Everything the form holds when it is saved.
struct FormState {
    std::vector<std::pair<QString, QString>> texts;  // the free-text fields made so far, in that order
    std::optional<long long> course;
    std::optional<long long> book;
    QString rangeStart;
    QString rangeEnd;
    bool wholeJuz = false;
    std::optional<long long> juz;
    QStringList parts;
    int mushafPage = 0;
};
// The body posted to ".../lesson/", keys in the order the academy reads them.
Json body(const FormState& state);

// Whether `form` holds anything not in `saved` (the form as last saved, or as it started): a choice
// or range that differs, or a text that differs from the saved one (from `logged`, the lesson the
// form started from, for a field made since).
bool unsaved(const FormState& form, const FormState& saved, const Json& logged);

// A refused save's messages by field key. The general text (under "") is added when none of them
// is for a field in `shown`, so that a refusal never goes unseen.
QMap<QString, QString> errorsOf(const Json& answer, const QString& general, const QSet<QString>& shown);

}  // namespace tlv::call::lesson
