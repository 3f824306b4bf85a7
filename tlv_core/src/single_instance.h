#pragma once

#include <chrono>
#include <memory>

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace tlv {

// The one running copy of the app for a user's session. The first start listens on a local socket
// that only this user can reach; a later start hands its arguments over and ends, so that a start
// at login and a start by hand never give two tray icons, two sets of reminders or two updaters.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kHandOverLimit{3000};
    static constexpr qsizetype kMaxMessageBytes = 64 * 1024;

    // `key` names the copy (per user and session); `folder` holds the socket on systems whose local
    // sockets are files, and the lock that orders two starts racing each other. Without a folder:
    // the user's runtime folder (the temporary folder on Windows).
    explicit SingleInstance(QString key, QString folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the running copy, or hands `arguments` to the one already running. True when this
    // process is the running copy; false when it handed over and should end.
    bool claim(const QStringList& arguments, std::chrono::milliseconds limit = kHandOverLimit);

    // The socket's name as the system sees it.
    QString serverName() const;

signals:
    // Another start handed over its arguments.
    void otherStart(const QStringList& arguments);

private:
    bool handOver(const QStringList& arguments, std::chrono::milliseconds limit);
    bool listen();
    void receive(QLocalSocket* socket);

    QString _key;
    QString _folder;
    QLocalServer* _server = nullptr;
};

}  // namespace tlv
