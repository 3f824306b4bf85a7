// The room client against a real Janus in a network namespace of the test's own (with_janus.sh):
// a teacher and a simulated student, both sending GStreamer's test sources.
#include "call/room/janus_room.h"

#include "call/room/audio_engine.h"
#include "call/room/device_list.h"
#include "call/room/device_watch.h"
#include "call/room/frame_track.h"
#include "call/room/room_rules.h"
#include "call/video_stage/stage_picture.h"
#include "call/video_stage/video_stage.h"
#include "call/video_stage/video_view.h"
#include "janus_rooms.h"
#include "link_shaping.h"
#include "test_devices.h"
#include "turn_relay.h"
#include "wait.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <QDateTime>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gst/gst.h>
#include <gtest/gtest.h>

namespace tlv::call {
namespace {

using namespace std::chrono_literals;

std::optional<QString> run(const std::function<void(const QObject*, RoomDone)>& call) {
    QObject receiver;
    std::optional<std::optional<QString>> result;
    call(&receiver, [&result](const std::optional<QString>& error) { result = error; });
    if (!test::waitFor([&] { return result.has_value(); }, 20s)) return QStringLiteral("no answer");
    return *result;
}

// The first remote participant's video of `source`, when it has pictures.
FrameTrack* videoOf(const Room& room, TrackSource source) {
    const auto remotes = room.remoteParticipants();
    if (remotes.empty()) return nullptr;
    for (const VideoPublication& publication : remotes.front()->videoPublications())
        if (publication.source == source && publication.subscribed && publication.track)
            return qobject_cast<FrameTrack*>(publication.track);
    return nullptr;
}

// Waits until `room` receives `count` more pictures of `source` than it had.
bool receivesFrames(const Room& room, TrackSource source, unsigned long long count = 30) {
    unsigned long long start = 0;
    FrameTrack* seen = nullptr;
    return test::waitFor(
        [&] {
            FrameTrack* track = videoOf(room, source);
            if (!track) return false;
            if (track != seen) {
                seen = track;
                start = track->framesReceived();
            }
            return track->framesReceived() >= start + count;
        },
        30s);
}

// The colour in the middle of the newest picture of `track`.
QColor middleOf(FrameTrack* track) {
    const QImage picture = track ? track->frame() : QImage();
    return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

bool isBlue(const QColor& colour) {
    return colour.isValid() && colour.blue() > 200 && colour.red() < 60 && colour.green() < 60;
}

// What a tone of the test sources comes out at, far above the silence the output plays otherwise.
constexpr double kHeard = -50;

double heardBy(const JanusRoom& room) {
    return room.sound() ? room.sound()->outputLevel() : AudioEngine::kSilent;
}

class RoomClient : public ::testing::Test {
protected:
    void SetUp() override {
        server = test::janusServer();
        // A room of its own, should the tests share a server.
        static long long next = 5150;
        roomId = next++;
        ASSERT_TRUE(server.createRoom(roomId));
    }

    std::unique_ptr<JanusRoom> joined(const QString& pattern, bool send = true) {
        return joinedWith(std::make_unique<JanusRoom>(test::testDevices(pattern)), send);
    }

    std::unique_ptr<JanusRoom> joinedWith(std::unique_ptr<JanusRoom> room, bool send = true,
                                          std::optional<QString> token = std::nullopt) {
        const auto error = run([&](const QObject* r, RoomDone done) {
            room->connectTo(server.roomUrl(roomId), token.value_or(server.token()), r, done);
        });
        EXPECT_FALSE(error) << error->toStdString();
        if (send) {
            EXPECT_FALSE(
                run([&](const QObject* r, RoomDone done) { room->setMicrophoneEnabled(true, r, done); }));
            EXPECT_FALSE(
                run([&](const QObject* r, RoomDone done) { room->setCameraEnabled(true, r, done); }));
        }
        return room;
    }

    test::JanusServer server;
    long long roomId = 0;
};

TEST_F(RoomClient, ReceivesTheStudentsFramesAndSendsItsOwn) {
    auto teacher = joined(QStringLiteral("ball"));
    auto student = joined(QStringLiteral("snow"));

    ASSERT_TRUE(receivesFrames(*teacher, TrackSource::camera));
    const QImage picture = videoOf(*teacher, TrackSource::camera)->frame();
    EXPECT_EQ(picture.size(), QSize(640, 480));
    // Received with the room service starting the encryption's handshake.
    EXPECT_TRUE(teacher->receivedAnswer(TrackSource::camera).contains(QStringLiteral("a=setup:passive")));
    // Checked by another subscriber: the student receives the teacher's camera too.
    EXPECT_TRUE(receivesFrames(*student, TrackSource::camera));
    ASSERT_EQ(teacher->remoteParticipants().size(), 1u);
    EXPECT_FALSE(teacher->remoteParticipants().front()->isMuted());
    // The teacher's own picture is there to be shown small.
    const auto own = teacher->localParticipant()->videoPublications();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_TRUE(test::waitFor([&] { return !own.front().track->frame().isNull(); }));
}

// Sound both ways: each side's test tone goes through its canceller and the room, and comes out of
// the other side's output; a side that sends nothing is not heard.
TEST_F(RoomClient, EachSideHearsTheOthersTone) {
    auto teacher = joined(QStringLiteral("ball"), false);
    auto student = joined(QStringLiteral("snow"), false);
    ASSERT_FALSE(run([&](const QObject* r, RoomDone done) { teacher->setMicrophoneEnabled(true, r, done); }));
    ASSERT_TRUE(test::waitFor([&] { return heardBy(*student) > kHeard; }, 20s)) << heardBy(*student);
    EXPECT_TRUE(teacher->sound()->microphoneOn());
    EXPECT_GT(teacher->sound()->microphoneLevel(), kHeard);
    EXPECT_LT(heardBy(*teacher), kHeard);

    ASSERT_FALSE(run([&](const QObject* r, RoomDone done) { student->setMicrophoneEnabled(true, r, done); }));
    EXPECT_TRUE(test::waitFor([&] { return heardBy(*teacher) > kHeard; }, 20s)) << heardBy(*teacher);
    EXPECT_EQ(teacher->sound()->feedsPlaying(), 1);

    // Muted, the teacher is no longer heard and the microphone is released.
    ASSERT_FALSE(
        run([&](const QObject* r, RoomDone done) { teacher->setMicrophoneEnabled(false, r, done); }));
    EXPECT_FALSE(teacher->sound()->microphoneOn());
    EXPECT_TRUE(test::waitFor([&] { return heardBy(*student) < kHeard; }, 20s)) << heardBy(*student);
}

// A received sound feed whose pipeline fails (a decoder error, say) is received afresh; one that
// keeps failing is given up after a few tries, and the teacher is told.
TEST_F(RoomClient, AFailedSoundFeedIsReceivedAgain) {
    auto teacher = joined(QStringLiteral("ball"), false);
    auto student = joined(QStringLiteral("snow"), false);
    ASSERT_FALSE(run([&](const QObject* r, RoomDone done) { student->setMicrophoneEnabled(true, r, done); }));
    QSignalSpy problems(teacher.get(), &Room::soundProblem);
    // Broken sinks are held to the end, so that no new sink can take the place of one in memory.
    std::vector<GstElement*> broken;
    auto playingAfresh = [&] {
        return test::waitFor(
            [&] {
                GstElement* sink = teacher->sound() ? teacher->sound()->feedSink(0) : nullptr;
                if (sink) gst_object_unref(sink);
                return sink && std::find(broken.begin(), broken.end(), sink) == broken.end() &&
                       heardBy(*teacher) > kHeard;
            },
            20s);
    };
    for (int failure = 0; failure <= JanusRoom::kRemakes; ++failure) {
        ASSERT_TRUE(playingAfresh()) << "after " << failure << " failures";
        EXPECT_EQ(problems.count(), 0);
        GstElement* failing = teacher->sound()->feedSink(0);
        GError* error = g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_DECODE, "the decoder gave up");
        gst_element_post_message(failing, gst_message_new_error(GST_OBJECT(failing), error, nullptr));
        g_error_free(error);
        broken.push_back(failing);
    }
    ASSERT_TRUE(test::waitFor([&] { return problems.count() == 1; }, 20s));
    EXPECT_EQ(qvariant_cast<SoundProblem>(problems.at(0).at(0)), SoundProblem::studentUnheard);
    EXPECT_EQ(teacher->sound()->feedsPlaying(), 0);
    for (GstElement* sink : broken) gst_object_unref(sink);
}

// The microphone failing during the class: the teacher is told, the microphone is no longer sent,
// and turning it on again works once the device is back. A chosen microphone that fails gives way
// to the default one instead.
TEST_F(RoomClient, AMicrophoneThatFailsIsSaid) {
    const struct {
        QString fallback;
        SoundProblem said;
        bool stillSent;
    } cases[] = {
        {QStringLiteral("audiotestsrc is-live=true wave=sine freq=660 volume=0.2 name=spare"),
         SoundProblem::microphoneMoved, true},
        {QString(), SoundProblem::microphoneStopped, false},
    };
    for (const auto& c : cases) {
        MediaDevices devices = test::testDevices(QStringLiteral("ball"));
        devices.microphone += QStringLiteral(" name=chosen");
        devices.defaultMicrophone = c.fallback;
        JanusRoom teacher(devices);
        ASSERT_FALSE(run([&](const QObject* r, RoomDone done) {
            teacher.connectTo(server.roomUrl(roomId), server.token(), r, done);
        }));
        ASSERT_FALSE(
            run([&](const QObject* r, RoomDone done) { teacher.setMicrophoneEnabled(true, r, done); }));
        auto student = joined(QStringLiteral("snow"), false);
        ASSERT_TRUE(test::waitFor([&] { return heardBy(*student) > kHeard; }, 20s));
        QSignalSpy problems(&teacher, &Room::soundProblem);

        test::unplug(teacher.sound()->element("chosen"));

        ASSERT_TRUE(test::waitFor([&] { return problems.count() == 1; }));
        EXPECT_EQ(qvariant_cast<SoundProblem>(problems.at(0).at(0)), c.said);
        EXPECT_EQ(teacher.localParticipant()->isMicrophoneEnabled(), c.stillSent);
        if (c.stillSent) {
            EXPECT_TRUE(test::waitFor([&] { return heardBy(*student) > kHeard; }, 20s));
        } else {
            EXPECT_TRUE(test::waitFor([&] { return student->remoteParticipants().front()->isMuted(); }, 20s));
            ASSERT_FALSE(
                run([&](const QObject* r, RoomDone done) { teacher.setMicrophoneEnabled(true, r, done); }));
            EXPECT_TRUE(test::waitFor([&] { return heardBy(*student) > kHeard; }, 20s));
        }
    }
}

// The chosen camera unplugged during the class: that feed alone is sent again, from the default
// camera, and the teacher is told; the microphone's feed goes on untouched.
TEST_F(RoomClient, AChosenCameraThatStopsIsSentFromTheDefaultAndTheRestGoesOn) {
    MediaDevices devices = test::testDevices(QStringLiteral("ball"));
    devices.camera += QStringLiteral(" name=chosen");
    devices.defaultCamera = QStringLiteral("videotestsrc is-live=true pattern=blue name=spare");
    auto teacher = joinedWith(std::make_unique<JanusRoom>(devices));
    auto student = joined(QStringLiteral("snow"), false);
    ASSERT_TRUE(receivesFrames(*student, TrackSource::camera));
    ASSERT_TRUE(test::waitFor([&] { return heardBy(*student) > kHeard; }, 20s));
    EXPECT_FALSE(isBlue(middleOf(videoOf(*student, TrackSource::camera))));
    QSignalSpy moved(teacher.get(), &Room::cameraMoved);
    QSignalSpy problems(teacher.get(), &Room::soundProblem);
    const unsigned long long microphone = teacher->sentConnection(true);
    const unsigned long long camera = teacher->sentConnection(false);

    test::unplug(teacher->sentElement(TrackSource::camera, "chosen"));

    ASSERT_TRUE(test::waitFor([&] { return moved.count() == 1; }));
    EXPECT_TRUE(teacher->localParticipant()->isCameraEnabled());
    EXPECT_NE(teacher->sentConnection(false), camera);
    EXPECT_EQ(teacher->sentConnection(true), microphone);
    EXPECT_TRUE(test::waitFor([&] { return isBlue(middleOf(videoOf(*student, TrackSource::camera))); }, 30s));
    // The sound comes on a connection of its own: it may start a moment after the picture.
    EXPECT_TRUE(test::waitFor([&] { return heardBy(*student) > kHeard; })) << heardBy(*student);
    EXPECT_EQ(teacher->sentConnection(true), microphone);
    EXPECT_EQ(problems.count(), 0);
    EXPECT_EQ(teacher->rejoins(), 0);

    // The default failing as well turns the camera off, as any failing camera does.
    test::unplug(teacher->sentElement(TrackSource::camera, "spare"));
    EXPECT_TRUE(test::waitFor([&] { return !teacher->localParticipant()->isCameraEnabled(); }));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(teacher->sentConnection(true), microphone);
}

bool isGreen(const QColor& colour) {
    return colour.isValid() && colour.green() > 150 && colour.red() < 80 && colour.blue() < 80;
}

// Another camera chosen during the class (a device the test plugs in): the camera's feed alone is
// sent again, from it; a choice of a camera that is gone sends the default one.
TEST_F(RoomClient, ACameraChosenDuringTheClassIsSentAlone) {
    GstDeviceProvider* provider = test::testProvider();
    ASSERT_NE(provider, nullptr);
    // Its pictures are colour bars: green in the middle.
    GstDevice* deskCamera =
        test::testDevice("Desk camera", "Video/Source", "desk-cam-9", "videotestsrc", "is-live", "true");
    gst_device_provider_device_add(provider, deskCamera);
    // Watched all along, as the system watches its devices: the provider keeps them while started.
    DeviceList watched;
    ASSERT_TRUE(watched.start());
    const auto unplug = qScopeGuard([&] {
        gst_device_provider_device_remove(provider, deskCamera);
        gst_object_unref(provider);
    });
    auto teacher = joined(QStringLiteral("blue"));
    auto student = joined(QStringLiteral("snow"), false);
    ASSERT_TRUE(test::waitFor([&] { return isBlue(middleOf(videoOf(*student, TrackSource::camera))); }, 30s));
    const unsigned long long microphone = teacher->sentConnection(true);
    const unsigned long long camera = teacher->sentConnection(false);

    teacher->chooseDevices({QString(), QStringLiteral("desk-cam-9"), QString()});
    EXPECT_NE(teacher->sentConnection(false), camera);
    EXPECT_TRUE(
        test::waitFor([&] { return isGreen(middleOf(videoOf(*student, TrackSource::camera))); }, 30s));
    EXPECT_EQ(teacher->sentConnection(true), microphone);
    // The sound comes on a connection of its own: it may start a moment after the picture.
    EXPECT_TRUE(test::waitFor([&] { return heardBy(*student) > kHeard; })) << heardBy(*student);

    teacher->chooseDevices({QString(), QStringLiteral("gone-1"), QString()});
    EXPECT_TRUE(test::waitFor([&] { return isBlue(middleOf(videoOf(*student, TrackSource::camera))); }, 30s));
    EXPECT_EQ(teacher->sentConnection(true), microphone);
    EXPECT_EQ(teacher->rejoins(), 0);
}

// Another microphone chosen during the class (a silent one the test plugs in): the same sending goes
// on from it, and back from the default when that is chosen again; nothing else is made again.
TEST_F(RoomClient, AMicrophoneChosenDuringTheClassIsSentOnTheSameConnection) {
    GstDeviceProvider* provider = test::testProvider();
    ASSERT_NE(provider, nullptr);
    GstDevice* deskMicrophone = test::testDevice("Desk microphone", "Audio/Source", "desk-mic-3",
                                                 "audiotestsrc", "is-live", "true", "volume", "0");
    gst_device_provider_device_add(provider, deskMicrophone);
    DeviceList watched;
    ASSERT_TRUE(watched.start());
    const auto unplug = qScopeGuard([&] {
        gst_device_provider_device_remove(provider, deskMicrophone);
        gst_object_unref(provider);
    });
    auto teacher = joined(QStringLiteral("blue"));
    auto student = joined(QStringLiteral("snow"), false);
    ASSERT_TRUE(test::waitFor([&] { return heardBy(*student) > kHeard; }, 20s)) << heardBy(*student);
    const unsigned long long microphone = teacher->sentConnection(true);
    const unsigned long long camera = teacher->sentConnection(false);

    teacher->chooseDevices({QStringLiteral("desk-mic-3"), QString(), QString()});
    EXPECT_TRUE(test::waitFor([&] { return heardBy(*student) < kHeard; })) << heardBy(*student);
    EXPECT_TRUE(teacher->sound()->microphoneOn());
    teacher->chooseDevices({});
    EXPECT_TRUE(test::waitFor([&] { return heardBy(*student) > kHeard; })) << heardBy(*student);
    EXPECT_EQ(teacher->sentConnection(true), microphone);
    EXPECT_EQ(teacher->sentConnection(false), camera);
    EXPECT_EQ(teacher->rejoins(), 0);
}

// The room's sound (and with it the output device) is made for sound only: a student seen but not
// heard leaves it unmade.
TEST_F(RoomClient, TheSoundIsMadeForTheFirstSoundReceived) {
    auto teacher = joined(QStringLiteral("ball"), false);
    auto student = joined(QStringLiteral("snow"), false);
    ASSERT_FALSE(run([&](const QObject* r, RoomDone done) { student->setCameraEnabled(true, r, done); }));
    ASSERT_TRUE(receivesFrames(*teacher, TrackSource::camera));
    EXPECT_EQ(teacher->sound(), nullptr);

    ASSERT_FALSE(run([&](const QObject* r, RoomDone done) { student->setMicrophoneEnabled(true, r, done); }));
    EXPECT_TRUE(test::waitFor([&] { return heardBy(*teacher) > kHeard; }, 20s)) << heardBy(*teacher);
}

// The devices checked during the class: the microphone the room sends is heard from the room's
// sound, not opened again; the test sound plays among the room's sound; a muted microphone is heard
// on its own.
TEST_F(RoomClient, DevicesCheckedDuringTheClassUseTheRoomsSound) {
    auto teacher = joined(QStringLiteral("ball"));
    auto student = joined(QStringLiteral("snow"), false);
    std::unique_ptr<DeviceWatch> watch = teacher->watchDevices();
    auto* devices = dynamic_cast<RoomDevices*>(watch.get());
    ASSERT_NE(devices, nullptr);
    watch->listen(QString(), QString());
    EXPECT_FALSE(devices->capturingApart());
    EXPECT_TRUE(test::waitFor([&] { return watch->microphoneLevel() > kHeard; })) << watch->microphoneLevel();
    ASSERT_LT(heardBy(*teacher), kHeard);
    watch->playTestSound();
    EXPECT_TRUE(test::waitFor([&] { return heardBy(*teacher) > kHeard; })) << heardBy(*teacher);

    ASSERT_FALSE(
        run([&](const QObject* r, RoomDone done) { teacher->setMicrophoneEnabled(false, r, done); }));
    EXPECT_TRUE(test::waitFor([&] { return devices->capturingApart(); }));
    EXPECT_TRUE(test::waitFor([&] { return watch->microphoneLevel() > kHeard; })) << watch->microphoneLevel();
    ASSERT_FALSE(run([&](const QObject* r, RoomDone done) { teacher->setMicrophoneEnabled(true, r, done); }));
    EXPECT_TRUE(test::waitFor([&] { return !devices->capturingApart(); }));
    watch->stopListening();
    EXPECT_FALSE(devices->capturingApart());
}

TEST_F(RoomClient, AStudentWhoSendsNothingIsStillThere) {
    auto teacher = joined(QStringLiteral("ball"));
    auto student = joined(QStringLiteral("snow"), false);
    ASSERT_TRUE(test::waitFor([&] { return teacher->remoteParticipants().size() == 1; }));
    EXPECT_TRUE(teacher->remoteParticipants().front()->isMuted());
    EXPECT_TRUE(teacher->remoteParticipants().front()->videoPublications().empty());
    student.reset();
    EXPECT_TRUE(test::waitFor([&] { return teacher->remoteParticipants().empty(); }, 20s));
}

TEST_F(RoomClient, MutingIsSeenByTheStudent) {
    auto teacher = joined(QStringLiteral("ball"));
    auto student = joined(QStringLiteral("snow"));
    ASSERT_TRUE(receivesFrames(*student, TrackSource::camera));

    ASSERT_FALSE(
        run([&](const QObject* r, RoomDone done) { teacher->setMicrophoneEnabled(false, r, done); }));
    EXPECT_FALSE(teacher->localParticipant()->isMicrophoneEnabled());
    EXPECT_TRUE(test::waitFor([&] { return student->remoteParticipants().front()->isMuted(); }));
    ASSERT_FALSE(run([&](const QObject* r, RoomDone done) { teacher->setCameraEnabled(false, r, done); }));
    EXPECT_TRUE(test::waitFor([&] { return !videoOf(*student, TrackSource::camera); }));
    EXPECT_TRUE(teacher->localParticipant()->videoPublications().empty());

    ASSERT_FALSE(run([&](const QObject* r, RoomDone done) { teacher->setCameraEnabled(true, r, done); }));
    ASSERT_FALSE(run([&](const QObject* r, RoomDone done) { teacher->setMicrophoneEnabled(true, r, done); }));
    EXPECT_TRUE(receivesFrames(*student, TrackSource::camera));
    EXPECT_TRUE(test::waitFor([&] { return !student->remoteParticipants().front()->isMuted(); }));
}

TEST_F(RoomClient, SharesAScreen) {
    auto teacher = joined(QStringLiteral("ball"));
    auto student = joined(QStringLiteral("snow"));
    ScreenShareSettings settings;
    settings.sourceId = QStringLiteral("test-screen");
    settings.size = QSize(1280, 720);
    ASSERT_FALSE(run(
        [&](const QObject* r, RoomDone done) { teacher->setScreenShareEnabled(true, settings, r, done); }));
    EXPECT_TRUE(teacher->localParticipant()->isScreenShareEnabled());
    ASSERT_TRUE(receivesFrames(*student, TrackSource::screenShare, 10));
    EXPECT_EQ(videoOf(*student, TrackSource::screenShare)->frame().size(), QSize(1280, 720));

    ASSERT_FALSE(
        run([&](const QObject* r, RoomDone done) { teacher->setScreenShareEnabled(false, {}, r, done); }));
    EXPECT_TRUE(test::waitFor([&] { return !videoOf(*student, TrackSource::screenShare); }));
    settings.sourceId = QStringLiteral("no such screen");
    EXPECT_TRUE(run(
        [&](const QObject* r, RoomDone done) { teacher->setScreenShareEnabled(true, settings, r, done); }));
    EXPECT_FALSE(teacher->localParticipant()->isScreenShareEnabled());
}

TEST_F(RoomClient, AMissingCameraFailsAndTheMicrophoneStays) {
    test::JanusServer s = server;
    MediaDevices devices = test::testDevices(QStringLiteral("ball"));
    devices.camera = QStringLiteral("v4l2src device=/dev/no-such-camera");
    JanusRoom teacher(devices);
    ASSERT_FALSE(run(
        [&](const QObject* r, RoomDone done) { teacher.connectTo(s.roomUrl(roomId), s.token(), r, done); }));
    EXPECT_FALSE(run([&](const QObject* r, RoomDone done) { teacher.setMicrophoneEnabled(true, r, done); }));
    EXPECT_TRUE(run([&](const QObject* r, RoomDone done) { teacher.setCameraEnabled(true, r, done); }));
    EXPECT_FALSE(teacher.localParticipant()->isCameraEnabled());
    EXPECT_TRUE(teacher.localParticipant()->isMicrophoneEnabled());
    auto student = joined(QStringLiteral("snow"), false);
    EXPECT_TRUE(test::waitFor([&] {
        return student->remoteParticipants().size() == 1 && !student->remoteParticipants().front()->isMuted();
    }));
}

TEST_F(RoomClient, RefusedOrUnreachableRoomsFail) {
    const struct {
        QString url;
        QString token;
    } cases[] = {
        {server.roomUrl(roomId),
         test::signedJanusToken("another secret", QDateTime::currentSecsSinceEpoch() + 60)},
        {server.roomUrl(roomId), QString()},
        {server.roomUrl(999), server.token()},
        {QStringLiteral("ws://127.0.0.1:1/?room=%1").arg(roomId), server.token()},
        {QStringLiteral("https://127.0.0.1:8188/?room=%1").arg(roomId), server.token()},
        {server.url.toString(), server.token()},
    };
    for (const auto& c : cases) {
        JanusRoom room(test::testDevices(QStringLiteral("ball")));
        const auto error =
            run([&](const QObject* r, RoomDone done) { room.connectTo(c.url, c.token, r, done); });
        EXPECT_TRUE(error) << c.url.toStdString();
        EXPECT_EQ(room.localParticipant(), nullptr);
    }
}

// What a teacher and a student see over a while: the rate the teacher's camera is sent at (what
// left the connection, whatever the link then dropped) and the pictures each receives.
struct Window {
    int sentRate = 0;  // bits per second
    double teacherFps = 0;
    double studentFps = 0;
    QColor teacherSees;
};

Window watch(const JanusRoom& teacher, const JanusRoom& student, std::chrono::milliseconds period) {
    // The bytes sent move with each look at the statistics: the window starts and ends at one.
    auto bytes = [&] {
        const auto camera = teacher.sent(JanusRoom::Kind::camera);
        return camera ? camera->bytes : 0;
    };
    auto nextLook = [&] {
        const auto was = bytes();
        test::waitFor([&] { return bytes() != was; }, 3s);
    };
    auto frames = [](const JanusRoom& room) {
        FrameTrack* track = videoOf(room, TrackSource::camera);
        return track ? track->framesReceived() : 0;
    };
    nextLook();
    QElapsedTimer clock;
    clock.start();
    const auto startBytes = bytes();
    const auto startTeacher = frames(teacher), startStudent = frames(student);
    test::waitFor([] { return false; }, period);
    nextLook();
    const double seconds = double(clock.elapsed()) / 1000;
    Window window;
    window.sentRate = int(double(bytes() - startBytes) * 8 / seconds);
    window.teacherFps = double(frames(teacher) - startTeacher) / seconds;
    window.studentFps = double(frames(student) - startStudent) / seconds;
    window.teacherSees = middleOf(videoOf(teacher, TrackSource::camera));
    return window;
}

// The teacher's link turns poor — 5 % of the media lost both ways, the upload held to 300 kbit/s —
// and mends again. Lost video packets are asked for again (NACK) and Opus carries its own error
// correction; the camera is sent at a lower rate and a smaller picture within seconds, the
// student's picture keeps arriving at nearly its full rate and the teacher's keeps moving; on a
// clean link again the rate grows back to the top.
TEST_F(RoomClient, WhatIsSentFollowsAPoorLinkAndComesBack) {
    constexpr double kLoss = 0.05;
    constexpr int kUpload = 300'000;
    test::ShapedLink link;
    // A sweep of colours: the camera's encoder uses most of the rate it is given.
    auto teacher = joinedWith(std::make_unique<JanusRoom>(
        test::ShapedLink::use(test::testDevices(QStringLiteral("ball motion=sweep")))));
    auto student = joined(QStringLiteral("blue"));
    ASSERT_TRUE(receivesFrames(*teacher, TrackSource::camera));
    ASSERT_TRUE(receivesFrames(*student, TrackSource::camera));

    const auto camera = [&] { return teacher->sent(JanusRoom::Kind::camera).value_or(JanusRoom::Sent{}); };
    const auto microphone = teacher->sent(JanusRoom::Kind::microphone);
    ASSERT_TRUE(microphone);
    EXPECT_TRUE(camera().answer.contains(QStringLiteral("nack"))) << camera().answer.toStdString();
    EXPECT_TRUE(teacher->receivedAnswer(TrackSource::camera).contains(QStringLiteral("nack")))
        << teacher->receivedAnswer(TrackSource::camera).toStdString();
    // (Janus 1.1.2 answers the microphone's offer with Opus alone, no "useinbandfec": the error
    // correction is in the packets themselves and needs no agreement.)
    const auto correctedLoss = [&] {
        return teacher->sent(JanusRoom::Kind::microphone).value_or(JanusRoom::Sent{}).correctedLoss;
    };
    EXPECT_EQ(correctedLoss(), 0);
    const Window before = watch(*teacher, *student, 3s);
    EXPECT_EQ(camera().rate, room_rules::kCameraRate);

    ASSERT_TRUE(link.shape({kLoss, kLoss, kUpload, 0}));
    QElapsedTimer shaped;
    shaped.start();
    EXPECT_TRUE(test::waitFor([&] { return camera().rate < kUpload; }, 15s)) << camera().rate;
    const qint64 down = shaped.elapsed();
    // Settling; the loss Opus corrects is measured anew each second: its highest meanwhile.
    int corrected = 0;
    test::waitFor(
        [&] {
            corrected = std::max(corrected, correctedLoss());
            return false;
        },
        4s);
    const Window under = watch(*teacher, *student, 4s);
    const QSize smaller = camera().picture;
    const int lowest = camera().rate;

    ASSERT_TRUE(link.clear());
    QElapsedTimer clean;
    clean.start();
    EXPECT_TRUE(test::waitFor([&] { return camera().rate >= room_rules::kCameraRate; }, 60s))
        << camera().rate;
    const qint64 up = clean.elapsed();
    const Window after = watch(*teacher, *student, 3s);

    std::printf(
        "camera sent at %d kbit/s; under %.0f %% loss and a %d kbit/s upload: %d kbit/s (target %d "
        "kbit/s, %dx%d, below the limit after %lld ms, Opus correcting %d %%); clean again: %d kbit/s "
        "(top rate after %lld ms)\n",
        before.sentRate / 1000, kLoss * 100, kUpload / 1000, under.sentRate / 1000, lowest / 1000,
        smaller.width(), smaller.height(), static_cast<long long>(down), corrected, after.sentRate / 1000,
        static_cast<long long>(up));
    std::printf(
        "pictures a second before / under / after: the teacher receives %.1f / %.1f / %.1f, the student "
        "%.1f / %.1f / %.1f\n",
        before.teacherFps, under.teacherFps, after.teacherFps, before.studentFps, under.studentFps,
        after.studentFps);
    // Down: below what the link lets through, with a smaller picture.
    EXPECT_LT(under.sentRate, kUpload);
    EXPECT_LT(under.sentRate, before.sentRate / 2);
    EXPECT_LT(smaller.width(), room_rules::kCameraPicture.width());
    // Both pictures keep moving: the student's (solid blue) at nearly its 30 frames a second.
    EXPECT_GE(under.teacherFps, 20);
    EXPECT_TRUE(isBlue(under.teacherSees)) << under.teacherSees.name().toStdString();
    EXPECT_GE(under.studentFps, 10);
    // Up again, to the full picture.
    EXPECT_GT(after.sentRate, 2 * under.sentRate);
    EXPECT_EQ(camera().picture, room_rules::kCameraPicture);
    // The sound's error correction follows the loss.
    EXPECT_GE(corrected, 1);
    EXPECT_EQ(correctedLoss(), 0);
    EXPECT_GE(after.teacherFps, 20);
    EXPECT_GE(after.studentFps, 20);
    EXPECT_EQ(teacher->rejoins(), 0);
}

// An answer to a camera already turned off again is not taken for the new camera's.
TEST_F(RoomClient, ACameraTurnedOffAndOnAtOnceIsSentOnce) {
    auto teacher = joined(QStringLiteral("ball"), false);
    auto student = joined(QStringLiteral("snow"), false);
    QObject receiver;
    int answers = 0;
    auto answered = [&answers](const std::optional<QString>&) { ++answers; };
    teacher->setCameraEnabled(true, &receiver, answered);
    teacher->setCameraEnabled(false, &receiver, answered);
    teacher->setCameraEnabled(true, &receiver, answered);
    EXPECT_TRUE(test::waitFor([&] { return answers == 3; }, 20s));
    ASSERT_TRUE(receivesFrames(*student, TrackSource::camera));
    const QString own = teacher->localParticipant()->identity();
    const auto displays = server.displays(roomId);
    EXPECT_EQ(std::count_if(displays.begin(), displays.end(),
                            [&](const QString& display) {
                                const auto label = room_rules::parseDisplay(display);
                                return label && label->identity == own &&
                                       label->kind == room_rules::FeedKind::camera;
                            }),
              1);
}

// A student who joins again while the old connection lingers is one person, shown from the newest.
TEST_F(RoomClient, AStudentWhoJoinsAgainIsShownFromTheNewestConnection) {
    auto teacher = joined(QStringLiteral("ball"));
    const QString student = QStringLiteral("student-1");
    auto before = joinedWith(std::make_unique<JanusRoom>(test::testDevices(QStringLiteral("red")), student));
    ASSERT_TRUE(receivesFrames(*teacher, TrackSource::camera, 10));
    auto after = joinedWith(std::make_unique<JanusRoom>(test::testDevices(QStringLiteral("blue")), student));

    EXPECT_TRUE(test::waitFor(
        [&] {
            const auto remotes = teacher->remoteParticipants();
            if (remotes.size() != 1) return false;
            const auto publications = remotes.front()->videoPublications();
            return publications.size() == 1 && isBlue(middleOf(videoOf(*teacher, TrackSource::camera)));
        },
        30s));
    EXPECT_EQ(teacher->receiving(), 2);
}

// Only the class's student is received; anyone else in the room is listed, not received.
TEST_F(RoomClient, OnlyTheStudentIsReceived) {
    auto teacher = joined(QStringLiteral("ball"));
    auto student = joined(QStringLiteral("snow"));
    ASSERT_TRUE(receivesFrames(*teacher, TrackSource::camera));
    auto visitor = joined(QStringLiteral("red"));
    ASSERT_TRUE(test::waitFor(
        [&] {
            const auto remotes = teacher->remoteParticipants();
            return remotes.size() == 2 && !remotes.back()->isMuted();
        },
        20s));
    EXPECT_TRUE(receivesFrames(*visitor, TrackSource::camera));
    EXPECT_EQ(teacher->receiving(), 2);
    for (const VideoPublication& publication : teacher->remoteParticipants().back()->videoPublications()) {
        EXPECT_FALSE(publication.subscribed);
        EXPECT_EQ(publication.track, nullptr);
    }
    EXPECT_TRUE(receivesFrames(*teacher, TrackSource::camera));
}

// A picture wider than any screen is not decoded (its memory is the sender's to choose); the rest of
// the student still is.
TEST_F(RoomClient, OversizedPicturesAreNotDecoded) {
    auto teacher = joined(QStringLiteral("ball"));
    auto student = joined(QStringLiteral("snow"));
    ScreenShareSettings settings;
    settings.sourceId = QStringLiteral("test-screen");
    settings.size = QSize(room_rules::kLargestPictureWidth + 16, 16);
    ASSERT_FALSE(run(
        [&](const QObject* r, RoomDone done) { student->setScreenShareEnabled(true, settings, r, done); }));
    FrameTrack* screen = nullptr;
    ASSERT_TRUE(test::waitFor(
        [&] {
            const auto remotes = teacher->remoteParticipants();
            if (remotes.empty()) return false;
            for (const VideoPublication& publication : remotes.front()->videoPublications())
                if (publication.source == TrackSource::screenShare && publication.track)
                    screen = qobject_cast<FrameTrack*>(publication.track);
            return screen != nullptr;
        },
        20s));
    EXPECT_TRUE(receivesFrames(*teacher, TrackSource::camera, 60));
    EXPECT_EQ(screen->framesReceived(), 0u);
}

// A class's record admits to its own room only: with a valid token, another class's private room
// is neither joined, found in the room list nor listened to without its own pin.
TEST_F(RoomClient, AnotherClasssRoomIsClosedToThisClasssRecord) {
    const long long other = roomId + 100000;
    ASSERT_TRUE(server.createRoom(other));
    auto elsewhere = std::make_unique<JanusRoom>(test::testDevices(QStringLiteral("snow")));
    ASSERT_FALSE(run([&](const QObject* r, RoomDone done) {
        elsewhere->connectTo(server.roomUrl(other), server.token(), r, done);
    }));
    ASSERT_FALSE(run([&](const QObject* r, RoomDone done) { elsewhere->setCameraEnabled(true, r, done); }));

    const QString ownPin = server.pin(roomId);
    for (const QString& url :
         {server.url.toString() + QStringLiteral("/?room=%1&pin=%2").arg(other).arg(ownPin),
          server.url.toString() + QStringLiteral("/?room=%1").arg(other)}) {
        JanusRoom teacher(test::testDevices(QStringLiteral("ball")));
        EXPECT_TRUE(run([&](const QObject* r, RoomDone done) {
            teacher.connectTo(url, server.token(), r, done);
        })) << url.toStdString();
    }
    // Not listed among the rooms.
    const auto rooms = server.request({{"request", "list"}});
    ASSERT_TRUE(rooms);
    for (const Json* listed : objectsIn(*rooms, "list")) EXPECT_NE(integerOf(member(*listed, "room")), other);
    // Its feeds are not received. (Janus lists any room's participants to whoever names the room: the
    // 63-bit random id, which only that class's record carries, is what keeps the listing out of reach.)
    const auto participants = server.request({{"request", "listparticipants"}, {"room", other}});
    ASSERT_TRUE(participants);
    EXPECT_FALSE(objectsIn(*participants, "participants").empty());
    for (const Json* participant : objectsIn(*participants, "participants")) {
        const auto feed = integerOf(member(*participant, "id"));
        ASSERT_TRUE(feed);
        EXPECT_FALSE(server.request({{"request", "join"},
                                     {"ptype", "subscriber"},
                                     {"room", other},
                                     {"pin", toStdString(ownPin)},
                                     {"streams", Json::array({Json{{"feed", *feed}}})}}));
    }
}

// Closing devices, ICE and DTLS takes its time: leaving does not hold up the window meanwhile.
TEST_F(RoomClient, LeavingDoesNotHoldUpTheWindow) {
    MediaDevices devices = test::testDevices(QStringLiteral("ball"));
    // Sources whose pictures each take two seconds to pass, as a slow device's do.
    const QString slow = QStringLiteral("videotestsrc is-live=true ! identity sleep-time=2000000");
    devices.camera = slow;
    devices.screen = [slow](const QString&) { return slow; };
    auto teacher = joinedWith(std::make_unique<JanusRoom>(devices), false);
    ScreenShareSettings settings;
    settings.sourceId = QStringLiteral("slow-screen");
    settings.size = QSize(320, 240);
    ASSERT_FALSE(run([&](const QObject* r, RoomDone done) { teacher->setCameraEnabled(true, r, done); }));
    ASSERT_FALSE(run(
        [&](const QObject* r, RoomDone done) { teacher->setScreenShareEnabled(true, settings, r, done); }));

    QElapsedTimer held;
    held.start();
    teacher.reset();
    EXPECT_LT(held.elapsed(), 200);
}

// ── The weak-network table ──────────────────────────────────────────────────────────────────────
// One row per way the network or the room service lets the class down. Each side sends a solid
// colour and a tone, so that pictures and sound coming back are told from stale or broken ones.

const QColor kTeachersColour(255, 0, 0);  // videotestsrc pattern=red
const QColor kStudentsColour(0, 0, 255);  // pattern=blue
// The student sends from an address of its own, so that its upload alone can be stalled.
const QString kStudentsAddress = QStringLiteral("127.0.0.3");

bool isNear(const QColor& seen, const QColor& wanted) {
    return seen.isValid() && std::abs(seen.red() - wanted.red()) < 60 &&
           std::abs(seen.green() - wanted.green()) < 60 && std::abs(seen.blue() - wanted.blue()) < 60;
}

// Waits until `room` has drawn fresh pictures of the other side's camera in `colour`.
bool showsFresh(const Room& room, const QColor& colour, std::chrono::milliseconds limit) {
    unsigned long long start = 0;
    FrameTrack* seen = nullptr;
    return test::waitFor(
        [&] {
            FrameTrack* track = videoOf(room, TrackSource::camera);
            if (!track) return false;
            if (track != seen) {
                seen = track;
                start = track->framesReceived();
            }
            return track->framesReceived() >= start + 15 && isNear(middleOf(track), colour);
        },
        limit);
}

// Pictures and sound both ways: each side shows the other's colour in fresh pictures and hears the
// other's tone.
::testing::AssertionResult flowBothWays(const JanusRoom& teacher, const JanusRoom& student,
                                        std::chrono::milliseconds limit) {
    if (!showsFresh(teacher, kStudentsColour, limit))
        return ::testing::AssertionFailure()
               << "the teacher shows no fresh pictures of the student (middle "
               << middleOf(videoOf(teacher, TrackSource::camera)).name().toStdString() << ")";
    if (!showsFresh(student, kTeachersColour, limit))
        return ::testing::AssertionFailure()
               << "the student shows no fresh pictures of the teacher (middle "
               << middleOf(videoOf(student, TrackSource::camera)).name().toStdString() << ")";
    if (!test::waitFor([&] { return heardBy(teacher) > kHeard && heardBy(student) > kHeard; }, limit))
        return ::testing::AssertionFailure() << "sound: the teacher hears " << heardBy(teacher)
                                             << " dB, the student " << heardBy(student) << " dB";
    return ::testing::AssertionSuccess();
}

// An nftables table of this namespace, loaded from `file` and deleted when lifted or gone out of
// scope.
class NetworkRule {
public:
    NetworkRule(const QString& file, QString table) : _table(std::move(table)) {
        _on = QProcess::execute(QStringLiteral("nft"), {QStringLiteral("-f"), file}) == 0;
    }
    ~NetworkRule() { lift(); }
    bool isOn() const { return _on; }
    bool lift() {
        if (!_on) return false;
        _on = false;
        return QProcess::execute(QStringLiteral("nft"), {QStringLiteral("delete"), QStringLiteral("table"),
                                                         QStringLiteral("inet"), _table}) == 0;
    }

private:
    QString _table;
    bool _on = false;
};

// Stops the running room service, waits until its port is free and starts a fresh one with the same
// secret and admin key, and no rooms. Its process id, 0 when it did not start.
qint64 restartRoomService(const test::JanusServer& server, const QString& folder) {
    QProcess restart;
    restart.start(QStringLiteral("bash"),
                  {QStringLiteral("-c"),
                   QStringLiteral("kill \"$1\"; while (exec 3<>/dev/tcp/127.0.0.1/8188) 2>/dev/null; do "
                                  "sleep 0.1; done; exec \"$2\" \"$3\" \"$4\" \"$5\""),
                   QStringLiteral("restart"), qEnvironmentVariable("TLV_JANUS_PID"),
                   QStringLiteral(TLV_TEST_SOURCE_DIR "/../tools/janus/run-janus"),
                   QString::fromLatin1(server.secret), folder, QString::fromLatin1(server.adminKey)});
    if (!restart.waitForFinished(30000)) return 0;
    return restart.readAllStandardOutput().trimmed().toLongLong();
}

enum class Fault {
    cutBothWays,       // every packet dropped for 5 s, then the network returns
    studentStalls,     // only the student's upload dropped for 6 s
    serviceRestarts,   // the room service restarts; the academy makes the room again
    tokenRefused,      // the token expires and the room service puts the teacher out
    roomClosed,        // the academy closes the room under the class
    turnOnly,          // the direct path to the room service closed from the start: the relay
    lossAndRateLimit,  // the teacher's link loses 5 % both ways, its upload held to 300 kbit/s, for 8 s
};

struct Count {
    int least;
    int most;
};

struct WeakNetworkCase {
    const char* name;
    Fault fault;
    Count disconnected;  // Room::disconnected, the notice that the call stopped
    Count rejoins;       // rejoined and reconnected
    bool refused;        // Room::refused, "couldn't connect", final
};

void PrintTo(const WeakNetworkCase& c, std::ostream* out) {
    *out << c.name;
}

const WeakNetworkCase kWeakNetworks[] = {
    {"CutBothWays", Fault::cutBothWays, {1, 2}, {1, 2}, false},
    {"StudentStallsOnly", Fault::studentStalls, {0, 0}, {0, 0}, false},
    {"ServiceRestartsAndTheRoomIsMadeAgain", Fault::serviceRestarts, {1, 2}, {1, 2}, false},
    {"TokenRefused", Fault::tokenRefused, {0, 1}, {0, 0}, true},
    {"RoomClosed", Fault::roomClosed, {0, 1}, {0, 0}, true},
    {"TurnOnly", Fault::turnOnly, {0, 0}, {0, 0}, false},
    // The student's picture keeps moving meanwhile: no notice, no rejoin.
    {"LossAndRateLimit", Fault::lossAndRateLimit, {0, 0}, {0, 0}, false},
};

// After the class is back (or refused), this long with nothing more happening: no loop of leaving
// and joining again.
constexpr auto kSettle = 3s;

class WeakNetwork : public RoomClient, public ::testing::WithParamInterface<WeakNetworkCase> {
protected:
    void SetUp() override {
        RoomClient::SetUp();
        // Beside the teacher's 127.0.0.2 on the namespace's interface (tools/janus/run-janus).
        QProcess::execute(QStringLiteral("ip"), {QStringLiteral("addr"), QStringLiteral("add"),
                                                 kStudentsAddress + QStringLiteral("/32"),
                                                 QStringLiteral("dev"), QStringLiteral("janus0")});
    }
    void TearDown() override {
        if (restartedService > 0) ::kill(pid_t(restartedService), SIGTERM);
    }

