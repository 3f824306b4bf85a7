#include "call/class_room/class_room_page.h"

#include "academy/api.h"
#include "academy/session.h"
#include "base/async.h"
#include "call/class_room/class_header.h"
#include "call/class_room/class_room_rules.h"
#include "call/class_room/ended_summary.h"
#include "call/class_room/live_panel.h"
#include "call/lesson_log/lesson_log.h"
#include "call/mushaf/mushaf_view.h"
#include "platform/platform_services.h"
#include "platform/stay_awake.h"
#include "shell/app_shell.h"
#include "style/icons.h"
#include "style/theme.h"
#include "widgets/buttons.h"
#include "widgets/dialog.h"
#include "widgets/notice.h"
#include "widgets/snack_bar.h"
#include "widgets/spinner.h"
#include "widgets/text_block.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tlv::call {
namespace {

// A screen with its parts one below the other in the middle.
QWidget* centred(const QList<QWidget*>& children) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(16);
    layout->addStretch(1);
    for (QWidget* child : children) layout->addWidget(child, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return box;
}

QPushButton* action(const QString& text, ButtonKind kind, const QString& name,
                    std::optional<Icon> icon = {}) {
    QPushButton* button = makeButton(text, kind);
    button->setObjectName(name);
    if (icon) {
        button->setIcon(iconImage(*icon, 16, kind == ButtonKind::gold ? colors::ink : colors::white));
        button->setIconSize(QSize(16, 16));
    }
    return button;
}

}  // namespace

const QString ClassRoomPage::kUnavailableText = QStringLiteral("This class isn't available.");

ClassRoomPage::ClassRoomPage(Session& session, long long callId, Clock& clock, QWidget* parent)
    : QWidget(parent),
      _session(session),
      _callId(callId),
      _clock(clock),
      _pages(&MushafPages::instance()),
      _opened(clock.now()),
      _heard(_opened),
      _screens(new QStackedLayout),
      _loadingProblem(makeText({}, {TLV::text(15), colors::body}, {0, Qt::AlignHCenter},
                               QStringLiteral("classLoadingProblem"))),
      _unavailableText(makeText({}, {TLV::text(16, QFont::DemiBold), colors::body}, {0, Qt::AlignHCenter},
                                QStringLiteral("classUnavailable"))),
      _class(new QWidget),
      _header(new ClassHeader),
      _unreachable(new Notice(ApiResult::kConnectionText, Tone::red, Icon::wifiOff)),
      _poll(clock.ticker(kPollEvery, this)),
      _heartbeat(clock.ticker(kHeartbeatEvery, this)),
      _clockTick(clock.ticker(kClockEvery, this)) {
    setObjectName(QStringLiteral("classRoom"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors::page);
    setPalette(palette);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 0);
    outer->addLayout(_screens);
    // Every screen has a way back: the loading one and "not available" too.
    _loadingProblem->hide();
    _loading = centred({new Spinner(colors::teal, 40), _loadingProblem, backButton()});
    _screens->addWidget(_loading);
    _screens->addWidget(centred({_unavailableText, backButton()}));
    auto* classColumn = new QVBoxLayout(_class);
    classColumn->setContentsMargins(0, 0, 0, 0);
    classColumn->setSpacing(16);
    classColumn->addWidget(_header);
    // The class and its video go on while the academy is out of reach; this says so.
    _unreachable->setObjectName(QStringLiteral("academyUnreachable"));
    _unreachable->hide();
    classColumn->addWidget(_unreachable);
    _screens->addWidget(_class);

    connect(_poll, &Ticker::ticked, this, &ClassRoomPage::load);
    connect(_heartbeat, &Ticker::ticked, this, &ClassRoomPage::heartbeat);
    connect(_clockTick, &Ticker::ticked, this, &ClassRoomPage::tick);
    _poll->start();
    _heartbeat->start();
    _clockTick->start();
    load();
    refresh();
}

MushafView* ClassRoomPage::mushaf() const {
    return _mushaf;
}

LessonLog* ClassRoomPage::lessonLog() const {
    return _endedLesson ? _endedLesson.data() : _liveLesson.data();
}

