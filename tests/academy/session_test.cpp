/*
 * Drives a real Session over local HTTP against a demo academy server and judges it by what ends
 * up in the session, in the in-memory stores and on the server. The usual path is restore, then
 * choosing an academy by its code, then signing in, with small helpers turning the asynchronous
 * calls into blocking ones. A second Session built on the same stores stands for the next start of
 * the app, which is how persistence is tested. Stored tokens and ended server sessions can arrive
 * after the call has answered, so tests poll or settle before looking at them. Some cases script
 * their own HTTP server for answers that are slow, malformed or rate limited.
 */
#include "academy/session.h"

#include "demo_academy.h"
#include "http_server.h"
#include "platform/memory_stores.h"
#include "wait.h"

#include <atomic>
#include <thread>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv {
namespace {

// The three accounts take different paths through sign-in: the first is a teacher and gets in
// directly, the second must also give a code, and the third has a role that is refused although
// its password is right.
constexpr const char* kAmina = "amina@noor.example";
constexpr const char* kYusuf = "yusuf@noor.example";
constexpr const char* kKhadija = "khadija@noor.example";
constexpr const char* kPassword = "bismillah";

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// Collects every message logged while alive.
class LogCapture {
public:
    // Qt has one message handler for the whole process, so the earlier one is kept and put back by
    // the destructor. While a capture lives, messages go into the list only and are not passed on
    // to the earlier handler.
    LogCapture() { _previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(_previous); }
    // Static because Qt takes a plain function pointer, which cannot carry an object. The list
    // therefore outlives each capture, and a test that reads it has to clear it first.
    static QStringList& lines() {
        static QStringList all;
        return all;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { lines() << message; }
    QtMessageHandler _previous;
};

class SessionFlow : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        session = makeSession();
    }

    // Without an argument the lookup goes to the demo server. Sessions made here share the
    // fixture's stores, so a second one sees what the first one saved. They also share the
    // notification counter, so compare counts before a second session is restored.
    std::unique_ptr<Session> makeSession(std::optional<QString> lookupOrigin = std::nullopt) {
        Session::Config config;
        config.lookupOrigin = lookupOrigin.value_or(QString::fromStdString(server.lookupOrigin()));
        config.limits = {5s, 5s};
        auto made = std::make_unique<Session>(config, preferences, secrets);
        QObject::connect(made.get(), &Session::changed, [this] { ++notifications; });
        return made;
    }

    QString origin() const { return QString::fromStdString(server.academyOrigin("noor")); }
    // The key contains the origin, so a token is stored per academy and is not picked up for
    // another one.
    QString tokenKey() const { return QStringLiteral("tlv_token_") + origin(); }

    // A failed ASSERT leaves only this helper, not the calling test, which carries on after the
    // failure is recorded.
    void restore(Session& s) {
        ASSERT_TRUE(test::awaitDone([&](QObject* r, auto done) { s.restore(r, done); }));
    }
    // Returns nullopt when the academy was accepted and otherwise the error text. If no answer
    // comes in time the result is "no answer", so a timeout cannot pass for success. EXPECT is
    // used because ASSERT needs a function returning void.
    std::optional<QString> choose(const QString& code) {
        const auto result = test::await<std::optional<QString>>(
            [&](QObject* r, auto done) { session->chooseAcademy(code, r, done); });
        EXPECT_TRUE(result.has_value());
        return result.value_or(QStringLiteral("no answer"));
    }
    // A timeout is turned into a failed result, so callers can compare the step without checking
    // for an answer first.
    SignInResult signIn(const char* email, const char* password = kPassword, bool remember = true) {
        const auto result = test::await<SignInResult>(
            [&](QObject* r, auto done) { session->signIn(q(email), q(password), remember, r, done); });
        EXPECT_TRUE(result.has_value());
        return result.value_or(SignInResult::failed(QStringLiteral("no answer")));
    }
    SignInResult enterCode(const char* code) {
        const auto result =
            test::await<SignInResult>([&](QObject* r, auto done) { session->enterCode(q(code), r, done); });
        EXPECT_TRUE(result.has_value());
        return result.value_or(SignInResult::failed(QStringLiteral("no answer")));
    }
    // Leaves two notifications behind, one from the restore and one from the chosen academy. Tests
    // that count later ones take the current value first and compare against it.
    void readyWithDemoAcademy() {
        restore(*session);
        ASSERT_EQ(choose(QStringLiteral("DEMO")), std::nullopt);
    }
    void signedInAsAmina() {
        readyWithDemoAcademy();
        ASSERT_EQ(signIn(kAmina).step, SignInStep::done);
        // Gives the token write time to land, since it may finish after the sign-in has answered.
        // Tests that start a second session from here need the token in the store.
        test::settle();
    }