    qint64 restartedService = 0;
    QTemporaryDir serviceFolder;
};

TEST_P(WeakNetwork, TheClassComesBackOrIsToldWhyNot) {
    const WeakNetworkCase& c = GetParam();
    test::TurnRelay relay;
    std::optional<NetworkRule> turnOnly;
    IceServers iceServers;
    if (c.fault == Fault::turnOnly) {
        ASSERT_TRUE(relay.start());
        turnOnly.emplace(QStringLiteral(TLV_TEST_SOURCE_DIR "/support/turn_only.nft"),
                         QStringLiteral("tlv_turn_only"));
        ASSERT_TRUE(turnOnly->isOn());
        // Over TCP: from the namespace's loopback addresses the ICE agent makes no allocation over
        // UDP (coturn sees no request), so that leg is not tested here.
        iceServers = room_rules::iceServersOf(Json::array(
            {{{"urls", "turn:127.0.0.1:" + std::to_string(test::TurnRelay::kPort) + "?transport=tcp"},
              {"username", toStdString(relay.username())},
              {"credential", toStdString(relay.password())}}}));
    }
    test::ShapedLink link;
    auto make = [&](const QString& pattern, const QString& address) {
        MediaDevices devices = test::testDevices(pattern);
        devices.iceAddress = address;
        // The teacher's media on the ports the link shaping holds back.
        if (c.fault == Fault::lossAndRateLimit && address != kStudentsAddress)
            devices = test::ShapedLink::use(std::move(devices));
        auto room = std::make_unique<JanusRoom>(devices);
        room->setIceServers(iceServers);
        return room;
    };
    // A token that runs out soon after the class has started, for the row where it does.
    const qint64 expiry = QDateTime::currentSecsSinceEpoch() + 8;
    auto teacher = joinedWith(make(QStringLiteral("red"), QStringLiteral("127.0.0.2")), true,
                              c.fault == Fault::tokenRefused
                                  ? std::optional(test::signedJanusToken(server.secret, expiry))
                                  : std::nullopt);
    auto student = joinedWith(make(QStringLiteral("blue"), kStudentsAddress));
    ASSERT_TRUE(flowBothWays(*teacher, *student, 30s)) << "before";
    const QPointer<FrameTrack> before = videoOf(*teacher, TrackSource::camera);
    QSignalSpy disconnected(teacher.get(), &Room::disconnected);
    QSignalSpy reconnected(teacher.get(), &Room::reconnected);
    QSignalSpy refused(teacher.get(), &Room::refused);

    switch (c.fault) {
        case Fault::cutBothWays: {
            NetworkRule cut(QStringLiteral(TLV_TEST_SOURCE_DIR "/support/network_cut.nft"),
                            QStringLiteral("tlv_cut"));
            ASSERT_TRUE(cut.isOn());
            test::waitFor([] { return false; }, 5s);
            ASSERT_TRUE(cut.lift());
            break;
        }
        case Fault::studentStalls: {
            NetworkRule stall(QStringLiteral(TLV_TEST_SOURCE_DIR "/support/student_stall.nft"),
                              QStringLiteral("tlv_stall"));
            ASSERT_TRUE(stall.isOn());
            test::waitFor([] { return false; }, 6s);
            ASSERT_TRUE(stall.lift());
            break;
        }
        case Fault::serviceRestarts:
            restartedService = restartRoomService(server, serviceFolder.path());
            ASSERT_GT(restartedService, 0);
            ASSERT_TRUE(test::waitFor([&] { return disconnected.count() >= 1; }, 20s));
            // The academy takes a moment to make the room again.
            test::waitFor([] { return false; }, 2s);
            ASSERT_TRUE(server.createRoom(roomId));
            break;
        case Fault::tokenRefused: {
            // Past the token's life the academy puts the teacher's camera out: the room joins again.
            ASSERT_TRUE(test::waitFor([&] { return QDateTime::currentSecsSinceEpoch() > expiry; }, 15s));
            const QString camera = room_rules::displayOf(
                {teacher->localParticipant()->identity(), room_rules::FeedKind::camera});
            ASSERT_TRUE(server.kick(roomId, camera));
            break;
        }
        case Fault::roomClosed:
            ASSERT_TRUE(server.destroyRoom(roomId));
            break;
        case Fault::turnOnly:
            break;
        case Fault::lossAndRateLimit: {
            ASSERT_TRUE(link.shape({0.05, 0.05, 300'000, 0}));
            QElapsedTimer shaped;
            shaped.start();
            // The student's picture keeps arriving fresh, in its colour, while the link is poor.
            EXPECT_TRUE(showsFresh(*teacher, kStudentsColour, 8s));
            test::waitFor([] { return false; },
                          std::chrono::milliseconds(std::max<qint64>(0, 8000 - shaped.elapsed())));
            ASSERT_TRUE(link.clear());
            break;
        }
    }

    if (c.disconnected.least > 0) {
        EXPECT_TRUE(test::waitFor([&] { return disconnected.count() >= c.disconnected.least; }, 20s));
        // Meanwhile the teacher still sends what they chose, as soon as the room is back.
        ASSERT_NE(teacher->localParticipant(), nullptr);
        EXPECT_TRUE(teacher->localParticipant()->isMicrophoneEnabled());
        EXPECT_TRUE(teacher->localParticipant()->isCameraEnabled());
    }
    if (c.rejoins.least > 0) {
        EXPECT_TRUE(test::waitFor([&] { return reconnected.count() >= c.rejoins.least; }, 60s));
    }
    if (c.refused) {
        EXPECT_TRUE(test::waitFor([&] { return refused.count() == 1; }, 40s));
        EXPECT_FALSE(teacher->isJoined());
        EXPECT_FALSE(teacher->isRejoining());
    } else {
        EXPECT_TRUE(flowBothWays(*teacher, *student, 60s)) << "after";
        EXPECT_TRUE(teacher->localParticipant()->isCameraEnabled());
        // The teacher's quality is measured again within a few looks at the statistics.
        EXPECT_TRUE(test::waitFor(
            [&] { return teacher->localParticipant()->connectionQuality() != ConnectionQuality::lost; },
            10s));
        ASSERT_EQ(teacher->remoteParticipants().size(), 1u);
    }

    // Nothing more happens: no leaving and joining again in a loop, a refusal stays final.
    const int lost = int(disconnected.count());
    const int back = teacher->rejoins();
    test::waitFor([] { return false; }, kSettle);
    EXPECT_EQ(disconnected.count(), lost);
    EXPECT_EQ(teacher->rejoins(), back);
    EXPECT_EQ(refused.count(), c.refused ? 1 : 0);
    if (c.refused) {
        EXPECT_FALSE(teacher->isRejoining());
    }

    EXPECT_GE(disconnected.count(), c.disconnected.least);
    EXPECT_LE(disconnected.count(), c.disconnected.most);
    EXPECT_GE(teacher->rejoins(), c.rejoins.least);
    EXPECT_LE(teacher->rejoins(), c.rejoins.most);
    EXPECT_EQ(reconnected.count(), teacher->rejoins());

    switch (c.fault) {
        case Fault::studentStalls:
            // The student's silence made the teacher receive their camera afresh, nothing more.
            EXPECT_TRUE(before.isNull() || videoOf(*teacher, TrackSource::camera) != before.data());
            break;
        case Fault::turnOnly:
            EXPECT_GE(relay.allocations(), 2);
            break;
        default:
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, WeakNetwork, ::testing::ValuesIn(kWeakNetworks),
                         [](const ::testing::TestParamInfo<WeakNetworkCase>& row) {
                             return std::string(row.param.name);
                         });

// The stage with the real room client: the student's camera large, the teacher's own small.
TEST_F(RoomClient, VideoStageShowsTheStudentsFrames) {
    JanusRoomClient client(test::testDevices(QStringLiteral("ball")));
    NoScreenSources sources;
    QWidget window;
    window.resize(640, 600);
    auto* stage = new VideoStage(
        client, sources, {server.roomUrl(roomId), server.token(), false, false, QStringLiteral("Yusuf"), {}},
        [](const QString&) {}, &window);
    stage->resize(480, 560);
    window.show();
    ASSERT_TRUE(test::waitFor([&] { return !stage->connecting(); }, 20s));
    EXPECT_TRUE(stage->notice().isEmpty()) << stage->notice().toStdString();
    auto student = joined(QStringLiteral("snow"));

    ASSERT_TRUE(test::waitFor([&] { return stage->picture()->large()->track() != nullptr; }, 20s));
    auto* track = qobject_cast<FrameTrack*>(stage->picture()->large()->track());
    ASSERT_NE(track, nullptr);
    const auto start = track->framesReceived();
    EXPECT_TRUE(test::waitFor([&] { return track->framesReceived() > start + 30; }, 20s));
    EXPECT_FALSE(stage->picture()->large()->grab().isNull());
    // The teacher's own camera is published on its own time, which can come after the student's
    // first frames.
    ASSERT_TRUE(test::waitFor([&] { return stage->picture()->small()->track() != nullptr; }, 20s));
    EXPECT_TRUE(stage->picture()->small()->mirrored());
}

}  // namespace
}  // namespace tlv::call
