/*
 * Pins the text of a double: the shortest digits that read back as the same value, with an
 * exponent only for very small or large ones, and empty text for NaN and infinity.
 */
#include "base/numbers.h"

#include <limits>

#include <gtest/gtest.h>

namespace tlv {
namespace {

TEST(Numbers, ShortestExactText) {
    // 2^53 + 1 has no double of its own, so that literal is already 9007199254740992 before the
    // call.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {28.3, "28.3"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-7, "1e-7"},
        {0.000001, "0.000001"},
        {1250, "1250"},
        {-2.5, "-2.5"},
        {0, "0"},
        {-0.0, "0"},
        {9007199254740993.0, "9007199254740992"},
        {1e21, "1e+21"},
        {123456789012345680000.0, "123456789012345680000"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {std::numeric_limits<double>::infinity(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(shortestNumber(c.value).toStdString(), c.text) << c.text;
}

}  // namespace
}  // namespace tlv
