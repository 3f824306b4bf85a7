/*
 * Keeps three device lists, a level bar and a test sound button in step with the devices present
 * and the ids saved in preferences. OnScreenWatch reports showing and hiding to onScreen, which
 * takes or gives up the DeviceWatch. While a watch is held, its changed signal refills the lists
 * and calls listen again, and a timer copies the microphone's level to the bar. A pick is written
 * to preferences first and read back from there by listen and for the chosen signal, so
 * preferences are the one source of the choice.
 */
#include "call/devices/device_chooser.h"

#include "call/devices/device_rules.h"
#include "call/devices/level_meter.h"
#include "style/theme.h"
#include "widgets/buttons.h"
#include "widgets/described_title.h"
#include "widgets/dropdown.h"
#include "widgets/on_screen_watch.h"
#include "widgets/panel.h"
#include "widgets/side_sheet.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tlv::call {
namespace {

using Kind = MediaDevice::Kind;

Dropdown* deviceList(const char* name, const QString& accessibleName) {
    auto* list = new Dropdown;
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(accessibleName);
    return list;
}

}  // namespace

DeviceChooser::DeviceChooser(RoomClient* client, PreferencesStore* preferences, QWidget* parent,
                             std::chrono::milliseconds meterEvery)
    : QWidget(parent),
      _client(client),
      _preferences(preferences),
      _microphones(deviceList("microphoneList", QStringLiteral("Microphone"))),
      _cameras(deviceList("cameraList", QStringLiteral("Camera"))),
      _speakers(deviceList("speakerList", QStringLiteral("Speaker"))),
      _meter(new LevelMeter),
      _testSound(makeButton(QStringLiteral("Test sound"), ButtonKind::outlined)),
      _unavailable(makeText(QStringLiteral("This computer's devices can't be listed here: the class uses its "
                                           "default microphone, camera and speaker."),
                            {TLV::text(13), colors::muted}, {}, QStringLiteral("devicesUnavailable"))),
      _meterTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("deviceChooser"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    column->addWidget(makeDescribedTitle(
        QStringLiteral("Microphone"), QStringLiteral("Speak: the bar moves when the microphone hears you.")));
    column->addWidget(_microphones);
    column->addWidget(_meter);
    column->addSpacing(8);

    column->addWidget(makeDescribedTitle(QStringLiteral("Camera"), {}));
    column->addWidget(_cameras);
    column->addSpacing(8);

    column->addWidget(makeDescribedTitle(QStringLiteral("Speaker"), {}));
    auto* speakerRow = new QHBoxLayout;
    speakerRow->setSpacing(10);
    speakerRow->addWidget(_speakers, 1);
    _testSound->setObjectName(QStringLiteral("testSoundButton"));
    speakerRow->addWidget(_testSound, 0, Qt::AlignVCenter);
    column->addLayout(speakerRow);
    column->addWidget(_unavailable);
    _unavailable->hide();

    const std::pair<Dropdown*, Kind> lists[] = {
        {_microphones, Kind::microphone}, {_cameras, Kind::camera}, {_speakers, Kind::speaker}};
    // activated is sent for a user's choice only, so refilling a list in code does not count as a
    // pick and saves nothing.
    for (const auto& [list, kind] : lists)
        connect(list, &QComboBox::activated, this, [this, kind = kind](int index) { pick(kind, index); });
    connect(_testSound, &QPushButton::clicked, this, [this] {
        if (_watch) _watch->playTestSound();
    });
    _meterTimer->setInterval(meterEvery);
    connect(_meterTimer, &QTimer::timeout, this,
            [this] { _meter->setLevel(_watch ? _watch->microphoneLevel() : DeviceWatch::kSilent); });
    // Fills the lists once without a watch, so they start with the default entry alone, disabled.
    // _screenWatch is still null at this point, which is why fill tests it before use.
    fill();
    _screenWatch = new OnScreenWatch(this, [this](bool shown) { onScreen(shown); });
}

DeviceChooser::~DeviceChooser() = default;

Dropdown* DeviceChooser::list(Kind kind) const {
    switch (kind) {
        case Kind::microphone:
            return _microphones;
        case Kind::camera:
            return _cameras;
        // Speaker leaves the switch for the final return, so every path returns a list. With no
        // default label, a compiler can warn when a kind is added and not handled.
        case Kind::speaker:
            break;
    }
    return _speakers;
}

bool DeviceChooser::metering() const {
    return _meterTimer->isActive();
}

