#include "call/room/media_module.h"

#include "call/room/device_watch.h"
#include "call/room/janus_room.h"
#include "wait.h"

#include <QObject>

#include <gtest/gtest.h>

namespace tlv::call {
namespace {

TEST(MediaModule, LoadsOnTheFirstRoomAndMakesRoomServiceRooms) {
    MediaModuleClient client(QStringLiteral(TLV_MEDIA_MODULE_PATH), MediaDevices{});
    EXPECT_FALSE(client.isLoaded());
    const std::unique_ptr<Room> room = client.createRoom();
    EXPECT_TRUE(client.isLoaded());
    EXPECT_NE(qobject_cast<JanusRoom*>(room.get()), nullptr);
    EXPECT_NE(qobject_cast<JanusRoom*>(client.createRoom().get()), nullptr);
}

// The teacher opening the device choice loads the module too; without it there is nothing to watch.
TEST(MediaModule, LoadsWhenTheDevicesAreFirstWatched) {
    MediaModuleClient client(QStringLiteral(TLV_MEDIA_MODULE_PATH), MediaDevices{});
    EXPECT_FALSE(client.isLoaded());
    const std::unique_ptr<DeviceWatch> watch = client.watchDevices();
    EXPECT_TRUE(client.isLoaded());
    EXPECT_NE(qobject_cast<MonitoredDevices*>(watch.get()), nullptr);
    MediaModuleClient missing(QStringLiteral("/nonexistent/tlv_media.so"), MediaDevices{});
    EXPECT_EQ(missing.watchDevices(), nullptr);
    EXPECT_FALSE(missing.isLoaded());
}

TEST(MediaModule, WithoutTheModuleRoomsFailToConnectLater) {
    MediaModuleClient client(QStringLiteral("/nonexistent/tlv_media.so"), MediaDevices{});
    const std::unique_ptr<Room> room = client.createRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(client.isLoaded());
    EXPECT_EQ(room->localParticipant(), nullptr);
    EXPECT_TRUE(room->remoteParticipants().empty());

    QObject receiver;
    std::optional<std::optional<QString>> connected;
    std::optional<std::optional<QString>> camera;
    bool left = false;
    room->connectTo(QStringLiteral("ws://127.0.0.1:1/?room=1"), QStringLiteral("token"), &receiver,
                    [&](const std::optional<QString>& error) { connected = error; });
    room->setCameraEnabled(true, &receiver, [&](const std::optional<QString>& error) { camera = error; });
    room->disconnectFrom(&receiver, [&] { left = true; });
    EXPECT_FALSE(connected) << "answers come later, as a real room's do";
    ASSERT_TRUE(test::waitFor([&] { return connected && camera && left; }));
    ASSERT_TRUE(connected->has_value());
    EXPECT_TRUE((*connected)->contains(QLatin1String("could not be loaded"))) << (*connected)->toStdString();
    EXPECT_TRUE(camera->has_value());

    // Nothing reaches a receiver that has gone.
    bool late = false;
    {
        QObject gone;
        room->connectTo({}, {}, &gone, [&](const std::optional<QString>&) { late = true; });
    }
    test::waitFor([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(late);
}

}  // namespace
}  // namespace tlv::call
