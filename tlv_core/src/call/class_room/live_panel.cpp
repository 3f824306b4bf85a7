/*
 * Builds the screen of a running class and brings it in line with each model passed to show(). The
 * fixed frame is laid out once in the constructor; notices, the mistakes panel and the video stage
 * are made anew only when their own content changes, so a routine poll doesn't disturb them. The
 * teacher's input goes outwards: the audio-only switch and the video quality through callbacks, a
 * mistake's removal through the session's API. What the record says then comes back through
 * show().
 */
#include "call/class_room/live_panel.h"

#include "academy/api.h"
#include "academy/session.h"
#include "call/class_room/live_arrangement.h"
#include "call/room/room_rules.h"
#include "call/video_stage/video_stage.h"
#include "platform/platform_services.h"
#include "style/icons.h"
#include "style/theme.h"
#include "widgets/icon_box.h"
#include "widgets/icon_button.h"
#include "widgets/notice.h"
#include "widgets/panel.h"
#include "widgets/scroll_area.h"
#include "widgets/surface.h"
#include "widgets/switch.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace tlv::call {
namespace {

constexpr int kVideoBoxHeight = 220;

// A slot another part fills later; it keeps its place in the layout.
QWidget* slotWidget(const QString& name) {
    auto* slot = new QWidget;
    slot->setObjectName(name);
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    return slot;
}

// The button is the connection's context, so the stored copy of `remove` goes when the row is
// deleted.
QWidget* mistakeRow(const Mistake& mistake, const std::function<void()>& remove) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("mistakeRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(10);
    layout->addWidget(
        makeText(mistake.key, {TLV::text(14, QFont::Bold), colors::ink}, {1, Qt::AlignLeft, true}));
    layout->addWidget(makeText(mistake.kindLabel, {TLV::text(14), colors::body}, {2}), 1);
    QToolButton* button = makeIconButton(Icon::close, QStringLiteral("Remove mistake ") + mistake.key,
                                         colors::muted, colors::hover, 28, 15);
    button->setObjectName(QStringLiteral("removeMistake"));
    QObject::connect(button, &QToolButton::clicked, button, remove);
    layout->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace

// The widgets and layouts made in this list start without a parent; the body adopts them as it
// adds them to the tree that ends in setWidget(). One left out of the tree would be neither shown
// nor deleted with the panel.
LivePanel::LivePanel(Session& session, std::function<void(bool)> setAudioOnly,
                     std::function<void(const QString&)> setQuality, QWidget* parent)
    : QScrollArea(parent),
      _session(session),
      _column(new QWidget),
      _noticeColumn(new QVBoxLayout),
      _videoSlot(slotWidget(QStringLiteral("videoSlot"))),
      _videoBox(new Surface(colors::ink, metrics::panelRadius)),
      _videoText(makeText({}, {TLV::text(14, QFont::DemiBold), colors::onNavy}, {0, Qt::AlignCenter},
                          QStringLiteral("videoBoxText"))),
      _audioOnly(new Switch),
      _guard(new QWidget),
      _mushafSlot(slotWidget(QStringLiteral("mushafSlot"))),
      _arrangementHost(new QWidget),
      _side(new QVBoxLayout),
      _lessonSlot(slotWidget(QStringLiteral("lessonSlot"))) {
    setObjectName(QStringLiteral("livePanel"));
    _setQuality = std::move(setQuality);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* column = new QVBoxLayout(_column);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(12);
    _noticeColumn->setContentsMargins(0, 0, 0, 0);
    _noticeColumn->setSpacing(10);
    column->addLayout(_noticeColumn);

    // The video column: the video or its dark box, the audio-only switch, Class Guard.
    auto* video = new QWidget;
    video->setObjectName(QStringLiteral("videoColumn"));
    auto* videoLayout = new QVBoxLayout(video);
    videoLayout->setContentsMargins(0, 0, 0, 0);
    videoLayout->setSpacing(12);
    _videoBox->setObjectName(QStringLiteral("videoBox"));
    _videoBox->setFixedHeight(kVideoBoxHeight);
    auto* boxLayout = new QVBoxLayout(_videoBox);
    boxLayout->setContentsMargins(24, 24, 24, 24);
    boxLayout->addWidget(_videoText);
    // The dark box and the video stage share this slot. showVideo() shows one at a time, so the
    // switch and the Class Guard line below keep their place in the column.
    _videoSlot->layout()->addWidget(_videoBox);
    videoLayout->addWidget(_videoSlot);

    auto* pill = new Surface(colors::white, 26, colors::line);
    pill->setObjectName(QStringLiteral("audioOnlyPill"));
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(12, 6, 18, 6);
    pillRow->setSpacing(10);
    _audioOnly->setObjectName(QStringLiteral("audioOnly"));
    _audioOnly->setAccessibleName(QStringLiteral("Audio only (for slow internet)"));
    pillRow->addWidget(_audioOnly, 0, Qt::AlignVCenter);
    pillRow->addWidget(makeText(QStringLiteral("Audio only (for slow internet)"),
                                {TLV::text(14, QFont::DemiBold), colors::ink}, {1, Qt::AlignLeft, true}),
                       1);
    // This hears the teacher's own clicks; show() blocks the signal while it sets the switch from
    // the model.
    connect(_audioOnly, &QAbstractButton::toggled, this, [setAudioOnly = std::move(setAudioOnly)](bool on) {
        if (setAudioOnly) setAudioOnly(on);
    });
    videoLayout->addWidget(pill);

    _guard->setObjectName(QStringLiteral("classGuard"));
    auto* guardRow = new QHBoxLayout(_guard);
    guardRow->setContentsMargins(6, 0, 6, 0);
    guardRow->setSpacing(8);
    guardRow->addWidget(new IconBox(Icon::shield, 18, 0, Qt::transparent, colors::muted, 15), 0,
                        Qt::AlignTop);
    guardRow->addWidget(
        makeText(QStringLiteral("Class Guard is on: this class is checked against the academy's rules."),
                 {TLV::text(12), colors::muted}),
        1);
    videoLayout->addWidget(_guard);
    videoLayout->addStretch(1);

    auto* side = new QWidget;
    side->setObjectName(QStringLiteral("sideColumn"));
    side->setLayout(_side);
    _side->setContentsMargins(0, 0, 0, 0);
    _side->setSpacing(16);
    // The lesson log is the side column's first entry here, and the mistakes panel is later
    // inserted above it at index 0.
    _side->addWidget(new tlv::Panel(_lessonSlot, 20, QStringLiteral("Lesson log")));

    _arrangementHost->setObjectName(QStringLiteral("liveArrangement"));
    // Passing the host as parent installs this as the host's layout, which owns it from then on.
    // wide() relies on that when it casts the layout back.
    new LiveArrangement(video, _mushafSlot, side, _arrangementHost);
    column->addWidget(_arrangementHost);
    column->addStretch(1);
    setWidget(_column);
    styleScrollArea(this);
}

bool LivePanel::wide() const {
    auto* arrangement = static_cast<LiveArrangement*>(_arrangementHost->layout());
    return arrangement->wide(_arrangementHost->width());
}

// Runs for each new model, so every step below has to bear being repeated with the same values.
// showMistakes() and showNotices() compare with what they last showed, and showVideo() compares
// its connection key.
void LivePanel::show(const LiveModel& model) {
    showNotices(liveNotices(model.record, model.studentName, model.flags));

    const QString state = textField(member(model.record, "video"), "state").value_or(QString());
    _videoText->setText(state == QStringLiteral("not_configured")
                            ? QStringLiteral("Video isn't set up for this academy yet.")
                            : QStringLiteral("Video starts when the student answers."));
    {
        // setChecked() would emit toggled and report the model's own value back as if the teacher
        // had chosen it. The block ends with the braces, so later clicks are heard again.
        const QSignalBlocker quiet(_audioOnly);
        _audioOnly->setChecked(model.audioOnly);
    }
    _guard->setVisible(isTrue(member(model.record, "guard"), "enabled"));
    showMistakes(model.mistakes);
    showVideo(model);
}

VideoStage* LivePanel::stage() const {
    return _stage;
}

// One stage per held video record: a record with another address or token is a new connection.
void LivePanel::showVideo(const LiveModel& model) {
    const PlatformServices& services = platformServices();
    // A stage needs a video record and both platform services. If one is missing the dark box is
    // shown, even when the record carries an address and a token.
    const bool held = model.video && services.roomClient && services.screenSources;
    const QString url = held ? plainText(member(*model.video, "url")) : QString();
    const QString token = held ? plainText(member(*model.video, "token")) : QString();
    // The line break keeps the two parts apart: "ab" with "c" and "a" with "bc" would otherwise
    // join into the same key.
    const QString key = url + QLatin1Char('\n') + token;
    // The stage goes when the video is no longer held or the key has changed. In the second case
    // the next block makes its successor in the same call, which is why the pointer is cleared at
    // once while the deletion waits for the event loop.
    if (_stage && (!held || key != _stageKey)) {
        _stage->hide();
        _stage->deleteLater();
        _stage = nullptr;
    }
    // Address, token and ICE servers are handed over only here. New ICE servers under the same
    // address and token leave the running stage as it is.
    if (held && !_stage) {
        VideoStage::Params params{url,
                                  token,
                                  model.audioOnly,
                                  isTrue(model.record, "camera_off"),
                                  model.studentName,
                                  room_rules::iceServersOf(member(*model.video, "ice_servers"))};
        // The callback is copied into the lambda, so the stage doesn't reach back into this panel
        // to report the quality.
        _stage = new VideoStage(*services.roomClient, *services.screenSources, std::move(params),
                                [setQuality = _setQuality](const QString& quality) {
                                    if (setQuality) setQuality(quality);
                                });
        _stage->setObjectName(QStringLiteral("videoStage"));
        _stageKey = key;
        _videoSlot->layout()->addWidget(_stage);
    }
    // These three can change during a class and are passed to the running stage; putting them in
    // the key would break the connection at each change.
    if (_stage) {
        // One connection, whatever else the record changes.
        _stage->setAudioOnly(model.audioOnly);
        _stage->setCameraOff(isTrue(model.record, "camera_off"));
        _stage->setStudentName(model.studentName);
    }
    _videoBox->setVisible(!_stage);
}

// isVisibleTo() asks whether the box would show if this panel did, so the answer is right even
// while the panel itself is hidden.
QString LivePanel::videoBoxText() const {
    return _videoBox->isVisibleTo(this) ? _videoText->text() : QString();
}

void LivePanel::showNotices(const QList<LiveNotice>& notices) {
    const auto same = [](const LiveNotice& a, const LiveNotice& b) {
        return a.text == b.text && a.tone == b.tone;
    };
    // The same sentences in the same order leave the widgets alone. The sizes are compared first
    // because std::equal reads as many entries of _notices as `notices` has.
    if (notices.size() == _notices.size() &&
        std::equal(notices.begin(), notices.end(), _notices.begin(), same))
        return;
    _notices = notices;
    // takeAt() passes the layout item to the caller but leaves its widget alive, so both are
    // deleted here.
    while (QLayoutItem* item = _noticeColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const LiveNotice& notice : notices) {
        auto* shown = new Notice(notice.text, notice.tone, notice.icon);
        shown->setObjectName(QStringLiteral("liveNotice"));
        _noticeColumn->addWidget(shown);
    }
}

QStringList LivePanel::noticeTexts() const {
    QStringList texts;
    for (const LiveNotice& notice : _notices) texts << notice.text;
    return texts;
}

void LivePanel::showMistakes(const QList<Mistake>& mistakes) {
    const auto same = [](const Mistake& a, const Mistake& b) {
        return a.id == b.id && a.key == b.key && a.kindLabel == b.kindLabel;
    };
    // _mistakesShown is needed for the first call: an empty list equals the initial _mistakes, and
    // without the flag the panel with its hint would not be made.
    if (_mistakesShown && mistakes.size() == _mistakes.size() &&
        std::equal(mistakes.begin(), mistakes.end(), _mistakes.begin(), same))
        return;
    _mistakesShown = true;
    _mistakes = mistakes;
    QWidget* body = nullptr;
    if (mistakes.isEmpty()) {
        body = makeText(QStringLiteral("Tap an ayah to note one."), {TLV::text(14), colors::muted}, {},
                        QStringLiteral("noMistakes"));
    } else {
        body = new QWidget;
        auto* rows = new QVBoxLayout(body);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        // The row keeps the mistake's id rather than its position, so the right one is removed
        // however the list has shifted.
        for (const Mistake& mistake : mistakes)
            rows->addWidget(mistakeRow(mistake, [this, id = mistake.id] { removeMistake(id); }));
    }
    auto* panel = new tlv::Panel(body, 20, QStringLiteral("Mistakes (%1)").arg(mistakes.size()));
    panel->setObjectName(QStringLiteral("mistakesPanel"));
    // A later panel takes the exact place of the earlier one; only the first has to be inserted,
    // above the lesson log. The old panel is hidden at once because its deletion waits for the
    // event loop.
    if (_mistakesPanel) {
        _side->replaceWidget(_mistakesPanel, panel);
        _mistakesPanel->hide();
        _mistakesPanel->deleteLater();
    } else {
        _side->insertWidget(0, panel);
    }
    _mistakesPanel = panel;
}

// The row isn't taken away here: it goes when show() receives a list without this id. When the
// session has no API, the click does nothing.
void LivePanel::removeMistake(long long id) {
    // Without a dialog; the list follows the next call record the class room receives.
    if (Api* api = _session.api())
        api->del(QStringLiteral("/api/mistakes/%1/").arg(id), this, [](const ApiResult&) {});
}

}  // namespace tlv::call
