/*
 * Listens on a free loopback port, gathers a connection's bytes until a blank line ends the
 * request head, records that head and then writes the preset pieces on timers. The pieces are read
 * when the head is complete, so a test sets them before its request arrives.
 */
#include "raw_http_server.h"

#include <QTcpSocket>
#include <QTimer>

namespace tlv::test {

RawHttpServer::RawHttpServer() {
    _server.listen(QHostAddress::LocalHost, 0);
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = _server.nextPendingConnection()) serve(socket);
    });
}

void RawHttpServer::answer(int status, const QByteArray& contentType, const QByteArray& body) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    // A null type leaves the header out; an empty but non-null one still sends it.
    if (!contentType.isNull()) head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    answerWith({{std::chrono::milliseconds(0), head + body}});
}

void RawHttpServer::serve(QTcpSocket* socket) {
    socket->setParent(this);
    auto* buffer = new QByteArray;
    connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0) return;
        _requests.push_back(buffer->left(end));
        buffer->clear();
        std::chrono::milliseconds at(0);
        for (const Piece& piece : _pieces) {
            // Delays add up: pieces of 100 ms and 50 ms go out at 100 and 150 ms. A socket
            // destroyed earlier cancels its remaining writes.
            at += piece.delay;
            QTimer::singleShot(at, socket, [socket, bytes = piece.bytes] { socket->write(bytes); });
        }
    });
}

QList<QByteArray> headerLines(const QByteArray& head) {
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray& line : lines) line = line.trimmed();
    if (!lines.isEmpty()) lines.removeFirst();
    return lines;
}

}  // namespace tlv::test
