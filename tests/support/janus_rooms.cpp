#include "janus_rooms.h"

#include "call/room/janus_session.h"
#include "wait.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>

#include <gtest/gtest.h>

namespace tlv::test {

using namespace std::chrono_literals;

QString signedJanusToken(const QByteArray& secret, qint64 expiry) {
    const QByteArray data = QByteArray::number(expiry) + ",janus," + call::JanusSession::kVideoRoom;
    return QString::fromLatin1(
        data + ":" + QMessageAuthenticationCode::hash(data, secret, QCryptographicHash::Sha1).toBase64());
}

QString JanusServer::token() const {
    return signedJanusToken(secret, QDateTime::currentSecsSinceEpoch() + 3600);
}

QString JanusServer::roomUrl(long long room) const {
    return url.toString() + QStringLiteral("/?room=") + QString::number(room);
}

bool JanusServer::createRoom(long long room) const {
    call::JanusSession session(url, token());
    std::optional<call::JanusReply> reply;
    auto answer = [&reply](const call::JanusReply& r) { reply = r; };
    session.open(&session, answer);
    if (!waitFor([&] { return reply.has_value(); }, 15s) || reply->error) return false;
    reply.reset();
    session.attach(&session, answer);
    if (!waitFor([&] { return reply.has_value(); }, 15s) || reply->error) return false;
    const long long handle = integerOf(member(reply->data, "id")).value_or(0);
    reply.reset();
    session.message(handle,
                    {{"request", "create"}, {"room", room}, {"publishers", 10}, {"notify_joining", true}},
                    std::nullopt, &session, answer);
    if (!waitFor([&] { return reply.has_value(); }, 15s)) return false;
    const bool created = !reply->error;
    session.close();
    return created;
}

JanusServer janusServer() {
    EXPECT_TRUE(qEnvironmentVariableIsSet("TLV_JANUS_URL")) << "run through with_janus.sh";
    return {QUrl(qEnvironmentVariable("TLV_JANUS_URL")), qgetenv("TLV_JANUS_SECRET")};
}

call::MediaDevices testDevices(const QString& pattern) {
    call::MediaDevices devices;
    devices.microphone = QStringLiteral("audiotestsrc is-live=true wave=sine freq=440 volume=0.2");
    devices.camera = QStringLiteral("videotestsrc is-live=true pattern=%1").arg(pattern);
    devices.audioOutput = QStringLiteral("fakesink sync=false");
    devices.defaultAudioOutput = devices.audioOutput;
    devices.defaultMicrophone = devices.microphone;
    devices.screen = [](const QString& id) {
        return id == QStringLiteral("test-screen") ? QStringLiteral("videotestsrc is-live=true pattern=smpte")
                                                   : QString();
    };
    devices.iceAddress = QStringLiteral("127.0.0.2");
    return devices;
}

}  // namespace tlv::test