    // The server and both stores are declared before the session because members are destroyed in
    // reverse order: the session works on these very store objects and has to go first.
    demo::DemoAcademy server;
    MemoryPreferences preferences;
    MemorySecureStore secrets;
    std::unique_ptr<Session> session;
    int notifications = 0;
};

TEST_F(SessionFlow, FirstStartMakesAnInstallIdThatLaterStartsReuse) {
    restore(*session);
    EXPECT_TRUE(session->ready());
    // An id is "win-" followed by exactly eight lowercase hex digits, for example win-0a1b2c3d.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^win-[0-9a-f]{8}$")).match(session->installId()).hasMatch())
        << session->installId().toStdString();
    EXPECT_EQ(preferences.entries.at(QStringLiteral("tlv_install")), session->installId());
    EXPECT_EQ(notifications, 1);

    auto next = makeSession();
    restore(*next);
    EXPECT_EQ(next->installId(), session->installId());
    EXPECT_FALSE(next->academy().has_value());
}

TEST_F(SessionFlow, InstallIdsAreRandom) {
    QSet<QString> ids;
    // Eight hex digits give about 4.3 billion ids, so even one repeat in 50 draws is very
    // unlikely. The bound still tolerates four repeats, while a constant or poorly seeded
    // generator falls far below it.
    for (int i = 0; i < 50; ++i) ids.insert(Session::newInstallId());
    EXPECT_GT(ids.size(), 45);
}

TEST_F(SessionFlow, LookupTrimsTheCodeAndKeepsOnlyTheOrigin) {
    restore(*session);
    EXPECT_EQ(choose(QStringLiteral("  demo \t")), std::nullopt);
    // Only the surrounding blanks go: "  demo \t" arrives as "demo", with its case untouched.
    EXPECT_EQ(server.lastLookupCode(), "demo");
    ASSERT_TRUE(session->academy().has_value());
    EXPECT_EQ(session->academy()->origin, origin());  // the login_url's path is dropped
    EXPECT_EQ(session->academy()->name, QStringLiteral("Noor Quran Academy"));
    EXPECT_EQ(session->academy()->color, QStringLiteral("#0E7C66"));
    // One notification came from the restore and one from the new academy.
    EXPECT_EQ(notifications, 2);
    // Decoding the stored text has to give an equal academy, because the next start has nothing
    // else to rebuild it from.
    const auto stored =
        Academy::fromJson(Json::parse(toStdString(preferences.entries.at(QStringLiteral("tlv_academy")))));
    EXPECT_EQ(stored, session->academy());
}

TEST_F(SessionFlow, UnknownCodeGivesTheServersTextAndChangesNothing) {
    restore(*session);
    // The space, the ampersand and the slash all mean something in a URL. Unless the code is
    // escaped for the request, the server would see a different code or another path.
    EXPECT_EQ(choose(QStringLiteral("noor & co/1")), QStringLiteral("No academy uses that code."));
    EXPECT_EQ(server.lastLookupCode(), "noor & co/1");
    EXPECT_FALSE(session->academy().has_value());
    EXPECT_EQ(preferences.entries.count(QStringLiteral("tlv_academy")), 0u);
    // The single notification is the one from the restore; a failed lookup announces nothing.
    EXPECT_EQ(notifications, 1);
}

