#pragma once

#include <chrono>

#include <QByteArray>
#include <QObject>

namespace tlv::net {

// A local server only this user can reach, taking one line from each client.
class LocalListener : public QObject {
    Q_OBJECT

public:
    // A client has this long to send its line, and so many clients are heard at once; a client that
    // connects and says nothing must not hold the channel.
    static constexpr std::chrono::milliseconds kLineLimit{2000};
    static constexpr int kMaxClients = 8;

    using QObject::QObject;

signals:
    // A client's line, without its end; a client that sends more than the limit without one, sends
    // nothing within the line limit, or comes while the most clients are connected, is cut off.
    void lineReceived(const QByteArray& line);
};

enum class LocalSend {
    notReached,  // nobody listens under that name
    sent,
    notTaken,  // reached, but the line was not taken within the limit
};

}  // namespace tlv::net
