/*
 * Runs the HTTP side of the network module against an in-process server. Requests go out through a
 * pool, and the exchange helper waits until the reply has finished, then hands back a plain copy
 * of its outcome for the checks. The tests cover loading the module at first use, failing softly
 * when it can't be loaded, and the limits kept on redirects, cookies and logon challenges. Where a
 * limit is about what must not be sent, the evidence is the server's own list of received
 * requests, not the reply.
 */
#include "net/network.h"

#include "http_server.h"
#include "net/network_module.h"
#include "wait.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv::net {
namespace {

// A copy of what the reply held, so tests can read it after the reply is gone. An empty status
// means no HTTP answer came at all, which differs from an error status such as 401.
struct Exchange {
    std::optional<int> status;
    bool succeeded = false;
    QByteArray body;
    bool finished = false;
};

// Sends `request` through `pool` and waits for its end.
Exchange exchange(HttpPool* pool, const HttpRequest& request) {
    Exchange result;
    HttpReply* reply = pool->send(request);
    QObject::connect(reply, &HttpReply::finished, reply, [reply, &result] {
        result.status = reply->status();
        result.succeeded = reply->succeeded();
        result.body = reply->readAll();
        result.finished = true;
        // Deletion is deferred because this code runs inside the reply's own signal; deleting it
        // here would destroy the sender while it is still emitting.
        reply->deleteLater();
    });
    // No event loop has run since send(), so a finished reply here would mean the signal can fire
    // before a caller has had time to connect to it.
    EXPECT_FALSE(result.finished) << "answers come later";
    EXPECT_TRUE(test::waitFor([&] { return result.finished; }));
    return result;
}

HttpRequest get(const std::string& url, bool followRedirects = false) {
    HttpRequest request;
    request.url = QUrl(QString::fromStdString(url));
    request.followRedirects = followRedirects;
    return request;
}

TEST(NetworkModule, LoadsOnFirstUseAndSends) {
    test::HttpServer server;
    server.routes().Get("/hello", [](const httplib::Request&, httplib::Response& r) {
        r.set_content("salaam", "text/plain");
    });
    server.start();

    NetworkModuleClient client(QStringLiteral(TLV_NETWORK_MODULE_PATH));
    // Constructing the client must not load the module; the first newPool() does.
    EXPECT_FALSE(client.isLoaded());
    QObject owner;
    HttpPool* pool = client.newPool(&owner);
    EXPECT_TRUE(client.isLoaded());
    const Exchange answer = exchange(pool, get(server.origin() + "/hello"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(answer.succeeded);
    EXPECT_EQ(answer.body, "salaam");
}

TEST(NetworkModule, WithoutTheModuleRequestsFailLaterAndNothingListens) {
    NetworkModuleClient client(QStringLiteral("/nonexistent/tlv_net.so"));
    QObject owner;
    // A pool is still returned without a module, so callers need no special case: the request ends
    // through the same finished signal, with no status.
    const Exchange answer = exchange(client.newPool(&owner), get("http://127.0.0.1:9/"));
    EXPECT_FALSE(client.isLoaded());
    EXPECT_EQ(answer.status, std::nullopt);
    EXPECT_FALSE(answer.succeeded);
    EXPECT_EQ(client.listenLocally(QStringLiteral("tlv-test"), 100, &owner), nullptr);
    EXPECT_EQ(client.sendLocally(QStringLiteral("tlv-test"), "[]", 100ms), LocalSend::notReached);
}

// Redirects are followed only when asked for, and no cookie is ever kept or sent.
TEST(QtNetwork, FollowsRedirectsOnlyWhenAskedAndKeepsNoCookies) {
    test::HttpServer server;
    server.routes().Get("/moved", [&server](const httplib::Request&, httplib::Response& r) {
        r.set_header("Set-Cookie", "visit=1; Path=/");
        r.set_redirect(server.origin() + "/here", 302);
    });
    server.routes().Get(
        "/here", [](const httplib::Request&, httplib::Response& r) { r.set_content("here", "text/plain"); });
    server.start();

    QObject owner;
    HttpPool* pool = network().newPool(&owner);
    // With followRedirects left false, the 302 itself is the final answer.
    const Exchange kept = exchange(pool, get(server.origin() + "/moved"));
    EXPECT_EQ(kept.status, 302);
    const Exchange followed = exchange(pool, get(server.origin() + "/moved", true));
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "here");

    // Three requests are expected: /moved for the first exchange, then /moved and /here for the
    // second.
    const auto received = server.received(3);
    ASSERT_EQ(received.size(), 3u);
    // The first answer already set a cookie for the whole site, so a pool that kept cookies would
    // send it with the second and third requests.
    for (const auto& request : received) EXPECT_FALSE(request.headers.count("Cookie")) << request.path;
}

// A challenge for Windows logon credentials (or any other) is a 401 like any other answer: the
// request is not sent again with an Authorization header, also after a followed redirect.
TEST(QtNetwork, AnswersNoAuthenticationChallenge) {
    struct Row {
        const char* challenge;
        bool redirected;
    };
    const Row rows[] = {
        {"NTLM", false},
        {"Negotiate", false},
        {"NTLM", true},
        {"Negotiate", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.challenge) + (row.redirected ? " after a redirect" : ""));
        // A new server for each row keeps one row's requests out of the next row's count.
        test::HttpServer server;
        server.routes().Get("/moved", [&server](const httplib::Request&, httplib::Response& r) {
            r.set_redirect(server.origin() + "/poll", 302);
        });
        server.routes().Get("/poll", [&row](const httplib::Request&, httplib::Response& r) {
            r.status = 401;
            r.set_header("WWW-Authenticate", row.challenge);
            r.set_content("sign in", "text/plain");
        });
        server.start();

        QObject owner;
        HttpPool* pool = network().newPool(&owner);
        const Exchange answer =
            exchange(pool, get(server.origin() + (row.redirected ? "/moved" : "/poll"), true));
        EXPECT_EQ(answer.status, 401);
        EXPECT_FALSE(answer.succeeded);

        // A request sent again would be received before the answer that finished the exchange.
        std::vector<test::HttpServer::Received> polls;
        for (const auto& request : server.received(0))
            if (request.path == "/poll") polls.push_back(request);
        // One poll means the 401 was taken as final; a logon attempt would show up as a second
        // request to the same path.
        EXPECT_EQ(polls.size(), 1u);
        for (const auto& poll : polls) EXPECT_FALSE(poll.headers.count("Authorization"));
    }
}

}  // namespace
}  // namespace tlv::net
