#include "net/qt_network.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#ifdef Q_OS_WIN
#include "platform/win/local_pipe.h"

#include <thread>
#endif

namespace tlv::net {
namespace {

// Network-layer failures (refused, reset, time-out, TLS, cancelled): no usable answer arrived, even
// when a status line had been read. Other error codes only restate the HTTP status.
bool isTransportError(QNetworkReply::NetworkError error) {
    return int(error) >= 1 && int(error) <= 99;
}

// How long a listener waits to learn whether a name it found taken is still in use.
constexpr std::chrono::milliseconds kProbeLimit{500};

// An exchange held to its request's bounds. The byte cap counts what has arrived, read or not, at
// every piece (Qt reports progress at most every 100 ms, and may report the last piece only as the
// exchange ends); a bound passed marks the exchange cut off, whatever Qt says of it afterwards.
class QtHttpReply : public HttpReply {
public:
    QtHttpReply(QNetworkReply* reply, const HttpBounds& bounds, QObject* parent)
        : HttpReply(parent),
          _reply(reply),
          _bounds(bounds),
          _quiet(new QTimer(this)),
          _deadline(new QTimer(this)) {
        reply->setParent(this);
        _quiet->setSingleShot(true);
        _deadline->setSingleShot(true);
        connect(_quiet, &QTimer::timeout, this, &QtHttpReply::cutOff);
        connect(_deadline, &QTimer::timeout, this, &QtHttpReply::cutOff);
        // The bounds are checked before anyone else hears of a piece.
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            bool known = false;
            const qint64 announced = _reply->rawHeader("Content-Length").toLongLong(&known);
            if (known && announced > _bounds.maxBodyBytes) return cutOff();
            _quiet->start(_bounds.silence);
            emit headReceived();
        });
        connect(reply, &QNetworkReply::readyRead, this, [this] {
            if (_taken + _reply->bytesAvailable() > _bounds.maxBodyBytes) return cutOff();
            _quiet->start(_bounds.silence);
            emit readyRead();
        });
        connect(reply, &QNetworkReply::finished, this, [this] {
            _quiet->stop();
            _deadline->stop();
            emit finished();
        });
        _quiet->start(_bounds.head);
        _deadline->start(_bounds.deadline);
    }

    std::optional<int> status() const override {
        const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (_cut || !status.isValid() || isTransportError(_reply->error())) return std::nullopt;
        return status.toInt();
    }
    bool succeeded() const override { return !_cut && _reply->error() == QNetworkReply::NoError; }
    QByteArray header(const QByteArray& name) const override { return _reply->rawHeader(name); }
    QByteArray readAll() override {
        if (_cut) return {};
        QByteArray bytes = _reply->readAll();
        _taken += bytes.size();
        return bytes;
    }
    void abort() override { _reply->abort(); }

private:
    void cutOff() {
        _cut = true;
        _reply->abort();
    }

    QNetworkReply* _reply;
    HttpBounds _bounds;
    QTimer* _quiet;  // first the head limit, then the silence limit
    QTimer* _deadline;
    qint64 _taken = 0;
    bool _cut = false;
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
        return new QtHttpReply(reply, request.bounds, this);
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
        if (*_clients >= kMaxClients) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        // Counted apart from the listener: its sockets may outlive its own destructor's body.
        ++*_clients;
        connect(socket, &QObject::destroyed, [clients = _clients] { --*clients; });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kLineLimit, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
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
    std::shared_ptr<int> _clients = std::make_shared<int>(0);
};

#ifdef Q_OS_WIN
// On Windows the channel is a pipe of this user's only, served on a thread of its own (see
// platform/win/local_pipe.h: Qt's local server lets another account take the name first).
class PipeListener : public LocalListener {
public:
    PipeListener(std::unique_ptr<win::PipeServer> server, QObject* parent)
        : LocalListener(parent), _server(std::move(server)) {
        _thread = std::thread([this] {
            _server->serve([this](const std::string& line) {
                QMetaObject::invokeMethod(
                    this, [this, bytes = QByteArray::fromStdString(line)] { emit lineReceived(bytes); },
                    Qt::QueuedConnection);
            });
        });
    }
    ~PipeListener() override {
        _server->stop();
        _thread.join();
    }

private:
    std::unique_ptr<win::PipeServer> _server;
    std::thread _thread;
};
#endif

class QtNetwork : public Network {
public:
    HttpPool* newPool(QObject* parent) override { return new QtHttpPool(parent); }

    LocalListener* listenLocally(const QString& name, qsizetype maxLineBytes, QObject* parent) override {
#ifdef Q_OS_WIN
        auto server = win::PipeServer::listen(name.toStdWString(), std::size_t(maxLineBytes),
                                              LocalListener::kLineLimit);
        return server ? new PipeListener(std::move(server), parent) : nullptr;
#else
        auto* listener = new QtLocalListener(maxLineBytes, parent);
        if (listener->listen(name)) return listener;
        delete listener;
        return nullptr;
#endif
    }

    LocalSend sendLocally(const QString& name, const QByteArray& line,
                          std::chrono::milliseconds limit) override {
#ifdef Q_OS_WIN
        switch (win::sendLine(name.toStdWString(), line.toStdString(), limit)) {
            case win::PipeSend::sent:
                return LocalSend::sent;
            case win::PipeSend::notTaken:
                return LocalSend::notTaken;
            case win::PipeSend::notReached:
                break;
        }
        return LocalSend::notReached;
#else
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
#endif
    }
};

}  // namespace

std::unique_ptr<Network> makeQtNetwork() {
    return std::make_unique<QtNetwork>();
}

}  // namespace tlv::net
