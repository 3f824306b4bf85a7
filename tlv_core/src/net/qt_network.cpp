#include "net/qt_network.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tlv::net {
namespace {

// Network-layer failures (refused, reset, time-out, TLS, cancelled): no usable answer arrived, even
// when a status line had been read. Other error codes only restate the HTTP status.
bool isTransportError(QNetworkReply::NetworkError error) {
    return int(error) >= 1 && int(error) <= 99;
}

// How long a listener waits to learn whether a name it found taken is still in use.
constexpr std::chrono::milliseconds kProbeLimit{500};

class QtHttpReply : public HttpReply {
public:
    QtHttpReply(QNetworkReply* reply, QObject* parent) : HttpReply(parent), _reply(reply) {
        reply->setParent(this);
        connect(reply, &QNetworkReply::metaDataChanged, this, &HttpReply::headReceived);
        connect(reply, &QNetworkReply::downloadProgress, this, &HttpReply::progress);
        connect(reply, &QNetworkReply::readyRead, this, &HttpReply::readyRead);
        connect(reply, &QNetworkReply::finished, this, &HttpReply::finished);
    }

    std::optional<int> status() const override {
        const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid() || isTransportError(_reply->error())) return std::nullopt;
        return status.toInt();
    }
    bool succeeded() const override { return _reply->error() == QNetworkReply::NoError; }
    QByteArray header(const QByteArray& name) const override { return _reply->rawHeader(name); }
    QByteArray readAll() override { return _reply->readAll(); }
    void abort() override { _reply->abort(); }

private:
    QNetworkReply* _reply;
};

class QtHttpPool : public HttpPool {
public:
    explicit QtHttpPool(QObject* parent) : HttpPool(parent), _manager(new QNetworkAccessManager(this)) {}

    HttpReply* send(const HttpRequest& request) override {
        QNetworkRequest sent(request.url);
        sent.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          request.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                  : QNetworkRequest::ManualRedirectPolicy);
        sent.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        sent.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        // No automatic authentication: a challenge ends as the 401 it is. Automatic, Qt answers an
        // NTLM or Negotiate challenge from any server with the Windows logon, without asking.
        sent.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
        for (const auto& [name, value] : request.headers) sent.setRawHeader(name, value);
        QNetworkReply* reply = nullptr;
        if (request.method == "GET")
            reply = _manager->get(sent);
        else if (request.method == "DELETE")
            reply = _manager->deleteResource(sent);
        else
            reply = _manager->sendCustomRequest(sent, request.method, request.body);
        return new QtHttpReply(reply, this);
    }

private:
    QNetworkAccessManager* _manager;
};

// Someone listens under `name` (a name nobody listens on is refused at once).
bool answers(const QString& name) {
    QLocalSocket probe;
    probe.connectToServer(name);
    return probe.waitForConnected(int(kProbeLimit.count()));
}

class QtLocalListener : public LocalListener {
public:
    QtLocalListener(qsizetype maxLineBytes, QObject* parent)
        : LocalListener(parent), _server(new QLocalServer(this)), _maxLineBytes(maxLineBytes) {
        _server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = _server->nextPendingConnection()) receive(socket);
        });
    }

    bool listen(const QString& name) {
        // Listening replaces a socket file of the same name (Qt renames its new socket over it), so
        // one that still answers is left to its owner.
        if (answers(name)) return false;
        if (_server->listen(name)) return true;
        // A socket file left by a process that died: nobody answers on it, so it can go.
        if (_server->serverError() != QAbstractSocket::AddressInUseError) return false;
        QLocalServer::removeServer(name);
        return _server->listen(name);
    }

private:
    void receive(QLocalSocket* socket) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto read = [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > _maxLineBytes) socket->abort();
                return;  // more to come
            }
            QByteArray line = socket->readLine(_maxLineBytes);
            socket->disconnectFromServer();
            if (line.endsWith('\n')) line.chop(1);
            emit lineReceived(line);
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        if (socket->bytesAvailable() > 0) read();
    }

    QLocalServer* _server;
    qsizetype _maxLineBytes;
};

class QtNetwork : public Network {
public:
    HttpPool* newPool(QObject* parent) override { return new QtHttpPool(parent); }

    LocalListener* listenLocally(const QString& name, qsizetype maxLineBytes, QObject* parent) override {
        auto* listener = new QtLocalListener(maxLineBytes, parent);
        if (listener->listen(name)) return listener;
        delete listener;
        return nullptr;
    }

    LocalSend sendLocally(const QString& name, const QByteArray& line,
                          std::chrono::milliseconds limit) override {
        QElapsedTimer elapsed;
        elapsed.start();
        const auto left = [&] { return int(std::max<qint64>(0, limit.count() - elapsed.elapsed())); };
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(left())) return LocalSend::notReached;
        socket.write(line + '\n');
        const bool sent = socket.waitForBytesWritten(left());
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(left());
        return sent ? LocalSend::sent : LocalSend::notTaken;
    }
};

}  // namespace

std::unique_ptr<Network> makeQtNetwork() {
    return std::make_unique<QtNetwork>();
}

}  // namespace tlv::net
