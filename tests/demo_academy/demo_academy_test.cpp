#include "demo_academy.h"

#include <algorithm>
#include <ctime>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace demo {
namespace {

using Json = nlohmann::ordered_json;

class DemoAcademyServer : public ::testing::Test {
protected:
    // Port 0 asks for whichever port is free. The number handed back has to be kept, as the
    // client, the Host headers and the expected login address are all built from it.
    void SetUp() override { port = academy.start(0); }

    httplib::Client client() { return httplib::Client("127.0.0.1", port); }
    // Label "noor" on port 5000 gives the Host "noor.localhost:5000". Setting it by hand means the
    // name never has to resolve. An empty token leaves the session header out altogether instead
    // of sending it blank.
    httplib::Headers hostOf(const std::string& label, const std::string& token = {}) {
        httplib::Headers headers{{"Host", label + ".localhost:" + std::to_string(port)}};
        if (!token.empty()) headers.emplace("X-Session-Token", token);
        return headers;
    }
    httplib::Headers academyHost(std::string token = {}) { return hostOf("noor", token); }
    // Returns the whole answer whatever its status, so a test can read the errors of a 400 or the
    // pending token of a 401. With no answer at all it returns a null Json.
    Json login(const std::string& email, const std::string& password, int expected) {
        auto c = client();
        const auto answer = c.Post("/_allauth/app/v1/auth/login", academyHost(),
                                   Json{{"email", email}, {"password", password}}.dump(), "application/json");
        // A plain EXPECT with an early return, because googletest's ASSERT macros work only in
        // functions that return void. Without the return the next line would dereference an empty
        // result.
        EXPECT_TRUE(answer);
        if (!answer) return {};
        EXPECT_EQ(answer->status, expected) << answer->body;
        return Json::parse(answer->body);
    }
    // Signs an account in at the academy on `label`, giving `code` when the two-step code is asked for.
    // Returns the signed-in session token.
    std::string signIn(const std::string& label, const std::string& email, const std::string& code = {}) {
        auto c = client();
        auto answer = c.Post("/_allauth/app/v1/auth/login", hostOf(label),
                             Json{{"email", email}, {"password", "bismillah"}}.dump(), "application/json");
        if (!answer) {
            ADD_FAILURE() << "no answer to signing in " << email;
            return {};
        }
        // A 401 after the right password means the second step is still due. When no code was
        // given it falls through to the 200 check below and fails the test there.
        if (answer->status == 401 && !code.empty()) {
            // The pending token links the code to the password already accepted, so it goes along
            // as the session token. It is copied out before answer is overwritten by the second
            // call.
            const std::string pending = Json::parse(answer->body)["meta"]["session_token"];
            answer = c.Post("/_allauth/app/v1/auth/2fa/authenticate", hostOf(label, pending),
                            Json{{"code", code}}.dump(), "application/json");
            if (!answer) {
                ADD_FAILURE() << "no answer to the code of " << email;
                return {};
            }
        }
        EXPECT_EQ(answer->status, 200) << answer->body;
        const Json body = Json::parse(answer->body);
        // An answer without a session token gives an empty string, which callers can check for
        // with empty().
        return body["meta"].value("session_token", std::string());
    }
    // For reads that must succeed: a status other than 200 fails the test, and so does a content
    // type with anything added, such as a charset.
    Json getJson(const std::string& label, const std::string& token, const std::string& path) {
        auto c = client();
        const auto answer = c.Get(path, hostOf(label, token));
        EXPECT_TRUE(answer) << path;
        if (!answer) return {};
        EXPECT_EQ(answer->status, 200) << path << ": " << answer->body;
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json") << path;
        return Json::parse(answer->body);
    }

