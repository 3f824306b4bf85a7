/*
 * Words presence, status, amounts and months for the record pages. Each rule works from its
 * arguments alone and answers unusable input with a neutral tone, a fixed phrase or the text as it
 * came, so the pages can pass raw JSON fields.
 */
#include "pages/record_rules.h"

#include <algorithm>
#include <cmath>

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace tlv::tutor {
namespace {

// Built on first use and then shared. A fixed locale keeps separators and month names the same on
// every computer.
const QLocale& usEnglish() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

}  // namespace

// `online` wins over any `lastSeen`, which isn't even read then.
QString _seen(bool online, const Json& lastSeen, const QDateTime& now) {
    if (online) return QStringLiteral("Online now");
    if (!lastSeen.is_string()) return QStringLiteral("Not seen yet");
    const QDateTime seen = parseIsoDateTime(plainText(lastSeen));
    if (!seen.isValid()) return QStringLiteral("Not seen yet");
    // A clock a little ahead of ours is "just now", not a negative time.
    const qint64 elapsedMs = std::max<qint64>(0, seen.msecsTo(now));
    // Both divisions round down, and the larger unit is tested first. 90 minutes are 5,400,000 ms,
    // so hours is 1 and the result "Seen 1 h ago"; at 59 minutes hours is 0 and the minutes are
    // shown.
    const qint64 hours = elapsedMs / 3'600'000;
    const qint64 minutes = elapsedMs / 60'000;
    if (hours >= 24)
        return QStringLiteral("Seen ") + usEnglish().toString(seen.toLocalTime(), QStringLiteral("d MMM"));
    if (hours >= 1) return QStringLiteral("Seen %1 h ago").arg(hours);
    return QStringLiteral("Seen %1 min ago").arg(minutes);
}

Tone _toneFor(const Json& status) {
    if (!status.is_string()) return Tone::grey;
    const QString s = toQString(status.get_ref<const std::string&>());
    static const QSet<QString> green{"sent", "approved", "paid", "answered", "completed", "ended"};
    static const QSet<QString> amber{"draft", "to_write", "pending", "ringing"};
    static const QSet<QString> red{"returned", "missed", "declined", "rejected"};
    static const QSet<QString> blue{"submitted", "waiting", "review"};
    if (green.contains(s)) return Tone::green;
    if (amber.contains(s)) return Tone::amber;
    if (red.contains(s)) return Tone::red;
    if (blue.contains(s)) return Tone::blue;
    return Tone::grey;
}

QString money(const Json& value) {
    const QString text = plainText(value);
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    // "nan" and "inf" can parse as numbers, so they are turned away here and shown as written.
    if (!ok || !std::isfinite(number)) return text;
    // Below 9.0e15 a double holds whole numbers exactly and the cast can't overflow. 1250.0
    // becomes "1,250"; 1250.5 goes on to the two decimals below, "1,250.50".
    if (number == std::floor(number) && std::abs(number) < 9.0e15)
        return usEnglish().toString(static_cast<qlonglong>(number));
    return usEnglish().toString(number, 'f', 2);
}

QString monthOf(const Json& text) {
    if (!text.is_string()) return plainText(text);
    const QString raw = toQString(text.get_ref<const std::string&>());
    const QDateTime parsed = parseIsoDateTime(raw);
    if (!parsed.isValid()) return raw;
    // The date as written, whatever offset it carries.
    return usEnglish().toString(parsed.date(), QStringLiteral("MMMM yyyy"));
}

}  // namespace tlv::tutor
