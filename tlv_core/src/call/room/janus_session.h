#pragma once

#include "base/json.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QTimer;
class QWebSocket;

namespace tlv::call {

// An answer from the room service: the plugin's data (and the session description it carries, if
// any), or the reason it failed.
struct JanusReply {
    std::optional<QString> error;
    Json data = Json::object();  // the plugin's "data", or the request's "data"
    std::optional<Json> jsep;
    int code = 0;  // the service's error code, when it gave one
};

// One session on a Janus server over its WebSocket API: requests carry a transaction, their answers
// are matched back to them, events without a transaction are handed on, and the session is kept
// alive. Every request carries the access token; the token is never written anywhere.
class JanusSession : public QObject {
    Q_OBJECT

public:
    // Janus drops sessions quiet for 60 s; a keep-alive left unanswered means the link is gone.
    static constexpr std::chrono::seconds kKeepAliveEvery{25};
    static constexpr std::chrono::seconds kAnswerLimit{10};
    // The largest message taken from the server (its answers and events are some kilobytes); a
    // larger one closes the connection.
    static constexpr qint64 kMaxMessageBytes = 1024 * 1024;
    static constexpr const char* kVideoRoom = "janus.plugin.videoroom";

    using Done = std::function<void(const JanusReply&)>;

    JanusSession(const QUrl& url, const QString& token, QObject* parent = nullptr);
    ~JanusSession() override;

    // Opens the socket and creates the session.
    void open(const QObject* receiver, Done done);
    bool isOpen() const { return _session != 0; }
    // Attaches the VideoRoom plugin: `data` holds "id", the handle.
    void attach(const QObject* receiver, Done done);
    // A message to a plugin handle; answered by the plugin's event (or at once, for requests the
    // plugin answers synchronously).
    void message(long long handle, const Json& body, const std::optional<Json>& jsep, const QObject* receiver,
                 Done done);
    // Detaches a plugin handle (its media goes with it).
    void detach(long long handle);
    // An ICE candidate for a handle, or the end of them (`candidate` null).
    void trickle(long long handle, const Json& candidate);
    // Asks the server to keep the session: answered with an error when it does not within `limit`.
    void keepAlive(const QObject* receiver, std::chrono::milliseconds limit, Done done);
    // Destroys the session and closes the socket.
    void close();

signals:
    // A message of the server that answers no request: plugin events, "webrtcup", "media", "hangup".
    void event(long long handle, const tlv::Json& message);
    // The socket closed or failed; the session is gone.
    void lost(const QString& reason);

private:
    struct Pending {
        QPointer<const QObject> receiver;
        Done done;
        bool async = false;  // answered by an "event" after an "ack"
        QTimer* limit = nullptr;
    };

    void send(Json request, const QObject* receiver, Done done, bool async = false,
              std::chrono::milliseconds answerLimit = kAnswerLimit);
    void received(const QString& text);
    void finish(const std::string& transaction, const JanusReply& reply);
    void failAll(const QString& reason);

    QUrl _url;
    QString _token;
    QWebSocket* _socket;
    QTimer* _keepAlive;
    long long _session = 0;
    std::map<std::string, Pending> _pending;
    unsigned long long _nextTransaction = 1;
    std::function<void()> _onConnected;
};

}  // namespace tlv::call