void ClassRoomPage::setPageRange(const QString& first, const QString& last) {
    // Kept without a rebuild; the lesson log's "Fill from this page" follows it.
    _pageRange = {first, last};
    if (_liveLesson) _liveLesson->setPageRange(_pageRange);
}

LivePanel* ClassRoomPage::livePanel() const {
    return _live;
}

EndedSummary* ClassRoomPage::endedSummary() const {
    return _ended;
}

QString ClassRoomPage::base() const {
    return QStringLiteral("/api/calls/%1/").arg(_callId);
}

QString ClassRoomPage::status() const {
    return _record ? textField(*_record, "status").value_or(QString()) : QString();
}

void ClassRoomPage::load() {
    Api* api = _session.api();
    if (!api) return;
    const quint64 asked = ++_asked;
    api->get(base(), this, [this, asked](const ApiResult& result) {
        _answered = true;
        heardFrom(result);
        if (result.ok()) {
            showProblem({});
            return takeAnswer(asked, result.map());
        }
        if (result.status() == 404 && asked > _applied) {
            _unavailable = kUnavailableText;
            refresh();
            return;
        }
        // Polls go on; the loading screen says why it has nothing yet.
        showProblem(result.error());
    });
}

bool ClassRoomPage::replaces(const Json& record) const {
    // A record that can't be read never replaces one that can: the class goes on as it was.
    return wellFormed(record) || !_record || !wellFormed(*_record);
}

void ClassRoomPage::take(const Json& record) {
    if (!replaces(record)) return;
    _applied = _asked;
    apply(record);
}

void ClassRoomPage::takeAnswer(quint64 asked, const Json& record) {
    if (asked <= _applied || !replaces(record)) return;
    _applied = asked;
    apply(record);
}

void ClassRoomPage::apply(const Json& record) {
    const Json& video = member(record, "video");
    const QString state = textField(video, "state").value_or(QString());
    const Json before = _record.value_or(Json());
    _record = record;
    tellOfTheStudent(before, record);
    // A confirmation about a status that is gone closes unanswered.
    if (_asking && status() != _askedAbout) delete _asking.data();
    // The video stays connected with what it started with until the server says it is elsewhere.
    if (video.is_object() && state == QStringLiteral("ready") && !_video) _video = video;
    if (video.is_object() && state == QStringLiteral("elsewhere")) _video.reset();
    // Bounded, so the clock's count from it never overflows.
    if (const auto elapsed = integerOf(member(record, "elapsed_seconds")))
        _elapsed = boundedSeconds(*elapsed);
    refresh();
}

void ClassRoomPage::act(const QString& action, const Json& body) {
    Api* api = _session.api();
    if (!api) return;
    const quint64 asked = ++_asked;
    api->post(base() + action + u'/', body, this, [this, asked](const ApiResult& result) {
        heardFrom(result);
        if (!result.ok()) {
            showSnackBar(this, result.error());
            return;
        }
        takeActionAnswer(asked, result.map());
    });
}

void ClassRoomPage::takeActionAnswer(quint64 asked, const Json& record) {
    if (asked <= _actionApplied || !replaces(record)) return;
    _actionApplied = asked;
    _applied = _asked;
    apply(record);
}

void ClassRoomPage::tellOfTheStudent(const Json& before, const Json& now) {
    // Only while the teacher may not see it: the window hidden, minimised or behind another.
    if (!_notify || (isVisible() && window()->isActiveWindow() && !window()->isMinimized())) return;
    const QString news = presenceNews(before, now, plainText(member(member(now, "student"), "name")));
    if (!news.isEmpty()) _notify(news, QStringLiteral("Open Tilavo Teacher to go back to the class."));
}

void ClassRoomPage::heartbeat() {
    Api* api = _session.api();
    if (!api || status() != QStringLiteral("live")) return;
    const Json body = {{"audio", "unknown"}, {"quality", toStdString(_quality)}, {"install", ""}};
    api->post(base() + QStringLiteral("heartbeat/"), body, this, [](const ApiResult&) {});
}

