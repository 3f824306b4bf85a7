#pragma once

#include "base/clock.h"
#include "base/json.h"
#include "call/lesson_log/lesson_rules.h"
#include "widgets/on_screen_watch.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>

#include <QPointer>
#include <QSet>
#include <QWidget>

class QVBoxLayout;

namespace tlv {
class Desktop;
class PageScaffold;
class Session;
class Ticker;
}  // namespace tlv

namespace tlv::tutor::today {
class NextClass;
}

namespace tlv::tutor {

// Today's classes as the academy has them, loaded at once and every 20 seconds for as long as it
// lives (in the app: as long as the teacher is signed in, the window in the tray too), with the
// desktop reminder shortly before each scheduled class. The Today page shows what it holds.
class TodaySchedule : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kReloadEvery{20'000};

    TodaySchedule(Session& session, Desktop& desktop, Clock& clock = Clock::system(),
                  QObject* parent = nullptr);

    // Fetches today (and the summary until one has arrived), then raises the reminders due.
    void load();

    const std::optional<Json>& today() const { return _today; }
    const std::optional<Json>& summary() const { return _summary; }
    const QString& error() const { return _error; }
    const QSet<long long>& reminded() const { return _reminded; }
    // The classes of the last answer, in server order.
    QList<const Json*> classes() const;
    // The time the day is kept by: the Today page and its class rooms keep the same.
    Clock& clock() const { return _clock; }

    // A lesson log closed with unsaved work keeps it here for its call, for as long as the teacher
    // is signed in: closing the sheet, or leaving the page, loses nothing typed.
    std::map<long long, call::lesson::FormState>& unsavedLessons() { return _unsavedLessons; }

signals:
    // The day, the summary or the error is not what it was.
    void changed();

private:
    void remind();

    Session& _session;
    Desktop& _desktop;
    Clock& _clock;
    std::optional<Json> _today;
    std::optional<Json> _summary;
    QString _error;
    QSet<long long> _reminded;
    Ticker* _reload;
    std::map<long long, call::lesson::FormState> _unsavedLessons;
};

// "Today": the teacher's classes of the day with the next one in a hero panel and its countdown,
// the month's figures, and a desktop reminder shortly before each scheduled class. Starting a class
// opens the class room over the shell.
class TodayPage : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kReloadEvery = TodaySchedule::kReloadEvery;
    static constexpr std::chrono::milliseconds kTickEvery{1'000};

    // Shows `schedule`, which outlives the page: no load of its own.
    TodayPage(TodaySchedule& schedule, Session& session, Desktop& desktop, Clock& clock = Clock::system(),
              QWidget* parent = nullptr);
    // With a schedule of its own, for as long as the page lives.
    TodayPage(Session& session, Desktop& desktop, Clock& clock = Clock::system(), QWidget* parent = nullptr);

    // Loads the day again ("Refresh").
    void load();
    // Starts a class, or goes back to its call when that is ringing or live. Nothing is started while
    // a start is on its way.
    void start(const Json& item);
    const std::optional<long long>& starting() const { return _starting; }
    // Opens the lesson log of a class's call in a side sheet, to log the lesson after the class.
    void logLesson(const Json& item);

    const std::optional<Json>& today() const { return _schedule->today(); }
    const std::optional<Json>& summary() const { return _schedule->summary(); }
    const QString& error() const { return _schedule->error(); }
    const QSet<long long>& reminded() const { return _schedule->reminded(); }
    // The classes of the last answer, in server order.
    QList<const Json*> classes() const { return _schedule->classes(); }
    // The one-second repaint runs only while the page is on screen.
    bool ticking() const;
    PageScaffold* scaffold() const { return _scaffold; }

private:
    // The class room tells of the student through the desktop's notifications.
    void tellOfTheStudent(QWidget* room);
    void rebuild();
    void tick();
    QString screenState(const QDateTime& now) const;

    Session& _session;
    Desktop& _desktop;
    Clock& _clock;
    TodaySchedule* _schedule;
    // The class whose start is on its way: one start at a time, and never sent twice.
    std::optional<long long> _starting;
    PageScaffold* _scaffold;
    QWidget* _content;
    QVBoxLayout* _column;
    QPointer<today::NextClass> _hero;
    QString _shownState;
    Ticker* _tick;
    // Last, so it goes first: it must not call back into this page once the page's own destructor
    // has run (hiding the widget on its way out sends it an event).
    std::unique_ptr<OnScreenWatch> _onScreenWatch;
};

}  // namespace tlv::tutor