// The devices are watched and the microphone heard only while the teacher can see them.
void DeviceChooser::onScreen(bool shown) {
    if (!shown) {
        _meterTimer->stop();
        _watch.reset();  // releases the microphone, the speaker and the monitor
        // Forgets the pair last heard. If it were kept, listen would find the same ids on the next
        // showing and return early, and the new watch would never be told what to hear.
        _listening.reset();
        _meter->setLevel(DeviceWatch::kSilent);
        return;
    }
    // A watch already held is kept, so a repeated report of being shown does not connect changed a
    // second time. The client is asked only when there is no room or the room gives no watch.
    if (!_watch) {
        if (_room) _watch = _room->watchDevices();
        if (!_watch && _client) _watch = _client->watchDevices();
        if (_watch)
            connect(_watch.get(), &DeviceWatch::changed, this, [this] {
                fill();
                listen();
            });
    }
    fill();
    listen();
    _meterTimer->start();
}

void DeviceChooser::fill() {
    const std::vector<MediaDevice> present = _watch ? _watch->devices() : std::vector<MediaDevice>{};
    const ChosenDevices saved = devices::savedDevices(_preferences);
    const std::pair<Kind, QString> chosen[] = {
        {Kind::microphone, saved.microphone}, {Kind::camera, saved.camera}, {Kind::speaker, saved.speaker}};
    for (const auto& [kind, id] : chosen) {
        Dropdown* shown = list(kind);
        const auto options = devices::optionsFor(present, kind);
        // Clearing and refilling moves the current index several times; blocked, the list sends no
        // signals about these passing states.
        const QSignalBlocker quiet(shown);
        shown->clear();
        for (const auto& option : options) shown->addItem(option.name, option.id);
        // A saved device that is gone shows the default; it stays saved, for when it comes back.
        shown->setCurrentIndex(devices::shownOption(options, id));
        shown->setEnabled(_watch != nullptr);
    }
    _testSound->setEnabled(_watch != nullptr);
    // The notice needs the widget on screen as well as no watch: off screen the watch is given up
    // on purpose, which says nothing about whether devices can be listed.
    _unavailable->setVisible(_screenWatch && _screenWatch->onScreen() && !_watch);
}

// The default entry carries an empty id, so picking it removes the preference. A camera pick skips
// listen, as only the microphone and speaker are heard, but chosen is emitted for every kind with
// all three ids.
void DeviceChooser::pick(Kind kind, int index) {
    devices::saveDevice(_preferences, kind, list(kind)->itemData(index).toString());
    if (kind != Kind::camera) listen();
    emit chosen(devices::savedDevices(_preferences));
}

// Hears the chosen microphone and plays on the chosen speaker, as they are present now.
void DeviceChooser::listen() {
    if (!_watch) return;
    const ChosenDevices saved = devices::savedDevices(_preferences);
    const std::vector<MediaDevice> present = _watch->devices();
    const auto mic = chosenDevice(present, Kind::microphone, saved.microphone);
    const auto speaker = chosenDevice(present, Kind::speaker, saved.speaker);
    // A device that is not found leaves its id empty, the same value that stands for the default.
    const QString micId = mic ? mic->id : QString();
    const QString speakerId = speaker ? speaker->id : QString();
    // An unchanged pair is left running. When a camera is plugged in, changed calls listen with
    // the same two ids, and the microphone is not started again.
    if (_listening && _listening->first == micId && _listening->second == speakerId) return;
    _listening = std::pair(micId, speakerId);
    _watch->listen(micId, speakerId);
}

QWidget* deviceChoicePanel(RoomClient* client, PreferencesStore* preferences) {
    auto* panel =
        new Panel(new DeviceChooser(client, preferences), 20, QString::fromUtf8(kDeviceChoiceTitle));
    panel->setObjectName(QStringLiteral("devicePanel"));
    return panel;
}

// The sheet's builder holds the room in a QPointer, so a room destroyed before the builder runs
// arrives as null and the chooser turns to the client. The room is set before the chooser is
// returned, because onScreen looks for it when it takes a watch. The chooser is also the context
// of the connection, which ends when it is destroyed.
void openDeviceChoice(QWidget* anyWidgetInWindow, RoomClient* client, Room* room,
                      PreferencesStore* preferences, const QObject* receiver,
                      std::function<void(const ChosenDevices&)> chosen) {
    showModalSideSheet(
        anyWidgetInWindow, QString::fromUtf8(kDeviceChoiceTitle),
        [client, room = QPointer<Room>(room), preferences, chosen](const SideSheetControls&) {
            auto* chooser = new DeviceChooser(client, preferences);
            chooser->setRoom(room);
            if (chosen) QObject::connect(chooser, &DeviceChooser::chosen, chooser, chosen);
            return chooser;
        },
        receiver, [](const std::optional<QVariant>&) {});
}

}  // namespace tlv::call
