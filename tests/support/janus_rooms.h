#pragma once

#include "call/room/janus_room.h"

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
    QString token() const;  // valid for an hour
    // Creates room `room` as the academy does for a call; false when the server refused.
    bool createRoom(long long room) const;
    // The video record's url for `room`.
    QString roomUrl(long long room) const;
};
// The server of with_janus.sh (the test fails when there is none).
JanusServer janusServer();

// Devices that exist everywhere: GStreamer's test sources, no sound output.
call::MediaDevices testDevices(const QString& pattern);

}  // namespace tlv::test