TEST_F(SessionFlow, UnreachableLookupGivesTheConnectionText) {
    // Listening on port 0 lets the system pick a free port. Closing the probe again leaves a port
    // where nobody listens, so the connection is refused at once instead of running into a time
    // limit.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    session = makeSession(QStringLiteral("http://127.0.0.1:%1").arg(port));
    restore(*session);
    EXPECT_EQ(choose(QStringLiteral("DEMO")),
              QStringLiteral("Can't reach the academy. Check your internet connection."));
}

TEST_F(SessionFlow, LookupAnswerWithoutAUsableAcademyIsAFailure) {
    test::HttpServer lookup;
    // The handler holds a reference to this string, so one route can serve a different body for
    // each case.
    std::string answer;
    lookup.routes().Get("/api/academy/verify-code/", [&](const httplib::Request&, httplib::Response& r) {
        r.set_content(answer, "application/json");
    });
    lookup.start();
    session = makeSession(QString::fromStdString(lookup.origin()));
    restore(*session);
    // Each body spoils one thing: a missing address, a scheme other than http or https, an address
    // without a host, a number as address, a missing name, an array, text that is not JSON, and
    // plain http to another computer.
    for (const char* body :
         {R"({"name":"Noor"})", R"({"name":"Noor","login_url":"ftp://noor.example/"})",
          R"({"name":"Noor","login_url":"/accounts/login/"})", R"({"name":"Noor","login_url":7})",
          R"({"login_url":"https://noor.example/"})", R"([])", "not json",
          R"({"name":"Noor","login_url":"http://noor.example/accounts/login/"})"}) {
        SCOPED_TRACE(body);
        answer = body;
        const auto error = choose(QStringLiteral("X"));
        ASSERT_TRUE(error.has_value());
        EXPECT_FALSE(error->isEmpty());
        EXPECT_FALSE(session->academy().has_value());
    }
    answer = R"({"name":"Noor","login_url":"https://noor.example:8443/x","logo":7,"brand_color":null})";
    EXPECT_EQ(choose(QStringLiteral("X")), std::nullopt);
    EXPECT_EQ(session->academy()->origin, QStringLiteral("https://noor.example:8443"));
    EXPECT_FALSE(session->academy()->logo.has_value());
}

TEST_F(SessionFlow, SignInStoresTheTokenAndReadsTheUser) {
    readyWithDemoAcademy();
    const int before = notifications;
    const SignInResult result = signIn(kAmina);
    EXPECT_EQ(result.step, SignInStep::done);
    EXPECT_EQ(result.message, QString());
    EXPECT_EQ(session->name(), QStringLiteral("Amina Rahman"));
    EXPECT_EQ(session->role(), QStringLiteral("teacher"));
    EXPECT_EQ(textField(*session->me(), "role_label"), QStringLiteral("Quran teacher"));
    ASSERT_NE(session->api(), nullptr);
    EXPECT_EQ(session->api()->base(), origin());
    // Signing in takes a login and a read of the user, yet listeners hear of it once, when the
    // session is complete.
    EXPECT_EQ(notifications, before + 1);
    // The token may be written after the sign-in has answered, so the store is polled.
    ASSERT_TRUE(test::waitFor([&] { return secrets.entries.count(tokenKey()) == 1; }));
    EXPECT_EQ(secrets.entries.at(tokenKey()), session->api()->token());
    EXPECT_EQ(server.activeSessions(kAmina), 1);
}

TEST_F(SessionFlow, WrongOrMissingPasswordGivesTheServersMessage) {
    readyWithDemoAcademy();
    EXPECT_EQ(signIn(kAmina, "wrong").message,
              QStringLiteral("The email address and/or password you specified are not correct."));
    EXPECT_EQ(signIn(kAmina, "").message, QStringLiteral("This field is required."));
    // A rejected password leaves no half-made state: no user, no API object and nothing in the
    // secure store.
    EXPECT_EQ(session->me(), std::nullopt);
    EXPECT_EQ(session->api(), nullptr);
    EXPECT_TRUE(secrets.entries.empty());
}

// An account server that limits sign-in attempts answers 429, often without a message: the
// password may well be right, so the teacher is told to wait instead.
TEST_F(SessionFlow, TooManyAttemptsSayToWaitAndTryAgain) {
    test::HttpServer academy;
    // One server plays both the lookup and the academy. The handler asks for the origin when a
    // request arrives, by which time the server has started.
    academy.routes().Get("/api/academy/verify-code/", [&](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"name":"Noor","login_url":")" + academy.origin() + R"(/accounts/login/"})",
                      "application/json");
    });
    std::string answer;
    academy.routes().Post("/_allauth/app/v1/auth/login", [&](const httplib::Request&, httplib::Response& r) {
        r.status = 429;
        r.set_content(answer, "application/json");
    });
    academy.start();
    session = makeSession(QString::fromStdString(academy.origin()));
    restore(*session);
    ASSERT_EQ(choose(QStringLiteral("NOOR")), std::nullopt);
    // A message from the server wins over the built-in text. The first body has no errors list and
    // the second is not even JSON, so both fall back to the advice to wait.
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {R"({"status":429})", "Too many sign-in attempts. Wait a moment and try again."},
        {"", "Too many sign-in attempts. Wait a moment and try again."},
        {R"({"status":429,"errors":[{"message":"Too many failed login attempts. Try again later."}]})",
         "Too many failed login attempts. Try again later."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        answer = c.body;
        const SignInResult result = signIn(kAmina);
        EXPECT_EQ(result.step, SignInStep::failed);
        EXPECT_EQ(result.message, q(c.message));
    }
}

