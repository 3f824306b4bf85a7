/*
 * Reads text first as a date-time and then as a plain date, which becomes the start of that day in
 * local time.
 */
#include "base/dates.h"

#include <QRegularExpression>

namespace tlv {

QDateTime parseIsoDateTime(const QString& text) {
    QString iso = text.trimmed();
    // "2025-03-04 14:30:00" is read like "2025-03-04T14:30:00".
    static const QRegularExpression spacedTime(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}) (\\d{2}:)"));
    // Only a space between a full date and an hour is replaced.
    iso.replace(spacedTime, QStringLiteral("\\1T\\2"));
    QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        const QDate date = QDate::fromString(iso, Qt::ISODate);
        if (date.isValid()) parsed = date.startOfDay();
    }
    return parsed;
}

}  // namespace tlv
