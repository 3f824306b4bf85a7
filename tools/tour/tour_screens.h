#pragma once

#include "call/room/room.h"
#include "platform/screen_sources.h"

#include <memory>

namespace tlv::tour {

// What the tour offers to share: two screens and two windows, their thumbnails painted here (a
// headless screen has nothing to show), each captured as one of GStreamer's test pictures.
class TourScreens : public ScreenSources {
public:
    void list(CaptureKind kind, QSize thumbnail, const QObject* receiver,
              std::function<void(std::vector<CaptureSource>)> done) override;
    static QString captureElement(const QString& id);
};

// The devices the tour's teacher chooses from: a few with the names real ones have, a microphone
// that hears a steady voice, and a speaker that plays nothing.
class TourDevices : public call::DeviceWatch {
public:
    std::vector<call::MediaDevice> devices() const override;
    void listen(const QString&, const QString&) override {}
    void stopListening() override {}
    double microphoneLevel() const override { return -20; }
    void playTestSound() override {}
};

// Rooms from `rooms`, devices from `TourDevices`.
class TourRoomClient : public call::RoomClient {
public:
    explicit TourRoomClient(call::RoomClient& rooms) : _rooms(rooms) {}
    std::unique_ptr<call::Room> createRoom() override { return _rooms.createRoom(); }
    std::unique_ptr<call::DeviceWatch> watchDevices() override { return std::make_unique<TourDevices>(); }

private:
    call::RoomClient& _rooms;
};

}  // namespace tlv::tour