TEST_F(SessionFlow, EmailIsTrimmedButThePasswordIsNot) {
    readyWithDemoAcademy();
    EXPECT_EQ(signIn("  amina@noor.example ", kPassword).step, SignInStep::done);
    // No receiver and an empty callback are accepted when nobody needs to know that the sign-out
    // is finished.
    session->signOut(nullptr, {});
    // The leading space has to reach the server as typed. If it were trimmed, this would be the
    // right password and the sign-in would succeed.
    EXPECT_EQ(signIn(kAmina, " bismillah").step, SignInStep::failed);
}

TEST_F(SessionFlow, TwoStepCodeWithSpacesRemovedAndThePendingToken) {
    readyWithDemoAcademy();
    EXPECT_EQ(signIn(kYusuf).step, SignInStep::needsCode);
    const QString pending = session->pendingToken();
    EXPECT_FALSE(pending.isEmpty());
    EXPECT_EQ(session->me(), std::nullopt);

    // A wrong code does not use up the pending sign-in, so the right one can follow without
    // entering the password again.
    EXPECT_EQ(enterCode("000 000").message, QStringLiteral("Incorrect code."));
    const SignInResult result = enterCode(" 123 456 ");
    EXPECT_EQ(result.step, SignInStep::done);
    EXPECT_EQ(session->name(), QStringLiteral("Yusuf Karim"));
    EXPECT_NE(session->api()->token(), pending);  // the server handed out a new token
    EXPECT_EQ(server.activeSessions(kYusuf), 1);
}

TEST_F(SessionFlow, RecoveryCodeAlsoSignsIn) {
    readyWithDemoAcademy();
    ASSERT_EQ(signIn(kYusuf).step, SignInStep::needsCode);
    // A recovery code has letters and a hyphen, so the input must not be limited to digits.
    EXPECT_EQ(enterCode("7f3k-92ma").step, SignInStep::done);
}

