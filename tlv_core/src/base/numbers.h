#pragma once

#include <QString>

namespace tlv {

// The shortest text that reads back as exactly `value`: 28.3, not 28.300000000000001. Plain decimals
// from a millionth up to 1e21, like a browser prints numbers; beyond that "1e-7", "1.5e+21".
// Not a number or infinite: "".
QString shortestNumber(double value);

}  // namespace tlv
