/*
 * Drives a VideoStage against a scripted room, scripted capture sources and in-memory preferences,
 * so no network, camera or screen is touched. A test sets the script first, makes the stage in a
 * window, then clicks controls or emits the room's signals, and reads back the room's recorded
 * calls, the notice, the control labels and the tracks in the two views. The script has to be set
 * before makeStage, because the stage connects as soon as it is made. Much of the stage's work
 * finishes on the event loop, so results are waited for, and checks that nothing happened come
 * after a settle. The pill and rounded-view tests need no room: they count drawings, or compare
 * pixels with a reference picture painted here.
 */
#include "call/video_stage/video_stage.h"

#include "call/devices/device_chooser.h"
#include "call/devices/device_rules.h"
#include "call/video_stage/screen_picker.h"
#include "call/video_stage/stage_control.h"
#include "call/video_stage/stage_picture.h"
#include "call/video_stage/stage_pill.h"
#include "call/video_stage/video_stage_rules.h"
#include "call/video_stage/video_view.h"
#include "platform/memory_stores.h"
#include "platform/platform_services.h"
#include "scripted_room.h"
#include "wait.h"
#include "widgets/dropdown.h"
#include "widgets/side_sheet.h"
#include "widgets/text_block.h"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tlv::call {
namespace {

using test::ScriptedRoom;
using test::waitFor;

class VideoStageTest : public ::testing::Test {
protected:
    // A stage in a window, once it has finished connecting.
    VideoStage& makeStage(VideoStage::Params params = {}) {
        // Filled in only when empty, so a test can pass empty strings and set just the flags it is
        // about.
        if (params.url.isEmpty()) params.url = QStringLiteral("ws://127.0.0.2:8188/?room=1234");
        if (params.token.isEmpty()) params.token = QStringLiteral("secret-token");
        if (params.studentName.isEmpty()) params.studentName = QStringLiteral("Yusuf Ali");
        window.resize(900, 760);
        // The window is the parent and owns the stage. A test may still delete the stage early,
        // which takes it out of the window, and then call makeStage again for a fresh one.
        stage = new VideoStage(
            client, sources, params, [this](const QString& q) { qualities << q; }, &window);
        stage->resize(420, 500);
        stage->show();
        window.show();
        // With holdConnect the stage stays connecting until the test calls finishConnect, so
        // waiting here would only run into the timeout.
        if (!client.script.holdConnect) {
            EXPECT_TRUE(waitFor([&] { return !stage->connecting(); }));
        }
        return *stage;
    }
    // The room the client made last, so it can be used only after makeStage. When a test makes a
    // second stage, this gives the new room, whose list of calls starts again at its own connect.
    ScriptedRoom& room() { return *client.last; }
    StageControl* control(const char* name) {
        return stage->findChild<StageControl*>(QString::fromLatin1(name));
    }
    // Each control as "label" and "*" when active; hidden ones are left out.
    QStringList controls() {
        QStringList out;
        // The order here is the order of the expected lists. The devices control is left out, so
        // these lists say nothing about it.
        for (const char* name : {"microphoneControl", "cameraControl", "screenControl", "swapControl"}) {
            StageControl* c = control(name);
            if (c->isVisibleTo(stage)) out << c->label() + (c->active() ? QStringLiteral("*") : QString());
        }
        return out;
    }
    // Searched from the window rather than the stage, and null while no picker is open, which the
    // tests use to tell that it has closed.
    ScreenPicker* picker() { return window.findChild<ScreenPicker*>(); }

