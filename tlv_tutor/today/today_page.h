#pragma once

#include "base/clock.h"
#include "base/json.h"
#include "widgets/on_screen_watch.h"

#include <chrono>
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

// "Today": the teacher's classes of the day with the next one in a hero panel and its countdown,
// the month's figures, and a desktop reminder shortly before each scheduled class. Starting a class
// opens the class room over the shell.
class TodayPage : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kReloadEvery{20'000};
    static constexpr std::chrono::milliseconds kTickEvery{1'000};

    TodayPage(Session& session, Desktop& desktop, Clock& clock = Clock::system(), QWidget* parent = nullptr);

    // Fetches today (and the summary until one has arrived), then raises the reminders due.
    void load();
    // Starts a class, or goes back to its call when that is ringing or live. Nothing is started while
    // a start is on its way.
    void start(const Json& item);
    const std::optional<long long>& starting() const { return _starting; }
    // Opens the lesson log of a class's call in a side sheet, to log the lesson after the class.
    void logLesson(const Json& item);

    const std::optional<Json>& today() const { return _today; }
    const std::optional<Json>& summary() const { return _summary; }
    const QString& error() const { return _error; }
    const QSet<long long>& reminded() const { return _reminded; }
    // The classes of the last answer, in server order.
    QList<const Json*> classes() const;
    // The one-second repaint runs only while the page is on screen.
    bool ticking() const;
    PageScaffold* scaffold() const { return _scaffold; }

private:
    void remind();
    // The class room tells of the student through the desktop's notifications.
    void tellOfTheStudent(QWidget* room);
    void rebuild();
    void tick();
    QString screenState(const QDateTime& now) const;

    Session& _session;
    Desktop& _desktop;
    Clock& _clock;
    std::optional<Json> _today;
    std::optional<Json> _summary;
    QString _error;
    // The class whose start is on its way: one start at a time, and never sent twice.
    std::optional<long long> _starting;
    QSet<long long> _reminded;
    PageScaffold* _scaffold;
    QWidget* _content;
    QVBoxLayout* _column;
    QPointer<today::NextClass> _hero;
    QString _shownState;
    Ticker* _reload;
    Ticker* _tick;
    // Last, so it goes first: it must not call back into this page once the page's own destructor
    // has run (hiding the widget on its way out sends it an event).
    std::unique_ptr<OnScreenWatch> _onScreenWatch;
};

}  // namespace tlv::tutor