    DemoAcademy academy;
    int port = 0;
};

TEST_F(DemoAcademyServer, PicksAFreePortAndAnswersTheDemoCode) {
    EXPECT_GT(port, 0);
    auto c = client();
    // Asked on the bare address with no academy in the Host header, since the answer is what tells
    // a client where its academy lives.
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
    // These are credentials that sign in elsewhere in these tests, so only the missing academy
    // host can account for the 404.
    const auto answer =
        c.Post("/_allauth/app/v1/auth/login", R"({"email":"amina@noor.example","password":"bismillah"})",
               "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 404);
}

// Follows one token from sign-in to sign-out and beyond. The order counts: the role is read while
// the session is live, and the last three calls need it ended.
TEST_F(DemoAcademyServer, AnswersTheAccountInterfaceAsRealServersDo) {
    const Json signedIn = login("amina@noor.example", "bismillah", 200);
    const std::string token = signedIn["meta"]["session_token"];
    EXPECT_GE(token.size(), 32u);
    EXPECT_EQ(signedIn["data"]["user"]["email"], "amina@noor.example");

    const Json wrong = login("amina@noor.example", "nope", 400);
    EXPECT_EQ(wrong["errors"][0]["code"], "email_password_mismatch");

    const Json pending = login("yusuf@noor.example", "bismillah", 401);
    const Json& flows = pending["data"]["flows"];
    // Searches the list, so the position of the two-step flow doesn't matter. A flow without
    // is_pending counts as not pending.
    EXPECT_TRUE(std::any_of(flows.begin(), flows.end(), [](const Json& f) {
        return f["id"] == "mfa_authenticate" && f.value("is_pending", false);
    }));

    auto c = client();
    const auto me = c.Get("/api/me/", academyHost(token));
    ASSERT_TRUE(me);
    EXPECT_EQ(Json::parse(me->body)["role"], "teacher");

    // A successful sign-out answers 401, which describes the state afterwards: nobody is signed
    // in. Repeating it gives 410, because the token now names a session that is gone.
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
    // A PNG file begins with one non-text byte followed by these three letters, hence the start at
    // index 1.
    EXPECT_EQ(logo->body.substr(1, 3), "PNG");
    EXPECT_EQ(c.Get("/media/huda-logo.png", academyHost())->status, 404);
    // The slash is percent-encoded so that the path arrives as a single segment and is not
    // shortened on the way. Decoded, it would climb out of the media folder.
    EXPECT_EQ(c.Get("/media/..%2FCMakeLists.txt", academyHost())->status, 404);
}

// Also shows that a second sign-in leaves the first session alive: both count as active for the
// same account.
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
    // One sign-in came before, so exactly one session is ended. The count also proves that the
    // address in the query matched the account.
    EXPECT_EQ(Json::parse(expired->body)["ended"], 1);
    const auto me = c.Get("/api/me/", academyHost(token));
    EXPECT_EQ(me->status, 401);
    EXPECT_EQ(Json::parse(me->body)["detail"],
              "Authentication credentials were not provided or are invalid.");
}

// Checks only that the switch takes its three modes and turns down a fourth; nothing is downloaded
// here. The loop ends on "ok", which leaves downloads working.
TEST_F(DemoAcademyServer, DownloadsCanBeBrokenStalledAndMended) {
    auto c = client();
    for (const char* mode : {"broken", "stall", "ok"}) {
        const auto answer = c.Post(std::string("/demo/downloads?mode=") + mode, "", "application/json");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200) << mode;
    }
    const auto refused = c.Post("/demo/downloads?mode=sideways", "", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
}

TEST_F(DemoAcademyServer, MovedAddressesPointToAnotherOrigin) {
    auto c = client();
    for (const char* path : {"/api/demo/moved/", "/api/demo/moved-to-silence/"}) {
        const auto answer = c.Get(path, academyHost());
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 302) << path;
        // rfind with position 0 can match only at the very start, so this is a starts-with test.
        // The client doesn't follow redirects unless told to, which is why the 302 itself can be
        // seen.
        EXPECT_EQ(answer->get_header_value("Location").rfind(academy.lookupOrigin() + "/demo/", 0), 0u)
            << path;
    }
    // The redirects were read but not followed, so their target must not have been visited. A
    // count above zero would mean something went there.
    EXPECT_EQ(academy.redirectTargetHits(), 0);
}

constexpr const char* kRequests = "/api/office/teach/requests/";

