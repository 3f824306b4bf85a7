/*
 * Checks that reading JSON of unknown shape fails softly: a lookup of a missing name or in a value
 * of the wrong kind gives null, empty or false instead of throwing, and parsing gives no value for
 * broken or too deeply nested text.
 */
#include "base/json.h"

#include <gtest/gtest.h>

namespace tlv {
namespace {

TEST(Json, MembersOfAnythingNeverThrow) {
    const Json answer =
        Json::parse(R"({"list":[{"a":1},2,null,{"b":2},[]],"flag":true,"text":"true","one":1})");
    EXPECT_EQ(member(answer, "one"), Json(1));
    EXPECT_TRUE(member(answer, "missing").is_null());
    EXPECT_TRUE(member(Json::parse("[1]"), "one").is_null());
    EXPECT_TRUE(member(Json("text"), "one").is_null());

    // Only the two objects count: the number, the null and the empty array are skipped, so {"b":2}
    // has index 1 here although it is fourth in the list.
    EXPECT_EQ(objectsIn(answer, "list").size(), 2);
    EXPECT_EQ(*objectsIn(answer, "list")[1], Json::parse(R"({"b":2})"));
    EXPECT_TRUE(objectsIn(answer, "flag").isEmpty());
    EXPECT_TRUE(objectsIn(answer, "missing").isEmpty());
    EXPECT_TRUE(objectsIn(Json::parse("[]"), "list").isEmpty());
    EXPECT_EQ(objectsOf(member(answer, "list")).size(), 2);

    EXPECT_TRUE(isTrue(answer, "flag"));
    EXPECT_FALSE(isTrue(answer, "text"));
    EXPECT_FALSE(isTrue(answer, "one"));
    EXPECT_FALSE(isTrue(answer, "missing"));
}

TEST(Json, ParsingRefusesWhatNestsTooDeep) {
    // The depth is the number of open containers: nested(2, "[", "]") gives "[[1]]".
    const auto nested = [](int depth, const char* open, const char* close) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += "1";
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    const struct {
        std::string text;
        bool parses;
    } cases[] = {
        {nested(3, "[", "]"), true},
        {nested(kMaxJsonDepth, "[", "]"), true},
        {nested(kMaxJsonDepth + 1, "[", "]"), false},
        {nested(kMaxJsonDepth + 1, "{\"k\":", "}"), false},
        {nested(100'000, "[", "]"), false},
        {R"({"a":"[[[[\"[[[["})", true},
        {"", false},
        {"{broken", false},
        {"[1,2]", true},
    };
    for (const auto& c : cases) EXPECT_EQ(parseJson(c.text).has_value(), c.parses) << c.text.substr(0, 40);
    // The second argument replaces the default limit, so four levels against 3 are refused.
    EXPECT_EQ(parseJson(nested(4, "[", "]"), 3), std::nullopt);
    EXPECT_EQ(*parseJson(R"({"b":1,"a":2})"), Json::parse(R"({"b":1,"a":2})"));
}

}  // namespace
}  // namespace tlv
