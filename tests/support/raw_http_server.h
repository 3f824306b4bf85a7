#pragma once

#include <chrono>
#include <vector>

#include <QByteArray>
#include <QTcpServer>

namespace tlv::test {

// A loopback HTTP server that answers with exact bytes at exact times, for what a high-level server
// cannot show: header order as sent, no answer at all, a head now and a body later, raw charsets.
class RawHttpServer : public QObject {
    Q_OBJECT

public:
    struct Piece {
        std::chrono::milliseconds delay;  // after the request (or the previous piece)
        QByteArray bytes;
    };

    RawHttpServer();
    quint16 port() const { return _server.serverPort(); }

    // Every request gets these pieces; none at all means the connection stays silent.
    void answerWith(std::vector<Piece> pieces) { _pieces = std::move(pieces); }
    // A complete answer sent at once.
    void answer(int status, const QByteArray& contentType, const QByteArray& body);

    // The head of every request received, as sent.
    const std::vector<QByteArray>& requests() const { return _requests; }

private:
    void serve(QTcpSocket* socket);

    QTcpServer _server;
    std::vector<Piece> _pieces;
    std::vector<QByteArray> _requests;
};

// The header lines of a request head, in order, without the request line.
QList<QByteArray> headerLines(const QByteArray& head);

}  // namespace tlv::test
