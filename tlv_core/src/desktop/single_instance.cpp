#include "desktop/single_instance.h"

#include "base/json.h"
#include "desktop/start_lock.h"
#include "net/network.h"

#include <thread>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcInstance, "tlv.instance")

namespace tlv {

namespace {

// The user's own temporary folder on Windows; the runtime folder elsewhere, only when it is private.
// Without one there is no channel: the working folder or the shared temporary folder would let
// another user put a socket or a lock of the same name there first.
QString defaultFolder() {
#ifdef Q_OS_WIN
    return QDir::tempPath();
#else
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return SingleInstance::isPrivateFolder(runtime) ? runtime : QString();
#endif
}

}  // namespace

SingleInstance::SingleInstance(QString key, QString folder, QObject* parent)
    : QObject(parent),
      _key(std::move(key)),
      _folder(folder.isEmpty() ? defaultFolder() : std::move(folder)) {}

bool SingleInstance::isPrivateFolder(const QString& path) {
#ifdef Q_OS_WIN
    // Rights there are access lists, and the folder used is the user's own temporary folder.
    Q_UNUSED(path);
    return false;
#else
    if (path.isEmpty() || QDir::isRelativePath(path)) return false;
    const QFileInfo info(path);
    constexpr auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return info.isDir() && info.ownerId() == ::geteuid() && !(info.permissions() & others);
#endif
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName() const {
#ifdef Q_OS_WIN
    // A named pipe: the key itself, which names the user and the session.
    return _key;
#else
    return QDir(_folder).filePath(_key + QStringLiteral(".socket"));
#endif
}

bool SingleInstance::claim(const QStringList& arguments, std::chrono::milliseconds limit) {
    if (_folder.isEmpty()) {
        qCWarning(lcInstance) << "no private runtime folder; running without the check";
        return true;
    }
    QDir().mkpath(_folder);
    // Two starts at once (login and a click) must not both become the running copy: the first to
    // take the lock is it, and holds the lock until it ends.
    _lock = std::make_unique<StartLock>(QDir(_folder).filePath(_key + QStringLiteral(".lock")),
                                        std::chrono::milliseconds::zero());
    if (_lock->held()) return true;
    if (_lock->busy()) {
        // The running copy may still be starting: it listens once its window is on screen.
        if (handOver(arguments, limit, /*untilListening=*/true)) return false;
        qCWarning(lcInstance) << "the running copy did not answer; going on without the check";
    } else {
        qCWarning(lcInstance) << "start-up lock not taken; going on";
        if (handOver(arguments, limit, /*untilListening=*/false)) return false;
    }
    return true;
}

bool SingleInstance::handOver(const QStringList& arguments, std::chrono::milliseconds limit,
                              bool untilListening) {
    // One line of JSON: a list of the arguments as texts.
    Json list = Json::array();
    for (const QString& argument : arguments) list.push_back(toStdString(argument));
    const QByteArray line = QByteArray::fromStdString(dumpJson(list));
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        const auto left =
            std::max(std::chrono::milliseconds::zero(), limit - std::chrono::milliseconds(elapsed.elapsed()));
        switch (net::network().sendLocally(serverName(), line, left)) {
            case net::LocalSend::sent:
                return true;
            case net::LocalSend::notTaken:
                qCWarning(lcInstance) << "the running copy did not take this start's arguments";
                return true;
            case net::LocalSend::notReached:
                if (!untilListening || left <= kHandOverRetry) return false;
                std::this_thread::sleep_for(kHandOverRetry);
        }
    }
}

bool SingleInstance::listen() {
    if (_listener) return true;
    if (_folder.isEmpty()) return false;
    _listener = net::network().listenLocally(serverName(), kMaxMessageBytes, this);
    if (!_listener) {
        qCWarning(lcInstance) << "cannot listen for later starts; running without the check";
        return false;
    }
    connect(_listener, &net::LocalListener::lineReceived, this, &SingleInstance::receive);
    return true;
}

void SingleInstance::receive(const QByteArray& line) {
    const auto list = parseJson(line.toStdString());
    if (!list || !list->is_array()) return;
    QStringList arguments;
    for (const Json& argument : *list)
        if (argument.is_string()) arguments << toQString(argument.get<std::string>());
    emit otherStart(arguments);
}

}  // namespace tlv
