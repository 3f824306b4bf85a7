#pragma once

#include <functional>

#include <QString>

namespace tlv::call {

// The devices a room captures from and plays to, as GStreamer element descriptions, and the network
// address to use for media.
struct MediaDevices {
    QString microphone = QStringLiteral("autoaudiosrc");
    // What is captured when `microphone` fails (unplugged during a class).
    QString defaultMicrophone = QStringLiteral("autoaudiosrc");
    QString camera = QStringLiteral("autovideosrc");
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

// Test pictures and sound instead of the camera and microphone, and media over the demo's private
// network (its Janus gathers on 127.0.0.2 only).
MediaDevices demoDevices(std::function<QString(const QString&)> screen);

}  // namespace tlv::call
