/*
 * Lets one copy run per key and passes the arguments of later starts to it. A start calls claim,
 * which first tries to reach a running copy over a local socket; if one answers it gets the
 * arguments and claim returns false, otherwise this copy begins to listen. On the listening side,
 * receive reads one line of JSON per connection and reports it through otherStart.
 */
#include "single_instance.h"

#include "json.h"
#include "start_lock.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcInstance, "tlv.instance")

namespace tlv {

namespace {

QString defaultFolder() {
#ifdef Q_OS_WIN
    // On Windows just the lock file goes here, because the server name is not a path.
    return QDir::tempPath();
#else
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
}

}  // namespace

SingleInstance::SingleInstance(QString key, QString folder, QObject* parent)
    : QObject(parent),
      _key(std::move(key)),
      _folder(folder.isEmpty() ? defaultFolder() : std::move(folder)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName() const {
#ifdef Q_OS_WIN
    // A named pipe: the key itself, which names the user and the session.
    return _key;
#else
    return QDir(_folder).filePath(_key + QStringLiteral(".socket"));
#endif
}

// False means another copy was reached and this start should end. True means go on, even when the
// lock or the listening failed, so such a failure does not keep the program from starting.
bool SingleInstance::claim(const QStringList& arguments, std::chrono::milliseconds limit) {
    QDir().mkpath(_folder);
    // Two starts at once (login and a click) must not both become the running copy.
    const StartLock lock(QDir(_folder).filePath(_key + QStringLiteral(".lock")), limit);
    if (!lock.held()) qCWarning(lcInstance) << "start-up lock not taken; going on";
    if (handOver(arguments, limit)) return false;
    if (!listen()) qCWarning(lcInstance) << "cannot listen for later starts; running without the check";
    return true;
}

bool SingleInstance::handOver(const QStringList& arguments, std::chrono::milliseconds limit) {
    QLocalSocket socket;
    socket.connectToServer(serverName());
    // No connection within the limit counts as no running copy. The limit applies to each wait
    // separately, not to the whole hand-over.
    if (!socket.waitForConnected(int(limit.count()))) return false;
    // One line of JSON: a list of the arguments as texts.
    Json list = Json::array();
    for (const QString& argument : arguments) list.push_back(toStdString(argument));
    // The newline tells the reader that the message is complete: arguments a and b travel as
    // ["a","b"] and a newline.
    socket.write(QByteArray::fromStdString(dumpJson(list)) + '\n');
    const bool sent = socket.waitForBytesWritten(int(limit.count()));
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(int(limit.count()));
    if (!sent) qCWarning(lcInstance) << "the running copy did not take this start's arguments";
    // True even when the write timed out: a copy did answer, so this start must not become a
    // second one.
    return true;
}

bool SingleInstance::listen() {
    _server = new QLocalServer(this);
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!_server->listen(serverName())) {
        // A socket file left by a copy that crashed: nobody answered on it, so it can go.
        if (_server->serverError() != QAbstractSocket::AddressInUseError) return false;
        QLocalServer::removeServer(serverName());
        if (!_server->listen(serverName())) return false;
    }
    connect(_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = _server->nextPendingConnection()) receive(socket);
    });
    return true;
}

void SingleInstance::receive(QLocalSocket* socket) {
    // The server would otherwise keep the socket until its own end; this frees it as soon as the
    // connection closes.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto read = [this, socket] {
        if (!socket->canReadLine()) {
            // A message can arrive in pieces, so reading waits for the newline, but a line that
            // outgrows the limit without one ends the connection.
            if (socket->bytesAvailable() > kMaxMessageBytes) socket->abort();
            return;  // more to come
        }
        const QByteArray line = socket->readLine(kMaxMessageBytes);
        socket->disconnectFromServer();
        QStringList arguments;
        const auto list = parseJson(line.toStdString());
        // Anything but a JSON list is dropped without a signal. Inside a list, entries that are
        // not texts are skipped, so ["a",1] reports just a.
        if (!list || !list->is_array()) return;
        for (const Json& argument : *list)
            if (argument.is_string()) arguments << toQString(argument.get<std::string>());
        emit otherStart(arguments);
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    // Bytes may have arrived before readyRead was connected, and waiting for another signal could
    // leave them unread.
    if (socket->bytesAvailable() > 0) read();
}

}  // namespace tlv