void ClassRoomPage::heardFrom(const ApiResult& result) {
    if (result.status() == 0) return;  // no answer at all
    _heard = _clock.now();
    _unreachable->hide();
}

void ClassRoomPage::showProblem(const QString& problem) {
    _problem = problem;
    _loadingProblem->setText(problem);
    _loadingProblem->setVisible(!problem.isEmpty());
}

QPushButton* ClassRoomPage::backButton() {
    QPushButton* back =
        action(QStringLiteral("Back to today"), ButtonKind::gold, QStringLiteral("backToToday"));
    connect(back, &QPushButton::clicked, this, &ClassRoomPage::left);
    return back;
}

void ClassRoomPage::tick() {
    // Loading with no answer at all, not even a failure: the academy can't be reached.
    if (!_answered && _problem.isEmpty() && _opened.msecsTo(_clock.now()) >= kNoAnswerAfter.count())
        showProblem(ApiResult::kConnectionText);
    if (_record && _heard.msecsTo(_clock.now()) >= kUnreachableAfter.count()) _unreachable->show();
    if (status() != QStringLiteral("live")) return;
    ++_elapsed;
    refresh();
}

void ClassRoomPage::setAudioOnly(bool on) {
    _audioOnly = on;
    refresh();
}

ClassRoomPage::~ClassRoomPage() {
    keepAwake(false);
}

void ClassRoomPage::keepAwake(bool live) {
    StayAwake* stayAwake = platformServices().stayAwake;
    if (live == _keptAwake || !stayAwake) return;
    _keptAwake = live;
    if (live)
        stayAwake->hold(QStringLiteral("A class is live"));
    else
        stayAwake->release();
}

void ClassRoomPage::refresh() {
    if (!_record || !wellFormed(*_record)) {
        _unavailableText->setText(_record ? kUnavailableText : _unavailable);
        _screens->setCurrentIndex(_record || !_unavailable.isEmpty() ? 1 : 0);
        return;
    }
    const Json& record = *_record;
    const QString status = this->status();
    const long long minutes = integerOf(member(record, "minutes")).value_or(0);
    const QString name = plainText(member(member(record, "student"), "name"));
    const bool live = status == QStringLiteral("live");
    keepAwake(live);
    _header->show({name, subtitle(record), status, statusLabel(record),
                   live ? std::optional<long long>(_elapsed) : std::nullopt, minutes});
    showActions(status);

    if (status == QStringLiteral("ended"))
        showEnded(record);
    else
        showLive(record, name, minutes);
    _screens->setCurrentIndex(2);
}

void ClassRoomPage::showLive(const Json& record, const QString& name, long long minutes) {
    if (_ended) {
        _ended->hide();
        _ended->deleteLater();
    }
    const int page = int(integerOf(member(record, "page")).value_or(1));
    if (!_live) {
        _live = new LivePanel(
            _session, [this](bool on) { setAudioOnly(on); },
            [this](const QString& quality) { setQuality(quality); });
        static_cast<QVBoxLayout*>(_class->layout())->addWidget(_live, 1);
        MushafView::Callbacks callbacks;
        callbacks.onPage = [this](int number) { act(QStringLiteral("page"), {{"page", number}}); };
        callbacks.onScript = [this](const QString& script) {
            act(QStringLiteral("page"),
                {{"page", integerOf(member(*_record, "page")).value_or(1)}, {"script", toStdString(script)}});
        };
        callbacks.onMistake = [this](int surah, int ayah, const QString& kind) {
            act(QStringLiteral("mistake"), {{"surah", surah}, {"ayah", ayah}, {"kind", toStdString(kind)}});
        };
        callbacks.onRange = [this](const QString& first, const QString& last) { setPageRange(first, last); };
        _mushaf = new MushafView(callbacks, *_pages);
        _live->mushafSlot()->layout()->addWidget(_mushaf);
        // One lesson log for the whole call, whatever the polls bring.
        LessonLog::Config lesson;
        lesson.callId = _callId;
        lesson.studentId = integerOf(member(member(record, "student"), "id")).value_or(0);
        lesson.loggedLesson = member(record, "lesson");
        lesson.mushafPage = page;
        lesson.pageRange = _pageRange;
        lesson.onSaved = [this](const Json& call) { take(call); };
        _liveLesson = new LessonLog(_session, lesson);
        _live->lessonSlot()->layout()->addWidget(_liveLesson);
    }
    const QList<Mistake> mistakes = mistakesOf(record);
    QSet<QString> marked;
    for (const Mistake& mistake : mistakes) marked.insert(mistake.key);
    if (page != _mushaf->mushafPage()) {
        // The range is the page shown's: none while another page loads (or if it fails); the
        // Mushaf reports the new one once it is shown.
        _pageRange.reset();
        if (_liveLesson) _liveLesson->setPageRange(_pageRange);
    }
    _mushaf->show(page, plainText(member(record, "script")), marked);
    _liveLesson->setMushafPage(page);
    _live->show({record, name, _video, _audioOnly, timeFlags(status(), minutes, _elapsed), mistakes});
}

