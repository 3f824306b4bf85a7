/*
 * Polls the academy for the rooms that live calls need, makes each room over a short-lived Janus
 * session, reports it ready and joins it with test media. A call id sits in _entering while its
 * room is being made and in _rooms once joining starts, so repeated polls don't enter one call
 * twice. The same poll ends calls: an id absent from a good answer loses its room. The work
 * happens in callbacks, so a running event loop is needed.
 */
#include "simulated_student.h"

#include "base/json.h"
#include "call/room/janus_session.h"
#include "call/room/room_rules.h"

#include <QNetworkReply>

namespace demo {

using tlv::Json;
using tlv::call::JanusReply;
using tlv::call::JanusSession;

// These are GStreamer pipeline descriptions. The live test sources produce at real-time pace, and
// fakesink discards what the student hears, so no sound or camera hardware is needed.
tlv::call::MediaDevices studentDevices() {
    tlv::call::MediaDevices devices;
    devices.microphone = QStringLiteral("audiotestsrc is-live=true wave=sine freq=440 volume=0.05");
    devices.camera = QStringLiteral("videotestsrc is-live=true pattern=ball background-color=0xff1f4e5f");
    devices.audioOutput = QStringLiteral("fakesink sync=false");
    devices.defaultAudioOutput = devices.audioOutput;
    devices.defaultMicrophone = devices.microphone;
    devices.iceAddress = QStringLiteral("127.0.0.2");
    return devices;
}

SimulatedStudent::SimulatedStudent(const QUrl& academy, tlv::call::MediaDevices devices, QObject* parent)
    : QObject(parent), _academy(academy), _devices(std::move(devices)) {
    _network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    _looking.setInterval(kLookEvery);
    connect(&_looking, &QTimer::timeout, this, &SimulatedStudent::look);
    _looking.start();
    // The timer first fires after a full interval, so the first question is asked here.
    look();
}

// Null while the room is still being made. The pointer belongs to _rooms and dies once a poll no
// longer lists the call.
tlv::call::JanusRoom* SimulatedStudent::roomOf(int callId) const {
    const auto it = _rooms.find(callId);
    return it == _rooms.end() ? nullptr : it->second.get();
}

void SimulatedStudent::look() {
    QNetworkRequest request(_academy.resolved(QUrl(QStringLiteral("/demo/rooms"))));
    request.setTransferTimeout(5000);
    QNetworkReply* reply = _network.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const auto rooms = tlv::parseJson(reply->readAll().toStdString());
        // A failed or malformed answer returns before the erase below, so a brief outage doesn't
        // throw the student out. A good but empty array does end each call.
        if (reply->error() != QNetworkReply::NoError || !rooms || !rooms->is_array()) return;
        std::map<int, bool> live;
        for (const Json* room : tlv::objectsOf(*rooms)) {
            const auto id = tlv::integerOf(tlv::member(*room, "call"));
            if (!id) continue;
            live[int(*id)] = true;
            if (!_rooms.count(int(*id)) && !_entering.count(int(*id)))
                enter(int(*id), tlv::plainText(tlv::member(*room, "url")),
                      tlv::plainText(tlv::member(*room, "token")));
        }
        // Calls that ended: the student leaves.
        std::erase_if(_rooms, [&](const auto& entry) { return !live.count(entry.first); });
    });
}

void SimulatedStudent::enter(int callId, const QString& url, const QString& token) {
    const auto address = tlv::call::room_rules::parseRoomUrl(url);
    if (!address) return;
    _entering[callId] = true;
    // The room is made as the academy's server would make it; one that exists already is fine.
    auto* session = new JanusSession(address->server, token, this);
    // Runs inside the session's own callbacks, hence deleteLater. Clearing _entering lets the next
    // poll try again if no room was recorded.
    auto finish = [this, session, callId] {
        session->close();
        session->deleteLater();
        _entering.erase(callId);
    };
    session->open(this, [=, this](const JanusReply& opened) {
        if (opened.error) return finish();
        session->attach(this, [=, this](const JanusReply& attached) {
            if (attached.error) return finish();
            const long long handle = tlv::integerOf(tlv::member(attached.data, "id")).value_or(0);
            // Private: left out of the room list, joined only with the record's pin.
            const Json create = {{"request", "create"},
                                 {"room", address->room},
                                 {"is_private", true},
                                 {"pin", tlv::toStdString(address->pin)},
                                 {"admin_key", qgetenv("TLV_JANUS_ADMIN_KEY").toStdString()},
                                 {"publishers", 10},
                                 {"notify_joining", true}};
            session->message(handle, create, std::nullopt, this, [=, this](const JanusReply& created) {
                // Janus answers 427 when the room exists, which serves as well as having made it.
                const bool exists = created.error && created.error->startsWith(QStringLiteral("427"));
                if (created.error && !exists) return finish();
                // Clears _entering before _rooms is filled; both happen in this one callback, so
                // no poll can run in between.
                finish();
                QNetworkRequest ready(
                    _academy.resolved(QUrl(QStringLiteral("/demo/rooms/%1/ready").arg(callId))));
                ready.setTransferTimeout(5000);
                QNetworkReply* told = _network.post(ready, QByteArray());
                connect(told, &QNetworkReply::finished, told, &QObject::deleteLater);
                auto room = std::make_unique<tlv::call::JanusRoom>(_devices);
                tlv::call::JanusRoom* joining = room.get();
                _rooms[callId] = std::move(room);
                joining->connectTo(url, token, joining, [joining](const std::optional<QString>& error) {
                    if (error) return;
                    joining->setMicrophoneEnabled(true, joining, [](const std::optional<QString>&) {});
                    joining->setCameraEnabled(true, joining, [](const std::optional<QString>&) {});
                });
            });
        });
    });
}

}  // namespace demo
