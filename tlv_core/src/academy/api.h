#pragma once

#include "academy/api_result.h"
#include "base/async.h"
#include "base/json.h"

#include <chrono>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

namespace tlv {

namespace net {
class HttpClient;
class HttpReply;
struct HttpRequest;
}  // namespace net

// The client of one academy origin and session token. Every request completes on the UI thread
// with an ApiResult (or the bytes of a download); nothing ever throws.
class Api : public QObject {
    Q_OBJECT

public:
    using Done = Continuation<const ApiResult&>;
    using Downloaded = Continuation<const std::optional<QByteArray>&>;

    static constexpr std::chrono::milliseconds kHeadLimit{30'000};
    static constexpr std::chrono::milliseconds kDownloadHeadLimit{60'000};
    // Once the head is there, the body may come slowly, but never pause longer than the silence
    // limit, and the whole answer must be in by the deadline.
    static constexpr std::chrono::milliseconds kSilenceLimit{30'000};
    static constexpr std::chrono::milliseconds kDeadline{120'000};
    static constexpr std::chrono::milliseconds kDownloadDeadline{600'000};
    // The largest answer read; no answer of the academy comes near it.
    static constexpr qint64 kMaxAnswerBytes = 8 * 1024 * 1024;
    static constexpr qint64 kMaxDownloadBytes = 64 * 1024 * 1024;

    // How long a request waits for the answer's status line and headers, for a pause in its body,
    // and for the whole answer. Tests shorten these.
    struct Limits {
        std::chrono::milliseconds head = kHeadLimit;
        std::chrono::milliseconds downloadHead = kDownloadHeadLimit;
        std::chrono::milliseconds silence = kSilenceLimit;
        std::chrono::milliseconds deadline = kDeadline;
        std::chrono::milliseconds downloadDeadline = kDownloadDeadline;
    };

    Api(QString base, std::optional<QString> token, QObject* parent = nullptr);
    Api(QString base, std::optional<QString> token, Limits limits, QObject* parent = nullptr);
    ~Api() override;

    // The process-wide app identifier sent with every request; set once at start.
    static void setAppId(const QString& appId);
    static QString appId();

    const QString& base() const { return _base; }
    const std::optional<QString>& token() const { return _token; }

    // `path` is either a path on the academy origin ("/api/me/") or a full URL starting "http".
    void get(const QString& path, const QObject* receiver, std::function<void(const ApiResult&)> done);
    void post(const QString& path, const std::optional<Json>& body, const QObject* receiver,
              std::function<void(const ApiResult&)> done);
    void del(const QString& path, const QObject* receiver, std::function<void(const ApiResult&)> done);
    // The answer's bytes when its status is exactly 200, otherwise nothing. A body larger than
    // `maxBytes` is not held: the download stops and gives nothing.
    void download(const QString& path, const QObject* receiver,
                  std::function<void(const std::optional<QByteArray>&)> done,
                  qint64 maxBytes = kMaxDownloadBytes);

    // Where a path is sent and the "Host" header it carries, after the local development host rule.
    struct Target {
        QUrl url;
        QByteArray hostHeader;  // empty when no header is added
    };
    Target targetFor(const QString& path) const;

signals:
    // The server no longer accepts the token.
    void signedOut();

private:
    void send(const QByteArray& method, const QString& path, const std::optional<Json>& body, Done done);
    QUrl urlFor(const QString& path) const;
    net::HttpRequest requestFor(const QByteArray& method, const QString& path) const;
    bool hasToken() const { return _token.has_value(); }

    QString _base;
    std::optional<QString> _token;
    Limits _limits;
    net::HttpClient* _client;
};

// True when an answer body says that the session token is no longer accepted.
bool isSignedOutBody(const Json& body);

// Decodes an answer body as its Content-Type says; nothing when the bytes are invalid in that charset.
std::optional<QString> decodeBody(const QByteArray& bytes, const QByteArray& contentType);

}  // namespace tlv
