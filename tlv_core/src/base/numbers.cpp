#include "base/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tlv {

QString shortestNumber(double value) {
    if (!std::isfinite(value)) return {};
    if (value == 0) return QStringLiteral("0");  // also -0
    // The shortest digits that read back as the value, as "d.ddde±x"; then written out as a
    // browser writes numbers.
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                            std::chars_format::scientific);
    if (error != std::errc()) return {};
    const std::string text(buffer.data(), end);
    const std::size_t e = text.find('e');
    std::string digits = text.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1);  // the point
    const int exponent = std::atoi(text.c_str() + e + 1);
    const int count = int(digits.size());

    std::string out = value < 0 ? "-" : "";
    if (exponent >= 21 || exponent < -6) {
        out += digits.substr(0, 1);
        if (count > 1) out.append(1, '.').append(digits, 1);
        out += exponent > 0 ? "e+" : "e-";
        out += std::to_string(std::abs(exponent));
    } else if (exponent >= 0) {
        if (count <= exponent + 1)
            out += digits + std::string(std::size_t(exponent + 1 - count), '0');
        else
            out.append(digits, 0, std::size_t(exponent + 1))
                .append(1, '.')
                .append(digits, std::size_t(exponent + 1));
    } else {
        // Appended piece by piece: GCC 12 at -O3 wrongly warns about "0." + a temporary string.
        out.append("0.").append(std::size_t(-exponent - 1), '0').append(digits);
    }
    return QString::fromStdString(out);
}

}  // namespace tlv