TEST_F(DemoAcademyServer, ABusyDayHoldsThirtyClassesInTheirOrder) {
    // Set directly on the running academy, before the timetable is fetched, because the answer has
    // to be built with the busy day already on.
    academy.classes().setBusyDay(true);
    const Json day = getJson("noor", signIn("noor", "amina@noor.example"), "/api/teach/today/");
    const Json& classes = day["classes"];
    ASSERT_EQ(classes.size(), 30u);
    int live = 0;
    std::set<int> ids;
    // Each start must be later than the one before, so two classes at the same time would fail
    // too. The first has nothing before it and is skipped. Comparing as text works because the
    // times share one ISO form.
    for (std::size_t i = 0; i < classes.size(); ++i) {
        ids.insert(classes[i]["id"].get<int>());
        // The comparison adds 1 when true and 0 when false.
        live += classes[i]["status"] == "in_class";
        if (i == 0) continue;
        EXPECT_LT(classes[i - 1]["starts_at"].get<std::string>(), classes[i]["starts_at"].get<std::string>());
    }
    // A set drops repeats, so 30 entries for 30 classes means that no id occurs twice.
    EXPECT_EQ(ids.size(), 30u);
    EXPECT_EQ(live, 1) << "the usual class under way is still there";
}

// Tries 12 addresses with 5 tokens each, 60 requests in all. A session from another academy is as
// good as none here, and so is one still waiting for its code; only the parent, a known user in
// the wrong role, gets 403.
TEST_F(DemoAcademyServer, RecordsAnswerOnlyASignedInTeacher) {
    const std::string parent = signIn("noor", "khadija@noor.example");
    const std::string waitingForCode = login("yusuf@noor.example", "bismillah", 401)["meta"]["session_token"];
    const std::string otherAcademy = signIn("huda", "bilal@huda.example");
    // An empty token here would equal the "no token" case in the loop below, which would then
    // expect 403 where 401 is right.
    ASSERT_FALSE(parent.empty());
    ASSERT_FALSE(otherAcademy.empty());

    auto c = client();
    for (const char* path :
         {"/api/teach/students/", "/api/teach/calls/", "/api/teach/manual/", "/api/teach/timetable/",
          "/api/teach/reports/", "/api/teach/salary/live/", "/api/teach/salary/", "/api/teach/complaints/",
          "/api/teach/warnings/", kRequests, "/api/office/class-rules/", "/media/class-rules/11/"}) {
        for (const std::string& token :
             {std::string(), std::string("not-a-token"), parent, waitingForCode, otherAcademy}) {
            SCOPED_TRACE(std::string(path) + " with token '" + token + "'");
            const auto answer = c.Get(path, academyHost(token));
            ASSERT_TRUE(answer);
            // Another role's valid session is forbidden, as a real server answers, and stays valid.
            const bool forbidden = token == parent;
            EXPECT_EQ(answer->status, forbidden ? 403 : 401);
            EXPECT_EQ(Json::parse(answer->body)["detail"],
                      forbidden ? "You do not have permission to perform this action."
                                : "Authentication credentials were not provided or are invalid.");
        }
    }
    // Twelve refusals later the parent's session is still there, so a 403 doesn't sign anyone out.
    EXPECT_EQ(academy.activeSessions("khadija@noor.example"), 1);
    const auto sent =
        c.Post(kRequests, academyHost(),
               R"({"kind":"request","request_type":"leave","text":"Leave on Monday."})", "application/json");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->status, 401);
    // The refused request must leave no trace: the teacher still has the five she started with.
    EXPECT_EQ(getJson("noor", signIn("noor", "amina@noor.example"), kRequests)["requests"].size(), 5u);
}

