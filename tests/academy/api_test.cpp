/*
 * Runs Api against small HTTP servers on this computer and checks both ends: what arrives at the
 * server and what the caller is handed. The helpers at the top turn the callback style into plain
 * return values by waiting for the answer. CannedServer answers through httplib and suits checks
 * of parsed requests, while RawHttpServer gives the exact bytes and lets an answer be delayed or
 * cut into pieces. The groups cover addressing and headers, redirects, decoding, time and size
 * limits, the signed-out signal, downloads and the lifetime of receivers.
 */
#include "academy/api.h"

#include "http_server.h"
#include "raw_http_server.h"
#include "wait.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv {
namespace {

// Waits for the one answer of a request started by `call`, which gets the receiver and the
// callback to hand on to Api.
ApiResult await(const std::function<void(QObject*, std::function<void(const ApiResult&)>)>& call) {
    const auto result = test::await<ApiResult>(call);
    EXPECT_TRUE(result.has_value()) << "no answer within the test's limit";
    // Status -1 matches no expected status, so a request that never called back cannot pass for
    // the status 0 of a failed connection.
    return result.value_or(ApiResult(-1, Json()));
}

ApiResult getFrom(Api& api, const QString& path) {
    return await([&](QObject* receiver, auto done) { api.get(path, receiver, done); });
}

// Returns nothing both for a failed download and for one that never reported; only the latter also
// fails the check inside.
std::optional<QByteArray> downloadFrom(Api& api, const QString& path) {
    // The outer optional says whether the callback ran, the inner one what it delivered. A failed
    // download therefore still ends the wait.
    std::optional<std::optional<QByteArray>> outcome;
    // Declared after `outcome` and so destroyed before it: once the receiver is gone, a late
    // answer can no longer write to the local variable.
    QObject receiver;
    api.download(path, &receiver, [&](const std::optional<QByteArray>& bytes) { outcome = bytes; });
    EXPECT_TRUE(test::waitFor([&] { return outcome.has_value(); }));
    return outcome.value_or(std::nullopt);
}

QString localBase(int port) {
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// Port 0 lets the system pick a free port; after the close nothing listens there, so a connection
// to the returned number is refused.
int closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// A canned answer for whatever path the next request asks for.
struct Canned {
    int status = 200;
    std::string contentType = "application/json";
    // Empty means that no content is set at all, and then contentType is not used either.
    std::string body;
};

// Gives the same answer to GET, POST and DELETE on whatever path, until a test replaces it.
class CannedServer : public test::HttpServer {
public:
    CannedServer() {
        auto handler = [this](const httplib::Request&, httplib::Response& response) {
            // Handlers run on the server's threads while the test sets the answer from its own, so
            // both sides take the lock.
            std::lock_guard lock(_cannedMutex);
            response.status = _canned.status;
            if (!_canned.body.empty()) response.set_content(_canned.body, _canned.contentType.c_str());
        };
        routes().Get(".*", handler);
        routes().Post(".*", handler);
        routes().Delete(".*", handler);
        // Comes after the routes, so that no request can arrive before its handler is in place.
        start();
    }
    // Replaces the current answer rather than queueing one: it serves all requests from here on,
    // until the next call.
    void next(Canned canned) {
        std::lock_guard lock(_cannedMutex);
        _canned = std::move(canned);
    }

private:
    std::mutex _cannedMutex;
    Canned _canned;
};

// --- where requests go -------------------------------------------------------------------------

struct TargetCase {
    // The academy's origin, which a full URL in `path` overrides.
    const char* base;
    const char* path;
    const char* url;
    // Empty when the request needs no Host header of its own.
    const char* hostHeader;
};

TEST(ApiTarget, UrlAndHostHeader) {
    const TargetCase cases[] = {
        {"https://noor.example", "/api/me/", "https://noor.example/api/me/", ""},
        {"https://noor.example", "/api/teach/reports/?month=2026-12&x=1",
         "https://noor.example/api/teach/reports/?month=2026-12&x=1", ""},
        {"https://noor.example", "http://files.example/a.pdf", "http://files.example/a.pdf", ""},
        {"https://noor.example", "https://other.example/x", "https://other.example/x", ""},
        {"http://noor.localhost:8000", "/api/me/", "http://127.0.0.1:8000/api/me/", "noor.localhost:8000"},
        {"https://noor.localhost", "/api/me/", "https://127.0.0.1/api/me/", "noor.localhost"},
        {"http://noor.localhost:80", "/x", "http://127.0.0.1:80/x", "noor.localhost"},
        {"https://noor.example", "http://a.localhost:9000/p?q=1", "http://127.0.0.1:9000/p?q=1",
         "a.localhost:9000"},
        {"http://localhost:8000", "/api/me/", "http://localhost:8000/api/me/", ""},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.path);
        const Api api(QString::fromUtf8(c.base), std::nullopt);
        // Only works out the address; nothing is sent, so the example hosts need not exist.
        const Api::Target target = api.targetFor(QString::fromUtf8(c.path));
        EXPECT_EQ(target.url.toString().toStdString(), c.url);
        EXPECT_EQ(target.hostHeader.toStdString(), c.hostHeader);
    }
}

TEST(ApiRequest, HeadersInOrderWithTheLocalHostLast) {
    // The raw server keeps the request's bytes, so the order and repetition of headers can be
    // seen.
    test::RawHttpServer server;
    server.answer(200, "application/json", "{}");
    // Static, so the id applies to the whole process and not just to the Api made below.
    Api::setAppId(QStringLiteral("windows-teacher"));
    Api api(QStringLiteral("http://noor.localhost:%1").arg(server.port()), QStringLiteral("tok-123"));
    EXPECT_EQ(getFrom(api, QStringLiteral("/api/me/")).status(), 200);

    // Stops the test here if nothing arrived, as the lines below index the first request.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(server.requests()[0].startsWith("GET /api/me/ HTTP/1.1"));
    const QList<QByteArray> lines = test::headerLines(server.requests()[0]);
    const QList<QByteArray> ours = {"Accept: application/json", "Content-Type: application/json",
                                    "X-TLV-App: windows-teacher", "X-Session-Token: tok-123",
                                    "Host: noor.localhost:" + QByteArray::number(server.port())};
    // Starts below the first valid index. A missing header also gives -1 from indexOf, which is
    // never greater than `previous`, so one comparison catches both absence and wrong order.
    qsizetype previous = -1;
    for (const QByteArray& header : ours) {
        const qsizetype at = lines.indexOf(header);
        EXPECT_GT(at, previous) << header.toStdString() << " missing or out of order in\n"
                                << server.requests()[0].toStdString();
        previous = at;
    }
    // The local name must replace the Host header that Qt would write itself, not join it as a
    // second one.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const QByteArray& l) { return l.startsWith("Host:"); }),
        1);
}