    QWidget window;
    test::ScriptedRoomClient client;
    test::ScriptedSources sources;
    VideoStage* stage = nullptr;
    QStringList qualities;
};

// A pill over the video is repainted with every picture under it: it is drawn afresh only when
// its text or size changes.
TEST(StagePill, IsDrawnOncePerTextAndSize) {
    QWidget window;
    window.resize(300, 100);
    auto* pill = new StagePill(QStringLiteral("studentPill"), &window);
    pill->setText(QStringLiteral("Yusuf Ali · muted"));
    pill->setGeometry(10, 10, pill->naturalWidth(), StagePill::kHeight);
    window.show();
    // A widget that is not yet on screen ignores repaint, so without this wait the loop below
    // could pass having painted nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < 5; ++i) pill->repaint();
    EXPECT_EQ(pill->drawings(), 1);
    pill->setText(QStringLiteral("Yusuf Ali"));
    // The shorter text needs less room but the pill keeps its old width, so the second drawing
    // comes from the text alone. The third, after the resize below, comes from the size alone.
    EXPECT_LT(pill->naturalWidth(), pill->width());
    pill->repaint();
    pill->repaint();
    EXPECT_EQ(pill->drawings(), 2);
    pill->resize(pill->naturalWidth(), StagePill::kHeight);
    pill->repaint();
    EXPECT_EQ(pill->drawings(), 3);
    EXPECT_EQ(pill->accessibleName(), QStringLiteral("Yusuf Ali"));
}

// As wide as its text, a pill shows all of it; narrower, as much as fits and an ellipsis.
TEST(StagePill, ShowsWhatFits) {
    StagePill pill(QStringLiteral("qualityPill"));
    // The Arabic name runs right to left. Its ellipsis is still the last character of the string,
    // whichever side it is painted on, so endsWith holds for it too.
    for (const QString& text : {QStringLiteral("You: unknown"), QStringLiteral("You: excellent"),
                                QStringLiteral("يوسف علي"), QStringLiteral("Yusuf Ali · muted")}) {
        pill.setText(text);
        pill.resize(pill.naturalWidth(), StagePill::kHeight);
        EXPECT_EQ(pill.shownText(), text) << text.toStdString();
        pill.resize(pill.naturalWidth() / 2, StagePill::kHeight);
        EXPECT_TRUE(pill.shownText().endsWith(QChar(0x2026))) << pill.shownText().toStdString();
    }
}

// The whole list of calls is compared, so the order counts and a repeated or extra call fails the
// test as well.
TEST_F(VideoStageTest, JoinsThenTurnsOnTheMicrophoneAndCamera) {
    makeStage();
    EXPECT_EQ(room().calls, QStringList({"connect ws://127.0.0.2:8188/?room=1234 secret-token",
                                         "microphone on", "camera on"}));
    EXPECT_TRUE(stage->notice().isEmpty());
    // A label names what a click would do and the star says the thing is on: "Mute*" is a live
    // microphone, "Unmute" a silent one.
    EXPECT_EQ(controls(), QStringList({"Mute*", "Camera off*", "Share screen", "Swap"}));
    // Nobody else yet: the teacher's camera small and mirrored, the large view waiting.
    StagePicture* picture = stage->picture();
    EXPECT_EQ(picture->placeholder(), QStringLiteral("Waiting for Yusuf Ali…"));
    EXPECT_EQ(picture->studentPill(), QStringLiteral("Not joined yet"));
    EXPECT_EQ(picture->qualityPill(), QStringLiteral("You: unknown"));
    // Tracks are compared by address: the view has to show this very track, not one that looks
    // like it.
    EXPECT_EQ(picture->small()->track(), &room().local.cameraTrack);
    EXPECT_TRUE(picture->small()->mirrored());
    EXPECT_TRUE(picture->small()->isVisible());
}

TEST_F(VideoStageTest, ConnectingShowsItsStateAndTheControlsAreInert) {
    client.script.holdConnect = true;
    makeStage();
    EXPECT_TRUE(stage->connecting());
    EXPECT_EQ(stage->picture()->placeholder(), QStringLiteral("Connecting…"));
    EXPECT_EQ(stage->picture()->qualityPill(), QString());
    EXPECT_EQ(controls(), QStringList({"Unmute", "Camera on", "Share screen", "Swap"}));
    // The controls can be clicked but must do nothing yet: after settling, the only call is still
    // the connect, and no picker has opened.
    for (const char* name : {"microphoneControl", "cameraControl", "screenControl"}) control(name)->click();
    test::settle();
    EXPECT_EQ(room().calls.size(), 1);
    EXPECT_FALSE(picker());
    // Once the connection is let through, the microphone and camera come on as in an ordinary
    // join, and the earlier clicks have not turned them round.
    room().finishConnect();
    ASSERT_TRUE(waitFor([&] { return !stage->connecting(); }));
    EXPECT_EQ(controls(), QStringList({"Mute*", "Camera off*", "Share screen", "Swap"}));
}

// A failed connect ends the sequence, so no device is asked for. A failed microphone does not: the
// camera is still tried. When both fail, the one notice shown is the camera's.
TEST_F(VideoStageTest, FailuresShowTheirNotices) {
    const struct {
        test::RoomScript script;
        const char* notice;
        QStringList calls;
    } cases[] = {
        {{QStringLiteral("401"), {}, {}, {}, false}, stage::kConnectFailed, {"connect"}},
        {{{}, QStringLiteral("busy"), {}, {}, false},
         stage::kMicrophoneBlocked,
         {"connect", "microphone on", "camera on"}},
        {{{}, {}, QStringLiteral("busy"), {}, false},
         stage::kCameraBlocked,
         {"connect", "microphone on", "camera on"}},
        {{{}, QStringLiteral("busy"), QStringLiteral("busy"), {}, false},
         stage::kCameraBlocked,
         {"connect", "microphone on", "camera on"}},
    };
    for (const auto& c : cases) {
        client.script = c.script;
        // On the first pass stage is null and deleting it does nothing. Later passes drop the
        // previous stage, so that each script meets a new stage and a new room.
        delete stage;
        makeStage();
        EXPECT_EQ(stage->notice(), QString::fromUtf8(c.notice));
        QStringList calls = room().calls;
        calls[0] = calls[0].section(u' ', 0, 0);
        EXPECT_EQ(calls, c.calls) << c.notice;
        EXPECT_TRUE(stage->findChild<QWidget*>(QStringLiteral("stageNotice"))->isVisible());
    }
    // The close button empties the notice.
    stage->findChild<QToolButton*>(QStringLiteral("stageNoticeClose"))->click();
    EXPECT_TRUE(stage->notice().isEmpty());
    EXPECT_FALSE(stage->findChild<QWidget*>(QStringLiteral("stageNotice"))->isVisible());
}

TEST_F(VideoStageTest, AudioOnlyAndCameraOff) {
    // The two flags are audio only, then camera off. Audio only hides the camera control
    // altogether, while camera off keeps it and labels it "Camera on".
    makeStage({{}, {}, true, false, {}, {}});
    EXPECT_EQ(room().calls.mid(1), QStringList({"microphone on"}));
    EXPECT_EQ(controls(), QStringList({"Mute*", "Share screen", "Swap"}));
    // Switching audio only during the call acts on the camera at once, in both directions, without
    // joining again.
    stage->setAudioOnly(false);
    ASSERT_TRUE(waitFor([&] { return room().local.camera; }));
    EXPECT_EQ(controls(), QStringList({"Mute*", "Camera off*", "Share screen", "Swap"}));
    stage->setAudioOnly(true);
    ASSERT_TRUE(waitFor([&] { return !room().local.camera; }));

    delete stage;
    makeStage({{}, {}, false, true, {}, {}});
    EXPECT_EQ(room().calls.mid(1), QStringList({"microphone on"}));
    EXPECT_EQ(controls(), QStringList({"Mute*", "Camera on", "Share screen", "Swap"}));
    control("cameraControl")->click();
    ASSERT_TRUE(waitFor([&] { return room().local.camera; }));
    EXPECT_EQ(controls(), QStringList({"Mute*", "Camera off*", "Share screen", "Swap"}));
    control("microphoneControl")->click();
    ASSERT_TRUE(waitFor([&] { return !room().local.microphone; }));
    EXPECT_EQ(controls().first(), QStringLiteral("Unmute"));
    // Audio only switched off again keeps a camera the call asks off, off.
    delete stage;
    makeStage({{}, {}, true, true, {}, {}});
    stage->setAudioOnly(false);
    // The camera is off before and after, so its state cannot be waited for. The count can:
    // connect, microphone on, and then an explicit "camera off" as the third call.
    ASSERT_TRUE(waitFor([&] { return room().calls.size() == 3; }));
    EXPECT_EQ(room().calls.last(), QStringLiteral("camera off"));
}

TEST_F(VideoStageTest, WhatTheLargeAndSmallViewsShow) {
    makeStage();
    StagePicture* picture = stage->picture();
    test::ScriptedParticipant& student = room().addStudent();
    EXPECT_EQ(picture->studentPill(), QStringLiteral("Yusuf Ali"));
    EXPECT_EQ(picture->placeholder(), QStringLiteral("Yusuf Ali has the camera off"));
    // Both changes are made on the student first and then announced by one changed signal, after
    // which the pill and the views must already be right, with no wait.
    student.muted = true;
    student.publish(TrackSource::camera, true);
    emit room().changed();
    EXPECT_EQ(picture->studentPill(), QStringLiteral("Yusuf Ali · muted"));
    EXPECT_EQ(picture->large()->track(), &student.cameraTrack);
    EXPECT_EQ(picture->small()->track(), &room().local.cameraTrack);

    // Swapped, or by a click on the small view.
    QTest::mouseClick(picture->small(), Qt::LeftButton);
    EXPECT_TRUE(stage->swapped());
    EXPECT_EQ(picture->large()->track(), &room().local.cameraTrack);
    // The teacher's own camera is mirrored in the small view, as the joining test checks, but not
    // when it is large.
    EXPECT_FALSE(picture->large()->mirrored());
    EXPECT_EQ(picture->small()->track(), &student.cameraTrack);
    EXPECT_FALSE(picture->small()->mirrored());

    // The student's screen is large whatever the swap.
    student.publish(TrackSource::screenShare, true);
    emit room().changed();
    EXPECT_EQ(picture->large()->track(), &student.screenTrack);
    EXPECT_EQ(picture->small()->track(), &student.cameraTrack);
    control("swapControl")->click();
    EXPECT_EQ(picture->large()->track(), &student.screenTrack);

    // Swapped with the student's camera off: the teacher large, no small view.
    student.publish(TrackSource::screenShare, false);
    student.publish(TrackSource::camera, false);
    control("swapControl")->click();
    EXPECT_TRUE(stage->swapped());
    EXPECT_EQ(picture->large()->track(), &room().local.cameraTrack);
    EXPECT_FALSE(picture->small()->isVisible());
}

TEST_F(VideoStageTest, QualityOfTheTeacherOnlyAndTheDisconnectionNotice) {
    makeStage();
    test::ScriptedParticipant& student = room().addStudent();
    // The student's quality arrives by the same signal as the teacher's, told apart by the
    // participant it carries, and must not reach the callback.
    emit room().connectionQualityChanged(&student, ConnectionQuality::poor);
    EXPECT_TRUE(qualities.isEmpty());
    room().local.quality = ConnectionQuality::good;
    emit room().connectionQualityChanged(&room().local, ConnectionQuality::good);
    // A further change in the room with the quality as it was must not report it again: the
    // callback has been given "good" once, not twice.
    emit room().changed();
    EXPECT_EQ(qualities, QStringList({"good"}));
    EXPECT_EQ(stage->picture()->qualityPill(), QStringLiteral("You: good"));
    emit room().disconnected();
    EXPECT_EQ(stage->notice(), QString::fromUtf8(stage::kDisconnected));
    // Back by itself: the notice that said it would be goes.
    emit room().reconnected();
    EXPECT_EQ(stage->notice(), QString());
    // Sound that stops is said, not silent.
    emit room().soundProblem(SoundProblem::microphoneStopped);
    EXPECT_EQ(stage->notice(),
              stage::soundNotice(SoundProblem::microphoneStopped, QStringLiteral("Yusuf Ali")));
}

// A room refused for good does not promise to come back by itself.
TEST_F(VideoStageTest, ARefusedRoomSaysTheVideoCouldNotConnect) {
    makeStage();
    // The refusal replaces the notice put up by the disconnection. Unlike that one, it stays when
    // reconnected arrives, so what a reconnection clears depends on which notice is showing.
    emit room().disconnected();
    emit room().refused();
    EXPECT_EQ(stage->notice(), QString::fromUtf8(stage::kConnectFailed));
    emit room().reconnected();
    EXPECT_EQ(stage->notice(), QString::fromUtf8(stage::kConnectFailed));
}

TEST_F(VideoStageTest, SharingAScreenChosenInThePicker) {
    // The first screen gets a real encoded PNG as its preview and the second gets none. Both must
    // still have a tile, which is why two are counted below.
    const QByteArray png = [] {
        QImage image(32, 18, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    sources.sources[CaptureKind::screens] = {{QStringLiteral("screen:0"), QStringLiteral("Screen 1"), png},
                                             {QStringLiteral("screen:1"), QStringLiteral("Screen 2"), {}}};
    sources.sources[CaptureKind::windows] = {};
    makeStage();

    // Cancelled: nothing shared, nothing said.
    control("screenControl")->click();
    ASSERT_TRUE(picker());
    // The scripted sources hold their list until answer is called, so the test can look at the
    // picker both before and after the list arrives.
    sources.answer();
    EXPECT_EQ(picker()->findChildren<QAbstractButton*>(QStringLiteral("sourceTile")).size(), 2);
    picker()->findChild<QPushButton*>(QStringLiteral("pickerCancel"))->click();
    test::settle();
    EXPECT_FALSE(picker());
    EXPECT_FALSE(room().calls.join(u'|').contains(QStringLiteral("screen")));
    EXPECT_TRUE(stage->notice().isEmpty());

    // Another kind: the grid gives way to the progress indicator until its list comes, and stays so
    // when it has none.
    control("screenControl")->click();
    sources.answer();
    picker()->findChild<StageControl*>(QStringLiteral("aWindow"))->click();
    EXPECT_EQ(picker()->kind(), CaptureKind::windows);
    // The screens listed a moment ago are dropped as soon as the kind changes, so a tile of the
    // old kind cannot be picked while the new list is awaited.
    EXPECT_TRUE(picker()->sources().empty());
    EXPECT_TRUE(picker()->findChild<QWidget*>(QStringLiteral("pickerWaiting"))->isVisible());
    sources.answer();
    EXPECT_TRUE(picker()->findChild<QWidget*>(QStringLiteral("pickerWaiting"))->isVisible());
    // Every opening and every change of kind asks afresh: screens for the cancelled picker,
    // screens for this one, then windows. Nothing is reused from the earlier answer.
    EXPECT_EQ(sources.asked,
              std::vector<CaptureKind>({CaptureKind::screens, CaptureKind::screens, CaptureKind::windows}));
    picker()->findChild<StageControl*>(QStringLiteral("wholeScreen"))->click();
    sources.answer();
    // Tile 1 is the second source, so the recorded call has to name screen:1. The call also holds
    // the capture and sending limits and says that no sound goes with the screen.
    picker()->findChildren<QAbstractButton*>(QStringLiteral("sourceTile"))[1]->click();
    ASSERT_TRUE(waitFor([&] { return room().local.screen; }));
    EXPECT_EQ(room().calls.last(),
              QStringLiteral("screen on screen:1 15fps 1920x1080 15fps 2500000bps audio:no"));
    EXPECT_EQ(controls(), QStringList({"Mute*", "Camera off*", "Stop sharing*", "Swap"}));
    // While a screen is shared the same control stops it, as its label "Stop sharing" says.
    control("screenControl")->click();
    ASSERT_TRUE(waitFor([&] { return !room().local.screen; }));
    EXPECT_EQ(room().calls.last(), QStringLiteral("screen off"));

    // Refused by the room: the notice, and the controls stay usable.
    room().script.shareError = QStringLiteral("no permission");
    control("screenControl")->click();
    sources.answer();
    picker()->findChildren<QAbstractButton*>(QStringLiteral("sourceTile"))[0]->click();
    ASSERT_TRUE(waitFor([&] { return !stage->notice().isEmpty(); }));
    EXPECT_EQ(stage->notice(), QString::fromUtf8(stage::kShareFailed));
    EXPECT_TRUE(control("screenControl")->isEnabled());
}

TEST_F(VideoStageTest, LeavingDisconnectsThenFreesTheRoom) {
    makeStage();
    // A QPointer turns null when its object is destroyed. It shows that the room outlives the
    // stage long enough to be told to disconnect, and is freed only afterwards, once the event
    // loop runs.
    QPointer<ScriptedRoom> left = client.last;
    delete stage;
    stage = nullptr;
    ASSERT_TRUE(left);
    EXPECT_EQ(left->calls.last(), QStringLiteral("disconnect"));
    EXPECT_TRUE(waitFor([&] { return left.isNull(); }));
}

// The stage's own devices: the choice kept in preferences is given to the room before it joins,
// and "Devices" opens the same choice, whose changes apply to the class at once.
class VideoStageDevicesTest : public VideoStageTest {
protected:
    void SetUp() override {
        // Starts from a copy of the registered services and replaces only the preferences, so the
        // others stay as they were.
        PlatformServices services = before;
        services.preferences = &preferences;
        registerPlatformServices(services);
        client.devices = {{MediaDevice::Kind::camera, QStringLiteral("cam-2"), QStringLiteral("Desk camera"),
                           QStringLiteral("videotestsrc")},
                          {MediaDevice::Kind::microphone, QStringLiteral("usb-1"),
                           QStringLiteral("USB microphone"), QStringLiteral("audiotestsrc")}};
    }
    // The registration outlives the test. Without putting the old services back, later tests would
    // be left with a pointer to this fixture's destroyed preferences.
    void TearDown() override { registerPlatformServices(before); }

    // Read while the fixture is being constructed, before SetUp registers its own services, so
    // this holds the real earlier state.
    const PlatformServices before = platformServices();
    MemoryPreferences preferences;
};

TEST_F(VideoStageDevicesTest, TheSavedDevicesAreChosenBeforeJoining) {
    devices::saveDevice(&preferences, MediaDevice::Kind::microphone, QStringLiteral("usb-1"));
    // No device with this id is in the client's list. The saved id is handed to the room all the
    // same rather than dropped by the stage.
    devices::saveDevice(&preferences, MediaDevice::Kind::speaker, QStringLiteral("gone-7"));
    // Holding the connection leaves the room unjoined, which proves that the devices were chosen
    // first. The values are in the order microphone, camera, speaker, and the camera is empty
    // because none was saved.
    client.script.holdConnect = true;
    makeStage();
    ASSERT_EQ(room().chosen.size(), 1u);
    EXPECT_EQ(room().chosen[0],
              (ChosenDevices{QStringLiteral("usb-1"), QString(), QStringLiteral("gone-7")}));
    EXPECT_FALSE(room().joined);
}

TEST_F(VideoStageDevicesTest, DevicesOpensTheChoiceAndAChangeAppliesToTheClass) {
    makeStage();
    StageControl* devicesControl = control("devicesControl");
    ASSERT_NE(devicesControl, nullptr);
    EXPECT_EQ(devicesControl->label(), QStringLiteral("Devices"));
    EXPECT_EQ(client.watchesMade, 0);  // nothing is watched until the teacher asks
    devicesControl->click();
    auto* sheet = window.findChild<SideSheetLayer*>();
    ASSERT_NE(sheet, nullptr);
    auto* chooser = sheet->findChild<DeviceChooser*>();
    ASSERT_NE(chooser, nullptr);
    // The watch is not there the moment the sheet opens, and the lists are read only once it
    // exists.
    ASSERT_TRUE(waitFor([&] { return chooser->watch() != nullptr; }));
    Dropdown* cameras = chooser->list(MediaDevice::Kind::camera);
    // The client has one camera but the list has two entries, so the camera itself stands at index
    // 1, after an entry that is not a device of the client's.
    ASSERT_EQ(cameras->count(), 2);
    cameras->setCurrentIndex(1);
    // Emitted by hand to act as the teacher's pick, after the index is set. The room then has two
    // choices: the one given before joining and this one, which is also saved.
    emit cameras->activated(1);
    ASSERT_EQ(room().chosen.size(), 2u);
    EXPECT_EQ(room().chosen.back(), (ChosenDevices{QString(), QStringLiteral("cam-2"), QString()}));
    EXPECT_EQ(devices::savedDevices(&preferences).camera, QStringLiteral("cam-2"));
    // What the class sends goes on as it was.
    EXPECT_EQ(room().calls.mid(1), QStringList({"microphone on", "camera on"}));
}

// The room reports the move after it has happened, so the stage only has to say it: the camera
// control stays on and the class is not interrupted.
TEST_F(VideoStageTest, ACameraMovedToTheDefaultIsSaidAndTheClassGoesOn) {
    makeStage();
    emit room().cameraMoved();
    EXPECT_EQ(stage->notice(),
              QStringLiteral("Your camera stopped. The class now uses the computer's default camera."));
    EXPECT_EQ(controls(), QStringList({"Mute*", "Camera off*", "Share screen", "Swap"}));
}

// ── Rounded views ──

// A picture whose every pixel differs from its neighbours, so that a picture drawn a pixel off shows.
QImage detailedPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    // One step right changes red by 7 and one step down changes green by 13, counted modulo 256.
    // In the top row red goes from 252 at x = 36 to 3 at x = 37, so even at the wrap neighbours
    // differ.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 13) % 256, (x * y) % 256));
    return picture;
}

// How a rounded view looks drawn with a path clip (what the view did before its corner pieces).
QImage drawnWithAPathClip(const QImage& picture, QSize size, VideoView::Fit fit, qreal radius,
                          const QColor& border, bool mirrored, qreal ratio, const QColor& behind) {
    // The image has real pixels, but painting stays in the view's units: a 480 by 360 view at
    // ratio 1.5 gives 720 by 540 pixels, while area is still 480 by 360.
    QImage out(size * ratio, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(ratio);
    out.fill(behind);
    QPainter painter(&out);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    // The reference takes its target from VideoView::placed rather than working out contain or
    // cover a second time.
    const QRectF target = VideoView::placed(picture.size(), area, fit);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(area, radius, radius);
    painter.setClipPath(clip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != QSizeF(picture.size()));
    if (mirrored) {
        // Moving by the width and then flipping sends x to width - x: in a view 150 wide, 10 lands
        // on 140. With the scale alone the picture would fall to the left of the view. The clip is
        // set before this, so it is not flipped.
        painter.translate(size.width(), 0);
        painter.scale(-1, 1);
    }
    painter.drawImage(target, picture);
    // Drops the clip and the mirroring, so that the border below is drawn whole and not cut by the
    // clip's edge.
    painter.restore();
    if (border.isValid()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(border, 1));
        painter.setBrush(Qt::NoBrush);
        // A pen one unit wide is centred on its line. Moved in by half a unit, it covers exactly
        // the outermost unit, 0 to 1, where on the edge itself half of it would fall outside.
        painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    return out;
}

// The largest and the mean difference of any colour channel between two pictures of one size.
struct Difference {
    int largest = 0;
    double mean = 0;
};
// A pixel counts by its worst channel: red off by 3 and blue by 5 gives 5. The mean is taken over
// pixels, not channels. The loops follow the size of the first picture, so both must have the same
// size.
Difference differenceOf(const QImage& a, const QImage& b) {
    Difference out;
    long long sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            out.largest = std::max(out.largest, d);
            sum += d;
        }
    out.mean = double(sum) / (double(a.width()) * a.height());
    return out;
}

// A rounded view whose picture falls 1:1 on the screen is drawn without a path clip (a fraction of
// its cost on every picture); every rounded view looks as the path clip drew it: corners and their
// antialiasing, letterbox edges, mirroring, border, pixel ratios. A flat picture shows the shapes to
// the level; a detailed one, whose every pixel differs from its neighbours, shows that the picture
// is where it was (a pixel off would move the mean by tens of levels; resampling it by another of
// the painter's ways moves it by a fraction).
TEST(VideoViewLook, RoundedViewsLookAsAPathClipDrewThem) {
    const QColor behind(11, 22, 52);  // the stage's navy
    // The sizes reach each way of fitting. A 1280 by 720 picture in 480 by 360 becomes 480 by 270
    // with bars of 45 above and below; 300 by 600 becomes 180 by 360 with bars of 150 at the
    // sides. A view 16 high has no room for two corners of radius 10, which need 20.
    const struct {
        const char* what;
        QSize view;
        QSize picture;
        VideoView::Fit fit;
        qreal radius;
        QColor border;
        bool mirrored;
        qreal ratio;
    } cases[] = {
        {"the student large, scaled", {480, 360}, {640, 480}, VideoView::Fit::contain, 18, {}, false, 1},
        {"the student large, at its own size",
         {640, 480},
         {640, 480},
         VideoView::Fit::contain,
         18,
         {},
         false,
         1},
        {"a wide screen, letterboxed", {480, 360}, {1280, 720}, VideoView::Fit::contain, 18, {}, false, 1},
        {"a tall picture, pillarboxed", {480, 360}, {300, 600}, VideoView::Fit::contain, 18, {}, false, 1},
        {"the teacher small, mirrored, bordered",
         {150, 100},
         {640, 480},
         VideoView::Fit::cover,
         10,
         QColor(255, 255, 255, 60),
         true,
         1},
        {"a small view at the picture's own size, bordered",
         {150, 100},
         {150, 100},
         VideoView::Fit::cover,
         10,
         QColor(255, 255, 255, 60),
         false,
         1},
        {"on a screen of twice the pixels",
         {480, 360},
         {640, 480},
         VideoView::Fit::contain,
         18,
         {},
         false,
         2},
        {"at one and a half, mirrored", {480, 360}, {640, 480}, VideoView::Fit::contain, 18, {}, true, 1.5},
        {"too small for whole corners", {30, 16}, {640, 480}, VideoView::Fit::cover, 10, {}, false, 1},
    };
    for (const auto& c : cases) {
        QImage flat(c.picture, QImage::Format_RGB32);
        flat.fill(QColor(200, 120, 40));
        for (const bool isFlat : {true, false}) {
            const QImage picture = isFlat ? flat : detailedPicture(c.picture);
            SCOPED_TRACE(std::string(c.what) + (isFlat ? ", flat" : ", detailed"));
            // Made before the view, which is given a pointer to it, so the view is destroyed
            // first.
            test::ScriptedTrack track;
            track.picture = picture;
            VideoView view(c.fit);
            view.resize(c.view);
            view.setFrame(c.radius, c.border);
            view.show(&track, c.mirrored);
            QImage drawn(c.view * c.ratio, QImage::Format_ARGB32_Premultiplied);
            drawn.setDevicePixelRatio(c.ratio);
            drawn.fill(behind);
            // The empty flags leave out the window background that render paints by default. With
            // it the corners would be covered and the navy behind them could not show.
            view.render(&drawn, QPoint(), QRegion(), {});
            const QImage before =
                drawnWithAPathClip(picture, c.view, c.fit, c.radius, c.border, c.mirrored, c.ratio, behind);
            const Difference difference = differenceOf(drawn, before);
            if (isFlat) {
                EXPECT_LE(difference.largest, 1);
            } else {
                EXPECT_LT(difference.mean, 0.5);
            }
            // The corners are cut: what is behind shows in the very corner.
            EXPECT_EQ(drawn.pixelColor(0, 0).rgb(), behind.rgb());
            // Counted in real pixels, so at ratio 2 the last column of a view 480 wide is 959.
            EXPECT_EQ(drawn.pixelColor(drawn.width() - 1, drawn.height() - 1).rgb(), behind.rgb());
        }
    }
}

}  // namespace
}  // namespace tlv::call
