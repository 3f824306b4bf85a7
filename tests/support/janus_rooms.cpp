/*
 * Lets tests manage rooms on a real Janus server and gives them media devices that need no
 * hardware. Tokens and pins are both computed from the server's secret, so nothing about a room
 * has to be stored between calls. The room operations all go through request(), which opens a
 * session, attaches to the plugin, sends one message and closes again, waiting for each answer in
 * turn.
 */
#include "janus_rooms.h"

#include "call/room/janus_session.h"
#include "wait.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>

#include <gtest/gtest.h>

namespace tlv::test {

using namespace std::chrono_literals;

QString signedJanusToken(const QByteArray& secret, qint64 expiry) {
    // The signature covers exactly the text before the colon, so the same bytes must be both
    // signed and sent.
    const QByteArray data = QByteArray::number(expiry) + ",janus," + call::JanusSession::kVideoRoom;
    return QString::fromLatin1(
        data + ":" + QMessageAuthenticationCode::hash(data, secret, QCryptographicHash::Sha1).toBase64());
}

QString JanusServer::token() const {
    return signedJanusToken(secret, QDateTime::currentSecsSinceEpoch() + 3600);
}

QString JanusServer::roomUrl(long long room) const {
    return url.toString() + QStringLiteral("/?room=") + QString::number(room) + QStringLiteral("&pin=") +
           pin(room);
}

QString JanusServer::pin(long long room) const {
    // Depends only on the room number and the secret, so createRoom() and roomUrl() arrive at the
    // same pin separately. The hex form needs no escaping in a url.
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(QByteArray::number(room), secret, QCryptographicHash::Sha1).toHex());
}

std::optional<Json> JanusServer::request(const Json& body) const {
    call::JanusSession session(url, token());
    std::optional<call::JanusReply> reply;
    // The three steps share this one callback and slot. The slot is emptied before each further
    // step, or the wait would end at once on the previous answer. Each wait lasts up to 15
    // seconds, so a call can take about 45.
    auto answer = [&reply](const call::JanusReply& r) { reply = r; };
    session.open(&session, answer);
    if (!waitFor([&] { return reply.has_value(); }, 15s) || reply->error) return std::nullopt;
    reply.reset();
    session.attach(&session, answer);
    if (!waitFor([&] { return reply.has_value(); }, 15s) || reply->error) return std::nullopt;
    const long long handle = integerOf(member(reply->data, "id")).value_or(0);
    reply.reset();
    session.message(handle, body, std::nullopt, &session, answer);
    const bool answered = waitFor([&] { return reply.has_value(); }, 15s);
    session.close();
    if (!answered || reply->error) return std::nullopt;
    return reply->data;
}

bool JanusServer::createRoom(long long room) const {
    return request({{"request", "create"},
                    {"room", room},
                    {"is_private", true},
                    {"pin", toStdString(pin(room))},
                    {"admin_key", adminKey.toStdString()},
                    {"publishers", 10},
                    {"notify_joining", true}})
        .has_value();
}

bool JanusServer::destroyRoom(long long room) const {
    return request({{"request", "destroy"}, {"room", room}}).has_value();
}

std::vector<QString> JanusServer::displays(long long room) const {
    // Stays empty when the request fails as well as when nobody is in the room, so an empty list
    // alone does not prove an empty room.
    std::vector<QString> out;
    if (const auto answer = request({{"request", "listparticipants"}, {"room", room}}))
        for (const Json* participant : objectsIn(*answer, "participants"))
            out.push_back(plainText(member(*participant, "display")));
    return out;
}

bool JanusServer::kick(long long room, const QString& display) const {
    // The server removes participants by id, so the display is first looked up in the list. If
    // several share a display, only the first listed is put out. Listing and kicking use separate
    // sessions, and the participant may leave in between, in which case the result rests on the
    // server's answer.
    const auto answer = request({{"request", "listparticipants"}, {"room", room}});
    if (!answer) return false;
    for (const Json* participant : objectsIn(*answer, "participants")) {
        if (plainText(member(*participant, "display")) != display) continue;
        const auto id = integerOf(member(*participant, "id"));
        return id && request({{"request", "kick"}, {"room", room}, {"id", *id}}).has_value();
    }
    return false;
}

JanusServer janusServer() {
    // EXPECT records the failure but does not stop, so a server is still returned, built from
    // whatever the variables hold.
    EXPECT_TRUE(qEnvironmentVariableIsSet("TLV_JANUS_URL")) << "run through with_janus.sh";
    return {QUrl(qEnvironmentVariable("TLV_JANUS_URL")), qgetenv("TLV_JANUS_SECRET"),
            qgetenv("TLV_JANUS_ADMIN_KEY")};
}

call::MediaDevices testDevices(const QString& pattern) {
    call::MediaDevices devices;
    // The sources and sinks are GStreamer pipeline descriptions; is-live makes the test sources
    // deliver at the pace of a real device.
    devices.microphone = QStringLiteral("audiotestsrc is-live=true wave=sine freq=440 volume=0.2");
    devices.camera = QStringLiteral("videotestsrc is-live=true pattern=%1").arg(pattern);
    devices.defaultCamera = devices.camera;
    devices.audioOutput = QStringLiteral("fakesink sync=false");
    devices.defaultAudioOutput = devices.audioOutput;
    devices.defaultMicrophone = devices.microphone;
    // Only the id "test-screen" has a picture; any other gives an empty description.
    devices.screen = [](const QString& id) {
        return id == QStringLiteral("test-screen") ? QStringLiteral("videotestsrc is-live=true pattern=smpte")
                                                   : QString();
    };
    devices.iceAddress = QStringLiteral("127.0.0.2");
    return devices;
}

}  // namespace tlv::test
