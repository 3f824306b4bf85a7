/*
 * Fetches the teacher's day, keeps the last answers and shows them. TodaySchedule loads on a
 * ticker, replaces what it holds only when an answer differs, emits changed and then raises
 * reminders; the page listens and rebuilds its whole column from the schedule. While on screen the
 * page also ticks each second: it compares a string of what it should show now with the one it
 * last built from, rebuilds if they differ, and otherwise only moves the countdown. Starting a
 * class and logging a lesson are requests whose answers open a class room or a side sheet.
 */
#include "today/today_page.h"

#include "academy/api.h"
#include "academy/session.h"
#include "call/class_room/class_room_page.h"
#include "call/lesson_log/lesson_log.h"
#include "desktop/desktop.h"
#include "style/icons.h"
#include "style/theme.h"
#include "today/class_row.h"
#include "today/month_figures.h"
#include "today/next_class.h"
#include "today/today_rules.h"
#include "widgets/buttons.h"
#include "widgets/divider.h"
#include "widgets/empty_state.h"
#include "widgets/loading_rows.h"
#include "widgets/notice.h"
#include "widgets/on_screen_watch.h"
#include "widgets/page_scaffold.h"
#include "widgets/panel.h"
#include "widgets/side_sheet.h"
#include "widgets/snack_bar.h"
#include "widgets/tag.h"

#include <memory>

#include <QPushButton>
#include <QVBoxLayout>