TEST_F(SessionFlow, OtherRolesAreRefusedAndTheirServerSessionEnded) {
    readyWithDemoAcademy();
    const int before = notifications;
    const SignInResult result = signIn(kKhadija);
    EXPECT_EQ(result.step, SignInStep::failed);
    EXPECT_EQ(
        result.message,
        QStringLiteral("This is the Teacher app. Your account at Noor Quran Academy can't sign in here."));
    EXPECT_EQ(session->api(), nullptr);
    EXPECT_EQ(session->me(), std::nullopt);
    // The password was right, so the server did open a session for this account. It has to be
    // closed again, and that may happen after the refusal is shown.
    ASSERT_TRUE(test::waitFor([&] { return server.activeSessions(kKhadija) == 0; }));
    // Settling first gives a mistaken late token write the chance to show up before the store is
    // checked.
    test::settle();
    EXPECT_TRUE(secrets.entries.empty());
    EXPECT_EQ(notifications, before);
}

TEST(SessionRefusal, TheMessageComesWithoutWaitingForTheServerSessionToEnd) {
    test::HttpServer server;
    // Atomic because the handler raises it on a server thread while the test reads it.
    std::atomic<int> deleted = 0;
    server.routes().Post("/_allauth/app/v1/auth/login", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"status":200,"meta":{"session_token":"parent-token"}})", "application/json");
    });
    server.routes().Get("/api/me/", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"role":"parent","email":"p@x.example"})", "application/json");
    });
    server.routes().Delete("/_allauth/app/v1/auth/session",
                           [&deleted](const httplib::Request&, httplib::Response& r) {
                               std::this_thread::sleep_for(1500ms);
                               ++deleted;
                               // The allauth API answers a successful logout with 401, since the
                               // client is no longer authenticated.
                               r.status = 401;
                           });
    server.start();
    MemoryPreferences preferences;
    MemorySecureStore secrets;
    // Storing the academy beforehand lets the restore pick it up without a lookup. There is no
    // token beside it, so the session starts signed out.
    preferences.entries[QStringLiteral("tlv_academy")] = toQString(
        Academy{QStringLiteral("Slow"), QString::fromStdString(server.origin()), {}, {}}.toJson().dump());
    Session session(Session::Config{}, preferences, secrets);
    ASSERT_TRUE(test::awaitDone([&](QObject* r, auto done) { session.restore(r, done); }));

    QElapsedTimer clock;
    clock.start();
    const auto result = test::await<SignInResult>(
        [&](QObject* r, auto done) { session.signIn(q("p@x.example"), q("pw"), true, r, done); });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->message,
              QStringLiteral("This is the Teacher app. Your account at Slow can't sign in here."));
    // Ending the server session takes at least 1500 ms, so a sign-in that waited for it could not
    // finish within 1200 ms. The zero count below confirms that the deletion was still under way.
    EXPECT_LT(clock.elapsed(), 1200);
    EXPECT_EQ(deleted, 0);
    // The server session still ends.
    ASSERT_TRUE(test::waitFor([&] { return deleted == 1; }));
}

TEST_F(SessionFlow, WithoutRememberNothingIsStoredAndTheNextStartIsSignedOut) {
    readyWithDemoAcademy();
    EXPECT_EQ(signIn(kAmina, kPassword, /*remember=*/false).step, SignInStep::done);
    EXPECT_FALSE(session->remember());
    test::settle();
    EXPECT_TRUE(secrets.entries.empty());

    auto next = makeSession();
    restore(*next);
    // The remember choice concerns the token alone; the academy is still there at the next start.
    EXPECT_TRUE(next->academy().has_value());
    EXPECT_EQ(next->me(), std::nullopt);
    EXPECT_EQ(next->api(), nullptr);
}