void ClassRoomPage::showEnded(const Json& record) {
    // The live panel goes, with the video; its lesson log, with whatever the teacher typed, moves to
    // the summary.
    if (_live) {
        if (_liveLesson) {
            _liveLesson->hide();
            _liveLesson->setParent(this);
            _liveLesson->setPageRange(std::nullopt);  // no Mushaf page any more
            _endedLesson = _liveLesson;
        }
        _live->hide();
        _live->deleteLater();
    }
    if (!_ended) {
        _ended = new EndedSummary;
        static_cast<QVBoxLayout*>(_class->layout())->addWidget(_ended, 1);
    }
    if (_endedLesson) _ended->setLessonLog(_endedLesson);
    _ended->show(record, _endedLesson && _endedLesson->unsaved());
    if (!_ended->lessonLog() && _endedLesson) {
        // Neither asked for nor holding unsaved work: the summary dropped it.
        _endedLesson = nullptr;
    }
    // An answered class whose lesson is missing gets a lesson log of its own in the summary.
    if (_ended->asksForLesson() && !_endedLesson) {
        LessonLog::Config lesson;
        lesson.callId = _callId;
        lesson.studentId = integerOf(member(member(record, "student"), "id")).value_or(0);
        lesson.mushafPage = int(integerOf(member(record, "page")).value_or(1));
        lesson.onSaved = [this](const Json& call) { take(call); };
        _endedLesson = new LessonLog(_session, lesson);
        _ended->setLessonLog(_endedLesson);
    }
}

void ClassRoomPage::showActions(const QString& status) {
    if (_actionsShown && status == _shownStatus) return;
    _actionsShown = true;
    _shownStatus = status;
    QList<QWidget*> buttons;
    if (status == QStringLiteral("missed") || status == QStringLiteral("declined")) {
        QPushButton* ring =
            action(QStringLiteral("Ring again"), ButtonKind::gold, QStringLiteral("ringAgain"), Icon::phone);
        connect(ring, &QPushButton::clicked, this, [this] { act(QStringLiteral("ring")); });
        buttons << ring;
    }
    if (status == QStringLiteral("live")) {
        QPushButton* declined = action(QStringLiteral("Student declined"), ButtonKind::outlinedOnNavy,
                                       QStringLiteral("studentDeclined"));
        connect(declined, &QPushButton::clicked, this, [this] {
            const QString name = plainText(member(member(*_record, "student"), "name"));
            confirm(
                QStringLiteral("End the class as declined?"),
                QStringLiteral("Use this when ") + name +
                    QStringLiteral(
                        " asked to stop during the class. The class ends now and is recorded as declined.") +
                    unsavedNote(),
                QStringLiteral("End as declined"), [this] { act(QStringLiteral("declined")); });
        });
        buttons << declined;
    }
    if (status == QStringLiteral("ended")) {
        buttons << backButton();
    } else {
        QPushButton* end =
            action(QStringLiteral("End class"), ButtonKind::danger, QStringLiteral("endClass"));
        connect(end, &QPushButton::clicked, this, &ClassRoomPage::endClass);
        buttons << end;
    }
    _header->setActions(buttons);
}

