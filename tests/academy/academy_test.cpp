#include "academy/academy.h"

#include "academy/origin.h"
#include "academy/session.h"

#include <gtest/gtest.h>

namespace tlv {
namespace {

TEST(Origin, KeepsSchemeHostAndOnlyAnExplicitPort) {
    const struct {
        const char* url;
        const char* origin;  // nullptr: no usable origin
    } cases[] = {
        {"https://noor.example/accounts/login/?next=/", "https://noor.example"},
        {"http://noor.localhost:8000/login", "http://noor.localhost:8000"},
        {"https://Noor.Example:443/x", "https://noor.example"},
        {"http://noor.example:80", "http://noor.example"},
        {"https://noor.example:8443", "https://noor.example:8443"},
        {"http://[::1]:9000/a", "http://[::1]:9000"},
        {"ftp://noor.example/", nullptr},
        {"noor.example/login", nullptr},
        {"/accounts/login/", nullptr},
        {"https://", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto origin = webOrigin(QString::fromUtf8(c.url));
        if (c.origin) {
            ASSERT_TRUE(origin.has_value());
            EXPECT_EQ(origin->toStdString(), c.origin);
        } else {
            EXPECT_FALSE(origin.has_value()) << origin->toStdString();
        }
    }
}

TEST(Academy, JsonRoundTripKeepsNulls) {
    const Academy academy{QStringLiteral("Noor"), QStringLiteral("https://noor.example"), std::nullopt,
                          QStringLiteral("#0E7C66")};
    const Json json = academy.toJson();
    EXPECT_EQ(json.dump(),
              R"({"name":"Noor","origin":"https://noor.example","logo":null,"color":"#0E7C66"})");
    EXPECT_EQ(Academy::fromJson(json), academy);
}

TEST(Academy, DataThatDoesNotDecodeIsAbsent) {
    for (const char* text : {R"({"origin":"https://a.example"})", R"({"name":"A"})",
                             R"({"name":1,"origin":"x"})", R"({"name":"A","origin":"x","logo":5})",
                             R"({"name":"A","origin":"x","color":[]})", R"([])", R"("text")"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Academy::fromJson(Json::parse(text)).has_value());
    }
    EXPECT_TRUE(Academy::fromJson(Json::parse(R"({"name":"A","origin":"x"})")).has_value());
}

TEST(LookupPath, TrimsAndEncodesTheCode) {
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