TEST_F(DemoAcademyServer, OfficeRequestsAreCheckedAsTheAcademyServerChecksThem) {
    const std::string token = signIn("noor", "amina@noor.example");
    const Json parseError = {{"detail", "JSON parse error."}};
    const Json typeMissing = {{"request_type", Json::array({"This field may not be null."})}};
    const Json textBlank = {{"text", Json::array({"Please tell the office what you need."})}};
    // Valid JSON that isn't an object is refused like broken JSON, and a missing type like a null
    // one. The raw strings keep \n and \t as JSON escapes, so the server sees real white space and
    // finds the text blank. With both fields wrong, both errors come in one answer. The advance is
    // well formed but clashes with the teacher's record, so its message stands under "detail" and
    // not under a field.
    const struct {
        std::string body;
        Json expected;
    } refusals[] = {
        {"not json", parseError},
        {R"(["leave", "Leave on Monday."])", parseError},
        {R"("Leave on Monday.")", parseError},
        {R"({"kind":"request","request_type":null,"text":"Leave on Monday."})", typeMissing},
        {R"({"kind":"request","text":"Leave on Monday."})", typeMissing},
        {R"({"kind":"request","request_type":"holiday","text":"Leave on Monday."})",
         {{"request_type", Json::array({"\"holiday\" is not a valid choice."})}}},
        {R"({"kind":"request","request_type":"leave","text":" \n\t "})", textBlank},
        {R"({"kind":"request","request_type":"leave","text":""})", textBlank},
        {R"({"kind":"request","request_type":"leave"})", textBlank},
        {R"({"kind":"request","request_type":null,"text":"  "})",
         {{"request_type", Json::array({"This field may not be null."})},
          {"text", Json::array({"Please tell the office what you need."})}}},
        {R"({"kind":"request","request_type":"advance","text":"A second advance, please."})",
         {{"detail", "You still have a salary advance to repay. Ask the office before requesting another."}}},
    };
    auto c = client();
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.body);
        const auto answer = c.Post(kRequests, academyHost(token), refusal.body, "application/json");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400);
        // ordered_json keeps its keys in sequence and compares them that way, so an answer with
        // the same errors in another order would not be equal.
        EXPECT_EQ(Json::parse(answer->body), refusal.expected) << answer->body;
    }

    const Json before = getJson("noor", token, kRequests);
    // Still five after eleven refusals, so none of them was saved.
    ASSERT_EQ(before["requests"].size(), 5u);
    EXPECT_EQ(before["types"], Json::parse(R"([{"value":"leave","label":"Leave"},
        {"value":"advance","label":"Salary advance"},{"value":"letter","label":"Experience letter"},
        {"value":"hours","label":"Change of hours"}])"));
    // Answers come in every shape: a reply without an answer date, no reply field, no type label.
    EXPECT_TRUE(before["requests"][1]["reply"].is_string());
    EXPECT_TRUE(before["requests"][1]["answered_at"].is_null());
    EXPECT_FALSE(before["requests"][3].contains("reply"));
    EXPECT_TRUE(before["requests"][3]["answered_at"].is_string());
    EXPECT_FALSE(before["requests"][4].contains("request_type_label"));

    // The spaces and the line break at the ends are deliberate. White space alone counts as blank,
    // but text with words in it must come back exactly as sent, which is checked below.
    const std::string text = "  Leave on Friday for a hospital appointment.\n";
    const auto sent = c.Post(kRequests, academyHost(token),
                             Json{{"kind", "request"}, {"request_type", "leave"}, {"text", text}}.dump(),
                             "application/json");
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->status, 201) << sent->body;
    const Json created = Json::parse(sent->body);
    EXPECT_EQ(created["kind"], "request");
    EXPECT_EQ(created["request_type"], "leave");
    EXPECT_EQ(created["request_type_label"], "Leave");
    EXPECT_EQ(created["status"], "pending");
    EXPECT_EQ(created["status_label"], "Pending");
    EXPECT_EQ(created["text"], text);
    EXPECT_TRUE(created["created_at"].is_string());
    // The key has to be there with a null value. Checking contains first tells that apart from a
    // field left out.
    EXPECT_TRUE(created.contains("answered_at"));
    EXPECT_TRUE(created["answered_at"].is_null());

    const Json after = getJson("noor", token, kRequests);
    ASSERT_EQ(after["requests"].size(), 6u);
    // Newest first: the created request takes place 0 and the former first one moves to place 1.
    // The list shows it exactly as the answer to the POST did.
    EXPECT_EQ(after["requests"][0], created);
    EXPECT_EQ(after["requests"][1], before["requests"][0]);

    // Another teacher's list is his own.
    const Json yusuf = getJson("noor", signIn("noor", "yusuf@noor.example", "123456"), kRequests);
    // Five, not six: the request Amina has just added doesn't appear here.
    ASSERT_EQ(yusuf["requests"].size(), 5u);
    EXPECT_EQ(yusuf["requests"][0]["text"], "Leave on the 24th for a family wedding.");
}

