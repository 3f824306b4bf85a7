// The demo's classes with video, end to end: the demo academy hands out a room for its live call,
// the simulated student makes it and sends into it, and the class room's stage shows the student.
#include "call/class_room/class_room_page.h"
#include "call/class_room/live_panel.h"
#include "call/room/frame_track.h"
#include "call/room/janus_room.h"
#include "call/video_stage/stage_picture.h"
#include "call/video_stage/video_stage.h"
#include "call/video_stage/video_view.h"
#include "janus_rooms.h"
#include "platform/platform_services.h"
#include "signed_in.h"
#include "simulated_student.h"
#include "turn_relay.h"
#include "wait.h"

#include <gtest/gtest.h>

namespace tlv::call {
namespace {

using namespace std::chrono_literals;

// The class under way with the academy's room service and, when `relay` is given, its TURN relay.
void showsTheSimulatedStudent(test::TurnRelay* relay) {
    const test::JanusServer janus = test::janusServer();
    test::SignedIn teacher;
    demo::VideoService service{janus.url.toString().toStdString(), janus.secret.toStdString(), std::nullopt};
    if (relay)
        service.turn = demo::TurnService{"turn:127.0.0.1:" + std::to_string(test::TurnRelay::kPort),
                                         relay->secret().toStdString()};
    teacher.server.classes().setVideoService(service);
    demo::SimulatedStudent student(QUrl(QString::fromStdString(teacher.server.lookupOrigin())),
                                   demo::studentDevices());
    JanusRoomClient client(test::testDevices(QStringLiteral("smpte")));
    NoScreenSources sources;
    const PlatformServices before = platformServices();
    PlatformServices services = before;
    services.roomClient = &client;
    services.screenSources = &sources;
    registerPlatformServices(services);

    const long long callId = test::demoLiveCall(*teacher.session);
    ASSERT_NE(callId, 0);
    {
        ClassRoomPage room(*teacher.session, callId);
        room.resize(1300, 900);
        room.show();
        // The record says "ready" once the student has made the room; the stage joins it.
        ASSERT_TRUE(test::waitFor([&] { return room.heldVideo().has_value(); }, 20s));
        // A private room of its own: an id no one guesses and a pin only the record carries.
        const auto address =
            room_rules::parseRoomUrl(textField(*room.heldVideo(), "url").value_or(QString()));
        ASSERT_TRUE(address);
        EXPECT_NE(address->room, callId);
        EXPECT_EQ(address->pin.size(), 32);
        VideoStage* stage = nullptr;
        ASSERT_TRUE(test::waitFor([&] { return (stage = room.livePanel()->stage()) != nullptr; }));
        FrameTrack* track = nullptr;
        EXPECT_TRUE(test::waitFor(
            [&] {
                track = qobject_cast<FrameTrack*>(stage->picture()->large()->track());
                return track && track->framesReceived() > 30;
            },
            30s));
        EXPECT_TRUE(stage->notice().isEmpty()) << stage->notice().toStdString();
        EXPECT_EQ(room.livePanel()->videoBoxText(), QString());
        // The teacher's connection quality goes up with the heartbeats.
        EXPECT_TRUE(
            test::waitFor([&] { return !room.quality().isEmpty() && room.quality() != "unknown"; }, 20s));
        // The relay the record names is the one the connections use.
        EXPECT_EQ(member(*room.heldVideo(), "ice_servers").is_array(), relay != nullptr);
        if (relay) {
            EXPECT_GT(relay->allocations(), 0);
        }
    }
    registerPlatformServices(before);
}

TEST(DemoVideo, TheClassUnderWayShowsTheSimulatedStudent) {
    showsTheSimulatedStudent(nullptr);
}

// Its passwords are the relay's own, derived from the secret they share and valid for hours.
TEST(DemoVideo, TheAcademysRelayIsUsed) {
    test::TurnRelay relay;
    ASSERT_TRUE(relay.start(test::TurnRelay::Auth::sharedSecret));
    showsTheSimulatedStudent(&relay);
}

}  // namespace
}  // namespace tlv::call
