/*
 * Formats a finite double as the shortest decimal text that reads back to the same value, in plain
 * notation for ordinary magnitudes and with an exponent for very small or large ones.
 */
#include "numbers.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tlv {

QString shortestNumber(double value) {
    if (!std::isfinite(value)) return {};
    if (value == 0) return QStringLiteral("0");  // also -0
    const double magnitude = std::fabs(value);
    const bool plain = magnitude >= 1e-6 && magnitude < 1e21;
    std::array<char, 400> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                            plain ? std::chars_format::fixed : std::chars_format::scientific);
    if (error != std::errc()) return {};
    QString out = QString::fromLatin1(text.data(), end - text.data());
    // "1e-07" reads as "1e-7".
    const qsizetype exponent = out.indexOf(u'e');
    if (exponent >= 0) {
        // Skips the "e" and the sign. The loop stops before the last character, so at least one
        // exponent digit stays.
        qsizetype digits = exponent + 2;
        while (digits < out.size() - 1 && out[digits] == u'0') out.remove(digits, 1);
    }
    return out;
}

}  // namespace tlv