TEST(ApiRequest, NoTokenHeaderWithoutToken) {
    test::RawHttpServer server;
    server.answer(200, "application/json", "{}");
    Api api(localBase(server.port()), std::nullopt);
    getFrom(api, QStringLiteral("/api/academy/verify-code/?code=DEMO"));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(server.requests()[0].contains("X-Session-Token"));
    // An address that is no name below localhost keeps the usual Host header, port included.
    EXPECT_TRUE(server.requests()[0].contains("Host: 127.0.0.1:" + QByteArray::number(server.port())));
}

TEST(ApiRequest, TokenStaysWithTheAcademyOrigin) {
    CannedServer server;
    server.next({200, "application/json", "{}"});
    Api::setAppId(QStringLiteral("windows-teacher"));
    Api api(localBase(server.port()), QStringLiteral("secret-token"));
    getFrom(api, QStringLiteral("/api/me/"));
    getFrom(api, localBase(server.port()) + QStringLiteral("/media/a.pdf"));
    getFrom(api, QStringLiteral("http://localhost:%1/elsewhere").arg(server.port()));

    const auto received = server.received(3);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].headers.count("X-Session-Token"), 1u);
    EXPECT_EQ(received[1].headers.count("X-Session-Token"), 1u);
    EXPECT_EQ(received[2].headers.count("X-Session-Token"), 0u);
    EXPECT_EQ(received[2].headers.count("X-TLV-App"), 1u);
}

// A space, a lone percent sign, brackets and a non-ASCII letter are not valid in a strict URL.
// They must not make the comparison of origins fail, as the request would then go out without its
// token and look signed out.
TEST(ApiRequest, TokenGoesWithOddCharactersOnTheAcademysOwnOrigin) {
    test::RawHttpServer server;
    server.answer(200, "application/json", "{}");
    Api api(localBase(server.port()), QStringLiteral("secret-token"));
    const QString paths[] = {QStringLiteral("/api/x/?q=a b"), QStringLiteral("/api/x/?q=50%"),
                             QStringLiteral("/api/x/?q=[1]"), QStringLiteral("/api/students/Ünal/")};
    for (const QString& path : paths) getFrom(api, path);
    // Checked before the loop below, which pairs each request with its path by index.
    ASSERT_EQ(server.requests().size(), std::size(paths));
    for (std::size_t i = 0; i < std::size(paths); ++i)
        EXPECT_TRUE(test::headerLines(server.requests()[i]).contains("X-Session-Token: secret-token"))
            << paths[i].toStdString();
}