namespace tlv::tutor {
namespace {

const QString kStartFailed = QStringLiteral("The class couldn't start.");
const QString kLogFailed = QStringLiteral("The lesson log couldn't open. Try again.");

// The text before the first space; a name without a space comes back whole, and an empty one stays
// empty.
QString firstName(const QString& name) {
    return name.split(u' ').value(0);
}

}  // namespace

TodaySchedule::TodaySchedule(Session& session, Desktop& desktop, Clock& clock, QObject* parent)
    : QObject(parent),
      _session(session),
      _desktop(desktop),
      _clock(clock),
      _reload(clock.ticker(kReloadEvery, this)) {
    // The reminders come from the loads, so they go on whatever page is shown, in the tray too.
    connect(_reload, &Ticker::ticked, this, &TodaySchedule::load);
    _reload->start();
    load();
}

// The pointers lead into _today and hold only until a load replaces it. Use them at once, and copy
// the item for anything that runs later.
QList<const Json*> TodaySchedule::classes() const {
    return _today ? objectsIn(*_today, "classes") : QList<const Json*>{};
}

void TodaySchedule::load() {
    Api* api = _session.api();
    // Without an Api the load is dropped silently: the day, the error and the reminders stay as
    // they were.
    if (!api) return;
    // Both answers are applied together, whichever comes last; loads are not serialised.
    struct Pending {
        std::optional<ApiResult> today;
        std::optional<ApiResult> summary;
        bool wantsSummary = false;
    };
    // Both callbacks share this, and it lives until the last of them is gone. Each load has its
    // own, so two loads under way at once can't mix their halves.
    auto pending = std::make_shared<Pending>();
    // Settled before the requests go out, because it also tells `apply` whether to wait for a
    // second answer. Once a summary has arrived, later loads ask for the day alone.
    pending->wantsSummary = !_summary.has_value();
    auto apply = [this, pending] {
        if (!pending->today || (pending->wantsSummary && !pending->summary)) return;
        bool changed = false;
        // Compares before it assigns, so an unchanged answer every 20 seconds causes no rebuild.
        const auto keep = [&changed](auto& field, auto value) {
            if (field == value) return;
            field = std::move(value);
            changed = true;
        };
        // A good answer clears the error. A failed one leaves _today alone, so the last known day
        // stays on the page beneath the error notice.
        if (pending->today->ok()) {
            keep(_today, std::optional<Json>(pending->today->map()));
            keep(_error, QString());
        } else {
            keep(_error, pending->today->error());
        }
        // A failed summary sets no error; _summary stays empty, and so the next load asks for it
        // again.
        if (pending->summary && pending->summary->ok())
            keep(_summary, std::optional<Json>(pending->summary->map()));
        // The same answer again changes nothing on screen.
        if (changed) emit this->changed();
        // Runs even when nothing changed, because a class becomes due by the clock alone: one that
        // was 12 minutes off at an earlier load may now be 9 minutes off in the very same answer.
        remind();
    };
    api->get(QStringLiteral("/api/teach/today/"), this, [pending, apply](const ApiResult& result) {
        pending->today = result;
        apply();
    });
    if (pending->wantsSummary)
        api->get(QStringLiteral("/api/teach/summary/"), this, [pending, apply](const ApiResult& result) {
            pending->summary = result;
            apply();
        });
}

void TodaySchedule::remind() {
    const QDateTime now = _clock.now();
    for (const Json* item : classes()) {
        if (!today::reminderDue(*item, now)) continue;
        const auto id = integerOf(member(*item, "id"));
        // Loads repeat all through the reminder window, so each id is announced once. A class
        // without an id could not be remembered and would be announced at every load, so it is
        // passed over.
        if (!id || _reminded.contains(*id)) continue;
        _reminded.insert(*id);
        _desktop.notify(QStringLiteral("Class with ") + plainText(member(member(*item, "student"), "name")) +
                            QStringLiteral(" soon"),
                        QStringLiteral("Starts at ") + plainText(member(*item, "time")) +
                            QStringLiteral(". Open the app and press Start class."));
    }
}

// The schedule is created before this object's QWidget base exists, so it can't be given its
// parent yet. Once the other constructor is done the page adopts it, and it is then deleted with
// the page.
TodayPage::TodayPage(Session& session, Desktop& desktop, Clock& clock, QWidget* parent)
    : TodayPage(*new TodaySchedule(session, desktop, clock), session, desktop, clock, parent) {
    _schedule->setParent(this);
}

TodayPage::TodayPage(TodaySchedule& schedule, Session& session, Desktop& desktop, Clock& clock,
                     QWidget* parent)
    : QWidget(parent),
      _session(session),
      _desktop(desktop),
      _clock(clock),
      _schedule(&schedule),
      _content(new QWidget),
      _column(new QVBoxLayout(_content)),
      _tick(clock.ticker(kTickEvery, this)) {
    setObjectName(QStringLiteral("todayPage"));
    QPushButton* refresh = makeButton(QStringLiteral("Refresh"), ButtonKind::outlined);
    refresh->setObjectName(QStringLiteral("refreshToday"));
    refresh->setIcon(iconImage(Icon::refreshCw, 16, colors::ink));
    connect(refresh, &QPushButton::clicked, this, &TodayPage::load);

    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(18);
    _scaffold = new PageScaffold({}, {}, {refresh}, {_content});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scaffold);

    connect(_tick, &Ticker::ticked, this, &TodayPage::tick);
    // A new day is built now if the page can be seen, else when it is next shown (the ticker then
    // finds the screen out of date).
    connect(_schedule, &TodaySchedule::changed, this, [this] {
        // A built state always starts with a greeting, so the empty string can't match it and the
        // next tick must rebuild.
        _shownState.clear();
        if (_tick->active()) rebuild();
    });
    // Shows at once what the schedule already holds, which may have been loaded well before this
    // page was made; with no day yet it shows the loading rows.
    rebuild();
    // The countdown moves only while someone can see it; reminders come from the schedule's loads.
    _onScreenWatch = std::make_unique<OnScreenWatch>(this, [this](bool onScreen) {
        if (!onScreen) return _tick->stop();
        _tick->start();
        // Brings a page that was hidden up to date right away, including a rebuild that was put
        // off meanwhile.
        tick();
    });
}

void TodayPage::load() {
    _schedule->load();
}

