#pragma once

#include "call/room/janus_room.h"

#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QUrl>

// The room service as the tests' own academy runs it: a private Janus started by with_janus.sh.
namespace tlv::test {

// A token as the academy signs it: "<expiry>,janus,<plugin>:<base64 HMAC-SHA1>".
QString signedJanusToken(const QByteArray& secret, qint64 expiry);

struct JanusServer {
    QUrl url;
    QByteArray secret;
    QByteArray adminKey;    // what making rooms takes
    QString token() const;  // valid for an hour
    // Creates room `room` as the academy does for a call: private, joined with its pin; false when
    // the server refused.
    bool createRoom(long long room) const;
    // The pin of room `room`.
    QString pin(long long room) const;
    bool destroyRoom(long long room) const;
    // The displays of the room's participants, as the server lists them.
    std::vector<QString> displays(long long room) const;
    // Puts the participant with `display` out of the room; false when there is none.
    bool kick(long long room, const QString& display) const;
    // A request to the VideoRoom plugin on a session of its own: the plugin's answer, nothing when
    // it failed.
    std::optional<Json> request(const Json& body) const;
    // The video record's url for `room`, with its pin.
    QString roomUrl(long long room) const;
};
// The server of with_janus.sh (the test fails when there is none).
JanusServer janusServer();

// Devices that exist everywhere: GStreamer's test sources, no sound output.
call::MediaDevices testDevices(const QString& pattern);

}  // namespace tlv::test
