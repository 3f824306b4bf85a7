#include "call/video_stage/video_stage_rules.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace tlv::call::stage {
namespace {

// A participant as the room reports it: its video publications and its microphone.
struct Person : Participant {
    std::vector<VideoPublication> publications;
    bool muted = false;
    QString identity() const override { return QStringLiteral("student"); }
    std::vector<VideoPublication> videoPublications() const override { return publications; }
    bool isMuted() const override { return muted; }
};

TEST(VideoStageRules, TheFirstPresentUnmutedPictureOfTheKind) {
    VideoTrack camera, secondCamera, screen;
    const struct {
        std::vector<VideoPublication> publications;
        VideoTrack* camera;
        VideoTrack* screen;
    } cases[] = {
        {{}, nullptr, nullptr},
        {{{TrackSource::camera, true, false, &camera}}, &camera, nullptr},
        {{{TrackSource::camera, false, false, nullptr}, {TrackSource::camera, true, false, &secondCamera}},
         &secondCamera,
         nullptr},
        {{{TrackSource::camera, true, true, &camera}}, nullptr, nullptr},
        {{{TrackSource::camera, true, false, nullptr}}, nullptr, nullptr},
        {{{TrackSource::screenShare, true, false, &screen}, {TrackSource::camera, true, false, &camera}},
         &camera,
         &screen},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Person person;
        person.publications = cases[i].publications;
        EXPECT_EQ(videoOf(&person, false), cases[i].camera) << i;
        EXPECT_EQ(videoOf(&person, true), cases[i].screen) << i;
    }
    EXPECT_EQ(videoOf(nullptr, false), nullptr);
}

TEST(VideoStageRules, LargeAndSmallViews) {
    VideoTrack screen, student, teacher;
    const struct {
        Tracks tracks;
        bool swapped;
        Views views;
    } cases[] = {
        {{nullptr, &student, &teacher}, false, {&student, &teacher, true}},
        {{nullptr, &student, &teacher}, true, {&teacher, &student, false}},
        // A shared screen is large whatever the swap.
        {{&screen, &student, &teacher}, false, {&screen, &student, false}},
        {{&screen, &student, &teacher}, true, {&screen, &student, false}},
        {{&screen, nullptr, &teacher}, false, {&screen, nullptr, false}},
        // The student's camera off.
        {{nullptr, nullptr, &teacher}, false, {nullptr, &teacher, true}},
        {{nullptr, nullptr, &teacher}, true, {&teacher, nullptr, false}},
        // The teacher's camera off.
        {{nullptr, &student, nullptr}, false, {&student, nullptr, false}},
        {{nullptr, &student, nullptr}, true, {nullptr, &student, false}},
        {{}, false, {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Views views = chooseViews(cases[i].tracks, cases[i].swapped);
        EXPECT_EQ(views.large, cases[i].views.large) << i;
        EXPECT_EQ(views.small, cases[i].views.small) << i;
        EXPECT_EQ(views.smallIsOwnCamera, cases[i].views.smallIsOwnCamera) << i;
    }
}

TEST(VideoStageRules, Texts) {
    const QString yusuf = QStringLiteral("Yusuf Ali");
    EXPECT_EQ(largeViewText(true, true, yusuf), QStringLiteral("Connecting…"));
    EXPECT_EQ(largeViewText(false, false, yusuf), QStringLiteral("Waiting for Yusuf Ali…"));
    EXPECT_EQ(largeViewText(false, true, yusuf), QStringLiteral("Yusuf Ali has the camera off"));
    EXPECT_EQ(studentPill(false, true, yusuf), QStringLiteral("Not joined yet"));
    EXPECT_EQ(studentPill(true, false, yusuf), QStringLiteral("Yusuf Ali"));
    EXPECT_EQ(studentPill(true, true, yusuf), QStringLiteral("Yusuf Ali · muted"));
    const struct {
        ConnectionQuality quality;
        const char* pill;
    } qualities[] = {{ConnectionQuality::excellent, "You: excellent"},
                     {ConnectionQuality::good, "You: good"},
                     {ConnectionQuality::poor, "You: poor"},
                     {ConnectionQuality::lost, "You: lost"},
                     {ConnectionQuality::unknown, "You: unknown"}};
    for (const auto& q : qualities) EXPECT_EQ(qualityPill(q.quality), QString::fromUtf8(q.pill));
    EXPECT_EQ(microphoneLabel(true), QStringLiteral("Mute"));
    EXPECT_EQ(microphoneLabel(false), QStringLiteral("Unmute"));
    EXPECT_EQ(cameraLabel(true), QStringLiteral("Camera off"));
    EXPECT_EQ(cameraLabel(false), QStringLiteral("Camera on"));
    EXPECT_EQ(screenLabel(true), QStringLiteral("Stop sharing"));
    EXPECT_EQ(screenLabel(false), QStringLiteral("Share screen"));
    const struct {
        SoundProblem problem;
        const char* notice;
    } sounds[] = {
        {SoundProblem::microphoneStopped,
         "Your microphone stopped. Check that it is plugged in, then press Unmute."},
        {SoundProblem::microphoneMoved,
         "Your microphone stopped. The class now uses the computer's default microphone."},
        {SoundProblem::outputMoved,
         "Your speaker stopped. The class now plays on the computer's default speaker."},
        {SoundProblem::outputLost,
         "The class's sound can't be played. Check your speakers or headphones, then leave and come back."},
        {SoundProblem::studentUnheard,
         "Yusuf Ali's sound stopped. Leave the class and come back to hear them again."}};
    for (const auto& s : sounds) EXPECT_EQ(soundNotice(s.problem, yusuf), QString::fromUtf8(s.notice));
}

}  // namespace
}  // namespace tlv::call::stage
