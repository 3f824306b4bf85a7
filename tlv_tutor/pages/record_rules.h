#pragma once

#include "base/dates.h"
#include "base/json.h"
#include "style/theme.h"

#include <QDateTime>
#include <QString>

namespace tlv::tutor {

// The small rules the record pages share.

// A student's presence: "Online now", "Not seen yet", "Seen 12 min ago", "Seen 5 h ago" or
// "Seen 4 Mar" (local time), measured against `now`.
QString _seen(bool online, const Json& lastSeen, const QDateTime& now);

// A record's machine status to its tone; exact match, anything else grey.
Tone _toneFor(const Json& status);

// An amount without currency: "1,250", "1,250.50"; text that is not a number comes back as it is,
// null (and anything that is neither a number nor a text) as "".
QString money(const Json& value);

// A date to its month: "March 2025" (the date as written, not moved to local time); text that is
// not an ISO 8601 date comes back as it is, null as "".
QString monthOf(const Json& text);

}  // namespace tlv::tutor
