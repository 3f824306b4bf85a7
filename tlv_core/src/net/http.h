#pragma once

#include <chrono>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUrl>

namespace tlv::net {

// How much of an answer is taken, and for how long. Every request has all four: an answer past any
// of them is cut off and ends as a failed exchange, whatever had arrived. A server that sends its
// head and then a byte now and then would otherwise hold the request, and a connection, for ever.
struct HttpBounds {
    static constexpr qint64 kMaxBodyBytes = 8 * 1024 * 1024;
    static constexpr std::chrono::milliseconds kHeadLimit{30'000};
    static constexpr std::chrono::milliseconds kSilenceLimit{30'000};
    static constexpr std::chrono::milliseconds kDeadline{120'000};

    qint64 maxBodyBytes = kMaxBodyBytes;                // the body's bytes, however they come
    std::chrono::milliseconds head = kHeadLimit;        // from sending to the status line and headers
    std::chrono::milliseconds silence = kSilenceLimit;  // between two pieces of the body
    std::chrono::milliseconds deadline = kDeadline;     // from sending to the last byte
};

// One HTTP request as the app sends it. Cookies are never stored or sent.
struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Off: a redirect is an answer like any other. On: redirects that keep or raise security.
    bool followRedirects = false;
    HttpBounds bounds;
};

// One exchange in flight. Its signals come on the thread that sent it; finished() comes once,
// also after abort(). The sender deletes it (deleteLater() once finished). An exchange that passed
// one of its request's bounds is cut off: it has failed, and has no status.
class HttpReply : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The answer's status once its head has arrived; nothing before that, and nothing when the
    // exchange failed below HTTP (refused, reset, timed out, aborted), even after a head.
    virtual std::optional<int> status() const = 0;
    // The exchange ended without any failure; an answer with an error status counts as a failure.
    virtual bool succeeded() const = 0;
    // A header of the answer as received; empty when absent.
    virtual QByteArray header(const QByteArray& name) const = 0;
    virtual QByteArray readAll() = 0;
    virtual void abort() = 0;

signals:
    // The status line and headers arrived (again after a followed redirect).
    void headReceived();
    void readyRead();
    void finished();
};

// A pool of connections that sends requests; what it sent is its children.
class HttpPool : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    virtual HttpReply* send(const HttpRequest& request) = 0;
};

}  // namespace tlv::net
