/*
 * Turns a class's JSON and a moment into the decisions and wording of the Today page. Nothing here
 * reads the clock: `now` is passed in, so calls made with the same moment agree with one another.
 * The time rules rest on startOf and endOf, which answer an invalid QDateTime when the start can't
 * be read, and they test for that before comparing. Lead times are cut to whole minutes, which
 * sets the exact second at which an offer opens.
 */
#include "today/today_rules.h"

#include "base/dates.h"

#include <QLocale>

namespace tlv::tutor::today {
namespace {

QString statusOf(const Json& item) {
    return textField(item, "status").value_or(QString());
}

// Whole minutes and seconds of a duration, cut towards zero as a clock would read them.
long long wholeMinutes(std::chrono::milliseconds d) {
    return std::chrono::duration_cast<std::chrono::minutes>(d).count();
}

// Positive while `to` is still ahead, negative once it has passed.
std::chrono::milliseconds between(const QDateTime& from, const QDateTime& to) {
    return std::chrono::milliseconds(from.msecsTo(to));
}

}  // namespace

// A status that is not text, or not one of those named here, gets amber.
Tone _tone(const Json& status) {
    const QString value = status.is_string() ? plainText(status) : QString();
    if (value == QStringLiteral("held") || value == QStringLiteral("completed")) return Tone::green;
    if (value == QStringLiteral("cancelled")) return Tone::grey;
    if (value == QStringLiteral("scheduled")) return Tone::teal;
    if (value == QStringLiteral("missed") || value == QStringLiteral("absent")) return Tone::red;
    return Tone::amber;
}

// 754 seconds read "12m 34s" and 7500 read "2h 05m", the seconds being dropped from an hour
// upwards. Exactly zero still reads "0m 00s"; "now" begins a millisecond after the start.
QString _countdown(std::chrono::milliseconds duration) {
    if (duration.count() < 0) return QStringLiteral("now");
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    const auto two = [](long long n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (seconds < 3600)
        return QString::number(seconds / 60) + QStringLiteral("m ") + two(seconds % 60) + u's';
    return QString::number(seconds / 3600) + QStringLiteral("h ") + two(seconds / 60 % 60) + u'm';
}

QString greeting(int hour) {
    if (hour < 12) return QStringLiteral("Good morning");
    if (hour < 17) return QStringLiteral("Good afternoon");
    return QStringLiteral("Good evening");
}

QString subtitle(const QDate& day, const QString& timezone) {
    // A fixed locale keeps the day and month names in English, like the text around them, whatever
    // the system's language.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QString text = english.toString(day, QStringLiteral("dddd d MMMM"));
    if (!timezone.isEmpty()) text += QStringLiteral(" · times in ") + zoneName(timezone);
    return text;
}

QDateTime startOf(const Json& item) {
    const QDateTime start = parseIsoDateTime(plainText(member(item, "starts_at")));
    return start.isValid() ? start.toLocalTime() : start;
}

QDateTime endOf(const Json& item) {
    const QDateTime start = startOf(item);
    // A class without minutes ends at the moment it starts.
    return start.isValid() ? start.addSecs(60 * integerOf(member(item, "minutes")).value_or(0)) : start;
}

bool callLive(const Json& item) {
    const Json& call = member(item, "call");
    const QString status = textField(call, "status").value_or(QString());
    return call.is_object() && (status == QStringLiteral("live") || status == QStringLiteral("ringing"));
}

// Takes the first match in list order and does not look for the earliest, so it relies on the list
// being in time order. A class under way still counts; one that ends exactly at `now` does not.
const Json* _next(const QList<const Json*>& classes, const QDateTime& now) {
    for (const Json* item : classes) {
        const QDateTime end = endOf(*item);
        if (!end.isValid() || end <= now) continue;
        if (textField(member(*item, "call"), "status") == QStringLiteral("ended")) continue;
        if (statusOf(*item) == QStringLiteral("cancelled")) continue;
        return item;
    }
    return nullptr;
}

bool heroStartable(const Json& item, const QDateTime& now) {
    const QDateTime start = startOf(item);
    // With 10:00 to go the whole minutes are 10 and the start stays closed; at 9:59 they are 9 and
    // it opens. After the start the number is zero or negative, so it stays open; _next is what
    // drops a class that is over.
    return callLive(item) || (start.isValid() && wholeMinutes(between(now, start)) < 10);
}

QString startLabel(const Json& item, std::optional<long long> starting, const QString& back) {
    // The first test matters: without it, an item with no id would equal an empty `starting` and
    // read "Starting…".
    if (starting && integerOf(member(item, "id")) == starting) return QStringLiteral("Starting…");
    return callLive(item) ? back : QStringLiteral("Start class");
}

// Stricter than heroStartable: a class that has a call in any state, is not scheduled, or has
// reached its end offers no start in its row.
bool rowStartable(const Json& item, const QDateTime& now) {
    const QDateTime start = startOf(item);
    return start.isValid() && member(item, "call").is_null() &&
           statusOf(item) == QStringLiteral("scheduled") && wholeMinutes(between(now, start)) < 10 &&
           endOf(item) > now;
}

bool dimmed(const Json& item, const QDateTime& now) {
    const QDateTime end = endOf(item);
    // A call that runs past the planned end keeps its row undimmed.
    return end.isValid() && end < now && !callLive(item);
}

bool reminderDue(const Json& item, const QDateTime& now) {
    if (statusOf(item) != QStringLiteral("scheduled")) return false;
    const QDateTime start = startOf(item);
    if (!start.isValid()) return false;
    const auto d = between(now, start);
    // Due from 9:59 before the start down to one whole second; half a second is cut to 0 and no
    // longer counts.
    return std::chrono::duration_cast<std::chrono::seconds>(d).count() > 0 && wholeMinutes(d) < 10;
}

QString classCount(qsizetype count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" class") : QStringLiteral(" classes"));
}

QString teachingTime(const Json& minutes) {
    const long long total = integerOf(minutes).value_or(0);
    // 125 minutes read "2h 5m", without the padding that the countdown has; a missing value reads
    // "0h 0m".
    return QString::number(total / 60) + QStringLiteral("h ") + QString::number(total % 60) + u'm';
}

QString zoneName(const QString& zone) {
    // Works on a copy because replace changes the string in place: "America/New_York" becomes
    // "America/New York".
    return QString(zone).replace(u'_', u' ');
}

}  // namespace tlv::tutor::today
