/*
 * Derives labels, tones, notices, time flags, mistake lists and desktop news from a call record,
 * and tells whether a record is complete enough to use. Nothing is remembered between calls: a
 * result rests on the arguments alone, so it can be worked out afresh for each record or clock
 * tick. The status text steers most of the choices. Numbers from the server are bounded before any
 * arithmetic on them.
 */
#include "call/class_room/class_room_rules.h"

#include <algorithm>

namespace tlv::call {
namespace {

// Without a readable status this gives "", which equals none of the statuses compared below, so
// such a record counts as neither ringing nor live.
QString statusOf(const Json& record) {
    return textField(record, "status").value_or(QString());
}

bool isText(const Json& object, const char* key) {
    return member(object, key).is_string();
}

bool isInteger(const Json& object, const char* key) {
    return integerOf(member(object, key)).has_value();
}

}  // namespace

// Both directions stop at the limit: -7,000,000 becomes -6,000,000. Negating or subtracting
// bounded values then stays far inside a long long.
long long boundedSeconds(long long seconds) {
    return std::clamp(seconds, -kClockLimitSeconds, kClockLimitSeconds);
}

// The limit is 100,000 minutes, so the result times 60 is at most 6,000,000, the same bound as for
// seconds. Bounding has to come before that multiplication, which could itself overflow on a huge
// number.
long long boundedMinutes(long long minutes) {
    return std::clamp(minutes, -kClockLimitSeconds / 60, kClockLimitSeconds / 60);
}

// The sign is set aside first, because / and % of a negative number would put a minus in both
// parts. -65 gives magnitude 65, then "1" and "05", so "-1:05"; -5 gives "-0:05", where the
// minutes alone would lose the sign.
QString _clock(long long seconds) {
    seconds = boundedSeconds(seconds);
    const bool negative = seconds < 0;
    const long long magnitude = negative ? -seconds : seconds;
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 60) + u':' +
           QStringLiteral("%1").arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

QString statusLabel(const Json& record) {
    if (statusOf(record) == QStringLiteral("ringing")) {
        // A count that can't be read is taken as 0 and shows plain "Ringing"; the number appears
        // from the second ring on.
        const long long rings = integerOf(member(record, "rings")).value_or(0);
        return rings <= 1 ? QStringLiteral("Ringing") : QStringLiteral("Ringing (%1)").arg(rings);
    }
    return plainText(member(record, "status_label"));
}

QString recordingLabel(const Json& recording) {
    // Only a string is compared; null, a number or an unlisted word ends in the empty label, which
    // subtitle() leaves out together with its separator.
    const QString value = recording.is_string() ? plainText(recording) : QString();
    if (value == QStringLiteral("on")) return QStringLiteral("Recording");
    if (value == QStringLiteral("privacy")) return QStringLiteral("Not recorded: sisters' privacy");
    if (value == QStringLiteral("no_consent")) return QStringLiteral("Not recorded: no family consent");
    return {};
}

QString subtitle(const Json& record) {
    QString text = plainText(member(member(record, "student"), "course")) + QStringLiteral(" · Call ") +
                   plainText(member(record, "code"));
    const QString recording = recordingLabel(member(record, "recording"));
    if (!recording.isEmpty()) text += QStringLiteral(" · ") + recording;
    return text;
}

Tone statusTone(const QString& status) {
    if (status == QStringLiteral("live")) return Tone::green;
    if (status == QStringLiteral("ringing")) return Tone::amber;
    if (status == QStringLiteral("ended")) return Tone::grey;
    // Red is the fallback: "missed" and "declined" get it, and so does an empty or unfamiliar
    // status.
    return Tone::red;
}

TimeFlags timeFlags(const QString& status, long long minutes, long long elapsedSeconds) {
    if (status != QStringLiteral("live")) return {};
    // With 30 minutes and 1500 seconds gone, 1800 - 1500 = 300 sets fiveMinutes only; at 1800
    // seconds both flags are set. An overrun makes this negative and keeps both, so timeUp implies
    // fiveMinutes.
    const long long remaining = boundedMinutes(minutes) * 60 - boundedSeconds(elapsedSeconds);
    return {remaining <= 300, remaining <= 0};
}

// The list order is the order on screen: the call's status, then the class time, then who has
// dropped out. The status notices exclude one another, while the other two kinds can join any of
// them.
QList<LiveNotice> liveNotices(const Json& record, const QString& studentName, TimeFlags flags) {
    QList<LiveNotice> notices;
    const QString status = statusOf(record);
    if (status == QStringLiteral("ringing")) {
        QStringList places;
        const Json& delivered = member(member(record, "ring"), "delivered");
        // Entries that aren't strings are passed over. When no place is left, the general sentence
        // about the student's phone and computer stands in.
        if (delivered.is_array())
            for (const Json& place : delivered)
                if (place.is_string()) places << plainText(place);
        if (!places.isEmpty())
            notices << LiveNotice{QStringLiteral("Ringing on ") + places.join(QStringLiteral(", ")) + u'.',
                                  Tone::amber, Icon::phone};
        else
            notices << LiveNotice{
                QStringLiteral("Ringing ") + studentName + QStringLiteral("'s phone and computer…"),
                Tone::amber, Icon::phone};
    } else if (status == QStringLiteral("missed")) {
        notices << LiveNotice{
            QStringLiteral("No answer. Ring again, or end the class so the office can follow up."), Tone::red,
            Icon::alertCircle};
    } else if (status == QStringLiteral("declined")) {
        notices << LiveNotice{QStringLiteral("The call was declined."), Tone::red, Icon::alertCircle};
    }
    // Both flags are set once the time is up, so timeUp has to be ruled out here or the two clock
    // notices would appear together.
    if (flags.fiveMinutes && !flags.timeUp)
        notices << LiveNotice{
            QStringLiteral("5 minutes left. Start wrapping up: set the homework and save the lesson."),
            Tone::amber, Icon::clock};
    if (flags.timeUp)
        notices << LiveNotice{QStringLiteral("The class time is up. End the class when you're ready."),
                              Tone::red, Icon::clock};
    const Json& dropped = member(record, "dropped");
    if (dropped.is_object()) {
        const bool student = textField(dropped, "who") == QStringLiteral("student");
        notices << LiveNotice{(student ? studentName : QStringLiteral("The teacher")) +
                                  QStringLiteral(" left the class. Waiting for them to come back."),
                              Tone::amber, std::nullopt};
    }
    return notices;
}

QList<Mistake> mistakesOf(const Json& record) {
    QList<Mistake> mistakes;
    for (const Json* item : objectsIn(record, "mistakes")) {
        const auto id = integerOf(member(*item, "id"));
        const auto surah = integerOf(member(*item, "surah"));
        const auto ayah = integerOf(member(*item, "ayah"));
        // The id is what a removal is asked by, and surah and ayah make the key, as 2 and 255 make
        // "2:255". An entry lacking one of them is left out and not counted.
        if (!id || !surah || !ayah) continue;
        mistakes << Mistake{*id, QStringLiteral("%1:%2").arg(*surah).arg(*ayah),
                            plainText(member(*item, "kind_label"))};
    }
    return mistakes;
}

QString mistakesLine(const QList<Mistake>& mistakes) {
    if (mistakes.isEmpty()) return {};
    QStringList each;
    for (const Mistake& mistake : mistakes) each << mistake.key + u' ' + mistake.kindLabel;
    return QString::number(mistakes.size()) +
           (mistakes.size() == 1 ? QStringLiteral(" mistake") : QStringLiteral(" mistakes")) +
           QStringLiteral(" noted: ") + each.join(QStringLiteral(", "));
}

QList<std::pair<QString, QString>> lessonBlocks(const Json& lesson) {
    // The order of this table is the order of the blocks; a key of the lesson that isn't listed
    // here isn't shown.
    static const std::pair<const char*, const char*> keys[] = {
        {"sabaq", "Sabaq"},       {"sabqi", "Sabqi"},     {"manzil", "Manzil"},
        {"homework", "Homework"}, {"remarks", "Remarks"}, {"pages", "Pages"}};
    QList<std::pair<QString, QString>> blocks;
    for (const auto& [key, label] : keys) {
        const QString value = plainText(member(lesson, key));
        if (!value.isEmpty()) blocks.push_back({QString::fromLatin1(label), value});
    }
    return blocks;
}

namespace {

// Only the student's absence counts: a record saying that the teacher dropped gives no news.
bool studentDropped(const Json& record) {
    const Json& dropped = member(record, "dropped");
    return dropped.is_object() && textField(dropped, "who") == QStringLiteral("student");
}

}  // namespace

QString presenceNews(const Json& before, const Json& now, const QString& studentName) {
    const QString was = textField(before, "status").value_or(QString());
    const QString is = textField(now, "status").value_or(QString());
    if (is != QStringLiteral("live")) return {};
    // Any earlier status but live, such as ringing, makes this a join. It is decided before the
    // dropped state is looked at, so a change to live gives one piece of news.
    if (was != QStringLiteral("live") && !was.isEmpty())
        return studentName + QStringLiteral(" joined the class");
    // With no earlier status there is nothing to compare, so a class first seen already live isn't
    // announced as a join.
    if (was.isEmpty()) return {};
    if (studentDropped(now) && !studentDropped(before))
        return studentName + QStringLiteral(" left the class");
    if (!studentDropped(now) && studentDropped(before))
        return studentName + QStringLiteral(" is back in the class");
    // Both records are live with the same dropped state, so repeated polls don't repeat the news.
    return {};
}

bool wellFormed(const Json& record) {
    if (!record.is_object() || !isText(record, "status") || !isInteger(record, "minutes")) return false;
    const QString status = statusOf(record);
    // A ringing record needs its count but no status_label, because statusLabel() words that
    // status itself; the other statuses need the label.
    if (status == QStringLiteral("ringing") && !isInteger(record, "rings")) return false;
    if (status != QStringLiteral("ringing") && !isText(record, "status_label")) return false;
    const Json& student = member(record, "student");
    if (!student.is_object() || !isText(student, "name") || !isText(student, "course") ||
        !isInteger(student, "id"))
        return false;
    if (status != QStringLiteral("ended") && (!isInteger(record, "page") || !isText(record, "script")))
        return false;
    // Earlier statuses may come without an id. A "missed" record, for example, passes with status,
    // minutes, status_label, student, page and script.
    if ((status == QStringLiteral("live") || status == QStringLiteral("ended")) && !isInteger(record, "id"))
        return false;
    return true;
}

}  // namespace tlv::call