TEST_F(DemoAcademyServer, ClassRulesAreAListOfDownloadablePdfs) {
    const std::string token = signIn("noor", "amina@noor.example");
    const Json rules = getJson("noor", token, "/api/office/class-rules/");
    ASSERT_TRUE(rules.is_array());
    ASSERT_EQ(rules.size(), 4u);
    EXPECT_EQ(rules[0]["id"], 11);
    EXPECT_EQ(rules[1]["file_name"], "policies/2026/Camera and dress code.pdf");
    // The file name is optional, so a client needs something else to show for this entry.
    EXPECT_FALSE(rules[2].contains("file_name"));

    auto c = client();
    for (const Json& rule : rules) {
        const std::string url = rule["url"];
        SCOPED_TRACE(url);
        const auto answer = c.Get(url, academyHost(token));
        ASSERT_TRUE(answer);
        // This entry is listed although its file can't be fetched, so a client has to cope with a
        // dead link in a good list.
        if (rule["id"] == 14) {
            EXPECT_EQ(answer->status, 404);
            EXPECT_EQ(Json::parse(answer->body), Json::parse(R"({"detail":"Not found."})"));
            continue;
        }
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/pdf");
        const std::string& pdf = answer->body;
        EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
        // The title is looked for as a PDF text string in round brackets, which works only while
        // the page content is stored uncompressed.
        EXPECT_NE(pdf.find("(" + rule["title"].get<std::string>() + ")"), std::string::npos);
        // The cross-reference table sits where startxref says, and each entry points at its object.
        const std::size_t start = pdf.rfind("startxref\n");
        ASSERT_NE(start, std::string::npos);
        // "startxref\n" is 10 characters long, so the number begins right after it. stoul stops at
        // the first character that isn't a digit.
        const std::size_t table = std::stoul(pdf.substr(start + 10));
        ASSERT_EQ(pdf.compare(table, 7, "xref\n0 "), 0);
        // "xref\n0 " takes 7 characters and is followed by the number of entries. That number
        // includes entry 0, so a count of 6 means objects 1 to 5.
        const std::size_t count = std::stoul(pdf.substr(table + 7));
        const std::size_t entries = pdf.find('\n', table + 7) + 1;
        ASSERT_GE(count, 4u);
        // Entry 0 heads the list of free objects and has this fixed form. At exactly 20 bytes it
        // also confirms the entry width that the loop relies on.
        EXPECT_EQ(pdf.compare(entries, 20, "0000000000 65535 f \n"), 0);
        for (std::size_t object = 1; object < count; ++object) {
            // Entry n starts 20 * n bytes into the table, so object 3 is at 60, and its first 10
            // digits are the object's byte offset in the file.
            const std::size_t offset = std::stoul(pdf.substr(entries + 20 * object, 10));
            const std::string opening = std::to_string(object) + " 0 obj\n";
            EXPECT_EQ(pdf.compare(offset, opening.size(), opening), 0) << "object " << object;
        }
        EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
    }
    EXPECT_EQ(c.Get("/media/class-rules/99/", academyHost(token))->status, 404);
    // Noor's documents are not Al-Huda's.
    const std::string bilal = signIn("huda", "bilal@huda.example");
    // The token is valid on this host, so the refusal is a 404 for the document and not the 401
    // that a foreign session gets.
    EXPECT_EQ(c.Get("/media/class-rules/11/", hostOf("huda", bilal))->status, 404);
}

