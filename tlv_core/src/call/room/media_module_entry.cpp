// The media module's one exported function (see MediaModuleClient).
#include "call/room/janus_room.h"
#include "call/room/media_module.h"

#ifdef _WIN32
#define TLV_MEDIA_EXPORT __declspec(dllexport)
#else
#define TLV_MEDIA_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TLV_MEDIA_EXPORT tlv::call::RoomClient* tlvCreateRoomClient(
    const tlv::call::MediaDevices* devices) {
    return new tlv::call::JanusRoomClient(devices ? *devices : tlv::call::MediaDevices{});
}

// The entry point's type as the app calls it.
static_assert(std::is_same_v<decltype(&tlvCreateRoomClient), TlvCreateRoomClient>);
