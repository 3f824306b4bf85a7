#include "call/room/janus_session.h"

#include <QTimer>
#include <QWebSocket>
#include <QWebSocketHandshakeOptions>

namespace tlv::call {
namespace {

// What an error answer says, for logs and tests: "403 Unauthorized request (wrong or expired token)".
QString errorOf(const Json& error) {
    const auto code = integerOf(member(error, "code"));
    const auto reason = textField(error, "reason");
    return (code ? QString::number(*code) + QStringLiteral(" ") : QString()) +
           reason.value_or(QStringLiteral("error"));
}

}  // namespace

JanusSession::JanusSession(const QUrl& url, const QString& token, QObject* parent)
    : QObject(parent),
      _url(url),
      _token(token),
      _socket(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this)),
      _keepAlive(new QTimer(this)) {
    _socket->setMaxAllowedIncomingMessageSize(quint64(kMaxMessageBytes));
    _socket->setMaxAllowedIncomingFrameSize(quint64(kMaxMessageBytes));
    _keepAlive->setInterval(kKeepAliveEvery);
    connect(_keepAlive, &QTimer::timeout, this, [this] {
        send({{"janus", "keepalive"}}, this, [this](const JanusReply& reply) {
            if (reply.error && reply.code == 0) _socket->abort();  // unanswered: the session is lost
        });
    });
    connect(_socket, &QWebSocket::textMessageReceived, this, &JanusSession::received);
    connect(_socket, &QWebSocket::connected, this, [this] {
        if (auto connected = std::exchange(_onConnected, {})) connected();
    });
    connect(_socket, &QWebSocket::disconnected, this, [this] {
        const QString reason = _socket->closeReason().isEmpty() ? QStringLiteral("the connection closed")
                                                                : _socket->closeReason();
        _onConnected = {};
        const bool hadSession = _session != 0;
        _session = 0;
        _keepAlive->stop();
        failAll(reason);
        if (hadSession) emit lost(reason);
    });
}

JanusSession::~JanusSession() {
    _socket->disconnect(this);
    _socket->abort();
}

void JanusSession::open(const QObject* receiver, Done done) {
    auto finished = std::make_shared<bool>(false);
    auto answer = [this, receiver = QPointer<const QObject>(receiver), done,
                   finished](const JanusReply& reply) {
        if (*finished) return;
        *finished = true;
        if (receiver) done(reply);
    };
    // The socket may never open (a server that does not answer): the usual limit applies.
    auto* limit = new QTimer(this);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, this, [this, answer, limit] {
        limit->deleteLater();
        _onConnected = {};
        _socket->abort();
        answer({QStringLiteral("no answer"), Json::object(), std::nullopt});
    });
    limit->start(kAnswerLimit);
    connect(_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), limit,
            [this, answer, limit](QAbstractSocket::SocketError) {
                limit->deleteLater();
                answer({_socket->errorString(), Json::object(), std::nullopt});
            });
    _onConnected = [this, answer, limit] {
        limit->deleteLater();
        send({{"janus", "create"}}, this, [this, answer](const JanusReply& reply) {
            if (!reply.error) {
                _session = integerOf(member(reply.data, "id")).value_or(0);
                if (_session == 0) return answer({QStringLiteral("no session id"), reply.data, std::nullopt});
                _keepAlive->start();
            }
            answer(reply);
        });
    };
    QWebSocketHandshakeOptions options;
    options.setSubprotocols({QStringLiteral("janus-protocol")});
    _socket->open(QNetworkRequest(_url), options);
}

void JanusSession::attach(const QObject* receiver, Done done) {
    send({{"janus", "attach"}, {"plugin", kVideoRoom}}, receiver, std::move(done));
}

void JanusSession::message(long long handle, const Json& body, const std::optional<Json>& jsep,
                           const QObject* receiver, Done done) {
    Json request = {{"janus", "message"}, {"handle_id", handle}, {"body", body}};
    if (jsep) request["jsep"] = *jsep;
    send(std::move(request), receiver, std::move(done), true);
}

void JanusSession::detach(long long handle) {
    send({{"janus", "detach"}, {"handle_id", handle}}, this, [](const JanusReply&) {});
}

