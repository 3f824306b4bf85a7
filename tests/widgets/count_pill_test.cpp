#include "widgets/count_pill.h"

#include "pixels.h"
#include "style/theme.h"

#include <gtest/gtest.h>

namespace tlv {
namespace {

// The number on gold; an odd count is cut short on the pill (so the label beside it keeps its
// room) and told whole to a screen reader.
TEST(CountPill, ShowsTheNumberOnGold) {
    const struct {
        long long count;
        const char* text;
    } cases[] = {{1, "1"}, {42, "42"}, {999, "999"}, {1000, "999+"}, {9007199254740993LL, "999+"}};
    const int widest = CountPill(1000).sizeHint().width();
    for (const auto& c : cases) {
        CountPill pill(c.count);
        EXPECT_EQ(pill.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(pill.accessibleName(), QString::number(c.count) + QStringLiteral(" unread"));
        EXPECT_GE(pill.sizeHint().width(), pill.sizeHint().height()) << c.text;
        EXPECT_LE(pill.sizeHint().width(), widest) << c.text;
    }
    CountPill three(3);
    test::showAt(three, three.sizeHint());
    EXPECT_TRUE(test::sameColor(test::pixel(&three, {4, three.height() / 2}), colors::gold));
    EXPECT_EQ(three.accessibleName(), QStringLiteral("3 unread"));
}

}  // namespace
}  // namespace tlv
