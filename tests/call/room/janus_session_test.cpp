// The room service's signalling against a real Janus, in a network namespace of the test's own
// (see with_janus.sh).
#include "call/room/janus_session.h"

#include "wait.h"

#include <csignal>

#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageAuthenticationCode>
#include <QSignalSpy>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

namespace tlv::call {
namespace {

using namespace std::chrono_literals;

// A token as the academy signs it: "<expiry>,janus,<plugin>:<base64 HMAC-SHA1>".
QString signedToken(const QByteArray& secret, qint64 expiry) {
    const QByteArray data = QByteArray::number(expiry) + ",janus," + JanusSession::kVideoRoom;
    return QString::fromLatin1(
        data + ":" + QMessageAuthenticationCode::hash(data, secret, QCryptographicHash::Sha1).toBase64());
}

class JanusSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(qEnvironmentVariableIsSet("TLV_JANUS_URL")) << "run through with_janus.sh";
        url = QUrl(qEnvironmentVariable("TLV_JANUS_URL"));
        secret = qgetenv("TLV_JANUS_SECRET");
    }
    QString validToken() const { return signedToken(secret, QDateTime::currentSecsSinceEpoch() + 3600); }

    // Waits for one answer of `call`.
    template <typename Call>
    JanusReply ask(Call call) {
        std::optional<JanusReply> reply;
        call([&reply](const JanusReply& r) { reply = r; });
        EXPECT_TRUE(test::waitFor([&] { return reply.has_value(); }, 15s));
        return reply.value_or(JanusReply{QStringLiteral("no reply"), Json::object(), std::nullopt});
    }
    JanusReply open(JanusSession& session) {
        return ask([&](auto done) { session.open(&session, done); });
    }
    long long attach(JanusSession& session) {
        const JanusReply reply = ask([&](auto done) { session.attach(&session, done); });
        EXPECT_FALSE(reply.error) << reply.error.value_or(QString()).toStdString();
        return integerOf(member(reply.data, "id")).value_or(0);
    }
    JanusReply tell(JanusSession& session, long long handle, const Json& body) {
        return ask([&](auto done) { session.message(handle, body, std::nullopt, &session, done); });
    }

    QUrl url;
    QByteArray secret;
};

TEST_F(JanusSessionTest, CreatesARoomAndJoinsItAsAPublisher) {
    JanusSession session(url, validToken());
    const JanusReply opened = open(session);
    ASSERT_FALSE(opened.error) << opened.error->toStdString();
    EXPECT_TRUE(session.isOpen());
    const long long handle = attach(session);
    ASSERT_NE(handle, 0);

    const JanusReply created = tell(session, handle,
                                    {{"request", "create"},
                                     {"room", 4242},
                                     {"publishers", 4},
                                     {"admin_key", qgetenv("TLV_JANUS_ADMIN_KEY").toStdString()}});
    ASSERT_FALSE(created.error) << created.error->toStdString();
    EXPECT_EQ(created.data["videoroom"], "created");

    const JanusReply joined =
        tell(session, handle,
             {{"request", "join"}, {"ptype", "publisher"}, {"room", 4242}, {"display", "teacher"}});
    ASSERT_FALSE(joined.error) << joined.error->toStdString();
    EXPECT_EQ(joined.data["videoroom"], "joined");
    EXPECT_TRUE(joined.data["publishers"].is_array());
    EXPECT_TRUE(integerOf(member(joined.data, "id")).has_value());
}

TEST_F(JanusSessionTest, AWrongOrExpiredTokenIsRefused) {
    for (const QString& token : {signedToken("another secret", QDateTime::currentSecsSinceEpoch() + 3600),
                                 signedToken(secret, QDateTime::currentSecsSinceEpoch() - 60), QString()}) {
        JanusSession session(url, token);
        const JanusReply opened = open(session);
        ASSERT_TRUE(opened.error) << token.toStdString();
        EXPECT_TRUE(opened.error->startsWith(QStringLiteral("403"))) << opened.error->toStdString();
        EXPECT_FALSE(session.isOpen());
    }
}

TEST_F(JanusSessionTest, ARoomThatDoesNotExist) {
    JanusSession session(url, validToken());
    ASSERT_FALSE(open(session).error);
    const long long handle = attach(session);
    const JanusReply joined =
        tell(session, handle,
             {{"request", "join"}, {"ptype", "publisher"}, {"room", 999}, {"display", "teacher"}});
    ASSERT_TRUE(joined.error);
    EXPECT_TRUE(joined.error->startsWith(QStringLiteral("426"))) << joined.error->toStdString();
}

TEST_F(JanusSessionTest, AServerThatIsNotThereAnswersAtOnce) {
    JanusSession session(QUrl(QStringLiteral("ws://127.0.0.1:1")), validToken());
    QElapsedTimer timer;
    timer.start();
    const JanusReply opened = open(session);
    EXPECT_TRUE(opened.error);
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST_F(JanusSessionTest, AServerThatGoesAwayIsReported) {
    JanusSession session(url, validToken());
    ASSERT_FALSE(open(session).error);
    const long long handle = attach(session);
    QSignalSpy lost(&session, &JanusSession::lost);
    ::kill(qEnvironmentVariable("TLV_JANUS_PID").toInt(), SIGKILL);
    EXPECT_TRUE(test::waitFor([&] { return lost.count() == 1; }, 15s));
    const JanusReply after = tell(session, handle, {{"request", "list"}});
    EXPECT_TRUE(after.error);
    EXPECT_FALSE(session.isOpen());
}

// A server that answers each request with its transaction and `padding` bytes more.
class PaddedServer : public QObject {
public:
    explicit PaddedServer(qsizetype padding)
        : _server(QStringLiteral("padded"), QWebSocketServer::NonSecureMode), _padding(padding) {
        _server.listen(QHostAddress::LocalHost);
        connect(&_server, &QWebSocketServer::newConnection, this, [this] {
            QWebSocket* socket = _server.nextPendingConnection();
            connect(socket, &QWebSocket::textMessageReceived, socket, [this, socket](const QString& text) {
                const auto request = parseJson(text.toStdString());
                Json answer = {{"janus", "success"},
                               {"transaction", request ? member(*request, "transaction") : Json()},
                               {"data", {{"id", 7}}},
                               {"padding", std::string(size_t(_padding), 'x')}};
                socket->sendTextMessage(QString::fromStdString(dumpJson(answer)));
            });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(_server.serverPort())); }

private:
    QWebSocketServer _server;
    qsizetype _padding;
};

TEST(JanusSessionLimits, AMessageOverTheLimitIsNeverTaken) {
    const struct {
        qint64 padding;
        bool opens;
    } cases[] = {{1000, true}, {JanusSession::kMaxMessageBytes + 1000, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.padding);
        PaddedServer server(row.padding);
        JanusSession session(server.url(), QStringLiteral("token"));
        std::optional<JanusReply> opened;
        session.open(&session, [&](const JanusReply& reply) { opened = reply; });
        ASSERT_TRUE(test::waitFor([&] { return opened.has_value(); }, 15s));
        EXPECT_EQ(!opened->error.has_value(), row.opens);
    }
}

}  // namespace
}  // namespace tlv::call
