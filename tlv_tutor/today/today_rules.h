#pragma once

#include "base/json.h"
#include "style/theme.h"

#include <chrono>
#include <optional>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The Today page's rules as plain functions of a class object and the time, tested one by one.
namespace tlv::tutor::today {

// A class status to its tone: held and completed green, cancelled grey, scheduled teal, missed and
// absent red, anything else amber.
Tone _tone(const Json& status);

// "now" for a negative duration; "5m 03s" under an hour; "1h 05m" from an hour.
QString _countdown(std::chrono::milliseconds duration);

// "Good morning" before 12, "Good afternoon" before 17, else "Good evening".
QString greeting(int hour);

// The date line, with the teacher's zone when there is one: "Wednesday 16 December · times in
// Europe/London" (underscores as spaces).
QString subtitle(const QDate& day, const QString& timezone);

// A class's start and end, in local time; invalid when "starts_at" does not parse.
QDateTime startOf(const Json& item);
QDateTime endOf(const Json& item);

// The class's call is ringing or live.
bool callLive(const Json& item);

// The next class: the first, in server order, that ends after `now`, whose call has not ended and
// that is not cancelled.
const Json* _next(const QList<const Json*>& classes, const QDateTime& now);

// The hero's Start button: live, or less than 10 whole minutes before the start.
bool heroStartable(const Json& item, const QDateTime& now);
// A row's Start button: no call, scheduled, less than 10 whole minutes before the start, not over.
bool rowStartable(const Json& item, const QDateTime& now);

// The text of a class's start button: "Starting…" while its own start is on its way, `back` when its
// call is live, else "Start class".
QString startLabel(const Json& item, std::optional<long long> starting, const QString& back);
// A row is dimmed once its class is over, unless its call is live.
bool dimmed(const Json& item, const QDateTime& now);
// A reminder is due for a scheduled class starting in 1 s to under 10 min.
bool reminderDue(const Json& item, const QDateTime& now);

// "0 classes", "1 class", "3 classes".
QString classCount(qsizetype count);
// Minutes as "2h 5m".
QString teachingTime(const Json& minutes);
// A zone name for people: "America/New_York" → "America/New York".
QString zoneName(const QString& zone);

}  // namespace tlv::tutor::today