void JanusSession::trickle(long long handle, const Json& candidate) {
    Json request = {{"janus", "trickle"}, {"handle_id", handle}};
    if (candidate.is_null()) {
        request["candidate"] = {{"completed", true}};
    } else {
        request["candidate"] = candidate;
    }
    send(std::move(request), this, [](const JanusReply&) {});
}

void JanusSession::close() {
    if (_session != 0) send({{"janus", "destroy"}}, this, [](const JanusReply&) {});
    _session = 0;
    _keepAlive->stop();
    _socket->close();
}

void JanusSession::keepAlive(const QObject* receiver, std::chrono::milliseconds limit, Done done) {
    send({{"janus", "keepalive"}}, receiver, std::move(done), false, limit);
}

void JanusSession::send(Json request, const QObject* receiver, Done done, bool async,
                        std::chrono::milliseconds answerLimit) {
    if (_socket->state() != QAbstractSocket::ConnectedState) {
        QTimer::singleShot(0, receiver, [done] {
            done({QStringLiteral("not connected"), Json::object(), std::nullopt});
        });
        return;
    }
    // Built by appending: GCC 12 at -O3 wrongly warns about "t" + a temporary string.
    std::string transaction(1, 't');
    transaction.append(std::to_string(_nextTransaction++));
    request["transaction"] = transaction;
    if (_session != 0) request["session_id"] = _session;
    request["token"] = toStdString(_token);

    auto* limit = new QTimer(this);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, this, [this, transaction] {
        finish(transaction, {QStringLiteral("no answer"), Json::object(), std::nullopt});
    });
    limit->start(answerLimit);
    _pending[transaction] = {receiver, std::move(done), async, limit};
    _socket->sendTextMessage(toQString(request.dump()));
}

void JanusSession::received(const QString& text) {
    const auto message = parseJson(toStdString(text));
    if (!message || !message->is_object()) return;  // not something Janus says: ignored
    const QString kind = plainText(member(*message, "janus"));
    const auto transaction = textField(*message, "transaction");
    const long long sender = integerOf(member(*message, "sender")).value_or(0);
    const auto it = transaction ? _pending.find(toStdString(*transaction)) : _pending.end();

    // An acknowledgement ends a keep-alive or a trickle; a plugin message's answer follows as an event.
    if (kind == QStringLiteral("ack")) {
        if (it != _pending.end() && !it->second.async) finish(it->first, {});
        return;
    }
    if (it == _pending.end()) {
        if (kind != QStringLiteral("success")) emit event(sender, *message);
        return;
    }
    JanusReply reply;
    if (kind == QStringLiteral("error")) {
        reply.error = errorOf(member(*message, "error"));
        reply.code = int(integerOf(member(member(*message, "error"), "code")).value_or(0));
    } else if (const Json& plugin = member(*message, "plugindata"); plugin.is_object()) {
        reply.data = member(plugin, "data");
        // The VideoRoom reports its own failures inside a successful answer.
        if (reply.data.contains("error")) {
            reply.error = errorOf(
                {{"code", member(reply.data, "error_code")}, {"reason", member(reply.data, "error")}});
            reply.code = int(integerOf(member(reply.data, "error_code")).value_or(0));
        }
    } else {
        reply.data = member(*message, "data");
    }
    if (const Json& jsep = member(*message, "jsep"); jsep.is_object()) reply.jsep = jsep;
    finish(it->first, reply);
}

void JanusSession::finish(const std::string& transaction, const JanusReply& reply) {
    const auto it = _pending.find(transaction);
    if (it == _pending.end()) return;
    Pending waiting = std::move(it->second);
    _pending.erase(it);
    waiting.limit->deleteLater();
    if (waiting.receiver) waiting.done(reply);
}

void JanusSession::failAll(const QString& reason) {
    auto pending = std::exchange(_pending, {});
    for (auto& [transaction, waiting] : pending) {
        waiting.limit->deleteLater();
        if (waiting.receiver) waiting.done({reason, Json::object(), std::nullopt});
    }
}

}  // namespace tlv::call
