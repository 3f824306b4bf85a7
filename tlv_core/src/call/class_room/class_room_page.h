#pragma once

#include "base/clock.h"
#include "base/json.h"

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include <QPointer>
#include <QWidget>

class QPushButton;
class QStackedLayout;

namespace tlv {
class ApiResult;
class Session;
class Notice;
class TextBlock;
class Ticker;
}  // namespace tlv

namespace tlv::call {

class ClassHeader;
class EndedSummary;
class LessonLog;
class LivePanel;
class MushafPages;
class MushafView;

// The screen in which a teacher holds one class: it follows one call of the academy from ringing,
// through the live lesson, to its end. The server is the authority: the screen shows the latest
// call record it has received, polls for it every 3 seconds, sends a heartbeat every 15 seconds
// while live, and only counts the class clock itself between two records.
class ClassRoomPage : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kPollEvery{3000};
    static constexpr std::chrono::milliseconds kHeartbeatEvery{15000};
    static constexpr std::chrono::milliseconds kClockEvery{1000};
    // Loading this long without any answer says the academy can't be reached.
    static constexpr std::chrono::milliseconds kNoAnswerAfter{10'000};
    // A class whose polls have had no answer this long says the academy can't be reached.
    static constexpr std::chrono::milliseconds kUnreachableAfter{10'000};
    static const QString kUnavailableText;

    ClassRoomPage(Session& session, long long callId, Clock& clock = Clock::system(),
                  QWidget* parent = nullptr);
    // A live class that goes (closed, or the app quits) lets the computer sleep again.
    ~ClassRoomPage() override;

    // Asks for the call record (the poll).
    void load();
    // Accepts a call record from the lesson log (or a test): it is the newest, so answers to polls
    // and actions already on their way are dropped when they come.
    void take(const Json& record);
    // Posts a class action; its answer is taken, a failure shown in a message bar.
    void act(const QString& action, const Json& body = Json::object());

    // How the teacher is told, while the window is not in front, that the student joined, left or
    // came back (a desktop notification in the app; none by default).
    void setNotify(std::function<void(const QString& title, const QString& body)> notify) {
        _notify = std::move(notify);
    }

    void setAudioOnly(bool on);
    // Reported by the video stage; sent with the next heartbeat, shown nowhere.
    void setQuality(const QString& quality) { _quality = quality; }
    // Where the Mushaf's pages come from (the process-wide pages unless told otherwise); takes
    // effect with the next live panel.
    void setMushafPages(MushafPages& pages) { _pages = &pages; }
    // Reported by the Mushaf: the first and last ayah keys of the page shown.
    void setPageRange(const QString& first, const QString& last);

    long long callId() const { return _callId; }
    const std::optional<Json>& record() const { return _record; }
    const std::optional<Json>& heldVideo() const { return _video; }
    long long elapsedSeconds() const { return _elapsed; }
    bool audioOnly() const { return _audioOnly; }
    const QString& quality() const { return _quality; }
    const std::optional<std::pair<QString, QString>>& pageRange() const { return _pageRange; }
    const QString& unavailableText() const { return _unavailable; }
    // Why the loading screen has nothing to show yet ("" while it just waits).
    const QString& loadingProblem() const { return _problem; }
    QString status() const;

    ClassHeader* header() const { return _header; }
    LivePanel* livePanel() const;
    EndedSummary* endedSummary() const;
    MushafView* mushaf() const;
    // The lesson log shown: the live panel's, or the ended summary's when the lesson is missing.
    LessonLog* lessonLog() const;
    // The action buttons shown in the header, in order.
    QList<QPushButton*> actionButtons() const;

signals:
    // "Back to today": the teacher leaves the class room.
    void left();

private:
    // While the class is live the computer and its screen stay awake.
    void keepAwake(bool live);
    // An answer to the request numbered `asked` (numbered as sent): taken unless a record from a
    // later request, or from the lesson log, is already shown. Polls on separate connections can
    // be answered out of order, and an older record must not replace a newer one.
    void takeAnswer(quint64 asked, const Json& record);
    // The answer to the teacher's own action numbered `asked`: what the action produced, so it is
    // taken unless a later action's answer is shown, and every answer still under way is older.
    void takeActionAnswer(quint64 asked, const Json& record);
    // Whether `record` may take the place of the one held.
    bool replaces(const Json& record) const;
    void apply(const Json& record);
    void tellOfTheStudent(const Json& before, const Json& now);
    void heartbeat();
    void tick();
    void refresh();
    void showLive(const Json& record, const QString& name, long long minutes);
    void showEnded(const Json& record);
    void showActions(const QString& status);
    void showProblem(const QString& problem);
    // Any answer of the academy's, refusals included, shows it can be reached.
    void heardFrom(const ApiResult& result);
    QPushButton* backButton();
    void endClass();
    // Said when ending a class whose lesson log holds unsaved work ("" otherwise).
    QString unsavedNote() const;
    void confirm(const QString& title, const QString& text, const QString& confirmLabel,
                 std::function<void()> yes);
    QString base() const;

    Session& _session;
    long long _callId;
    Clock& _clock;
    MushafPages* _pages;
    std::optional<Json> _record;
    std::optional<Json> _video;
    long long _elapsed = 0;
    bool _audioOnly = false;
    QString _quality;
    std::function<void(const QString&, const QString&)> _notify;
    std::optional<std::pair<QString, QString>> _pageRange;
    QString _unavailable;
    QString _problem;
    QDateTime _opened;
    bool _answered = false;  // any answer to a poll, failures included
    QDateTime _heard;        // the academy's last answer to a poll
    QString _shownStatus;
    bool _actionsShown = false;
    quint64 _asked = 0;          // record requests sent
    quint64 _applied = 0;        // the newest of them whose answer (or anything newer) is shown
    quint64 _actionApplied = 0;  // the newest action whose answer is shown
    // The confirmation open (it goes with this object) and the status it asks about.
    QPointer<QObject> _asking;
    QString _askedAbout;

    QStackedLayout* _screens;
    QWidget* _loading;
    TextBlock* _loadingProblem;
    TextBlock* _unavailableText;
    QWidget* _class;
    ClassHeader* _header;
    Notice* _unreachable;
    QPointer<LivePanel> _live;
    QPointer<EndedSummary> _ended;
    QPointer<MushafView> _mushaf;
    QPointer<LessonLog> _liveLesson;
    QPointer<LessonLog> _endedLesson;
    Ticker* _poll;
    Ticker* _heartbeat;
    Ticker* _clockTick;
    bool _keptAwake = false;
};

// Opens the class room for a call over the shell of `context`'s window: maximises the window (and
// gives it its former size back after, when it was not maximised before), shows the class room and
// runs `closed` once the teacher has left it (only while `receiver` is alive). One class room at a
// time: the call shown already is brought forward; another call's room takes its place.
QWidget* openClass(QWidget* context, Session& session, long long callId, const QObject* receiver,
                   std::function<void()> closed, Clock& clock = Clock::system());

}  // namespace tlv::call