// An academy address answering with a redirect elsewhere, and the place it points to.
struct MovedAway {
    MovedAway() {
        // Answers just as a server refusing the session does, so a followed redirect would show up
        // as a 401 and could set off signedOut.
        elsewhere.routes().Get(".*", [](const httplib::Request&, httplib::Response& r) {
            r.status = 401;
            r.set_content(R"({"detail":"Invalid session."})", "application/json");
        });
        // Started before the academy, whose handlers put this server's origin into their answers.
        elsewhere.start();
        academy.routes().Get(".*", [this](const httplib::Request& request, httplib::Response& r) {
            r.set_redirect(elsewhere.origin() + request.path, request.path == "/same/" ? 301 : 302);
            r.set_content(R"({"detail":"Moved."})", "application/json");
        });
        // Statuses 307 and 308 tell a client to repeat the same method, so following them would
        // send a POST or DELETE to the other server.
        academy.routes().Post(".*", [this](const httplib::Request&, httplib::Response& r) {
            r.set_redirect(elsewhere.origin() + "/post/", 307);
        });
        academy.routes().Delete(".*", [this](const httplib::Request&, httplib::Response& r) {
            r.set_redirect(elsewhere.origin() + "/delete/", 308);
        });
        academy.start();
    }
    // Declared before `academy` and so destroyed after it, as the academy's handlers use it.
    test::HttpServer elsewhere;
    test::HttpServer academy;
};

// A redirect is handed to the caller with its own status and body, and a download takes it as a
// failure. Following it would carry the request, and perhaps the token, to a server the user did
// not choose.
TEST(ApiRedirect, IsAnAnswerNotAnErrand) {
    MovedAway servers;
    Api api(QString::fromStdString(servers.academy.origin()), QStringLiteral("secret-token"));
    int events = 0;
    QObject::connect(&api, &Api::signedOut, [&events] { ++events; });

    const ApiResult moved = getFrom(api, QStringLiteral("/api/me/"));
    EXPECT_EQ(moved.status(), 302);
    EXPECT_EQ(textField(moved.body(), "detail"), QStringLiteral("Moved."));
    EXPECT_EQ(moved.error(), QStringLiteral("Moved."));
    EXPECT_EQ(await([&](QObject* r, auto done) {
                  api.post(QStringLiteral("/api/x/"), Json::object(), r, done);
              }).status(),
              307);
    EXPECT_EQ(await([&](QObject* r, auto done) { api.del(QStringLiteral("/api/x/"), r, done); }).status(),
              308);
    EXPECT_FALSE(downloadFrom(api, QStringLiteral("/doc.pdf")).has_value());

    test::settle();
    // One each for the GET, the POST, the DELETE and the download.
    EXPECT_EQ(servers.academy.received(4).size(), 4u);
    EXPECT_TRUE(servers.elsewhere.received(0).empty()) << "nothing, and so no token, went elsewhere";
    EXPECT_EQ(events, 0);
}

TEST(ApiRedirect, ATargetThatNeverAnswersIsNeverWaitedFor) {
    test::RawHttpServer silent;  // accepts, never answers
    // No pieces means that the connection is accepted and then stays silent.
    silent.answerWith({});
    test::RawHttpServer academy;
    academy.answerWith({{0ms, "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" +
                                  QByteArray::number(silent.port()) + "/x\r\nContent-Length: 0\r\n\r\n"}});
    // Limits far above the bound checked below: had the redirect been followed, the wait for the
    // silent server would last about 5 s and break the 2 s bound.
    Api api(localBase(academy.port()), QStringLiteral("t"), Api::Limits{5s, 5s});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(getFrom(api, QStringLiteral("/api/me/")).status(), 302);
    EXPECT_LT(clock.elapsed(), 2000);
    test::settle();
    EXPECT_TRUE(silent.requests().empty());
}

TEST(ApiRequest, PostSendsCompactJsonInKeyOrder) {
    CannedServer server;
    server.next({201, "application/json", R"({"id":7})"});
    Api api(localBase(server.port()), QStringLiteral("t"));
    // The keys are deliberately not in alphabetical order, so sorting them would change the text
    // compared below. A null value has to be sent too, not dropped.
    const Json body = {{"type", "leave"}, {"details", "Family wedding — 3 days"}, {"amount", nullptr}};
    const ApiResult result = await([&](QObject* receiver, auto done) {
        api.post(QStringLiteral("/api/office/teach/requests/"), body, receiver, done);
    });

    EXPECT_EQ(result.status(), 201);
    EXPECT_EQ(result.map().at("id"), 7);
    const auto received = server.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    // Compact means no blanks between the parts, and the long dash goes as UTF-8 rather than as an
    // escape.
    EXPECT_EQ(received[0].body, R"({"type":"leave","details":"Family wedding — 3 days","amount":null})");
    EXPECT_EQ(received[0].headers.find("Content-Type")->second, "application/json");
}

