#pragma once

#include <chrono>
#include <memory>

#include <QObject>
#include <QStringList>

namespace tlv {

class StartLock;

namespace net {
class LocalListener;
}

// The one running copy of the app for a user's session. The first start holds a lock for as long
// as it runs and listens on a local socket that only this user can reach; a later start, finding
// the lock held, hands its arguments over and ends, so that a start at login and a start by hand
// never give two tray icons, two sets of reminders or two updaters.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kHandOverLimit{3000};
    // How often a later start tries again while the running copy is not yet listening.
    static constexpr std::chrono::milliseconds kHandOverRetry{25};
    static constexpr qsizetype kMaxMessageBytes = 64 * 1024;

    // `key` names the copy (per user and session); `folder` holds the socket on systems whose local
    // sockets are files, and the lock that orders two starts racing each other. Without a folder:
    // the user's runtime folder when it is private (the temporary folder on Windows); without
    // either, every start runs on its own.
    explicit SingleInstance(QString key, QString folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the running copy, or hands `arguments` to the one already running, waiting at most
    // `limit` for it to listen. True when this process is the running copy; false when it handed
    // over and should end. Nothing of the network is needed to become the running copy.
    bool claim(const QStringList& arguments, std::chrono::milliseconds limit = kHandOverLimit);
    // The running copy takes later starts' arguments from now on (a start listens once its window
    // is on screen; later starts wait for it meanwhile). False when it cannot listen.
    bool listen();

    // A folder only this user can reach: the user's own, with no rights for anyone else.
    static bool isPrivateFolder(const QString& path);

    // The socket's name as the system sees it.
    QString serverName() const;

signals:
    // Another start handed over its arguments.
    void otherStart(const QStringList& arguments);

private:
    bool handOver(const QStringList& arguments, std::chrono::milliseconds limit, bool untilListening);
    void receive(const QByteArray& line);

    QString _key;
    QString _folder;
    std::unique_ptr<StartLock> _lock;
    net::LocalListener* _listener = nullptr;
};

}  // namespace tlv
