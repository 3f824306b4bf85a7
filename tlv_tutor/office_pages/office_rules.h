#pragma once

#include "base/json.h"
#include "style/theme.h"

#include <QString>

namespace tlv::tutor::office {

// The office pages' status tones; exact match, anything else blue.
Tone _tone(const Json& status);

// A date-time to its local date, "4 Mar 2025"; "" when absent or not a date.
QString _day(const Json& text);

}  // namespace tlv::tutor::office
