/*
 * Checks that the JSON helpers meet missing members and values of the wrong kind with null, an
 * empty list or false, and not with an exception.
 */
#include "json.h"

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

    // Of the five entries only the two objects are kept; 2, null and [] are passed over, so index
    // 1 is {"b":2}.
    EXPECT_EQ(objectsIn(answer, "list").size(), 2);
    EXPECT_EQ(*objectsIn(answer, "list")[1], Json::parse(R"({"b":2})"));
    EXPECT_TRUE(objectsIn(answer, "flag").isEmpty());
    EXPECT_TRUE(objectsIn(answer, "missing").isEmpty());
    EXPECT_TRUE(objectsIn(Json::parse("[]"), "list").isEmpty());
    EXPECT_EQ(objectsOf(member(answer, "list")).size(), 2);

    EXPECT_TRUE(isTrue(answer, "flag"));
    // Only the JSON value true counts, not the text "true" or the number 1.
    EXPECT_FALSE(isTrue(answer, "text"));
    EXPECT_FALSE(isTrue(answer, "one"));
    EXPECT_FALSE(isTrue(answer, "missing"));
}

}  // namespace
}  // namespace tlv