void ClassRoomPage::endClass() {
    if (status() != QStringLiteral("live")) return act(QStringLiteral("end"));
    confirm(QStringLiteral("End the class?"),
            QStringLiteral("The class ends for both of you.") + unsavedNote(), QStringLiteral("End class"),
            [this] { act(QStringLiteral("end")); });
}

QString ClassRoomPage::unsavedNote() const {
    if (!_liveLesson || !_liveLesson->unsaved()) return {};
    return QStringLiteral(
        " The lesson log isn't saved yet: it stays open after the class so you can save it.");
}

void ClassRoomPage::confirm(const QString& title, const QString& text, const QString& confirmLabel,
                            std::function<void()> yes) {
    if (_asking) return;
    // The dialog belongs to this token: deleting it closes the dialog without an answer.
    auto* asking = new QObject(this);
    _asking = asking;
    _askedAbout = status();
    showDialog(
        this, title, text, QStringLiteral("Not now"), confirmLabel, asking,
        [this, asking, yes = std::move(yes)](bool confirmed) {
            _asking = nullptr;
            asking->deleteLater();
            if (confirmed) yes();
        },
        ButtonKind::danger);
}

QList<QPushButton*> ClassRoomPage::actionButtons() const {
    QList<QPushButton*> buttons;
    for (QPushButton* button : _header->findChildren<QPushButton*>())
        if (button->isVisibleTo(_header) || !button->isHidden()) buttons << button;
    return buttons;
}

namespace {

// The class room shown in `window`, if any (a replaced one on its way out is not).
ClassRoomPage* roomIn(QWidget* window) {
    for (ClassRoomPage* room : window->findChildren<ClassRoomPage*>())
        if (!room->isHidden()) return room;
    return nullptr;
}

const char* const kFormerlyMaximized = "tlvFormerlyMaximized";

}  // namespace

QWidget* openClass(QWidget* context, Session& session, long long callId, const QObject* receiver,
                   std::function<void()> closed, Clock& clock) {
    QWidget* window = context->window();
    AppShell* shell = nullptr;
    for (QWidget* w = context; w && !shell; w = w->parentWidget()) shell = qobject_cast<AppShell*>(w);
    Continuation<> done(receiver, std::move(closed));

    // One class room at a time. The call shown already is brought forward, not opened twice.
    ClassRoomPage* shown = roomIn(window);
    if (shown && shown->callId() == callId) {
        if (shell)
            shell->showAbove(shown);
        else
            shown->raise();
        QObject::connect(shown, &ClassRoomPage::left, shown, [done] { done(); });
        return shown;
    }
    // Another call takes the place of the one shown; the window's former size is the one from before
    // the first of them.
    const bool wasMaximized = shown ? shown->property(kFormerlyMaximized).toBool() : window->isMaximized();
    if (!wasMaximized) window->showMaximized();

    auto* page = new ClassRoomPage(session, callId, clock);
    page->setProperty(kFormerlyMaximized, wasMaximized);
    if (shown) {
        shown->hide();
        shown->deleteLater();
    }
    if (shell) {
        shell->showAbove(page);
    } else {
        // No shell around (a page on its own): the class room covers the window.
        page->setParent(window);
        page->setGeometry(window->rect());
        page->show();
        page->raise();
    }

    const QPointer<QWidget> windowAlive(window);
    // However the last class room goes (Back to today, or the shell going on sign-out), the window
    // gets its former size back; a moment later, so that a window on its way out is left alone.
    QObject::connect(page, &QObject::destroyed, qApp, [windowAlive, wasMaximized] {
        QMetaObject::invokeMethod(
            qApp,
            [windowAlive, wasMaximized] {
                if (windowAlive && !wasMaximized && windowAlive->isMaximized() && !roomIn(windowAlive))
                    windowAlive->showNormal();
            },
            Qt::QueuedConnection);
    });
    QObject::connect(page, &ClassRoomPage::left, page, [page, done] {
        page->hide();
        page->deleteLater();
        done();
    });
    return page;
}

}  // namespace tlv::call
