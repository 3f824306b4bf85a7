/*
 * Turns the status and the date-time of an office record into a tone and a short date for display.
 * Both functions take whatever JSON is there and fall back to blue or to an empty text.
 */
#include "office_pages/office_rules.h"

#include "pages/record_rules.h"

#include <QLocale>
#include <QSet>

namespace tlv::tutor::office {

// Case counts: "open" is amber, but "Open" falls through to blue.
Tone _tone(const Json& status) {
    if (!status.is_string()) return Tone::blue;
    const QString s = toQString(status.get_ref<const std::string&>());
    static const QSet<QString> green{"approved", "done", "answered", "resolved", "paid"};
    static const QSet<QString> red{"rejected", "declined"};
    static const QSet<QString> amber{"open", "pending", "new", "review"};
    if (green.contains(s)) return Tone::green;
    if (red.contains(s)) return Tone::red;
    if (amber.contains(s)) return Tone::amber;
    return Tone::blue;
}

QString _day(const Json& text) {
    if (!text.is_string()) return {};
    const QDateTime parsed = parseIsoDateTime(toQString(text.get_ref<const std::string&>()));
    if (!parsed.isValid()) return {};
    static const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
    // The move to local time can change the day: 22:30 UTC on 4 March reads "5 Mar 2025" at UTC+3.
    return usEnglish.toString(parsed.toLocalTime().date(), QStringLiteral("d MMM yyyy"));
}

}  // namespace tlv::tutor::office
