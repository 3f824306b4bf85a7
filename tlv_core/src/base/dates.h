#pragma once

#include <QDateTime>
#include <QString>

namespace tlv {

// An ISO 8601 date or date-time as sent by the academy (also with a space before the time);
// invalid when it does not parse.
QDateTime parseIsoDateTime(const QString& text);

}  // namespace tlv
