#pragma once

#include "call/room/janus_room.h"

#include <map>
#include <memory>

#include <QNetworkAccessManager>
#include <QTimer>
#include <QUrl>

namespace demo {

// The student's side of the demo's classes: asks the demo academy which rooms live calls need,
// makes each room on the room service, tells the academy it exists, and joins it sending a test
// picture and a tone; leaves when the call is no longer live.
class SimulatedStudent : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kLookEvery{1};

    SimulatedStudent(const QUrl& academy, tlv::call::MediaDevices devices, QObject* parent = nullptr);

    // The room the student is in for a call, if any.
    tlv::call::JanusRoom* roomOf(int callId) const;

private:
    void look();
    void enter(int callId, const QString& url, const QString& token);

    QUrl _academy;
    tlv::call::MediaDevices _devices;
    QNetworkAccessManager _network;
    QTimer _looking;
    std::map<int, std::unique_ptr<tlv::call::JanusRoom>> _rooms;
    std::map<int, bool> _entering;
};

// A student's devices: a moving test picture and a quiet tone.
tlv::call::MediaDevices studentDevices();

}  // namespace demo