TEST_F(SessionFlow, WithoutRememberAnEarlierStoredTokenIsForgotten) {
    readyWithDemoAcademy();
    // If this token were left in place, the next start would try it even though the user asked not
    // to be remembered.
    secrets.entries[tokenKey()] = QStringLiteral("left-from-an-earlier-run");
    EXPECT_EQ(signIn(kAmina, kPassword, /*remember=*/false).step, SignInStep::done);
    ASSERT_TRUE(test::waitFor([&] { return secrets.entries.empty(); }));
}

TEST_F(SessionFlow, RestoreWithAStoredTokenSignsIn) {
    signedInAsAmina();
    auto next = makeSession();
    restore(*next);
    EXPECT_TRUE(next->ready());
    EXPECT_EQ(next->name(), QStringLiteral("Amina Rahman"));
    // The stored token is reused as it is, and the user's name is available again without a new
    // login.
    EXPECT_EQ(next->api()->token(), session->api()->token());
}

TEST_F(SessionFlow, RestoreWithoutATokenMakesNoRequest) {
    readyWithDemoAcademy();
    auto next = makeSession();
    restore(*next);
    EXPECT_TRUE(next->academy().has_value());
    EXPECT_EQ(next->api(), nullptr);
    EXPECT_EQ(next->me(), std::nullopt);
}

TEST_F(SessionFlow, RestoreWithAnExpiredTokenForgetsIt) {
    signedInAsAmina();
    server.expireSessions(kAmina);
    auto next = makeSession();
    restore(*next);
    EXPECT_EQ(next->me(), std::nullopt);
    // The server has rejected this token, so keeping it would only repeat the failure at each
    // start. Compare the unreachable academy below, where the token stays.
    ASSERT_TRUE(test::waitFor([&] { return secrets.entries.empty(); }));
    EXPECT_EQ(next->api(), nullptr);
}

TEST_F(SessionFlow, RestoreWhileTheAcademyIsUnreachableKeepsTheToken) {
    signedInAsAmina();
    server.stop();
    auto next = makeSession();
    restore(*next);
    EXPECT_EQ(next->me(), std::nullopt);
    // No answer says nothing about whether the token is valid, so it must survive for a later
    // start. Settling first would expose a deletion that comes late.
    test::settle();
    EXPECT_EQ(secrets.entries.count(tokenKey()), 1u);
}

TEST_F(SessionFlow, SignedOutEventDeletesTheStoredToken) {
    signedInAsAmina();
    server.expireSessions(kAmina);
    const int before = notifications;
    // The answer itself is not needed. The request only lets the API object find out that its
    // session has expired, and the Session then reacts to that by clearing the user and deleting
    // the token.
    test::await<ApiResult>(
        [&](QObject* r, auto done) { session->api()->get(QStringLiteral("/api/me/"), r, done); });
    ASSERT_TRUE(test::waitFor([&] { return session->me() == std::nullopt; }));
    EXPECT_EQ(session->api(), nullptr);
    EXPECT_TRUE(session->academy().has_value());
    EXPECT_EQ(notifications, before + 1);
    ASSERT_TRUE(test::waitFor([&] { return secrets.entries.empty(); }));
}

TEST_F(SessionFlow, SignOutEndsTheServerSessionAndKeepsTheAcademy) {
    signedInAsAmina();
    ASSERT_TRUE(test::awaitDone([&](QObject* r, auto done) { session->signOut(r, done); }));
    // The sign-out callback does not promise that the server has finished, so its side is polled
    // separately.
    EXPECT_TRUE(test::waitFor([&] { return server.activeSessions(kAmina) == 0; }));
    EXPECT_EQ(session->me(), std::nullopt);
    EXPECT_EQ(session->name(), QString());
    EXPECT_TRUE(session->academy().has_value());
    ASSERT_TRUE(test::waitFor([&] { return secrets.entries.empty(); }));
}

