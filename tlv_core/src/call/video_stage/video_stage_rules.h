#pragma once

#include "call/room/room.h"

#include <QString>

// What the video stage shows, as plain functions of the room's state.
namespace tlv::call::stage {

// A participant's first picture of the kind asked for (screen or camera) whose track is present
// and not muted; none otherwise, or without a participant.
VideoTrack* videoOf(const Participant* participant, bool screen);

struct Tracks {
    VideoTrack* studentScreen = nullptr;
    VideoTrack* studentCamera = nullptr;
    VideoTrack* teacherCamera = nullptr;
};

struct Views {
    VideoTrack* large = nullptr;
    VideoTrack* small = nullptr;
    bool smallIsOwnCamera = false;  // drawn mirrored
};

// A student's shared screen always takes the large view with their camera small; otherwise the
// student's camera is large and the teacher's small, or the other way round when swapped.
Views chooseViews(const Tracks& tracks, bool swapped);

// The large view's text when it has no picture.
QString largeViewText(bool connecting, bool studentJoined, const QString& studentName);
// The pill at the top left.
QString studentPill(bool studentJoined, bool studentMuted, const QString& studentName);
// The pill at the top right.
QString qualityPill(ConnectionQuality quality);

// The microphone, camera and screen controls' labels; off while there is no local participant.
QString microphoneLabel(bool enabled);
QString cameraLabel(bool enabled);
QString screenLabel(bool shared);

// What the teacher is told when the class's sound goes wrong.
QString soundNotice(SoundProblem problem, const QString& studentName);

// The stage's notices.
inline constexpr const char* kConnectFailed =
    "The video couldn't connect. Check the internet connection, then leave and come back.";
inline constexpr const char* kMicrophoneBlocked =
    "Your microphone is blocked. Open Windows Settings → Privacy → Microphone and allow desktop apps.";
inline constexpr const char* kCameraBlocked = "Your camera is blocked or in use by another app.";
inline constexpr const char* kDisconnected =
    "The call stopped. It reconnects by itself when the internet is back.";
inline constexpr const char* kCameraMoved =
    "Your camera stopped. The class now uses the computer's default camera.";
inline constexpr const char* kShareFailed =
    "The screen couldn't be shared. Try another window or the whole screen.";

}  // namespace tlv::call::stage
