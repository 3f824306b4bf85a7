#include "demo_academy.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace demo {
namespace {

using Json = nlohmann::ordered_json;

class DemoAcademyServer : public ::testing::Test {
protected:
    void SetUp() override { port = academy.start(0); }

    httplib::Client client() { return httplib::Client("127.0.0.1", port); }
    httplib::Headers academyHost(std::string token = {}) {
        httplib::Headers headers{{"Host", "noor.localhost:" + std::to_string(port)}};
        if (!token.empty()) headers.emplace("X-Session-Token", token);
        return headers;
    }
    Json login(const std::string& email, const std::string& password, int expected) {
        auto c = client();
        const auto answer = c.Post("/_allauth/app/v1/auth/login", academyHost(),
                                   Json{{"email", email}, {"password", password}}.dump(), "application/json");
        EXPECT_TRUE(answer);
        if (!answer) return {};
        EXPECT_EQ(answer->status, expected) << answer->body;
        return Json::parse(answer->body);
    }

    DemoAcademy academy;
    int port = 0;
};

TEST_F(DemoAcademyServer, PicksAFreePortAndAnswersTheDemoCode) {
    EXPECT_GT(port, 0);
    auto c = client();
    const auto answer = c.Get("/api/academy/verify-code/?code=DEMO");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    const Json body = Json::parse(answer->body);
    EXPECT_EQ(body["name"], "Noor Quran Academy");
    EXPECT_EQ(body["login_url"], "http://noor.localhost:" + std::to_string(port) + "/accounts/login/");
    EXPECT_EQ(client().Get("/api/academy/verify-code/?code=NOPE")->status, 404);
}

TEST_F(DemoAcademyServer, AcademyAnswersOnlyOnItsOwnHost) {
    auto c = client();
    const auto answer =
        c.Post("/_allauth/app/v1/auth/login", R"({"email":"amina@noor.example","password":"bismillah"})",
               "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 404);
}

TEST_F(DemoAcademyServer, AnswersTheAccountInterfaceAsRealServersDo) {
    const Json signedIn = login("amina@noor.example", "bismillah", 200);
    const std::string token = signedIn["meta"]["session_token"];
    EXPECT_GE(token.size(), 32u);
    EXPECT_EQ(signedIn["data"]["user"]["email"], "amina@noor.example");

    const Json wrong = login("amina@noor.example", "nope", 400);
    EXPECT_EQ(wrong["errors"][0]["code"], "email_password_mismatch");

    const Json pending = login("yusuf@noor.example", "bismillah", 401);
    const Json& flows = pending["data"]["flows"];
    EXPECT_TRUE(std::any_of(flows.begin(), flows.end(), [](const Json& f) {
        return f["id"] == "mfa_authenticate" && f.value("is_pending", false);
    }));

    auto c = client();
    const auto me = c.Get("/api/me/", academyHost(token));
    ASSERT_TRUE(me);
    EXPECT_EQ(Json::parse(me->body)["role"], "teacher");

    const auto signOut = c.Delete("/_allauth/app/v1/auth/session", academyHost(token));
    EXPECT_EQ(signOut->status, 401);
    EXPECT_EQ(c.Delete("/_allauth/app/v1/auth/session", academyHost(token))->status, 410);
    EXPECT_EQ(c.Get("/api/me/", academyHost(token))->status, 401);
    // Signing in with a stale token is refused as it is by real servers.
    EXPECT_EQ(c.Post("/_allauth/app/v1/auth/login", academyHost(token), "{}", "application/json")->status,
              410);
}

TEST_F(DemoAcademyServer, ServesTheAcademyLogoAndNothingOutsideItsMedia) {
    auto c = client();
    const auto logo = c.Get("/media/noor-logo.png", academyHost());
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->status, 200);
    EXPECT_EQ(logo->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(logo->body.substr(1, 3), "PNG");
    EXPECT_EQ(c.Get("/media/huda-logo.png", academyHost())->status, 404);
    EXPECT_EQ(c.Get("/media/..%2FCMakeLists.txt", academyHost())->status, 404);
}

TEST_F(DemoAcademyServer, TokensAreRandom) {
    const std::string a = login("amina@noor.example", "bismillah", 200)["meta"]["session_token"];
    const std::string b = login("amina@noor.example", "bismillah", 200)["meta"]["session_token"];
    EXPECT_NE(a, b);
    EXPECT_EQ(academy.activeSessions("amina@noor.example"), 2);
}

TEST_F(DemoAcademyServer, ExpiringSessionsSignsTheTeacherOut) {
    const std::string token = login("amina@noor.example", "bismillah", 200)["meta"]["session_token"];
    auto c = client();
    const auto expired = c.Post("/demo/expire-sessions?email=amina@noor.example", "", "application/json");
    ASSERT_TRUE(expired);
    EXPECT_EQ(Json::parse(expired->body)["ended"], 1);
    const auto me = c.Get("/api/me/", academyHost(token));
    EXPECT_EQ(me->status, 401);
    EXPECT_EQ(Json::parse(me->body)["detail"],
              "Authentication credentials were not provided or are invalid.");
}

}  // namespace
}  // namespace demo
