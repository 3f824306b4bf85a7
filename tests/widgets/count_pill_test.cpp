#include "widgets/count_pill.h"

#include "pixels.h"
#include "style/theme.h"

#include <gtest/gtest.h>

namespace tlv {
namespace {

TEST(CountPill, ShowsTheWholeNumberOnGold) {
    const struct {
        long long count;
        const char* text;
    } cases[] = {{1, "1"}, {42, "42"}, {9007199254740993LL, "9007199254740993"}};
    for (const auto& c : cases) {
        CountPill pill(c.count);
        EXPECT_EQ(pill.text(), QString::fromLatin1(c.text));
        EXPECT_GE(pill.sizeHint().width(), pill.sizeHint().height()) << c.text;
    }
    CountPill three(3);
    test::showAt(three, three.sizeHint());
    EXPECT_TRUE(test::sameColor(test::pixel(&three, {4, three.height() / 2}), colors::gold));
    EXPECT_EQ(three.accessibleName(), QStringLiteral("3 unread"));
}

}  // namespace
}  // namespace tlv
