#pragma once

#include "base/json.h"
#include "call/class_room/class_room_rules.h"

#include <functional>
#include <optional>

#include <QPointer>
#include <QScrollArea>

class QVBoxLayout;

namespace tlv {
class Panel;
class Session;
class Switch;
class TextBlock;
}  // namespace tlv

namespace tlv::call {

class VideoStage;

// What the live panel shows, all of it taken from the class room's state.
struct LiveModel {
    Json record;
    QString studentName;
    std::optional<Json> video;  // the held video record
    bool audioOnly = false;
    TimeFlags flags;
    QList<Mistake> mistakes;
};

// The class while it is not over: the notices for its status, the video column, the Mushaf and the
// side column with the mistakes noted and the lesson log, in one scrolling list. The Mushaf, the
// lesson log and the video stage live in slots that stay put while the rest follows the record.
class LivePanel : public QScrollArea {
    Q_OBJECT

public:
    LivePanel(Session& session, std::function<void(bool)> setAudioOnly,
              std::function<void(const QString&)> setQuality, QWidget* parent = nullptr);

    void show(const LiveModel& model);

    QWidget* videoSlot() const { return _videoSlot; }
    QWidget* mushafSlot() const { return _mushafSlot; }
    QWidget* lessonSlot() const { return _lessonSlot; }
    // The texts of the notices shown, in order.
    QStringList noticeTexts() const;
    // The dark box's text when no video is held ("" while a video is held).
    QString videoBoxText() const;
    // The video stage, while a video record is held and the platform has a room client.
    VideoStage* stage() const;
    bool wide() const;

private:
    void showNotices(const QList<LiveNotice>& notices);
    void showMistakes(const QList<Mistake>& mistakes);
    void showVideo(const LiveModel& model);
    void removeMistake(long long id);

    Session& _session;
    QWidget* _column;
    QVBoxLayout* _noticeColumn;
    QList<LiveNotice> _notices;
    QWidget* _videoSlot;
    QWidget* _videoBox;
    QPointer<VideoStage> _stage;
    QString _stageKey;  // the address and token the stage joined with
    std::function<void(const QString&)> _setQuality;
    TextBlock* _videoText;
    Switch* _audioOnly;
    QWidget* _guard;
    QWidget* _mushafSlot;
    QWidget* _arrangementHost;
    QVBoxLayout* _side;
    tlv::Panel* _mistakesPanel = nullptr;
    QList<Mistake> _mistakes;
    bool _mistakesShown = false;
    QWidget* _lessonSlot;
};

}  // namespace tlv::call
