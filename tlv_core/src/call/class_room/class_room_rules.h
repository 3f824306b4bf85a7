#pragma once

#include "base/json.h"
#include "style/icons.h"
#include "style/theme.h"

#include <optional>

#include <QList>
#include <QString>

// The class room's rules as plain functions of the call record, so that each is tested on its own.
namespace tlv::call {

// The longest time the class clock counts, either way (100,000 minutes): a server's number beyond
// it stops there, so that no sum of class times can overflow.
constexpr long long kClockLimitSeconds = 6'000'000;
long long boundedSeconds(long long seconds);
long long boundedMinutes(long long minutes);

// Seconds as minutes, ":" and two-digit seconds; minutes are not folded into hours (3600 → 60:00).
QString _clock(long long seconds);

// "Ringing" or "Ringing (n)" while ringing, else the record's status_label.
QString statusLabel(const Json& record);

// The label of a `recording` value, "" for any other.
QString recordingLabel(const Json& recording);

// Course, " · Call ", code, and " · " with the recording label when there is one.
QString subtitle(const Json& record);

// The header's tag tone for a status.
Tone statusTone(const QString& status);

// Where the class time stands while live; both false in any other status.
struct TimeFlags {
    bool fiveMinutes = false;  // 300 seconds or fewer left
    bool timeUp = false;       // none left
};
TimeFlags timeFlags(const QString& status, long long minutes, long long elapsedSeconds);

// One of the live panel's notices.
struct LiveNotice {
    QString text;
    Tone tone;
    std::optional<Icon> icon;
};
QList<LiveNotice> liveNotices(const Json& record, const QString& studentName, TimeFlags flags);

// A noted mistake as the record lists it.
struct Mistake {
    long long id = 0;
    QString key;  // "2:255"
    QString kindLabel;
};
QList<Mistake> mistakesOf(const Json& record);

// "1 mistake noted: 2:255 Madd" / "3 mistakes noted: …"; "" without mistakes.
QString mistakesLine(const QList<Mistake>& mistakes);

// The ended summary's blocks of a logged lesson: label and value, in order, only those not empty.
QList<std::pair<QString, QString>> lessonBlocks(const Json& lesson);

// What the teacher is told about the student between two records, for a desktop notification:
// joined (the call went live), left (the record says the student dropped) or back; "" for nothing.
QString presenceNews(const Json& before, const Json& now, const QString& studentName);

// True when the record has every key its status needs, with the right type.
bool wellFormed(const Json& record);

}  // namespace tlv::call
