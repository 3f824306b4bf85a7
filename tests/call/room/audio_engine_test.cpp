// The room's sound with GStreamer's test sources standing in for the devices and for the
// connections on either side of it.
#include "call/room/audio_engine.h"

#include "test_devices.h"
#include "wait.h"

#include <QScopeGuard>
#include <QSignalSpy>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

namespace tlv::call {
namespace {

using namespace std::chrono_literals;

// A tone of the test sources comes out far above it; silence far below.
constexpr double kHeard = -50;
const QString kTone = QStringLiteral("audiotestsrc is-live=true wave=sine freq=440 volume=0.2");

// A receiving connection's end: a tone decoded into the sink the engine drains.
struct Connection : QObject {
    Connection() {
        pipeline = gst_parse_launch(
            (kTone + QStringLiteral(" ! audioconvert ! audioresample ! ") + AudioEngine::receivingSink())
                .toUtf8()
                .constData(),
            nullptr);
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
    }
    ~Connection() override {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
    GstElement* heard() const { return gst_bin_get_by_name(GST_BIN(pipeline), "heard"); }
    GstElement* pipeline = nullptr;
};

std::unique_ptr<AudioEngine> engine(const QString& fallbackMicrophone = {}) {
    QString error;
    auto made =
        AudioEngine::create({QStringLiteral("fakesink name=device sync=false"),
                             QStringLiteral("fakesink name=fallback sync=false"), fallbackMicrophone, true},
                            nullptr, &error);
    EXPECT_TRUE(made) << error.toStdString();
    return made;
}

TEST(AudioEngine, PlaysEachReceivedFeedWhileItsConnectionLives) {
    auto sound = engine();
    ASSERT_TRUE(sound);
    EXPECT_TRUE(test::waitFor([&] { return sound->outputLevel() < kHeard; }));
    auto connection = std::make_unique<Connection>();
    GstElement* heard = connection->heard();
    sound->play(connection.get(), heard);
    gst_object_unref(heard);
    EXPECT_TRUE(test::waitFor([&] { return sound->outputLevel() > kHeard; })) << sound->outputLevel();
    EXPECT_EQ(sound->feedsPlaying(), 1);
    connection.reset();
    EXPECT_EQ(sound->feedsPlaying(), 0);
    EXPECT_TRUE(test::waitFor([&] { return sound->outputLevel() < kHeard; })) << sound->outputLevel();
}

TEST(AudioEngine, ATestSoundPlaysForAMoment) {
    auto sound = engine();
    ASSERT_TRUE(sound);
    ASSERT_TRUE(test::waitFor([&] { return sound->outputLevel() < kHeard; }));
    sound->playTestSound();
    EXPECT_TRUE(sound->playingTestSound());
    EXPECT_TRUE(test::waitFor([&] { return sound->outputLevel() > kHeard; })) << sound->outputLevel();
    // Over by itself.
    EXPECT_TRUE(test::waitFor([&] { return !sound->playingTestSound(); }, AudioEngine::kTestSoundLength * 3));
    EXPECT_TRUE(test::waitFor([&] { return sound->outputLevel() < kHeard; })) << sound->outputLevel();
}

TEST(AudioEngine, CapturesTheMicrophoneWhileItsConnectionLives) {
    auto sound = engine();
    ASSERT_TRUE(sound);
    std::atomic<int> sent{0};
    sound->tapMicrophone([&](const short*, int count) { sent += count; });
    auto sender = std::make_unique<QObject>();
    QString error;
    ASSERT_TRUE(sound->sendMicrophone(sender.get(), kTone, nullptr, &error)) << error.toStdString();
    EXPECT_TRUE(sound->microphoneOn());
    EXPECT_TRUE(test::waitFor([&] {
        return sound->microphoneLevel() > kHeard && sent > AudioEngine::kRate / 2;
    })) << sound->microphoneLevel();
    sender.reset();
    EXPECT_FALSE(sound->microphoneOn());
    const int after = sent;
    test::waitFor([] { return false; }, 200ms);
    EXPECT_EQ(sent, after);
}

// A sending connection that is still starting when the microphone is handed to it. On its way to
// playing, a pipeline gives its elements the clock before their base time; sound stamped in between
// would lie hours ahead, and a connection (which sends in time with the clock) would hold back
// everything after it.
TEST(AudioEngine, SoundHandedToAStartingConnectionIsSentInTime) {
    auto sound = engine();
    ASSERT_TRUE(sound);
    GstElement* connection = gst_parse_launch(
        (AudioEngine::sendingSource() +
         QStringLiteral(" ! clocksync sync=true ! appsink name=sent sync=false max-buffers=500"))
            .toUtf8()
            .constData(),
        nullptr);
    ASSERT_NE(connection, nullptr);
    const auto stop = qScopeGuard([&] {
        gst_element_set_state(connection, GST_STATE_NULL);
        gst_object_unref(connection);
    });
    gst_element_set_state(connection, GST_STATE_PAUSED);
    GstClock* clock = gst_system_clock_obtain();
    gst_element_set_clock(connection, clock);
    gst_object_unref(clock);

    GstElement* capture = gst_bin_get_by_name(GST_BIN(connection), "capture");
    QObject sender;
    QString error;
    const bool sending = sound->sendMicrophone(&sender, kTone, capture, &error);
    gst_object_unref(capture);
    ASSERT_TRUE(sending) << error.toStdString();
    ASSERT_TRUE(test::waitFor([&] { return sound->microphoneLevel() > kHeard; }));

    gst_element_set_state(connection, GST_STATE_PLAYING);
    GstElement* sent = gst_bin_get_by_name(GST_BIN(connection), "sent");
    int buffers = 0;
    EXPECT_TRUE(test::waitFor([&] {
        while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sent), 0)) {
            ++buffers;
            gst_sample_unref(sample);
        }
        return buffers >= 25;
    })) << buffers;
    gst_object_unref(sent);
}