// Fixes the shape of each empty answer, and they differ: class rules are a bare list, complaints
// an object with no keys, and pay a lone has_pay flag. Clients have to read all of these as
// "nothing yet".
TEST_F(DemoAcademyServer, ANewTeacherHasNothingOnRecordYet) {
    const std::string token = signIn("huda", "bilal@huda.example");
    ASSERT_FALSE(token.empty());
    auto get = [&](const std::string& path) { return getJson("huda", token, path); };
    EXPECT_EQ(get("/api/teach/salary/live/"), Json::parse(R"({"has_pay":false})"));
    EXPECT_EQ(get("/api/teach/salary/"),
              Json::parse(R"({"salaries":[],"advance_left":"0.00","currency":"USD"})"));
    EXPECT_EQ(get("/api/teach/timetable/"),
              Json::parse(R"({"classes":[],"taught":{"week":{"classes":0,"minutes":0},)"
                          R"("month":{"classes":0,"minutes":0}},"classes_a_week":0})"));
    EXPECT_EQ(get("/api/teach/reports/"), Json::parse(R"({"items":[]})"));
    EXPECT_EQ(get("/api/teach/complaints/"), Json::object());
    EXPECT_EQ(get("/api/teach/warnings/"), Json::parse(R"({"warnings":[]})"));
    EXPECT_EQ(get("/api/teach/students/"), Json::parse(R"({"students":[]})"));
    EXPECT_EQ(get("/api/teach/calls/"), Json::parse(R"({"calls":[]})"));
    EXPECT_EQ(get("/api/office/class-rules/"), Json::array());
    const Json requests = get(kRequests);
    EXPECT_EQ(requests["requests"], Json::array());
    EXPECT_EQ(requests["types"].size(), 4u);

    // He owes no advance, so he may ask for one.
    auto c = client();
    const auto sent =
        c.Post(kRequests, hostOf("huda", token),
               R"({"kind":"request","request_type":"advance","text":"An advance for my first month."})",
               "application/json");
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->status, 201) << sent->body;
    // The list was empty before, so it must now hold the created request and nothing else.
    EXPECT_EQ(get(kRequests)["requests"], Json::array({Json::parse(sent->body)}));
}

TEST_F(DemoAcademyServer, NoorTeachersHaveAFullRecord) {
    const std::string amina = signIn("noor", "amina@noor.example");
    const Json timetable = getJson("noor", amina, "/api/teach/timetable/");
    const Json& classes = timetable["classes"];
    ASSERT_EQ(classes.size(), 12u);
    auto onDay = [&](int day) {
        return std::count_if(classes.begin(), classes.end(),
                             [day](const Json& slot) { return slot["teacher_weekday"] == day; });
    };
    // Day 4 has a class although it is listed among the days off below, so one can't be worked out
    // from the other.
    EXPECT_EQ(onDay(4), 1);
    EXPECT_EQ(onDay(6), 0);
    EXPECT_EQ(timetable["off_days"], Json::array({4}));
    // The count is text here, while the teacher with nothing on record gets the number 0, so a
    // reader has to accept both.
    EXPECT_EQ(timetable["taught"]["week"]["classes"], "6");

    const Json reports = getJson("noor", amina, "/api/teach/reports/");
    EXPECT_EQ(reports["items"].size(), 5u);
    EXPECT_FALSE(reports["items"][0].contains("qc_comment"));
    EXPECT_TRUE(reports["month_label"].is_string());

    const Json live = getJson("noor", amina, "/api/teach/salary/live/");
    EXPECT_EQ(live["estimate"]["net"], "1184.50");
    const std::string month = live["month"];
    // Ten characters ending in "-01" is a full date on the first of the month, in the form
    // 2030-05-01.
    EXPECT_EQ(month.size(), 10u);
    EXPECT_EQ(month.substr(7), "-01");
    const Json yusufLive =
        getJson("noor", signIn("noor", "yusuf@noor.example", "123456"), "/api/teach/salary/live/");
    // The net can be unknown while the total is known. The total is a plain number here, whereas
    // Amina's net is text with two decimals.
    EXPECT_TRUE(yusufLive["estimate"]["net"].is_null());
    EXPECT_EQ(yusufLive["estimate"]["total"], 1320);

    const Json salary = getJson("noor", amina, "/api/teach/salary/");
    ASSERT_EQ(salary["salaries"].size(), 3u);
    // The newest salary comes first and carries the same month label as the reports.
    EXPECT_EQ(salary["salaries"][0]["label"], reports["month_label"]);
    EXPECT_EQ(salary["salaries"][0]["status"], "approved");

    const Json warnings = getJson("noor", amina, "/api/teach/warnings/");
    EXPECT_EQ(warnings["valid_days"], 90);
    ASSERT_EQ(warnings["warnings"].size(), 4u);
    const std::time_t nowSeconds = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&nowSeconds, &utc);
    char now[32];
    // Written in the same form as the server's times so that the two can be compared as text. It
    // takes 20 characters and the closing null, well within the buffer.
    std::strftime(now, sizeof now, "%Y-%m-%dT%H:%M:%SZ", &utc);
    for (const Json& warning : warnings["warnings"]) {
        // UTC times in ISO form compare as text; an active warning runs past now, an expired one ended.
        const std::string until = warning["until"];
        EXPECT_LT(warning["on"].get<std::string>(), until);
        EXPECT_EQ(warning["active"].get<bool>(), until > std::string(now)) << until;
    }
    EXPECT_EQ(getJson("noor", amina, "/api/teach/complaints/")["complaints"].size(), 3u);
}