TEST_F(SessionFlow, SignOutWorksWhenTheAcademyIsUnreachable) {
    signedInAsAmina();
    // With the server gone, its session cannot be ended. The sign-out here must complete all the
    // same and remove the token.
    server.stop();
    ASSERT_TRUE(test::awaitDone([&](QObject* r, auto done) { session->signOut(r, done); }));
    EXPECT_EQ(session->me(), std::nullopt);
    ASSERT_TRUE(test::waitFor([&] { return secrets.entries.empty(); }));
}

TEST_F(SessionFlow, ForgetAcademyWhileSignedIn) {
    signedInAsAmina();
    // Forgetting the academy includes a full sign-out: the server session ends and the token goes,
    // along with the stored academy.
    ASSERT_TRUE(test::awaitDone([&](QObject* r, auto done) { session->forgetAcademy(r, done); }));
    EXPECT_TRUE(test::waitFor([&] { return server.activeSessions(kAmina) == 0; }));
    EXPECT_FALSE(session->academy().has_value());
    EXPECT_EQ(session->me(), std::nullopt);
    EXPECT_EQ(preferences.entries.count(QStringLiteral("tlv_academy")), 0u);
    ASSERT_TRUE(test::waitFor([&] { return secrets.entries.empty(); }));
}

// Signing out and changing the academy happen here at once, however slowly the academy answers: the
// token is gone before the server hears of it, and the server still does.
class LeavingASlowAcademy : public SessionFlow, public ::testing::WithParamInterface<bool> {};

TEST_P(LeavingASlowAcademy, TakesEffectAtOnce) {
    const bool changeAcademy = GetParam();
    signedInAsAmina();
    // Set after the sign-in, so that only the leaving meets the delay.
    server.setSlowAccounts(1500ms);
    bool finished = false;
    QObject receiver;
    if (changeAcademy)
        session->forgetAcademy(&receiver, [&finished] { finished = true; });
    else
        session->signOut(&receiver, [&finished] { finished = true; });
    test::settle();
    EXPECT_TRUE(finished);
    EXPECT_EQ(session->me(), std::nullopt);
    EXPECT_EQ(session->api(), nullptr);
    EXPECT_TRUE(secrets.entries.empty());
    // With true the academy is forgotten, so it is gone from the session and its entry count is 0.
    // With false it is a plain sign-out, which keeps both.
    EXPECT_EQ(session->academy().has_value(), !changeAcademy);
    EXPECT_EQ(preferences.entries.count(QStringLiteral("tlv_academy")), changeAcademy ? 0u : 1u);
    EXPECT_TRUE(test::waitFor([&] { return server.activeSessions(kAmina) == 0; }));
    server.setSlowAccounts(0ms);
    // The next start signs nobody in, and brings back only the academy that was kept.
    auto next = makeSession();
    restore(*next);
    EXPECT_EQ(next->me(), std::nullopt);
    EXPECT_EQ(next->academy().has_value(), !changeAcademy);
}

// Bool runs the test with false and with true. The function gives the two runs readable names,
// which GoogleTest allows to hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(SessionFlow, LeavingASlowAcademy, ::testing::Bool(),
                         [](const auto& tested) { return tested.param ? "ChangeOfAcademy" : "SignOut"; });

// A valid session of another role on a teacher's page is forbidden, not signed out.
TEST_F(SessionFlow, AForbiddenPageIsNotASignOut) {
    readyWithDemoAcademy();
    // Logs in through the API directly, because a Session would refuse this role and end the very
    // server session the test needs.
    Api login(origin(), std::nullopt);
    const auto signedIn = test::await<ApiResult>([&](QObject* r, auto done) {
        login.post(QStringLiteral("/_allauth/app/v1/auth/login"),
                   Json{{"email", kKhadija}, {"password", kPassword}}, r, done);
    });
    ASSERT_TRUE(signedIn.has_value());
    const Json* meta = field(signedIn->body(), "meta");
    const auto token = meta ? textField(*meta, "session_token") : std::nullopt;
    ASSERT_TRUE(token.has_value());

    Api parent(origin(), *token);
    int events = 0;
    QObject::connect(&parent, &Api::signedOut, [&events] { ++events; });
    const auto forbidden = test::await<ApiResult>(
        [&](QObject* r, auto done) { parent.get(QStringLiteral("/api/teach/students/"), r, done); });
    ASSERT_TRUE(forbidden.has_value());
    EXPECT_EQ(forbidden->status(), 403);
    EXPECT_EQ(forbidden->error(), QStringLiteral("You do not have permission to perform this action."));
    // Leaves time for a late signal, so that a count of zero means none was sent.
    test::settle();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(server.activeSessions(kKhadija), 1);
}