TEST(AudioEngine, AMicrophoneThatFailsIsSaidAndReleased) {
    auto sound = engine();
    ASSERT_TRUE(sound);
    QSignalSpy failed(sound.get(), &AudioEngine::microphoneFailed);
    QObject sender;
    QString error;
    ASSERT_TRUE(sound->sendMicrophone(&sender, kTone + QStringLiteral(" name=microphone"), nullptr, &error));
    ASSERT_TRUE(test::waitFor([&] { return sound->microphoneLevel() > kHeard; }));
    test::unplug(sound->element("microphone"));
    EXPECT_TRUE(test::waitFor([&] { return failed.count() == 1; }));
    EXPECT_FALSE(sound->microphoneOn());
    // A device that cannot be opened at all fails at once.
    EXPECT_FALSE(sound->sendMicrophone(&sender, QStringLiteral("no-such-element"), nullptr, &error));
    EXPECT_FALSE(sound->microphoneOn());
}

// Another device chosen during a class: the same sending goes on from the new microphone, the
// sound plays on the new output; an output that cannot be used gives way to the default.
TEST(AudioEngine, MovesToAnotherMicrophoneOrOutputWhenAsked) {
    auto sound = engine();
    ASSERT_TRUE(sound);
    QSignalSpy moved(sound.get(), &AudioEngine::outputMoved);
    QObject sender;
    QString error;
    ASSERT_TRUE(sound->sendMicrophone(&sender, kTone + QStringLiteral(" name=first"), nullptr, &error));
    ASSERT_TRUE(test::waitFor([&] { return sound->microphoneLevel() > kHeard; }));
    ASSERT_TRUE(sound->moveMicrophone(kTone + QStringLiteral(" name=second"), &error)) << error.toStdString();
    EXPECT_EQ(sound->element("first"), nullptr);
    GstElement* second = sound->element("second");
    EXPECT_NE(second, nullptr);
    if (second) gst_object_unref(second);
    EXPECT_TRUE(sound->microphoneOn());

    ASSERT_TRUE(sound->moveOutput(QStringLiteral("fakesink name=other sync=false"), &error))
        << error.toStdString();
    EXPECT_EQ(sound->element("device"), nullptr);
    GstElement* other = sound->element("other");
    EXPECT_NE(other, nullptr);
    if (other) gst_object_unref(other);
    sound->playTestSound();
    EXPECT_TRUE(test::waitFor([&] { return sound->outputLevel() > kHeard; }));
    EXPECT_TRUE(test::waitFor([&] { return sound->microphoneLevel() > kHeard; }));
    EXPECT_EQ(moved.count(), 0);

    EXPECT_FALSE(sound->moveOutput(QStringLiteral("no-such-element"), &error));
    EXPECT_EQ(moved.count(), 1);
    GstElement* fallback = sound->element("fallback");
    EXPECT_NE(fallback, nullptr);
    if (fallback) gst_object_unref(fallback);
}