// Now and then the office or someone the teacher teaches writes by themselves, in turn, unread;
// a chat of a teacher paired with nobody hears from the office only, and none of it grows for ever.
TEST(DemoChat, TheOfficeAndPartnersWriteByThemselvesNowAndThen) {
    using namespace std::chrono_literals;
    const auto unread = [](const std::vector<ChatMessage>& messages) {
        return std::count_if(messages.begin(), messages.end(),
                             [](const ChatMessage& m) { return !m.readByTeacher; });
    };
    const ChatTime start = std::chrono::system_clock::now();
    TeacherChat chat = seededChat("Amina Rahman", true);
    const std::size_t office = chat.office.size();
    const std::size_t maryam = chat.conversations[31].size();

    catchUp(chat, start + 10min);  // nobody writes unless asked to
    EXPECT_EQ(chat.office.size(), office);
    // The first call with an interval only starts the count, so nothing is due yet.
    catchUp(chat, start, 1min);
    EXPECT_EQ(chat.office.size(), office);
    // Two full minutes make two turns: the first goes to the office, the second to Maryam. The
    // extra second puts the call safely past the second turn.
    catchUp(chat, start + 2min + 1s, 1min);
    ASSERT_EQ(chat.office.size(), office + 1);
    ASSERT_EQ(chat.conversations[31].size(), maryam + 1);
    EXPECT_EQ(chat.office.back().sender, "Fatima from the office");
    // The message bears the time its turn fell due, not the later time of the call that wrote it.
    EXPECT_EQ(chat.office.back().at, start + 1min);
    EXPECT_EQ(chat.conversations[31].back().sender, "Maryam Siddiqui");
    EXPECT_FALSE(chat.conversations[31].back().readByTeacher);
    // One message was unread from the start and the new one makes two.
    EXPECT_EQ(unread(chat.office), 2);
    // Ids rise in the order of writing across the office and the conversations alike, so the
    // earlier office message has the lower one.
    EXPECT_LT(chat.office.back().id, chat.conversations[31].back().id);

    // A thousand hours would be 60,000 turns at one a minute, so the count has to stop exactly at
    // its limit.
    catchUp(chat, start + 1000h, 1min);
    EXPECT_EQ(chat.unprompted, kMostUnprompted);

    TeacherChat alone = seededChat("Bilal Ahmed", false);
    catchUp(alone, start, 1min);
    // Six turns fall due. The office writes on two of them and the other four add nothing, as
    // there is no partner to write.
    catchUp(alone, start + 6min + 1s, 1min);
    EXPECT_EQ(alone.office.size(), 3u + 2u);  // the office's two of the first six
    EXPECT_TRUE(alone.conversations.empty());
}

}  // namespace
}  // namespace demo
