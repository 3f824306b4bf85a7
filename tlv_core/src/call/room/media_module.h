#pragma once

#include "call/room/media_devices.h"
#include "call/room/room.h"

#include <memory>

#include <QLibrary>
#include <QString>

namespace tlv::call {

// The room client of the media module: the class's audio and video (GStreamer and the room
// service's client) live in a library of their own, loaded the first time a room is made or the
// devices are watched, so a start of the app and the hours it waits in the tray don't carry them. A
// module that cannot be loaded gives rooms that fail to connect, with the reason, as an unreachable
// room service would.
class MediaModuleClient : public RoomClient {
public:
    // The function the module exports: a new room client for these devices, owned by the caller.
    static constexpr const char* kEntryPoint = "tlvCreateRoomClient";

    MediaModuleClient(QString modulePath, MediaDevices devices);
    ~MediaModuleClient() override;

    std::unique_ptr<Room> createRoom() override;
    // Loads the module too: the teacher opened the device choice.
    std::unique_ptr<DeviceWatch> watchDevices() override;

    // The module is in memory (a room was made, or loading it was tried and worked).
    bool isLoaded() const { return _client != nullptr; }

private:
    void load();

    QLibrary _module;
    MediaDevices _devices;
    std::unique_ptr<RoomClient> _client;
    bool _tried = false;
    QString _failure;
};

}  // namespace tlv::call

// The module's entry point, as the module defines it.
extern "C" {
using TlvCreateRoomClient = tlv::call::RoomClient* (*)(const tlv::call::MediaDevices* devices);
}