// A chosen microphone unplugged during a class: the same sending goes on from the default one.
TEST(AudioEngine, AChosenMicrophoneThatFailsMovesToTheDefault) {
    auto sound = engine(kTone + QStringLiteral(" name=spare"));
    ASSERT_TRUE(sound);
    QSignalSpy moved(sound.get(), &AudioEngine::microphoneMoved);
    QSignalSpy failed(sound.get(), &AudioEngine::microphoneFailed);
    std::atomic<int> sent{0};
    sound->tapMicrophone([&](const short*, int count) { sent += count; });
    auto sender = std::make_unique<QObject>();
    QString error;
    ASSERT_TRUE(sound->sendMicrophone(sender.get(), kTone + QStringLiteral(" name=chosen"), nullptr, &error));
    ASSERT_TRUE(test::waitFor([&] { return sound->microphoneLevel() > kHeard; }));

    test::unplug(sound->element("chosen"));
    ASSERT_TRUE(test::waitFor([&] { return moved.count() == 1; }));
    EXPECT_EQ(sound->element("chosen"), nullptr);
    GstElement* spare = sound->element("spare");
    EXPECT_NE(spare, nullptr);
    if (spare) gst_object_unref(spare);
    const int before = sent;
    EXPECT_TRUE(test::waitFor([&] { return sent > before + AudioEngine::kRate / 4; }));
    EXPECT_EQ(failed.count(), 0);

    // The default failing as well stops the microphone, and says so.
    test::unplug(sound->element("spare"));
    EXPECT_TRUE(test::waitFor([&] { return failed.count() == 1; }));
    EXPECT_FALSE(sound->microphoneOn());
    // The sending it served ending releases nothing more.
    sender.reset();
    EXPECT_FALSE(sound->microphoneOn());
}

TEST(AudioEngine, AnOutputThatFailsMovesToTheDefaultAndTheFeedsPlayOn) {
    auto sound = engine();
    ASSERT_TRUE(sound);
    QSignalSpy moved(sound.get(), &AudioEngine::outputMoved);
    QSignalSpy lost(sound.get(), &AudioEngine::outputLost);
    Connection connection;
    GstElement* heard = connection.heard();
    sound->play(&connection, heard);
    gst_object_unref(heard);
    ASSERT_TRUE(test::waitFor([&] { return sound->outputLevel() > kHeard; }));

    test::unplug(sound->element("device"));
    ASSERT_TRUE(test::waitFor([&] { return moved.count() == 1; }));
    GstElement* fallback = sound->element("fallback");
    EXPECT_NE(fallback, nullptr);
    if (fallback) gst_object_unref(fallback);
    EXPECT_EQ(sound->element("device"), nullptr);
    EXPECT_TRUE(test::waitFor([&] { return sound->outputLevel() > kHeard; }));

    // The default failing too is said, and not retried.
    test::unplug(sound->element("fallback"));
    EXPECT_TRUE(test::waitFor([&] { return lost.count() == 1; }));
    EXPECT_EQ(moved.count(), 1);
}

}  // namespace
}  // namespace tlv::call