TEST_F(SessionFlow, StoredAcademyThatDoesNotDecodeIsIgnored) {
    // A plain-http origin elsewhere than this computer is not used, whoever stored it.
    for (const char* stored : {"{broken", R"({"name":"Noor","origin":"http://noor.example"})"}) {
        SCOPED_TRACE(stored);
        preferences.entries[QStringLiteral("tlv_academy")] = q(stored);
        // A token waits under the key of the rejected origin. If the academy were accepted by
        // mistake, the session would find it and have an API object, which the last check would
        // catch.
        secrets.entries[QStringLiteral("tlv_token_http://noor.example")] = QStringLiteral("token");
        auto restored = makeSession();
        restore(*restored);
        EXPECT_TRUE(restored->ready());
        EXPECT_FALSE(restored->academy().has_value());
        EXPECT_EQ(restored->api(), nullptr);
    }
}

TEST_F(SessionFlow, UnwritableSecureStoreStillSignsInAndNeverLogsTheToken) {
    LogCapture log;
    LogCapture::lines().clear();
    // Set before the session is restored, so the store already fails when the sign-in tries to
    // save its token.
    secrets.failing = true;
    readyWithDemoAcademy();
    EXPECT_EQ(signIn(kAmina).step, SignInStep::done);
    test::settle();
    ASSERT_NE(session->api(), nullptr);
    const QString token = *session->api()->token();
    // The failure has to leave some message in the log. Without this check an empty log would let
    // the loop below pass without examining anything.
    EXPECT_FALSE(LogCapture::lines().isEmpty());
    for (const QString& line : LogCapture::lines()) EXPECT_FALSE(line.contains(token)) << line.toStdString();
}

TEST_F(SessionFlow, UnwritablePreferencesStillWorkForThisRun) {
    LogCapture log;
    preferences.failing = true;
    restore(*session);
    // The new id cannot be saved, but the session still holds it in memory for this run.
    EXPECT_FALSE(session->installId().isEmpty());
    EXPECT_EQ(choose(QStringLiteral("DEMO")), std::nullopt);
    EXPECT_EQ(signIn(kAmina).step, SignInStep::done);
}

TEST(SessionUser, NameAndRole) {
    // The full name is used as it stands unless it is blank or not a string, and then the email
    // takes its place: " Amina " keeps its spaces, while three spaces give "a@x". When neither is
    // usable, or the value is not an object, the name is empty. A role that is missing or not a
    // string becomes empty too.
    const struct {
        const char* me;
        const char* name;
        const char* role;
    } cases[] = {
        {R"({"full_name":"Amina Rahman","email":"a@x","role":"teacher"})", "Amina Rahman", "teacher"},
        {R"({"full_name":" Amina ","email":"a@x"})", " Amina ", ""},
        {R"({"full_name":"   ","email":"a@x","role":"parent"})", "a@x", "parent"},
        {R"({"full_name":null,"email":"a@x","role":5})", "a@x", ""},
        {R"({"full_name":{"first":"A"},"email":7})", "", ""},
        {R"([])", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.me);
        const Json me = Json::parse(c.me);
        EXPECT_EQ(userName(me).toStdString(), c.name);
        EXPECT_EQ(userRole(me).toStdString(), c.role);
    }
}

}  // namespace
}  // namespace tlv
