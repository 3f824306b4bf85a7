#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>

namespace tlv::call {

// The devices a room captures from and plays to, as GStreamer element descriptions, and the network
// address to use for media.
struct MediaDevices {
    QString microphone = QStringLiteral("autoaudiosrc");
    // What is captured when `microphone` fails (unplugged during a class).
    QString defaultMicrophone = QStringLiteral("autoaudiosrc");
    QString camera = QStringLiteral("autovideosrc");
    // What is captured when `camera` fails (unplugged during a class).
    QString defaultCamera = QStringLiteral("autovideosrc");
    QString audioOutput = QStringLiteral("autoaudiosink");
    // Where the sound goes when `audioOutput` fails (unplugged during a class).
    QString defaultAudioOutput = QStringLiteral("autoaudiosink");
    // The capturing element for a shared screen or window id; empty when the id is unknown.
    std::function<QString(const QString& sourceId)> screen;
    QString iceAddress;  // empty: every interface
    // The local UDP ports media may use, both included (a firewall's opening); 0: any.
    int firstIcePort = 0;
    int lastIcePort = 0;
    // The devices the teacher chose, by the ids `DeviceList` gives them; empty: the system's default.
    // A chosen device that is not present is not used: the description above is.
    QString microphoneId;
    QString cameraId;
    QString speakerId;
};

// A device the system offers for the class, as GStreamer's device monitor sees it.
struct MediaDevice {
    enum class Kind { microphone, camera, speaker };
    Kind kind = Kind::microphone;
    QString id;       // the same across restarts and replugging: what preferences keep
    QString name;     // for people
    QString element;  // the GStreamer description that captures from it or plays to it
};

// The devices the teacher chose, by id; empty: the system's default.
struct ChosenDevices {
    QString microphone;
    QString camera;
    QString speaker;
    bool operator==(const ChosenDevices&) const = default;
};

// The device kept in preferences by `savedId` when it is present; none (the system's default) when
// nothing was chosen or it is gone.
std::optional<MediaDevice> chosenDevice(const std::vector<MediaDevice>& present, MediaDevice::Kind kind,
                                        const QString& savedId);

// `devices` capturing from and playing to the chosen devices that are `present`; the others, and
// what replaces a device that fails during the class, stay as they were.
MediaDevices withChosenDevices(MediaDevices devices, const std::vector<MediaDevice>& present);

// Test pictures and sound instead of the camera and microphone, and media over the demo's private
// network (its Janus gathers on 127.0.0.2 only).
MediaDevices demoDevices(std::function<QString(const QString&)> screen);

}  // namespace tlv::call
