/*
 * Pins down how the academy module reads outside data: web addresses, stored JSON and the code a
 * user types. The address table runs each row through webOrigin and then academyOrigin, which may
 * only pass on the same origin or refuse it. The Academy tests go through toJson and fromJson, and
 * the last table checks the request path built from a code. The functions are called directly,
 * with no server and no state shared between tests.
 */
#include "academy/academy.h"

#include "academy/origin.h"
#include "academy/session.h"

#include <gtest/gtest.h>

namespace tlv {
namespace {

// An academy is reached over https only; plain http only on this computer (the demo, tests).
TEST(Origin, KeepsSchemeHostAndOnlyAnExplicitPort) {
    const struct {
        const char* url;
        const char* origin;  // nullptr: no usable origin
        bool academy;        // usable as an academy's origin
    } cases[] = {
        {"https://noor.example/accounts/login/?next=/", "https://noor.example", true},
        {"http://noor.localhost:8000/login", "http://noor.localhost:8000", true},
        {"https://Noor.Example:443/x", "https://noor.example", true},
        {"http://noor.example:80", "http://noor.example", false},
        {"https://noor.example:8443", "https://noor.example:8443", true},
        {"http://[::1]:9000/a", "http://[::1]:9000", true},
        {"http://127.0.0.9:8000/", "http://127.0.0.9:8000", true},
        {"http://LOCALHOST/", "http://localhost", true},
        {"http://localhost.example/", "http://localhost.example", false},
        {"http://127.0.0.1.example/", "http://127.0.0.1.example", false},
        {"http://10.0.0.5/", "http://10.0.0.5", false},
        {"ftp://noor.example/", nullptr, false},
        {"noor.example/login", nullptr, false},
        {"/accounts/login/", nullptr, false},
        {"https://", nullptr, false},
        {"", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto origin = webOrigin(QString::fromUtf8(c.url));
        if (c.origin) {
            ASSERT_TRUE(origin.has_value());
            EXPECT_EQ(origin->toStdString(), c.origin);
        } else {
            // The streamed text is evaluated only when the check fails, which is exactly when the
            // optional holds a value to read.
            EXPECT_FALSE(origin.has_value()) << origin->toStdString();
        }
        EXPECT_EQ(academyOrigin(QString::fromUtf8(c.url)), c.academy ? origin : std::nullopt);
    }
}

TEST(Academy, JsonRoundTripKeepsNulls) {
    const Academy academy{QStringLiteral("Noor"), QStringLiteral("https://noor.example"), std::nullopt,
                          QStringLiteral("#0E7C66")};
    const Json json = academy.toJson();
    // Compared as text, which also fixes the key order and shows a missing logo written as null,
    // not left out.
    EXPECT_EQ(json.dump(),
              R"({"name":"Noor","origin":"https://noor.example","logo":null,"color":"#0E7C66"})");
    EXPECT_EQ(Academy::fromJson(json), academy);
}

TEST(Academy, DataThatDoesNotDecodeIsAbsent) {
    // A missing name or origin, a value of the wrong type and a top level that is no object each
    // refuse the whole academy; a bad logo is not just dropped.
    for (const char* text : {R"({"origin":"https://a.example"})", R"({"name":"A"})",
                             R"({"name":1,"origin":"x"})", R"({"name":"A","origin":"x","logo":5})",
                             R"({"name":"A","origin":"x","color":[]})", R"([])", R"("text")"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Academy::fromJson(Json::parse(text)).has_value());
    }
    // The counterpart to the refusals: logo and color may be absent altogether.
    EXPECT_TRUE(Academy::fromJson(Json::parse(R"({"name":"A","origin":"x"})")).has_value());
}

TEST(LookupPath, TrimsAndEncodesTheCode) {
    // Only the outer blanks go; one inside becomes a plus sign. Other characters are escaped byte
    // by byte in UTF-8, so the Arabic letter nun becomes %D9%86.
    const struct {
        const char* code;
        const char* path;
    } cases[] = {
        {"DEMO", "/api/academy/verify-code/?code=DEMO"},
        {"  demo \t", "/api/academy/verify-code/?code=demo"},
        {"a b&c=d", "/api/academy/verify-code/?code=a+b%26c%3Dd"},
        {"نور/1?", "/api/academy/verify-code/?code=%D9%86%D9%88%D8%B1%2F1%3F"},
        {"x-y_z.~", "/api/academy/verify-code/?code=x-y_z.~"},
    };
    for (const auto& c : cases) EXPECT_EQ(lookupPath(QString::fromUtf8(c.code)).toStdString(), c.path);
}

}  // namespace
}  // namespace tlv
