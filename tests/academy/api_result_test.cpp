/*
 * Checks which text a failed request shows the user, and what map() returns for bodies of
 * different kinds. Each row of the table gives a status, a JSON body and perhaps a fallback; the
 * parameterised test builds an ApiResult from them and compares error() with the expected text. No
 * network is involved, so the order of the rules can be tested by itself.
 */
#include "academy/api_result.h"

#include <gtest/gtest.h>

namespace tlv {
namespace {

struct ErrorCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char* name;
    int status;
    const char* body;  // JSON text, or nullptr for no body
    // With nullptr, error() is called without an argument and its built-in default text applies.
    const char* fallback;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name; it must stay in
// the namespace of ErrorCase.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

// A null pointer gives a null Json, which stands for an answer without a body and differs from the
// empty object {}.
Json parsed(const char* text) {
    return text ? Json::parse(text) : Json();
}

class ErrorText : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorText, FirstRuleThatApplies) {
    const ErrorCase& c = GetParam();
    const ApiResult result(c.status, parsed(c.body));
    const QString text = c.fallback ? result.error(QString::fromUtf8(c.fallback)) : result.error();
    EXPECT_EQ(text.toStdString(), c.expected);
}

constexpr const char* kConnection = "Can't reach the academy. Check your internet connection.";
constexpr const char* kDefault = "That didn't work. Try again.";

// The rows follow the precedence: status 0, then a text "detail" (even an empty one), then the
// first message in "errors", then the first field with usable text, then the fallback. For
// {"a":"","b":[],"c":[1],"d":["Found."]} the first three fields yield nothing, so "Found." is the
// result.
INSTANTIATE_TEST_SUITE_P(
    Rules, ErrorText,
    ::testing::Values(
        ErrorCase{"status0_ignores_fallback", 0, nullptr, "Not sent. Try again.", kConnection},
        ErrorCase{"status0_ignores_body", 0, R"({"detail":"x"})", nullptr, kConnection},
        ErrorCase{"no_body_gives_fallback", 500, nullptr, "The class couldn't start.",
                  "The class couldn't start."},
        ErrorCase{"list_body_gives_fallback", 400, R"(["a"])", nullptr, kDefault},
        ErrorCase{"text_body_gives_fallback", 400, R"("oops")", nullptr, kDefault},
        ErrorCase{"detail_text", 403, R"({"detail":"Not allowed.","errors":[{"message":"m"}]})", nullptr,
                  "Not allowed."},
        ErrorCase{"empty_detail_kept", 400, R"({"detail":""})", "fb", ""},
        ErrorCase{"detail_not_text_skipped", 400, R"({"detail":5,"errors":[{"message":"From errors."}]})",
                  nullptr, "From errors."},
        ErrorCase{
            "errors_first_message", 400,
            R"({"status":400,"errors":[{"message":"Incorrect code.","code":"incorrect_code"},{"message":"second"}]})",
            nullptr, "Incorrect code."},
        ErrorCase{"errors_first_without_message_falls_to_fields", 400,
                  R"({"errors":[{"code":"x"}],"email":["Enter a valid email."]})", nullptr,
                  "Enter a valid email."},
        ErrorCase{"field_list", 400, R"({"details":["Please describe the request."]})", nullptr,
                  "Please describe the request."},
        ErrorCase{"first_key_in_received_order", 400, R"({"zeta":["Zeta first."],"alpha":["Alpha second."]})",
                  nullptr, "Zeta first."},
        ErrorCase{"text_value_before_list", 400, R"({"b":"Plain text.","a":["List."]})", nullptr,
                  "Plain text."},
        ErrorCase{"empty_text_and_list_skipped", 400, R"({"a":"","b":[],"c":[1],"d":["Found."]})", nullptr,
                  "Found."},
        ErrorCase{"nothing_found", 400, R"({"a":1,"b":{"c":"nested"},"d":[]})", "Fallback.", "Fallback."},
        ErrorCase{"empty_object", 404, R"({})", nullptr, kDefault}),
    [](const ::testing::TestParamInfo<ErrorCase>& row) { return std::string(row.param.name); });

// For a list or no body at all map() is an empty object, so a caller can look up keys without
// checking the body's kind first.
TEST(ApiResult, MapIsTheBodyOnlyWhenItIsAnObject) {
    EXPECT_EQ(ApiResult(200, Json::parse(R"({"a":1})")).map().at("a"), 1);
    EXPECT_TRUE(ApiResult(200, Json::parse("[1,2]")).map().is_object());
    EXPECT_TRUE(ApiResult(200, Json::parse("[1,2]")).map().empty());
    EXPECT_TRUE(ApiResult(204, Json()).map().empty());
}

}  // namespace
}  // namespace tlv