// There are two ways into the class room. A live or ringing call is opened by the id in the item,
// with no request; any other class is started by a post, and the room opens with the call id from
// the answer.
void TodayPage::start(const Json& item) {
    if (_starting) return;
    if (today::callLive(item)) {
        const auto callId = integerOf(member(member(item, "call"), "id"));
        if (callId) tellOfTheStudent(call::openClass(this, _session, *callId, this, {}, _clock));
        return;
    }
    Api* api = _session.api();
    const auto classId = integerOf(member(item, "id"));
    if (!api || !classId) return;
    // Set before the rebuild, so that the new buttons already show the start as on its way.
    _starting = classId;
    rebuild();
    api->post(QStringLiteral("/api/teach/sessions/%1/start/").arg(*classId), std::nullopt, this,
              [this](const ApiResult& result) {
                  // Cleared whatever the answer is, and before the rebuild, so that a failed start
                  // gives the buttons back.
                  _starting.reset();
                  rebuild();
                  const auto callId = integerOf(member(result.map(), "id"));
                  if (!result.ok() || !callId) {
                      // A 2xx without a call id has no error in it: its fields are no message.
                      showSnackBar(this, result.ok() ? kStartFailed : result.error(kStartFailed));
                      return;
                  }
                  tellOfTheStudent(call::openClass(
                      this, _session, *callId, this, [this] { load(); }, _clock));
              });
}

void TodayPage::tellOfTheStudent(QWidget* room) {
    // The cast gives null for a null pointer and for a widget of another class, and then nothing
    // is set. The handler holds the desktop and not this page, so it doesn't depend on the page
    // still being there.
    if (auto* classRoom = qobject_cast<call::ClassRoomPage*>(room))
        classRoom->setNotify([&desktop = _desktop](const QString& title, const QString& body) {
            desktop.notify(title, body);
        });
}

// The lesson belongs to the call and not to the class, so the call's id is used for the request,
// the form and the kept draft. A class that has no call yet does nothing here.
void TodayPage::logLesson(const Json& item) {
    Api* api = _session.api();
    const auto callId = integerOf(member(member(item, "call"), "id"));
    if (!api || !callId) return;
    // The call's record holds what the form needs: the student, the lesson so far, the page.
    api->get(QStringLiteral("/api/calls/%1/").arg(*callId), this,
             [this, id = *callId](const ApiResult& result) {
                 // A record without a student counts as a failure, since the form would otherwise
                 // open for student id 0.
                 if (!result.ok() || !result.map().contains("student")) {
                     showSnackBar(this, result.error(kLogFailed));
                     return;
                 }
                 const Json record = result.map();
                 // Lets the closing callback reach the form that the builder makes later. The
                 // QPointer turns null when the form is deleted, and the callback then leaves the
                 // drafts as they are.
                 auto shown = std::make_shared<QPointer<call::LessonLog>>();
                 showModalSideSheet(
                     this, QStringLiteral("Log the lesson"),
                     [this, record, id, shown](const SideSheetControls& controls) {
                         auto& unsaved = _schedule->unsavedLessons();
                         call::LessonLog::Config config;
                         config.callId = id;
                         config.studentId = integerOf(member(member(record, "student"), "id")).value_or(0);
                         config.loggedLesson = member(record, "lesson");
                         // A record without a page opens the form at page 1.
                         config.mushafPage = int(integerOf(member(record, "page")).value_or(1));
                         if (const auto kept = unsaved.find(id); kept != unsaved.end())
                             config.typed = kept->second;
                         // The draft is dropped first, then the sheet closes with a value, for
                         // which the closing callback writes nothing back. The load then fetches
                         // the day with the saved lesson.
                         config.onSaved = [this, id, done = controls.done](const Json&) {
                             _schedule->unsavedLessons().erase(id);
                             done(true);
                             load();
                         };
                         *shown = new call::LessonLog(_session, config);
                         return *shown;
                     },
                     this,
                     [this, id, shown](const std::optional<QVariant>& saved) {
                         // Closed without saving: what was typed waits for the next time.
                         if (saved || !*shown) return;
                         // When nothing is unsaved an older draft goes too; otherwise edits the
                         // teacher had undone would come back next time.
                         if ((*shown)->unsaved())
                             _schedule->unsavedLessons()[id] = (*shown)->typed();
                         else
                             _schedule->unsavedLessons().erase(id);
                     });
             });
}

