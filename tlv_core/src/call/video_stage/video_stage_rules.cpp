/*
 * Decides which video goes where and which words go with it, from the arguments alone and without
 * any state of its own. The stage first picks tracks with videoOf(), then has chooseViews() place
 * them, and takes its texts and labels from the other functions. A null track means there is no
 * picture to show.
 */
#include "call/video_stage/video_stage_rules.h"

namespace tlv::call {

namespace stage {

VideoTrack* videoOf(const Participant* participant, bool screen) {
    if (!participant) return nullptr;
    const TrackSource wanted = screen ? TrackSource::screenShare : TrackSource::camera;
    for (const VideoPublication& publication : participant->videoPublications()) {
        // A publication that fails a test is passed over, not taken as the answer: with a muted
        // camera first and a usable one second, the second is returned.
        if (publication.source == wanted && publication.subscribed && publication.track && !publication.muted)
            return publication.track;
    }
    return nullptr;
}

Views chooseViews(const Tracks& tracks, bool swapped) {
    // Tested before swapped, so a shared screen stays large whatever the teacher chose.
    if (tracks.studentScreen) return {tracks.studentScreen, tracks.studentCamera, false};
    // The small view now holds the student's camera, so it is not marked as the teacher's own and
    // isn't mirrored.
    if (swapped) return {tracks.teacherCamera, tracks.studentCamera, false};
    return {tracks.studentCamera, tracks.teacherCamera, tracks.teacherCamera != nullptr};
}

QString largeViewText(bool connecting, bool studentJoined, const QString& studentName) {
    // Comes first because the student usually isn't known yet while connecting, and the text would
    // otherwise say that the class is waiting for them.
    if (connecting) return QStringLiteral("Connecting…");
    if (!studentJoined) return QStringLiteral("Waiting for ") + studentName + QStringLiteral("…");
    return studentName + QStringLiteral(" has the camera off");
}

QString studentPill(bool studentJoined, bool studentMuted, const QString& studentName) {
    if (!studentJoined) return QStringLiteral("Not joined yet");
    return studentMuted ? studentName + QStringLiteral(" · muted") : studentName;
}

QString qualityPill(ConnectionQuality quality) {
    return QStringLiteral("You: ") + qualityName(quality);
}

QString soundNotice(SoundProblem problem, const QString& studentName) {
    switch (problem) {
        case SoundProblem::microphoneStopped:
            return QStringLiteral("Your microphone stopped. Check that it is plugged in, then press Unmute.");
        case SoundProblem::microphoneMoved:
            return QStringLiteral(
                "Your microphone stopped. The class now uses the computer's default microphone.");
        case SoundProblem::outputMoved:
            return QStringLiteral(
                "Your speaker stopped. The class now plays on the computer's default speaker.");
        case SoundProblem::outputLost:
            return QStringLiteral(
                "The class's sound can't be played. Check your speakers or headphones, then leave and come "
                "back.");
        case SoundProblem::studentUnheard:
            return studentName +
                   QStringLiteral("'s sound stopped. Leave the class and come back to hear them again.");
    }
    // Reached only by a value outside the cases above; the empty text makes setNotice() hide the
    // box.
    return {};
}

// The labels name what a click will do, not the present state: an enabled microphone reads "Mute".
// The camera and screen labels follow the same rule.
QString microphoneLabel(bool enabled) {
    return enabled ? QStringLiteral("Mute") : QStringLiteral("Unmute");
}

QString cameraLabel(bool enabled) {
    return enabled ? QStringLiteral("Camera off") : QStringLiteral("Camera on");
}

QString screenLabel(bool shared) {
    return shared ? QStringLiteral("Stop sharing") : QStringLiteral("Share screen");
}

}  // namespace stage
}  // namespace tlv::call