// std::nullopt is a request without a body, unlike an empty Json object, which would be sent as
// {}.
TEST(ApiRequest, PostWithoutBodyAndDeleteSendNothing) {
    CannedServer server;
    server.next({200, "application/json", "{}"});
    Api api(localBase(server.port()), QStringLiteral("t"));
    await([&](QObject* receiver, auto done) {
        api.post(QStringLiteral("/api/calls/9/ring/"), std::nullopt, receiver, done);
    });
    await([&](QObject* receiver, auto done) { api.del(QStringLiteral("/api/mistakes/3/"), receiver, done); });
    const auto received = server.received(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, "");
    EXPECT_EQ(received[1].method, "DELETE");
    EXPECT_EQ(received[1].path, "/api/mistakes/3/");
}

// The cookie's path covers the whole server, so a client that kept cookies would send it along
// with the second request.
TEST(ApiRequest, NoCookiesAreKeptOrSent) {
    test::HttpServer server;
    server.routes().Get("/.*", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Set-Cookie", "sessionid=abc; Path=/");
        response.set_content("{}", "application/json");
    });
    server.start();
    Api api(localBase(server.port()), QStringLiteral("t"));
    getFrom(api, QStringLiteral("/one/"));
    getFrom(api, QStringLiteral("/two/"));
    const auto received = server.received(2);
    ASSERT_EQ(received.size(), 2u);
    // Only the second request can tell, since the cookie is set by the answer to the first.
    EXPECT_EQ(received[1].headers.count("Cookie"), 0u);
}

// The whole way for a name below localhost: the connection goes to the loopback address, while the
// server still sees the name by which it can tell academies apart.
TEST(ApiRequest, LocalhostAcademyReachesLoopbackWithItsHostName) {
    CannedServer server;
    server.next({200, "application/json", R"({"ok":true})"});
    Api api(QStringLiteral("http://noor.localhost:%1").arg(server.port()), std::nullopt);
    EXPECT_EQ(getFrom(api, QStringLiteral("/api/me/")).status(), 200);
    const auto received = server.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].headers.find("Host")->second, "noor.localhost:" + std::to_string(server.port()));
}

// --- what comes back ---------------------------------------------------------------------------

