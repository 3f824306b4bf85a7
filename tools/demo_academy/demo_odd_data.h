#pragma once

#include "demo_http.h"

namespace demo {

// An academy whose records hold the hardest well-typed data a client can get: unbroken words 300
// characters long (a pasted link), a status label of 120 characters, right-to-left names with a
// direction override, emoji, text that looks like markup, fractional and huge numbers. Machine
// fields (statuses, kinds, dates, addresses, identifiers) keep their values, so pages still choose
// their tones, days and links as usual.
Json oddly(const Json& answer);

// The texts and numbers `oddly` puts in, for tests to look for.
namespace odd {
inline const std::string kLongWord = "https://noor.example/lessons/" + std::string(271, 'x');
inline const std::string kLongLabel =
    "Waiting for the quality-control team of the academy to read this report and approve it before "
    "the family can see it all";
inline const std::string kRightToLeft =
    "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF \xD8\xB9\xD9\x84\xD9\x8A \xE2\x80\xAE"
    "evil.exe\xE2\x80\xAC";
inline const std::string kEmoji = "Yusuf \xF0\x9F\x98\x80\xF0\x9F\x8C\x99\xF0\x9F\x93\x96";
inline const std::string kMarkup = "<b>x</b> &amp; <i>y</i>";
inline constexpr double kFraction = 28.3;
inline constexpr double kTiny = 1e-7;
inline constexpr unsigned long long kHuge = 9007199254740993ULL;
}  // namespace odd

}  // namespace demo
