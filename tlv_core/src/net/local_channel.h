#pragma once

#include <QByteArray>
#include <QObject>

namespace tlv::net {

// A local server only this user can reach, taking one line from each client.
class LocalListener : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // A client's line, without its end; a client that sends more than the limit without one is cut off.
    void lineReceived(const QByteArray& line);
};

enum class LocalSend {
    notReached,  // nobody listens under that name
    sent,
    notTaken,  // reached, but the line was not taken within the limit
};

}  // namespace tlv::net