TEST(ApiAnswer, ErrorTextsFromRealAnswers) {
    // The rules for error texts again, now with bodies that travelled over HTTP. An HTML page from
    // a gateway is no JSON, so it counts as no body: the 502 is kept and the fallback is shown,
    // never the markup.
    CannedServer server;
    Api api(localBase(server.port()), std::nullopt);
    const struct {
        Canned answer;
        const char* fallback;
        const char* expected;
    } cases[] = {
        {{400, "application/json", R"({"detail":"Class is not today."})"}, nullptr, "Class is not today."},
        {{400, "application/json", R"({"detail":""})"}, "fb", ""},
        {{400, "application/json",
          R"({"status":400,"errors":[{"message":"Incorrect code.","code":"incorrect_code","param":"code"}]})"},
         "That code didn't work. Try the newest code.",
         "Incorrect code."},
        {{400, "application/json", R"({"details":["This field may not be blank."],"type":["Pick one."]})"},
         nullptr,
         "This field may not be blank."},
        {{400, "application/json", R"({"note":"Plain words."})"}, nullptr, "Plain words."},
        {{400, "application/json", R"({"count":3})"}, "Not sent. Try again.", "Not sent. Try again."},
        {{400, "application/json", R"(["a","b"])"}, nullptr, "That didn't work. Try again."},
        {{502, "text/html", "<html>Bad gateway</html>"},
         "The class couldn't start.",
         "The class couldn't start."},
        {{500, "application/json", ""}, nullptr, "That didn't work. Try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.body);
        // Set before the request goes out; one server and one Api serve all the rows in turn.
        server.next(c.answer);
        const ApiResult result = getFrom(api, QStringLiteral("/api/thing/"));
        EXPECT_EQ(result.status(), c.answer.status);
        const QString text = c.fallback ? result.error(QString::fromUtf8(c.fallback)) : result.error();
        EXPECT_EQ(text.toStdString(), c.expected);
    }
}

// Status 0 stands for no usable answer. The caller's fallback is ignored then, because the
// connection is the more useful thing to tell the user.
TEST(ApiAnswer, UnreachableServerIsStatusZeroWithTheConnectionText) {
    Api api(localBase(closedPort()), std::nullopt);
    const ApiResult result = getFrom(api, QStringLiteral("/api/me/"));
    EXPECT_EQ(result.status(), 0);
    EXPECT_TRUE(result.body().is_null());
    EXPECT_EQ(result.error(QStringLiteral("Not sent. Try again.")).toStdString(),
              "Can't reach the academy. Check your internet connection.");
}

// A missing body is not an error: the status arrives as sent, and map() can still be used.
TEST(ApiAnswer, NoContentHasNoBody) {
    CannedServer server;
    server.next({204, "application/json", ""});
    Api api(localBase(server.port()), std::nullopt);
    const ApiResult result = getFrom(api, QStringLiteral("/api/x/"));
    EXPECT_EQ(result.status(), 204);
    EXPECT_TRUE(result.body().is_null());
    EXPECT_TRUE(result.map().empty());
}

// Broken JSON costs only the body. The caller sees 200 with a null body, so the status by itself
// does not promise data.
TEST(ApiAnswer, BodyThatIsNotJsonKeepsItsStatus) {
    CannedServer server;
    server.next({200, "application/json", "{not json"});
    Api api(localBase(server.port()), std::nullopt);
    const ApiResult result = getFrom(api, QStringLiteral("/api/x/"));
    EXPECT_EQ(result.status(), 200);
    EXPECT_TRUE(result.body().is_null());
}

// Text nested beyond kMaxJsonDepth is treated like any other text that is not JSON: status kept,
// body null. This bounds the depth a parser or a later walk through the value can reach.
TEST(ApiAnswer, BodiesNestedDeeperThanAnyAnswerAreNotJson) {
    CannedServer server;
    Api api(localBase(server.port()), std::nullopt);
    // Opens `depth` lists and closes them again: 3 gives [[[]]].
    const auto nested = [](int depth) {
        return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
    };
    // The object counts as a level of its own, so one list fewer fits inside it. In the last row
    // the escaped quote before the bracket must not end the text, or the 10,000 brackets would be
    // counted wrongly.
    const struct {
        std::string body;
        bool json;
    } cases[] = {
        {nested(kMaxJsonDepth), true},
        {nested(kMaxJsonDepth + 1), false},
        {nested(10'000), false},
        {"{\"a\":" + nested(kMaxJsonDepth - 1) + "}", true},
        // Brackets inside texts are not nesting.
        {"{\"a\":\"" + std::string(10'000, '[') + "\\\"]\"}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 40));
        server.next({200, "application/json", c.body});
        const ApiResult result = getFrom(api, QStringLiteral("/api/x/"));
        EXPECT_EQ(result.status(), 200);
        // The body is non-null exactly when the depth was accepted.
        EXPECT_EQ(!result.body().is_null(), c.json);
    }
}

struct CharsetCase {
    const char* name;
    // A null array leaves the header out, which is not the same as sending it with an empty value.
    QByteArray contentType;  // null: no Content-Type header at all
    QByteArray body;
    int status;
    const char* detail;  // expected "detail" text, nullptr for no body
};

// JSON without a charset is read as UTF-8, and other or missing types as Latin-1. The bytes C3 A9
// show which was used: they are one letter, é, in UTF-8 but two, Ã©, in Latin-1. Bytes that are
// not valid UTF-8 make the whole answer void, unlike text that decodes but is not JSON.
TEST(ApiAnswer, BodiesDecodeByTheirCharset) {
    const CharsetCase cases[] = {
        {"declared utf-8", "application/json; charset=utf-8", R"({"detail":"Ünïcode ﷽"})", 400, "Ünïcode ﷽"},
        {"json without charset is utf-8", "application/json", R"({"detail":"Qurʾān"})", 400, "Qurʾān"},
        {"declared latin-1", "application/json; charset=ISO-8859-1", "{\"detail\":\"caf\xe9\"}", 400, "café"},
        {"quoted charset", "application/json; charset=\"utf-8\"", R"({"detail":"é"})", 400, "é"},
        {"no type is latin-1", QByteArray(), "{\"detail\":\"\xc3\xa9\"}", 400, "Ã©"},
        {"other type without charset is latin-1", "text/plain", "{\"detail\":\"\xc3\xa9\"}", 400, "Ã©"},
        {"unknown charset is latin-1", "application/json; charset=x-klingon", "{\"detail\":\"\xc3\xa9\"}",
         400, "Ã©"},
        {"invalid utf-8 is no answer", "application/json", "{\"detail\":\"\xff\xfe\"}", 0, nullptr},
        {"cut utf-8 sequence is no answer", "application/json", "{\"detail\":\"\xc3", 0, nullptr},
    };
    test::RawHttpServer server;
    Api api(localBase(server.port()), std::nullopt);
    for (const CharsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The server sends 400 each time, so a 0 in the table comes from the failed decoding and
        // not from the server.
        server.answer(400, c.contentType, c.body);
        const ApiResult result = getFrom(api, QStringLiteral("/x"));
        EXPECT_EQ(result.status(), c.status);
        if (c.detail)
            EXPECT_EQ(textField(result.body(), "detail").value_or(QString()).toStdString(), c.detail);
        else
            EXPECT_TRUE(result.body().is_null());
    }
}

// --- time limits -------------------------------------------------------------------------------

const Api::Limits kShortLimits{300ms, 300ms};

// A server that takes the request and stays silent ends the same way as one that cannot be
// reached.
TEST(ApiTimeLimit, AnswerHeadThatNeverComesIsStatusZero) {
    test::RawHttpServer server;  // accepts, reads, never answers
    server.answerWith({});
    Api api(localBase(server.port()), std::nullopt, kShortLimits);
    QElapsedTimer clock;
    clock.start();
    const ApiResult result = getFrom(api, QStringLiteral("/api/me/"));
    EXPECT_EQ(result.status(), 0);
    // The lower bound shows that the limit was really waited for and the request did not fail at
    // once; it lies a little under 300 ms to allow for coarse timers.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 5000);
}

// The head limit of 300 ms stops counting once the head has come. The two pauses of 500 ms are
// each longer than it, yet the answer is taken whole.
TEST(ApiTimeLimit, SlowBodyAfterAPromptHeadIsWaitedFor) {
    test::RawHttpServer server;
    const QByteArray body = R"({"slow":"but sure"})";
    server.answerWith({{0ms, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                 QByteArray::number(body.size()) + "\r\n\r\n" + body.left(5)},
                       {500ms, body.mid(5, 5)},
                       {500ms, body.mid(10)}});
    Api api(localBase(server.port()), std::nullopt, kShortLimits);
    const ApiResult result = getFrom(api, QStringLiteral("/api/me/"));
    EXPECT_EQ(result.status(), 200);
    EXPECT_EQ(textField(result.body(), "slow").value_or(QString()), QStringLiteral("but sure"));
}

// The general limit of 5 s lies above the 4 s bound, so the test passes only if the download's own
// 300 ms limit applies.
TEST(ApiTimeLimit, DownloadHasItsOwnLimit) {
    test::RawHttpServer server;
    server.answerWith({});
    Api api(localBase(server.port()), std::nullopt, Api::Limits{5000ms, 300ms});
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(downloadFrom(api, QStringLiteral("/doc.pdf")).has_value());
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST(ApiTimeLimit, DefaultsAreThirtyAndSixtySeconds) {
    EXPECT_EQ(Api::kHeadLimit, 30s);
    EXPECT_EQ(Api::kDownloadHeadLimit, 60s);
}

// After a prompt head, a body that pauses too long, or drips on past the deadline, ends the request
// as if nothing had come; one that is slow but done in time is taken.
TEST(ApiTimeLimit, ABodyIsHeldToItsSilenceLimitAndDeadline) {
    const QByteArray body = R"({"text":"some forty bytes of answer, no more"})";
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                            QByteArray::number(body.size()) + "\r\n\r\n";
    // Each delay counts from the piece before, so the pauses add up.
    std::vector<test::RawHttpServer::Piece> drip{{0ms, head}};
    // Each gap of 150 ms stays well below the silence limit of 700 ms, so only the deadline of
    // 1500 ms can end this body.
    for (char byte : body) drip.push_back({150ms, QByteArray(1, byte)});  // 6 s in all
    const struct {
        const char* name;
        std::vector<test::RawHttpServer::Piece> pieces;
        int status;
    } cases[] = {
        {"slow but in time",
         {{0ms, head + body.left(10)}, {400ms, body.mid(10, 10)}, {400ms, body.mid(20)}},
         200},
        {"a pause past the silence limit", {{0ms, head + body.left(10)}, {1500ms, body.mid(10)}}, 0},
        {"a drip past the deadline", drip, 0},
    };
    // The download limits match the general ones, so get and download must come to the same
    // verdict on each row.
    const Api::Limits limits{.head = 300ms,
                             .downloadHead = 300ms,
                             .silence = 700ms,
                             .deadline = 1500ms,
                             .downloadDeadline = 1500ms};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        test::RawHttpServer server;
        server.answerWith(row.pieces);
        Api api(localBase(server.port()), std::nullopt, limits);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(getFrom(api, QStringLiteral("/api/me/")).status(), row.status);
        // The complete drip would take over 6 s, so this bound shows that the request was cut off
        // and not read to its end.
        EXPECT_LT(clock.elapsed(), 4000);
        EXPECT_EQ(downloadFrom(api, QStringLiteral("/doc.pdf")).has_value(), row.status == 200);
    }
}

// An answer larger than any the academy sends is cut off, announced or not, and never held whole.
TEST(ApiAnswer, AnAnswerOverTheSizeLimitIsNotRead) {
    test::HttpServer server;
    server.routes().Get("/api/large/", [](const httplib::Request&, httplib::Response& r) {
        // The two brackets and two quotes put the body 4 bytes over the limit, and set_content
        // announces that length in the head.
        r.set_content("[\"" + std::string(size_t(Api::kMaxAnswerBytes), 'x') + "\"]", "application/json");
    });
    server.routes().Get("/api/endless/", [](const httplib::Request&, httplib::Response& r) {
        // Sent in chunks, so no length is announced and the client has to count what arrives. The
        // provider never calls done(), so only the client can end the answer.
        r.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink& sink) {
            // The first call opens a list and a text, and later ones go on with 64 KiB each; the
            // JSON is never completed.
            const std::string piece = offset == 0 ? "[\"" : std::string(64 * 1024, 'x');
            // write returns false once the client has hung up, which also ends the provider on the
            // server's side.
            return sink.write(piece.data(), piece.size());
        });
    });
    server.start();
    // An endless answer is cut off at the cap, or, when the network stops taking more until some is
    // read, by the silence limit: it never grows past the cap either way.
    Api api(localBase(server.port()), std::nullopt, Api::Limits{.silence = 1s});
    // Both servers' answers begin as a 200; over the limit that status is given up as well, so a
    // caller cannot mistake a cut answer for a whole one.
    EXPECT_EQ(getFrom(api, QStringLiteral("/api/large/")).status(), 0);
    EXPECT_EQ(getFrom(api, QStringLiteral("/api/endless/")).status(), 0);
}

// --- signed-out sign ---------------------------------------------------------------------------

TEST(ApiSignedOut, EmittedOnlyForAnAcceptedTokenThatIsRefused) {
    // Each row without an event breaks one condition: a token was sent, the status is 401 or 403,
    // the path is not an account path, and "detail" is a text about the session or the sign-in. A
    // 403 for lack of permission must not sign the user out.
    const struct {
        const char* name;
        int status;
        bool withToken;
        const char* path;
        const char* body;
        int events;
    } cases[] = {
        {"session detail", 401, true, "/api/me/", R"({"detail":"Invalid session."})", 1},
        {"credentials on 403", 403, true, "/api/teach/today/",
         R"({"detail":"Authentication credentials were not provided."})", 1},
        {"mixed case", 401, true, "/api/x/", R"({"detail":"User is NOT AUTHENTICATED"})", 1},
        {"no token", 401, false, "/api/me/", R"({"detail":"Invalid session."})", 0},
        {"account path", 401, true, "/_allauth/app/v1/auth/session", R"({"detail":"Invalid session."})", 0},
        {"forbidden action", 403, true, "/api/calls/4/end/",
         R"({"detail":"You do not have permission to perform this action."})", 0},
        {"other status", 500, true, "/api/x/", R"({"detail":"session store down"})", 0},
        {"list body", 401, true, "/api/x/", R"(["session"])", 0},
        {"detail not text", 401, true, "/api/x/", R"({"detail":["session"]})", 0},
        {"no body", 401, true, "/api/x/", "", 0},
    };
    CannedServer server;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.next({c.status, "application/json", c.body});
        // A new Api for each row, so the token or its absence, and the signal's counter, start
        // afresh.
        Api api(localBase(server.port()), c.withToken ? std::optional(QStringLiteral("tok")) : std::nullopt);
        int events = 0;
        QObject::connect(&api, &Api::signedOut, [&events] { ++events; });
        const ApiResult result = getFrom(api, QString::fromUtf8(c.path));
        // The signal comes on top of the answer: the caller still gets its result with the status
        // as sent.
        EXPECT_EQ(result.status(), c.status);
        // Lets pending events run first, so that a signal arriving after the answer is counted
        // too.
        test::settle();
        EXPECT_EQ(events, c.events);
    }
}

// --- download ----------------------------------------------------------------------------------

TEST(ApiDownload, OnlyExactly200GivesBytes) {
    test::HttpServer server;
    // The length is given because the bytes contain a zero, at which a plain C string would end: 4
    // letters and signs, 3 raw bytes and 4 more characters make 11.
    const std::string binary("%PDF\0\xff\x01 end", 11);
    server.routes().Get("/doc.pdf", [&](const httplib::Request&, httplib::Response& r) {
        r.set_content(binary, "application/pdf");
    });
    // An empty file is a success: the result holds an empty array and is not absent.
    server.routes().Get("/empty", [](const httplib::Request&, httplib::Response& r) { r.status = 200; });
    server.routes().Get("/created", [](const httplib::Request&, httplib::Response& r) {
        r.status = 201;
        r.set_content("x", "text/plain");
    });
    // With a token sent, this answer to a get would emit signedOut; a download only reports
    // failure.
    server.routes().Get("/gone", [](const httplib::Request&, httplib::Response& r) {
        r.status = 401;
        r.set_content(R"({"detail":"Invalid session."})", "application/json");
    });
    server.start();
    Api api(localBase(server.port()), QStringLiteral("tok"));
    int events = 0;
    QObject::connect(&api, &Api::signedOut, [&events] { ++events; });

    const auto pdf = downloadFrom(api, QStringLiteral("/doc.pdf"));
    ASSERT_TRUE(pdf.has_value());
    EXPECT_EQ(pdf->toStdString(), binary);
    const auto empty = downloadFrom(api, QStringLiteral("/empty"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    // No route matches this path, so httplib answers 404.
    EXPECT_FALSE(downloadFrom(api, QStringLiteral("/missing")).has_value());
    EXPECT_FALSE(downloadFrom(api, QStringLiteral("/created")).has_value());
    EXPECT_FALSE(downloadFrom(api, QStringLiteral("/gone")).has_value());
    EXPECT_EQ(events, 0);
    // Downloads from the academy's own origin carry the token as well; the first of the five
    // requests is the PDF.
    EXPECT_EQ(server.received(5)[0].headers.count("X-Session-Token"), 1u);
}

// With a limit of 2000 bytes, 1000 pass. The 4000 are announced in the head, while the streamed
// 8000 become known only as they arrive; both end as a failed download, not as a shortened file.
TEST(ApiDownload, ABodyOverTheLimitIsNotHeld) {
    test::HttpServer server;
    server.routes().Get("/small.pdf", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(std::string(1000, 'x'), "application/pdf");
    });
    server.routes().Get("/large.pdf", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(std::string(4000, 'x'), "application/pdf");
    });
    // No length announced: the limit counts what arrives.
    server.routes().Get("/streamed.pdf", [](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("application/pdf", [](size_t offset, httplib::DataSink& sink) {
            // `offset` is the number of bytes sent so far, so the stream ends after eight pieces
            // of 1000.
            if (offset >= 8000) {
                sink.done();
                return true;
            }
            return sink.write(std::string(1000, 'x').data(), 1000);
        });
    });
    server.start();
    Api api(localBase(server.port()), std::nullopt);
    // Like downloadFrom, but passes a size limit as the last argument.
    const auto fetch = [&](const char* path) {
        std::optional<std::optional<QByteArray>> outcome;
        QObject receiver;
        api.download(
            QString::fromUtf8(path), &receiver,
            [&](const std::optional<QByteArray>& bytes) { outcome = bytes; }, 2000);
        EXPECT_TRUE(test::waitFor([&] { return outcome.has_value(); }));
        return outcome.value_or(std::nullopt);
    };
    // A failed download would give size 0 here, so the comparison covers success and completeness
    // together.
    EXPECT_EQ(fetch("/small.pdf").value_or(QByteArray()).size(), 1000);
    EXPECT_FALSE(fetch("/large.pdf").has_value());
    EXPECT_FALSE(fetch("/streamed.pdf").has_value());
}

// --- the async idiom ---------------------------------------------------------------------------

TEST(ApiReceiver, AnswerForAGoneReceiverIsDropped) {
    test::RawHttpServer server;
    server.answerWith(
        {{200ms, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: application/json\r\n\r\n{}"}});
    Api api(localBase(server.port()), std::nullopt);
    bool called = false;
    // On the heap so that the test can delete it in the middle of the request.
    auto* screen = new QObject;
    api.get(QStringLiteral("/api/teach/today/"), screen, [&called](const ApiResult&) { called = true; });
    delete screen;
    // Makes sure that the request really went out; otherwise the callback would stay silent for
    // the wrong reason.
    ASSERT_TRUE(test::waitFor([&] { return !server.requests().empty(); }));
    // The condition never holds, so this just runs the event loop for 600 ms, well past the
    // answer's delay of 200 ms.
    test::waitFor([] { return false; }, 600ms);
    EXPECT_FALSE(called);
}

TEST(ApiReceiver, DroppingTheApiDropsItsAnswers) {
    test::RawHttpServer server;
    server.answerWith(
        {{200ms, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: application/json\r\n\r\n{}"}});
    // Outlives the Api, so only the end of the Api can be what keeps the callback from running.
    QObject screen;
    bool called = false;
    {
        Api api(localBase(server.port()), std::nullopt);
        api.get(QStringLiteral("/x"), &screen, [&called](const ApiResult&) { called = true; });
        // Leaves the block with the request at the server and its answer still held back, so the
        // Api is destroyed while waiting.
        ASSERT_TRUE(test::waitFor([&] { return !server.requests().empty(); }));
    }
    // Runs the event loop beyond the 200 ms at which the answer would have come.
    test::waitFor([] { return false; }, 500ms);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tlv
