/*
 * Runs one connection to a room and turns the room's state into what the teacher sees. The
 * constructor builds the widgets and then calls connectRoom(), which listens to the room, joins it
 * and starts the microphone and then the camera. Room signals and the setters lead to rebuild(),
 * which reads the participants afresh and passes them through the stage rules to the picture and
 * the controls. The controls ask the room for a change instead of keeping their own on or off
 * state. Problems go through setNotice(), which holds one notice at a time.
 */
#include "call/video_stage/video_stage.h"

#include "call/devices/device_chooser.h"
#include "call/devices/device_rules.h"
#include "call/video_stage/screen_picker.h"
#include "call/video_stage/stage_control.h"
#include "call/video_stage/stage_picture.h"
#include "call/video_stage/video_stage_rules.h"
#include "platform/platform_services.h"
#include "style/icons.h"
#include "style/theme.h"
#include "widgets/flow_layout.h"
#include "widgets/icon_box.h"
#include "widgets/icon_button.h"
#include "widgets/surface.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace tlv::call {

VideoStage::VideoStage(RoomClient& client, ScreenSources& sources, Params params,
                       std::function<void(const QString&)> onQuality, QWidget* parent)
    : QWidget(parent),
      _client(client),
      _sources(sources),
      _params(std::move(params)),
      _onQuality(std::move(onQuality)),
      _room(client.createRoom().release()),
      _picture(new StagePicture),
      _microphone(new StageControl),
      _camera(new StageControl),
      _screen(new StageControl),
      _swap(new StageControl),
      _devices(new StageControl),
      _noticeBox(new Surface(toneColors(Tone::amber).background, metrics::noticeRadius)),
      _noticeText(makeText({}, {TLV::text(13, QFont::DemiBold), toneColors(Tone::amber).foreground}, {},
                           QStringLiteral("stageNoticeText"))) {
    setObjectName(QStringLiteral("videoStage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(_picture);
    connect(_picture, &StagePicture::smallClicked, this, &VideoStage::swap);

    auto* controls = new QWidget;
    auto* flow = new FlowLayout(8, 8, controls);
    flow->setJustify(FlowLayout::Justify::center);
    const std::pair<StageControl*, const char*> named[] = {{_microphone, "microphoneControl"},
                                                           {_camera, "cameraControl"},
                                                           {_screen, "screenControl"},
                                                           {_swap, "swapControl"},
                                                           {_devices, "devicesControl"}};
    for (const auto& [control, name] : named) {
        control->setObjectName(QString::fromLatin1(name));
        flow->addWidget(control);
    }
    connect(_microphone, &QAbstractButton::clicked, this, &VideoStage::toggleMicrophone);
    connect(_camera, &QAbstractButton::clicked, this, &VideoStage::toggleCamera);
    connect(_screen, &QAbstractButton::clicked, this, &VideoStage::shareScreen);
    connect(_swap, &QAbstractButton::clicked, this, &VideoStage::swap);
    connect(_devices, &QAbstractButton::clicked, this, &VideoStage::chooseDevices);
    column->addWidget(controls);

    _noticeBox->setObjectName(QStringLiteral("stageNotice"));
    auto* noticeRow = new QHBoxLayout(_noticeBox);
    noticeRow->setContentsMargins(14, 10, 8, 10);
    noticeRow->setSpacing(10);
    const ToneColors amber = toneColors(Tone::amber);
    noticeRow->addWidget(new IconBox(Icon::triangleAlert, 22, 0, Qt::transparent, amber.foreground, 18), 0,
                         Qt::AlignTop);
    noticeRow->addWidget(_noticeText, 1);
    QToolButton* close =
        makeIconButton(Icon::close, QStringLiteral("Close"), amber.foreground, colors::hover, 28, 16);
    close->setObjectName(QStringLiteral("stageNoticeClose"));
    connect(close, &QToolButton::clicked, this, [this] { setNotice({}); });
    noticeRow->addWidget(close, 0, Qt::AlignTop);
    // Hidden explicitly, as a child widget otherwise appears together with its parent; setNotice()
    // shows it once there is text.
    _noticeBox->hide();
    column->addWidget(_noticeBox);
    column->addStretch(1);

    // Comes last because connecting can set a notice: run earlier, a notice set at once would be
    // hidden again by the hide() above.
    connectRoom();
}

VideoStage::~VideoStage() {
    // The room has no parent and was released from its smart pointer, so this destructor has to
    // arrange its deletion. The pointer is null if the room is already gone.
    if (!_room) return;
    // Leaving takes a moment; the room goes once it has left, whatever happens to the stage.
    _room->disconnect(this);
    // The callback outlives the stage, so it captures a plain copy of the pointer and not the
    // member, and the room itself is passed as the context in place of the stage. deleteLater()
    // puts the deletion off to the event loop, so the room isn't destroyed inside its own
    // callback.
    Room* room = _room;
    room->disconnectFrom(room, [room] { room->deleteLater(); });
}

// Signals are connected before joining so that nothing the room reports on the way is missed. The
// start then runs as a chain of callbacks: join, microphone, camera. Each way out of the chain has
// to reach finishConnecting(), or the stage would go on showing "Connecting…".
void VideoStage::connectRoom() {
    connect(_room, &Room::changed, this, &VideoStage::rebuild);
    connect(_room, &Room::connectionQualityChanged, this,
            [this](Participant* participant, ConnectionQuality quality) {
                // The signal names the participant it is about; only the teacher's own quality is
                // passed on, and only when a callback was given.
                if (_room && participant && participant == _room->localParticipant() && _onQuality)
                    _onQuality(qualityName(quality));
            });
    connect(_room, &Room::disconnected, this, [this] { setNotice(QString::fromUtf8(stage::kDisconnected)); });
    // Refused for good (the room is gone, the token expired): only a new video record can help.
    connect(_room, &Room::refused, this, [this] { setNotice(QString::fromUtf8(stage::kConnectFailed)); });
    connect(_room, &Room::soundProblem, this,
            [this](SoundProblem problem) { setNotice(stage::soundNotice(problem, _params.studentName)); });
    connect(_room, &Room::cameraMoved, this, [this] { setNotice(QString::fromUtf8(stage::kCameraMoved)); });
    // The room client joins again by itself; once it has, the notice that promised so has done its work.
    connect(_room, &Room::reconnected, this, [this] {
        // The text is compared so that other notices stay: a moved camera is still worth reading
        // after the call has come back.
        if (_notice == QString::fromUtf8(stage::kDisconnected)) setNotice({});
    });
    // Shows the connecting state before the room has answered.
    rebuild();
    _room->setIceServers(_params.iceServers);
    _room->chooseDevices(devices::savedDevices(platformServices().preferences));
    _room->connectTo(_params.url, _params.token, this, [this](const std::optional<QString>& error) {
        if (error) {
            setNotice(QString::fromUtf8(stage::kConnectFailed));
            return finishConnecting();
        }
        _room->setMicrophoneEnabled(true, this, [this](const std::optional<QString>& micError) {
            // A blocked microphone doesn't end the chain, the camera is still tried. If both fail,
            // the camera's notice replaces the microphone's.
            if (micError) setNotice(QString::fromUtf8(stage::kMicrophoneBlocked));
            // Read when the microphone has answered, not when the join began, so a switch made in
            // between counts.
            if (_params.audioOnly || _params.cameraOff) return finishConnecting();
            _room->setCameraEnabled(true, this, [this](const std::optional<QString>& cameraError) {
                if (cameraError) setNotice(QString::fromUtf8(stage::kCameraBlocked));
                finishConnecting();
            });
        });
    });
}

void VideoStage::finishConnecting() {
    _connecting = false;
    rebuild();
}

// Leaving audio only doesn't by itself turn the camera on: with cameraOff still true,
// setAudioOnly(false) asks for false again.
void VideoStage::setAudioOnly(bool audioOnly) {
    if (audioOnly == _params.audioOnly) return;
    _params.audioOnly = audioOnly;
    if (_room && _room->localParticipant())
        _room->setCameraEnabled(audioOnly ? false : !_params.cameraOff, this,
                                [](const std::optional<QString>&) {});
    rebuild();
}

void VideoStage::setCameraOff(bool cameraOff) {
    if (cameraOff == _params.cameraOff) return;
    _params.cameraOff = cameraOff;
    // While connecting, the wish is only stored; if the microphone hasn't answered yet,
    // connectRoom() reads it when it does.
    if (_room && _room->localParticipant() && !_connecting)
        _room->setCameraEnabled(!cameraOff && !_params.audioOnly, this, [](const std::optional<QString>&) {});
    rebuild();
}

void VideoStage::setStudentName(const QString& name) {
    if (name == _params.studentName) return;
    _params.studentName = name;
    rebuild();
}

// The new state is the opposite of what the local participant reports now, so there is no copy
// here that could drift from the room. Before there is a local participant a click does nothing.
void VideoStage::toggleMicrophone() {
    const LocalParticipant* local = _room ? _room->localParticipant() : nullptr;
    if (!local) return;
    _room->setMicrophoneEnabled(!local->isMicrophoneEnabled(), this, [](const std::optional<QString>&) {});
}

// Leaves cameraOff and audioOnly as they are: a click here changes the camera itself, not what the
// call has asked for.
void VideoStage::toggleCamera() {
    const LocalParticipant* local = _room ? _room->localParticipant() : nullptr;
    if (!local) return;
    _room->setCameraEnabled(!local->isCameraEnabled(), this, [](const std::optional<QString>&) {});
}

void VideoStage::shareScreen() {
    const LocalParticipant* local = _room ? _room->localParticipant() : nullptr;
    if (!local) return;
    // The same control stops a running share at once, without opening the picker.
    if (local->isScreenShareEnabled()) {
        _room->setScreenShareEnabled(false, std::nullopt, this, [](const std::optional<QString>&) {});
        return;
    }
    ScreenPicker::open(this, _sources, this, [this](const std::optional<CaptureSource>& source) {
        // No source means nothing was picked. The room is checked again because it may have gone
        // while the picker was open.
        if (!source || !_room) return;
        ScreenShareSettings settings;
        settings.sourceId = source->id;
        _room->setScreenShareEnabled(true, settings, this, [this](const std::optional<QString>& error) {
            if (!error) return;
            setNotice(QString::fromUtf8(stage::kShareFailed));
        });
    });
}

void VideoStage::chooseDevices() {
    openDeviceChoice(this, &_client, _room, platformServices().preferences, this,
                     [this](const ChosenDevices& chosen) {
                         if (_room) _room->chooseDevices(chosen);
                     });
}

// The flag flips even while the student shares a screen, when chooseViews() ignores it; the change
// then shows once the sharing ends.
void VideoStage::swap() {
    _swapped = !_swapped;
    rebuild();
}

// The latest notice replaces the one before, and an empty text hides the box, which is how the
// close button works.
void VideoStage::setNotice(const QString& notice) {
    _notice = notice;
    _noticeText->setText(notice);
    _noticeBox->setVisible(!notice.isEmpty());
}

// Safe to call at any time and as often as needed: everything is worked out again from the room
// and the parameters, and a missing room or participant counts as off or not joined.
void VideoStage::rebuild() {
    const LocalParticipant* local = _room ? _room->localParticipant() : nullptr;
    const std::vector<Participant*> remotes =
        _room ? _room->remoteParticipants() : std::vector<Participant*>{};
    // The first remote participant is taken as the student; further ones are not shown.
    const Participant* student = remotes.empty() ? nullptr : remotes.front();
    // Filled by position with three pointers of one type, so a wrong order would compile:
    // student's screen, student's camera, teacher's camera. The teacher's own shared screen is not
    // among them.
    const stage::Tracks tracks{stage::videoOf(student, true), stage::videoOf(student, false),
                               stage::videoOf(local, false)};
    // Without a local participant there is no quality to tell, so the picture gets no quality text
    // at all.
    _picture->show(stage::chooseViews(tracks, _swapped),
                   stage::largeViewText(_connecting, student != nullptr, _params.studentName),
                   stage::studentPill(student != nullptr, student && student->isMuted(), _params.studentName),
                   local ? std::optional(stage::qualityPill(local->connectionQuality())) : std::nullopt);

    const bool microphone = local && local->isMicrophoneEnabled();
    const bool camera = local && local->isCameraEnabled();
    const bool shared = local && local->isScreenShareEnabled();
    _microphone->set(microphone, microphone ? Icon::mic : Icon::micOff, stage::microphoneLabel(microphone));
    _camera->set(camera, camera ? Icon::video : Icon::videoOff, stage::cameraLabel(camera));
    _camera->setVisible(!_params.audioOnly);
    _screen->set(shared, Icon::monitorUp, stage::screenLabel(shared));
    // Swap and devices are plain actions, so they are never drawn as on.
    _swap->set(false, Icon::arrowLeftRight, QStringLiteral("Swap"));
    _devices->set(false, Icon::settings, QStringLiteral("Devices"));
}

}  // namespace tlv::call
