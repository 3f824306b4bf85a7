#pragma once

#include "call/room/room.h"
#include "platform/screen_sources.h"

#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

namespace tlv {
class TextBlock;
}

namespace tlv::call {

class StageControl;
class StagePicture;

// The class's audio and video: joins the room with the address and token of the call's video
// record, publishes the teacher's microphone and (unless told otherwise) camera, shows the student
// large and the teacher small, and offers the microphone, camera, screen-sharing and swap controls.
// One stage is one connection: it joins when made and leaves when it goes.
class VideoStage : public QWidget {
    Q_OBJECT

public:
    struct Params {
        QString url;
        QString token;  // never stored, never logged
        bool audioOnly = false;
        bool cameraOff = false;
        QString studentName;
        IceServers iceServers;  // holds secrets: never logged
    };

    VideoStage(RoomClient& client, ScreenSources& sources, Params params,
               std::function<void(const QString& quality)> onQuality, QWidget* parent = nullptr);
    ~VideoStage() override;

    // The teacher switched audio only on or off: the camera follows (unless the call asks it off).
    void setAudioOnly(bool audioOnly);
    // The call asks the teacher's camera off, or lets it on again: the camera follows at once.
    void setCameraOff(bool cameraOff);
    // The student's name as the call record gives it now.
    void setStudentName(const QString& name);

    bool connecting() const { return _connecting; }
    bool swapped() const { return _swapped; }
    const QString& notice() const { return _notice; }
    Room* room() const { return _room; }
    StagePicture* picture() const { return _picture; }

    void toggleMicrophone();
    void toggleCamera();
    void shareScreen();
    void swap();
    // Opens the class's sound and camera choice; a change applies to the class at once.
    void chooseDevices();

private:
    void connectRoom();
    void finishConnecting();
    void setNotice(const QString& notice);
    void rebuild();

    RoomClient& _client;
    ScreenSources& _sources;
    Params _params;
    std::function<void(const QString&)> _onQuality;
    QPointer<Room> _room;  // owned here until it has left, then it deletes itself
    bool _connecting = true;
    bool _swapped = false;
    QString _notice;

    StagePicture* _picture;
    StageControl* _microphone;
    StageControl* _camera;
    StageControl* _screen;
    StageControl* _swap;
    StageControl* _devices;
    QWidget* _noticeBox;
    TextBlock* _noticeText;
};

}  // namespace tlv::call