// Anything rebuild shows that depends on the clock must be part of this string, or it stays stale
// on screen until some other part changes. The date is in it for the subtitle, which has to change
// at midnight.
QString TodayPage::screenState(const QDateTime& now) const {
    // What changes with the clock alone: the greeting, the next class and each row's offers.
    QString state = today::greeting(now.time().hour()) + now.date().toString(Qt::ISODate) +
                    (_starting ? QString::number(*_starting) : QString());
    const QList<const Json*> all = classes();
    state += today::NextClass::state(today::_next(all, now), now);
    for (const Json* item : all) state += today::ClassRow::state(*item, now);
    return state;
}

void TodayPage::tick() {
    const QDateTime now = _clock.now();
    if (screenState(now) != _shownState) return rebuild();
    // Reached when only the countdown can differ, so the widgets stay in place. There is no hero
    // until a day has been loaded.
    if (_hero) _hero->setNow(now);
}

void TodayPage::rebuild() {
    // One moment serves the state and all the widgets. With two readings, a class could become
    // startable between them and the stored state would not match what is on screen.
    const QDateTime now = _clock.now();
    _shownState = screenState(now);
    _scaffold->setTitle(today::greeting(now.time().hour()) + QStringLiteral(", ") +
                        firstName(_session.name()));
    const std::optional<Json>& day = today();
    const QString zone = day ? plainText(member(member(*day, "teacher"), "timezone")) : QString();
    _scaffold->setSubtitle(today::subtitle(now.date(), zone));

    // Taking an item out of the layout leaves its widget alive, so the two are deleted separately;
    // takeAt gives null when the column is empty.
    while (QLayoutItem* item = _column->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            // Not deleted at once, because a click on a button in this column can lead here
            // through start while that button is still sending its signal. It is hidden first so
            // that it doesn't show until then.
            old->deleteLater();
        }
        delete item;
    }
    if (!error().isEmpty()) {
        auto* notice = new Notice(error(), Tone::red, Icon::alertCircle);
        notice->setObjectName(QStringLiteral("todayError"));
        _column->addWidget(notice);
    }
    // If the first load fails, the notice stands above the loading rows, and the ticker's next
    // load tries again.
    if (!day) {
        _column->addWidget(new LoadingRows(5));
        return;
    }
    const QList<const Json*> all = classes();
    _hero = new today::NextClass(today::_next(all, now), now, _starting,
                                 [this](const Json& item) { start(item); });
    _column->addWidget(_hero);
    // Until a summary has arrived the figures are left out, and the rest of the page doesn't wait
    // for them.
    if (summary()) _column->addWidget(today::monthFigures(*summary()));

    auto* count = new Tag(today::classCount(all.size()), Tone::grey);
    count->setObjectName(QStringLiteral("classCount"));
    QWidget* body = nullptr;
    if (all.isEmpty()) {
        body = new EmptyState(
            QStringLiteral("No classes today"),
            QStringLiteral("Enjoy the day. New classes appear here as soon as the office books them."),
            Icon::calendarCheck);
    } else {
        QList<QWidget*> rows;
        for (const Json* item : all) {
            // Both of the row's callbacks may run after a load has replaced the day, so they carry
            // the item itself.
            const Json kept = *item;
            rows << new today::ClassRow(
                *item, now, _starting, [this, kept] { start(kept); }, [this, kept] { logLesson(kept); });
        }
        body = dividedList(rows);
    }
    auto* panel = new Panel(body, 20, QStringLiteral("Today's classes"), count);
    panel->setObjectName(QStringLiteral("todaysClasses"));
    _column->addWidget(panel);
}

bool TodayPage::ticking() const {
    return _tick->active();
}

}  // namespace tlv::tutor
