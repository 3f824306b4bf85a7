// tour [DIR]: renders every screen and state built so far to PNG files, headless, against an
// in-process demo academy. The pictures are how we look at our screens.
#include "academy/api.h"
#include "academy/session.h"
#include "call/class_room/class_room_page.h"
#include "call/devices/device_rules.h"
#include "call/lesson_log/lesson_log.h"
#include "call/mushaf/mushaf_page_view.h"
#include "call/mushaf/mushaf_pages.h"
#include "call/mushaf/mushaf_view.h"
#include "call/room/frame_track.h"
#include "call/room/janus_room.h"
#include "call/room/janus_session.h"
#include "call/video_stage/screen_picker.h"
#include "call/video_stage/stage_picture.h"
#include "call/video_stage/video_stage.h"
#include "call/video_stage/video_stage_rules.h"
#include "call/video_stage/video_view.h"
#include "demo_academy.h"
#include "desktop/desktop.h"
#include "desktop/updater.h"
#include "gallery_page.h"
#include "main.h"
#include "messages/contact_tile.h"
#include "messages/messages_page.h"
#include "messages/thread.h"
#include "net/qt_network.h"
#include "platform/installer_trust.h"
#include "platform/linux/xdg_autostart.h"
#include "platform/memory_stores.h"
#include "platform/platform_services.h"
#include "platform/url_launcher.h"
#include "shell/app_shell.h"
#include "shell/sidebar.h"
#include "sign_in/academy_code.h"
#include "sign_in/auth_gate.h"
#include "sign_in/mark.h"
#include "sign_in/sign_in_form.h"
#include "simulated_student.h"
#include "style/theme.h"
#include "teacher_session.h"
#include "today/class_row.h"
#include "tour_screens.h"
#include "widgets/notice.h"
#include "widgets/side_sheet.h"
#include "widgets/snack_bar.h"
#include "widgets/text_area.h"
#include "widgets/text_field.h"

#include <algorithm>
#include <functional>
#include <memory>

#include <QAbstractAnimation>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace tlv;

// Answers true for each address and opens nothing, so a link clicked during the tour can't start a
// browser on the machine that runs it.
class NoBrowser : public UrlLauncher {
public:
    bool open(const QUrl&) override { return true; }
};

// The tour never starts what it downloads; it only shows the banner saying it would.
class TourTrust : public InstallerTrust {
public:
    // The path isn't looked at. This goes together with the startProcess in makeUpdater, which
    // launches nothing.
    bool trusted(const QString&) override { return true; }
};

// The tour runs outside any event loop, so it hands over what deleteLater left behind itself.
void pump(int ms) {
    // processEvents returns as soon as the queue is empty, so ms is an upper limit and not a wait.
    // Callers that need time to pass loop over this function.
    QApplication::processEvents(QEventLoop::AllEvents, ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Tests the condition before pumping, so one that already holds returns at once, and tests it
// again before giving up after ms. The condition runs many times: it must bear repeating, and
// several callers use it to store the widget it finds.
bool waitUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        pump(20);
        QThread::msleep(2);
    }
    return true;
}

// Keeps events flowing for a fixed time, whatever happens meanwhile. It suits layout and repaint,
// which offer no condition to wait for; where there is one, waitUntil is quicker and also reports
// failure.
void settle(int ms = 60) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) pump(10);
}

// Walks the app through its scenes against one demo academy that runs in the same process. The
// server, the stores and the registered platform services are shared by the scenes, so a scene
// that changes a server setting puts it back before the next one starts. Steps go through check(),
// which records a failure and lets the tour continue with the remaining pictures.
class Tour {
public:
    explicit Tour(QString dir) : _dir(std::move(dir)) {
        // The server starts first because port 0 lets it pick a free port, and lookupOrigin, used
        // just below, has to name that port.
        _server.start(0);
        _pages = std::make_unique<call::MushafPages>(
            call::MushafPages::Config{QString::fromStdString(_server.lookupOrigin()), _mushafCache.path()});
        // Registers pointers to members, so the services stay usable just as long as this Tour
        // exists.
        registerPlatformServices({&_preferences, &_secrets, &_urls});
    }

    // The order matters at the end: building() drops the app's window, and unreachablePages()
    // stops the server for good. One failed check anywhere makes the exit code 1, while the
    // pictures that did succeed are still written and counted.
    int run() {
        signInScreens();
        shell();
        newTeacherPages();
        oddDataPages();
        classRoom();
        videoStage();
        officeActions();
        messages();
        updateBanner();
        building();
        unreachablePages();
        QTextStream(stdout) << "tour: " << _written << " pictures in " << QDir(_dir).absolutePath() << '\n';
        return _failed ? 1 : 0;
    }

private:
    // A fresh app window on a fresh session, like a first start on a new PC.
    void freshApp(QSize size = {1280, 720}) {
        // The window was given references to the session and the updater, so it goes first; the
        // new ones are built in the opposite order. The stores are emptied after the old session
        // is gone, so nothing it wrote carries over into the new start.
        _window.reset();
        _session.reset();
        _updater.reset();
        _preferences.entries.clear();
        _secrets.entries.clear();
        Session::Config config = tutor::teacherSessionConfig(buildSettings());
        // Replaces the lookup address of the build's settings, so the academy code is looked up at
        // the demo server.
        config.lookupOrigin = QString::fromStdString(_server.lookupOrigin());
        _session = std::make_unique<Session>(config, _preferences, _secrets);
        _updater = makeUpdater();
        _window = std::make_unique<tutor::TeacherApp>(*_session, *_updater, _desktop);
        _window->resize(size);
        _window->show();
        settle();
    }

    // Waits for the session's callback. After freshApp the stores are empty, so there is no
    // earlier sign-in to bring back and the academy code screen comes next.
    void restore() {
        bool restored = false;
        _session->restore(_window.get(), [&] { restored = true; });
        check(waitUntil([&] { return restored; }), "restore");
        settle();
    }

    // Gives the first match below the window, or null when that screen isn't up. Callers that
    // dereference the result have to wait for the screen first, as chooseAcademy does.
    template <typename T>
    T* find() {
        return _window->findChild<T*>();
    }

    // Running animations (a floating label, a sheet sliding in) are let finish first, so every
    // picture shows a state the teacher would rest on.
    void shot(const QString& name, QWidget* widget = nullptr) {
        // The first settle gives animations time to start, since one that hasn't begun would not
        // be seen as running. The wait for them ends after 3 seconds and its result is ignored: a
        // widget that animates without end is pictured as it is.
        settle();
        QWidget* target = widget ? widget : _window.get();
        waitUntil(
            [&] {
                const auto animations = target->findChildren<QAbstractAnimation*>();
                return std::none_of(animations.begin(), animations.end(), [](QAbstractAnimation* a) {
                    return a->state() == QAbstractAnimation::Running;
                });
            },
            3000);
        settle(30);
        const QString path = QDir(_dir).filePath(name + QStringLiteral(".png"));
        // grab() renders the widget itself, so no real screen is needed, and save() takes the
        // format from the .png ending. A repeated name overwrites the earlier picture but still
        // counts as written.
        if (target->grab().save(path)) {
            ++_written;
        } else {
            check(false, "write " + name);
        }
    }

    // Does not stop the tour; code after a check has to cope with the step having failed. Word the
    // text so that it reads on from "could not", as in "could not load today".
    void check(bool ok, const QString& what) {
        if (ok) return;
        _failed = true;
        QTextStream(stderr) << "tour: could not " << what << '\n';
    }

    void typeCode(const QString& code) {
        auto* form = find<sign_in::AcademyCode>();
        form->codeField()->edit()->setText(code);
        form->submit();
    }

    // The presence of a SignIn widget is the sign that the lookup worked, so this fits a code the
    // demo knows. A refused code keeps the code screen up and would run into the timeout.
    void chooseAcademy(const QString& code) {
        typeCode(code);
        check(waitUntil([&] { return find<sign_in::SignIn>() != nullptr; }),
              "open the sign-in screen of " + code);
    }

    void signInScreens() {
        freshApp();
        shot(QStringLiteral("01-starting"));
        restore();
        shot(QStringLiteral("02-academy-code"));
        find<sign_in::AcademyCode>()->submit();
        shot(QStringLiteral("03-academy-code-empty-error"));
        // The academy answers slowly here, so the busy state is what the picture shows.
        _server.setSlowAccounts(std::chrono::milliseconds(2000));
        typeCode(QStringLiteral("DEMO"));
        shot(QStringLiteral("04-academy-code-busy"));
        // Checked after the picture on purpose: if the button were enabled again, the answer had
        // already come and the picture might not show the busy state.
        check(!find<sign_in::AcademyCode>()->continueButton()->isEnabled(), "hold the lookup busy");
        check(waitUntil([&] { return find<sign_in::SignIn>() != nullptr; }), "choose DEMO");
        _server.setSlowAccounts(std::chrono::milliseconds(0));

        freshApp();
        restore();
        typeCode(QStringLiteral("NOPE"));
        // A refused lookup opens no new screen, so the button coming back is what marks its end.
        check(waitUntil([&] { return find<sign_in::AcademyCode>()->continueButton()->isEnabled(); }),
              "look up NOPE");
        shot(QStringLiteral("05-academy-code-not-found"));

        chooseAcademy(QStringLiteral("DEMO"));
        // The logo is fetched separately from the form, so without this wait the picture could
        // show the mark before its logo arrived.
        check(waitUntil([&] { return find<sign_in::Mark>()->showsLogo(); }), "load the academy logo");
        shot(QStringLiteral("06-sign-in-1280"));
        _window->resize(860, 720);
        shot(QStringLiteral("07-sign-in-860"));
        _window->resize(1280, 720);

        // This one form is used for the rest of the demo academy's sign-ins, through two refusals
        // and the code step, so the pictures also show what it keeps between attempts.
        auto* form = find<sign_in::SignIn>();
        form->emailField()->edit()->setText(QStringLiteral("amina@noor.example"));
        form->passwordField()->edit()->setText(QStringLiteral("not her password"));
        _server.setSlowAccounts(std::chrono::milliseconds(2000));
        form->submit();
        shot(QStringLiteral("08-sign-in-busy"));
        check(!form->signInButton()->isEnabled(), "hold the sign-in busy");
        check(waitUntil([&] { return form->signInButton()->isEnabled(); }), "fail a sign-in");
        _server.setSlowAccounts(std::chrono::milliseconds(0));
        shot(QStringLiteral("09-sign-in-wrong-password"));
        form->revealButton()->click();
        shot(QStringLiteral("10-sign-in-password-shown"));

        form->emailField()->edit()->setText(QStringLiteral("yusuf@noor.example"));
        form->passwordField()->edit()->setText(QStringLiteral("bismillah"));
        form->submit();
        // This account has a second step, so the right password leads to the code step and not
        // into the app.
        check(waitUntil([&] { return form->codeStep(); }), "reach the code step");
        shot(QStringLiteral("11-code-step"));
        form->codeField()->edit()->setText(QStringLiteral("000 000"));
        form->submit();
        check(waitUntil([&] { return form->continueButton()->isEnabled(); }), "fail a code");
        shot(QStringLiteral("12-code-step-wrong-code"));
        form->backButton()->click();
        shot(QStringLiteral("13-back-keeps-the-error"));

        // Just the email is replaced here and in the next attempt. Both rely on the form still
        // holding the password typed for the account before, so clearing that field on a failed
        // attempt would break these steps.
        form->emailField()->edit()->setText(QStringLiteral("khadija@noor.example"));
        form->submit();
        check(waitUntil([&] { return form->signInButton()->isEnabled(); }), "refuse a parent");
        shot(QStringLiteral("14-parent-refused"));

        form->emailField()->edit()->setText(QStringLiteral("amina@noor.example"));
        form->submit();
        check(waitUntil([&] { return _session->me().has_value(); }), "sign Amina in");
        shot(QStringLiteral("15-signed-in"));

        freshApp();
        restore();
        chooseAcademy(QStringLiteral("HUDA"));
        settle(400);  // the logo request fails; the crescent stays
        shot(QStringLiteral("16-logo-fails-long-name"));
    }

    void shell() {
        // The class's devices in Settings come from the tour's own.
        const PlatformServices before = platformServices();
        PlatformServices services = before;
        services.roomClient = &_devices;
        registerPlatformServices(services);
        const auto restoreServices = qScopeGuard([before] { registerPlatformServices(before); });
        freshApp();
        restore();
        chooseAcademy(QStringLiteral("DEMO"));
        auto* form = find<sign_in::SignIn>();
        form->emailField()->edit()->setText(QStringLiteral("amina@noor.example"));
        form->passwordField()->edit()->setText(QStringLiteral("bismillah"));
        form->submit();
        check(waitUntil([&] { return find<AppShell>() != nullptr; }), "open the shell");
        // Has to come after the sign-in, because freshApp empties the preferences, and before the
        // settings page is pictured.
        chooseTourDevices();
        auto* shell = find<AppShell>();
        const auto& entries = shell->sidebar()->entries();
        // The file number follows the place in the sidebar: entry 0 gives a name starting
        // 40-shell, entry 11 one starting 51-shell. Adding entries moves later numbers towards 52
        // and 53, which are used elsewhere.
        for (int i = 0; i < entries.size(); ++i) {
            shell->select(i);
            settle(80);
            const QString name = entries[i]->text().toLower().replace(u' ', u'-');
            shot(QStringLiteral("%1-shell-%2").arg(40 + i).arg(name));
        }
        // The smallest window: two student columns, a narrow week, wrapped warnings.
        _window->resize(860, 720);
        const QList<std::pair<int, QString>> narrow{{1, QStringLiteral("weekly-timetable")},
                                                    {2, QStringLiteral("my-students")},
                                                    {8, QStringLiteral("complaints")}};
        // Three pages give 53, 54 and 55; the settings picture after them is numbered 56 by hand.
        int number = 53;
        for (const auto& [index, name] : narrow) {
            shell->select(index);
            settle(300);
            shot(QStringLiteral("%1-narrow-%2").arg(number++).arg(name));
        }
        // Settings, tall enough to show the class's sound and camera.
        _window->resize(1280, 1040);
        // The settings page is found by its place in the sidebar, so this number has to follow if
        // entries move.
        shell->select(11);
        settle(300);
        shot(QStringLiteral("56-settings-class-devices"));
        _window->resize(1280, 720);
        shell->select(0);
        shell->confirmSignOut();
        settle(120);
        // The dialog is a layer inside the app's window, over the shell.
        auto* dialog = _window->findChild<QWidget*>(QStringLiteral("dialog"));
        check(dialog != nullptr, "open the sign-out dialog");
        shot(QStringLiteral("60-sign-out-dialog"));
        // Choosing to stay closes the dialog without signing out.
        if (auto* stay = _window->findChild<QPushButton*>(QStringLiteral("dialogCancel"))) stay->click();
    }

    // The teacher chose a headset microphone and a webcam earlier (the tour's devices).
    void chooseTourDevices() {
        // The choice goes into the preferences, which is where the app's own choice is kept, so no
        // device sheet has to be opened for it.
        call::devices::saveDevice(&_preferences, call::MediaDevice::Kind::microphone,
                                  QStringLiteral("usb-headset-mic"));
        call::devices::saveDevice(&_preferences, call::MediaDevice::Kind::camera,
                                  QStringLiteral("hd-webcam"));
    }

    // A complete first start for one account. It returns once the shell exists, while the page
    // inside may still be loading, so callers wait for their own widget. An account with a second
    // step would stop at the code and run into the timeout.
    void signInAs(const QString& code, const QString& email) {
        freshApp();
        restore();
        chooseAcademy(code);
        auto* form = find<sign_in::SignIn>();
        form->emailField()->edit()->setText(email);
        form->passwordField()->edit()->setText(QStringLiteral("bismillah"));
        form->submit();
        check(waitUntil([&] { return find<AppShell>() != nullptr; }), "open the shell of " + email);
    }

    // The record pages' entries, by their place in the sidebar.
    static const QList<std::pair<int, QString>>& recordEntries() {
        static const QList<std::pair<int, QString>> entries{
            {1, QStringLiteral("weekly-timetable")}, {2, QStringLiteral("my-students")},
            {3, QStringLiteral("monthly-reports")},  {4, QStringLiteral("call-history")},
            {6, QStringLiteral("my-salary")},        {7, QStringLiteral("requests")},
            {8, QStringLiteral("complaints")},       {9, QStringLiteral("class-rules")},
        };
        return entries;
    }

    // Al-Huda's new teacher has nothing on record yet, no pay set up, and an academy without a
    // manual of its own (so the app's four cards show).
    void newTeacherPages() {
        signInAs(QStringLiteral("HUDA"), QStringLiteral("bilal@huda.example"));
        // The empty day has no class row to wait for, so the section's own widget marks the page
        // as loaded.
        check(waitUntil(
                  [&] { return _window->findChild<QWidget*>(QStringLiteral("todaysClasses")) != nullptr; }),
              "load an empty day");
        shot(QStringLiteral("69-empty-today"));
        int number = 70;
        for (const auto& [index, name] : recordEntries()) {
            find<AppShell>()->select(index);
            settle(400);
            shot(QStringLiteral("%1-empty-%2").arg(number++).arg(name));
        }
        // The manual isn't among recordEntries, so it is chosen by place; its number 52 follows
        // the last shell picture, 51.
        find<AppShell>()->select(10);
        settle(400);
        shot(QStringLiteral("52-shell-teacher-manual-built-in"));
    }

    // The class room in each status, from a class started on Today.
    call::ClassRoomPage* startClassFromToday() {
        find<AppShell>()->select(0);
        QPushButton* start = nullptr;
        check(waitUntil([&] {
                  // The rows share one object name, so the button is told by being visible and by
                  // its text. There is no break: with several matches the last one is started.
                  for (auto* b : _window->findChildren<QPushButton*>(QStringLiteral("rowStart")))
                      if (b->isVisible() && b->text() == QStringLiteral("Start class")) start = b;
                  return start != nullptr;
              }),
              "find a class to start");
        if (!start) return nullptr;
        start->click();
        call::ClassRoomPage* room = nullptr;
        check(waitUntil([&] { return (room = _window->findChild<call::ClassRoomPage*>()) != nullptr; }),
              "open the class room");
        // The room reads its pages through the tour's own MushafPages, which asks the demo server
        // and caches in a temporary folder.
        if (room) room->setMushafPages(*_pages);
        // The headless screen is smaller than a teacher's: the pictures show the class room at 1280.
        _window->showNormal();
        _window->resize(1280, 760);
        return room;
    }

    // A null room counts as not reached and costs no waiting time, so a failed start doesn't hold
    // up the tour by another 20 seconds.
    bool reaches(call::ClassRoomPage* room, const char* status, int ms = 20000) {
        return room && waitUntil([&] { return room->status() == QString::fromLatin1(status); }, ms);
    }

    // Follows one class from ringing to ended, then the ways a class can fail to open, then
    // classes already on record. The timings are set before the call they are meant for, and the
    // day is restarted so that there is a class left to start. The steps build on each other: the
    // lesson logged from Today belongs to the class that was just ended without one.
    void classRoom() {
        const std::string amina = "noor/amina@noor.example";
        demo::CallTimings slow;
        // An hour is far longer than the picture takes, so the call is still ringing when it is
        // drawn.
        slow.answerAfter = std::chrono::hours(1);
        _server.classes().setTimings(slow);
        _server.classes().restartDay(amina);
        signInAs(QStringLiteral("DEMO"), QStringLiteral("amina@noor.example"));
        check(waitUntil([&] { return _window->findChild<tutor::today::ClassRow*>() != nullptr; }),
              "load today");
        shot(QStringLiteral("110-today"));

        call::ClassRoomPage* room = startClassFromToday();
        check(reaches(room, "ringing"), "ring the student");
        shot(QStringLiteral("111-class-ringing"));

        demo::CallTimings quick;
        // The call is already ringing when this is set, so the next wait depends on the server
        // applying new timings to a call under way.
        quick.answerAfter = std::chrono::milliseconds(200);
        quick.dropEvery = std::chrono::milliseconds(0);
        _server.classes().setTimings(quick);
        check(reaches(room, "live"), "go live");
        settle(1200);
        shot(QStringLiteral("112-class-live"));
        const int callId = int(integerOf(member(*room->record(), "id")).value_or(0));
        // Moves the class forward by 25 minutes instead of waiting them out. The 6 minutes added
        // further down make 31, one minute past the half hour that the picture names count
        // against.
        _server.classes().runLonger(callId, 25 * 60);
        // The page's own clock is what the picture shows, so the wait is on that and not on the
        // server having moved the call.
        check(waitUntil([&] { return room->elapsedSeconds() >= 25 * 60; }, 10000),
              "run the class to its end");
        shot(QStringLiteral("113-class-five-minutes-left"));
        _server.classes().runLonger(callId, 6 * 60);
        check(waitUntil([&] { return room->elapsedSeconds() >= 31 * 60; }, 10000),
              "run the class past its time");
        shot(QStringLiteral("114-class-time-is-up"));
        // A lesson typed but not saved: ending says so, and the summary keeps the form.
        if (call::LessonLog* log = room->lessonLog()) {
            log->setText(QStringLiteral("sabaq"), QStringLiteral("Ayat al-Kursi and the two ayat after it"));
            log->setText(QStringLiteral("homework"), QStringLiteral("Revise 2:253-2:257 twice"));
        }
        if (auto* end = room->findChild<QPushButton*>(QStringLiteral("endClass"))) end->click();
        shot(QStringLiteral("115-class-end-dialog"));
        // The dialog is looked up from the window, since it is a layer over the app and not a
        // child of the room.
        if (auto* confirm = _window->findChild<QPushButton*>(QStringLiteral("dialogConfirm")))
            confirm->click();
        check(reaches(room, "ended"), "end the class");
        shot(QStringLiteral("116-class-ended-lesson-missing"));
        if (auto* back = room->findChild<QPushButton*>(QStringLiteral("backToToday"))) back->click();
        // The page counts as left once it no longer exists. Pages removed with deleteLater
        // disappear here because pump() delivers those deletions.
        check(waitUntil([&] { return _window->findChild<call::ClassRoomPage*>() == nullptr; }),
              "go back to today");

        // The lesson logged from Today after the class, in a side sheet.
        settle(600);
        QPushButton* logLesson = nullptr;
        check(waitUntil([&] {
                  for (auto* b : _window->findChildren<QPushButton*>(QStringLiteral("logTheLesson")))
                      if (b->isVisible()) logLesson = b;
                  return logLesson != nullptr;
              }),
              "find Log the lesson");
        if (logLesson) {
            logLesson->click();
            SideSheetLayer* sheet = nullptr;
            // The sheet and its log are looked up again on each pass, because they appear at
            // different moments. The options come from the academy, and until they are there the
            // form isn't complete enough to picture.
            check(waitUntil([&] {
                      sheet = _window->findChild<SideSheetLayer*>();
                      auto* log = sheet ? sheet->findChild<call::LessonLog*>() : nullptr;
                      return log && log->options().has_value();
                  }),
                  "open the lesson log from today");
            shot(QStringLiteral("116a-today-log-the-lesson"));
            if (sheet) sheet->close(std::nullopt);
            // Waits until the layer is gone, so that a later search for a sheet can't find this
            // one.
            waitUntil([&] { return _window->findChild<SideSheetLayer*>() == nullptr; });
        }

        // A class that isn't there: its screen has a way back.
        auto* absent = qobject_cast<call::ClassRoomPage*>(
            call::openClass(find<AppShell>(), *_session, 999999, _window.get(), {}));
        _window->showNormal();
        _window->resize(1280, 760);
        check(waitUntil([&] { return absent && !absent->unavailableText().isEmpty(); }),
              "see a class that isn't available");
        shot(QStringLiteral("116b-class-not-available"));
        // More than one button on the page can carry this name, so the visible one is clicked. The
        // loop stops there, as the click may take the page and its other buttons away.
        for (auto* back : absent ? absent->findChildren<QPushButton*>(QStringLiteral("backToToday"))
                                 : QList<QPushButton*>{})
            if (back->isVisible()) {
                back->click();
                break;
            }
        check(waitUntil([&] { return _window->findChild<call::ClassRoomPage*>() == nullptr; }),
              "leave the class that isn't available");

        // The academy gone: a class opened while nothing answers says so, and still has its way back.
        const int port = _server.port();
        _server.stop();
        auto* unanswered = qobject_cast<call::ClassRoomPage*>(
            call::openClass(find<AppShell>(), *_session, 999999, _window.get(), {}));
        _window->showNormal();
        _window->resize(1280, 760);
        check(waitUntil([&] { return unanswered && !unanswered->loadingProblem().isEmpty(); },
                        int(call::ClassRoomPage::kNoAnswerAfter.count()) + 5000),
              "see the academy can't be reached");
        shot(QStringLiteral("116c-class-academy-unreachable"));
        // Started again before going back, so that Today and the request for the day below find an
        // academy that answers.
        _server.start(port);
        for (auto* back : unanswered ? unanswered->findChildren<QPushButton*>(QStringLiteral("backToToday"))
                                     : QList<QPushButton*>{})
            if (back->isVisible()) {
                back->click();
                break;
            }
        check(waitUntil([&] { return _window->findChild<call::ClassRoomPage*>() == nullptr; }),
              "leave the class that can't be reached");

        // The morning's class, held with its lesson logged.
        Api* api = _session->api();
        std::optional<Json> day;
        api->get(QStringLiteral("/api/teach/today/"), _window.get(),
                 [&](const ApiResult& r) { day = r.map(); });
        check(waitUntil([&] { return day.has_value(); }), "read today");
        // value(0) gives null for an empty list. The pointer leads into day, which has to stay
        // unchanged while morning is in use.
        const Json* morning = day ? objectsIn(*day, "classes").value(0) : nullptr;
        const auto loggedCall = morning ? integerOf(member(member(*morning, "call"), "id")) : std::nullopt;
        if (loggedCall) {
            auto* held = qobject_cast<call::ClassRoomPage*>(
                call::openClass(find<AppShell>(), *_session, *loggedCall, _window.get(), {}));
            check(reaches(held, "ended"), "open the morning's class");
            shot(QStringLiteral("117-class-ended-with-lesson"));
            auto* back = held ? held->findChild<QPushButton*>(QStringLiteral("backToToday")) : nullptr;
            check(back != nullptr, "find Back to today");
            if (back) back->click();
            check(waitUntil([&] { return _window->findChild<call::ClassRoomPage*>() == nullptr; }),
                  "leave the morning's class");
        }

        // Needs the app still signed in, and runs before the loop below restarts the day.
        liveClassPictures();

        // A student who does not answer, then one who declines.
        demo::CallTimings missing;
        missing.answerAfter = std::chrono::milliseconds(200);
        missing.missAfter = std::chrono::milliseconds(200);
        _server.classes().setTimings(missing);
        // The two rounds differ in how the student reacts; the timings are the same, and short
        // enough for either status to arrive within the wait.
        for (const auto& [answers, status, name] :
             {std::tuple{demo::StudentAnswers::ignores, "missed", "118-class-missed"},
              std::tuple{demo::StudentAnswers::declines, "declined", "119-class-declined"}}) {
            // The day starts over in each round, because the class used in the round before is no
            // longer there to be started. The refresh then brings the new rows, and the pause lets
            // them replace the old ones before a button is looked for.
            _server.classes().restartDay(amina);
            _server.classes().setStudentAnswers(answers);
            if (auto* refresh = _window->findChild<QPushButton*>(QStringLiteral("refreshToday")))
                refresh->click();
            settle(600);
            call::ClassRoomPage* again = startClassFromToday();
            check(reaches(again, status),
                  QStringLiteral("see the call %1 (it is %2, %3)")
                      .arg(QString::fromLatin1(status))
                      .arg(again ? again->status() : QStringLiteral("no room"))
                      .arg(again && again->record() ? toQString(again->record()->dump()).left(200)
                                                    : QString()));
            shot(QString::fromLatin1(name));
            // Clearing up between rounds. The results aren't checked, since the picture has been
            // taken and a room that won't close shows up in the next round.
            if (auto* end = again ? again->findChild<QPushButton*>(QStringLiteral("endClass")) : nullptr)
                end->click();
            reaches(again, "ended");
            if (auto* back = again ? again->findChild<QPushButton*>(QStringLiteral("backToToday")) : nullptr)
                back->click();
            waitUntil([&] { return _window->findChild<call::ClassRoomPage*>() == nullptr; });
        }
        // The later scenes use the same server, so the student's behaviour, the timings and the
        // day go back to what they expect.
        _server.classes().setStudentAnswers(demo::StudentAnswers::answers);
        _server.classes().setTimings({});
        _server.classes().restartDay(amina);
    }

    // The class's video with the demo's room service and its simulated student, when the tour runs
    // in a network of its own with a Janus (scripts/tour arranges it where it can).
    void videoStage() {
        const QString janus = qEnvironmentVariable("TLV_JANUS_URL");
        const QByteArray secret = qgetenv("TLV_JANUS_SECRET");
        // No room service is not a failure: the scene is left out with a note and the exit code
        // stays as it was.
        if (janus.isEmpty() || secret.isEmpty()) {
            QTextStream(stderr) << "tour: no room service here; the video stage pictures are left out\n";
            return;
        }
        _server.classes().setVideoService(
            demo::VideoService{janus.toStdString(), secret.toStdString(), std::nullopt});
        // The student runs in this process and lives on the same events, so it polls and joins
        // while waitUntil and settle pump. It leaves its rooms when this scene returns.
        demo::SimulatedStudent student(QUrl(QString::fromStdString(_server.lookupOrigin())),
                                       demo::studentDevices());
        tour::TourScreens screens;
        call::JanusRoomClient rooms(call::demoDevices(&tour::TourScreens::captureElement));
        tour::TourRoomClient client(rooms);
        // The services are given by position, so the empty places have to stay. The last two point
        // to locals of this scene, which is why each way out from here on goes through leaveVideo:
        // it registers the services again without them.
        registerPlatformServices({&_preferences,
                                  &_secrets,
                                  &_urls,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  {},
                                  nullptr,
                                  {},
                                  &client,
                                  &screens});

        const std::string amina = "noor/amina@noor.example";
        demo::CallTimings quick;
        quick.answerAfter = std::chrono::milliseconds(300);
        quick.dropEvery = std::chrono::milliseconds(0);
        _server.classes().setTimings(quick);
        _server.classes().restartDay(amina);
        signInAs(QStringLiteral("DEMO"), QStringLiteral("amina@noor.example"));
        chooseTourDevices();
        call::ClassRoomPage* room = startClassFromToday();
        check(reaches(room, "live"), "go live with video");
        call::VideoStage* stage = nullptr;
        // Looks the stage up afresh each time and wants more than the given number of frames on
        // the large picture, with no notice showing. The notice matters after the cut further
        // down: a track that has been running for a while may be past its count already.
        const auto studentShown = [&](unsigned frames) {
            stage = room ? room->findChild<call::VideoStage*>() : nullptr;
            auto* track =
                stage ? qobject_cast<call::FrameTrack*>(stage->picture()->large()->track()) : nullptr;
            return track && track->framesReceived() > frames && stage->notice().isEmpty();
        };
        check(waitUntil([&] { return studentShown(30); }, 30000), "see the student");
        if (!stage) return leaveVideo(room);
        // The first statistics name the connection's quality.
        waitUntil([&] { return stage->picture()->qualityPill() != QStringLiteral("You: unknown"); }, 10000);
        settle(600);
        shot(QStringLiteral("140-video-stage-live"));
        shot(QStringLiteral("141-video-stage"), stage);
        stage->swap();
        settle(300);
        shot(QStringLiteral("142-video-stage-swapped"), stage);
        // A second swap brings the student back to the large picture, which studentShown relies on
        // later.
        stage->swap();

        // The class's sound and camera, from the stage; and the camera unplugged during the class.
        stage->chooseDevices();
        auto* sheet = _window->findChild<SideSheetLayer*>();
        check(sheet && waitUntil([&] { return sheet->settled(); }), "open the devices from the stage");
        settle(300);
        shot(QStringLiteral("153-video-stage-devices"));
        if (sheet) sheet->close(std::nullopt);
        settle(300);
        // No camera is really unplugged. The signal is sent by hand, so the stage reacts as it
        // would if the room had reported the change.
        emit stage->room()->cameraMoved();
        settle(300);
        shot(QStringLiteral("154-video-stage-camera-moved"), stage);
        if (auto* close = stage->findChild<QToolButton*>(QStringLiteral("stageNoticeClose"))) close->click();

        stage->toggleCamera();
        stage->toggleMicrophone();
        check(waitUntil([&] { return !stage->room()->localParticipant()->isCameraEnabled(); }),
              "turn the camera off");
        settle(400);
        shot(QStringLiteral("143-video-stage-camera-and-microphone-off"), stage);
        // Both are switched on again, so the sharing pictures show the usual state.
        stage->toggleCamera();
        stage->toggleMicrophone();

        stage->shareScreen();
        call::ScreenPicker* picker = nullptr;
        // The picker appears first and its sources follow, so both are waited for. The tour's own
        // screens offer two of each kind, and a different number would fail this step.
        check(waitUntil([&] {
                  picker = _window->findChild<call::ScreenPicker*>();
                  return picker && picker->sources().size() == 2;
              }),
              "open the screen picker");
        if (picker) {
            settle(300);
            shot(QStringLiteral("144-video-stage-screen-picker"));
            picker->setKind(CaptureKind::windows);
            // The count alone would not do: the list of screens had two entries as well, so the
            // kind has to have changed too.
            waitUntil(
                [&] { return picker->sources().size() == 2 && picker->kind() == CaptureKind::windows; });
            settle(300);
            shot(QStringLiteral("145-video-stage-screen-picker-windows"));
            picker->choose(picker->sources().front());
        }
        check(waitUntil([&] { return stage->room()->localParticipant()->isScreenShareEnabled(); }),
              "share a window");
        settle(400);
        shot(QStringLiteral("146-video-stage-sharing"), stage);

        // The media cut off (sound and pictures travel as UDP): the notice, then the picture back.
        const auto nft = [](const QStringList& arguments) {
            return QProcess::execute(QStringLiteral("nft"), arguments);
        };
        // The table holds the chain and the chain holds the rule, so they are added in this order,
        // and && stops at the first that fails. The rule drops outgoing UDP for the whole network
        // the tour runs in. Signalling runs over TCP and goes on, so just the media stops.
        const bool cut = nft({QStringLiteral("add"), QStringLiteral("table"), QStringLiteral("inet"),
                              QStringLiteral("tour_cut")}) == 0 &&
                         nft({QStringLiteral("add"), QStringLiteral("chain"), QStringLiteral("inet"),
                              QStringLiteral("tour_cut"), QStringLiteral("out"),
                              QStringLiteral("{ type filter hook output priority 0; }")}) == 0 &&
                         nft({QStringLiteral("add"), QStringLiteral("rule"), QStringLiteral("inet"),
                              QStringLiteral("tour_cut"), QStringLiteral("out"), QStringLiteral("meta"),
                              QStringLiteral("l4proto"), QStringLiteral("udp"), QStringLiteral("drop")}) == 0;
        check(cut, "cut the media");
        check(waitUntil([&] { return stage->notice() == QString::fromUtf8(call::stage::kDisconnected); },
                        20000),
              "notice the cut");
        shot(QStringLiteral("147-video-stage-disconnected"), stage);
        // Deleting the table takes its chain and rule along, which undoes the cut in one step.
        nft({QStringLiteral("delete"), QStringLiteral("table"), QStringLiteral("inet"),
             QStringLiteral("tour_cut")});
        check(waitUntil([&] { return studentShown(10); }, 40000), "see the student again");
        leaveVideo(room);
        videoStageNotices(janus, secret);
    }

    // A stage on its own, as the class room would hold it, for the states a working demo never
    // shows: joining (held open by a server that never answers), joining failed, a microphone and a
    // camera that cannot be opened, and a share that could not start.
    void videoStageNotices(const QString& janus, const QByteArray& secret) {
        // Signed with the same secret as the demo academy's tokens and valid for one hour, which
        // is enough for the pictures below.
        const auto token = QString::fromStdString(
            demo::signedRoomToken(secret.toStdString(), QDateTime::currentSecsSinceEpoch() + 3600));
        tour::TourScreens screens;
        // Puts a stage into a plain frame of the side panel's size, with the page colour behind
        // it. The stage is a child of the frame and uses the client by reference, so each block
        // below declares its client before its frame: locals go in reverse order, and the stage is
        // gone before its client.
        const auto stageIn = [&](QWidget& frame, call::RoomClient& client, const QString& url) {
            frame.resize(380, 470);
            frame.setAutoFillBackground(true);
            frame.setPalette(QPalette(colors::page));
            auto* stage = new call::VideoStage(
                client, screens, {url, token, false, false, QStringLiteral("Yusuf Ali"), {}},
                [](const QString&) {}, &frame);
            stage->setGeometry(0, 0, 380, 470);
            frame.show();
            return stage;
        };

        QTcpServer silent;
        // The system accepts connections to a listening socket, but nobody here reads or answers
        // them. The stage's connection therefore opens and then waits, which keeps the joining
        // state up for the picture.
        silent.listen(QHostAddress::LocalHost);
        {
            call::JanusRoomClient client(call::demoDevices(&tour::TourScreens::captureElement));
            QWidget frame;
            call::VideoStage* stage =
                stageIn(frame, client, QStringLiteral("ws://127.0.0.1:%1/?room=1").arg(silent.serverPort()));
            settle(600);
            shot(QStringLiteral("148-video-stage-connecting"), &frame);
            check(waitUntil([&] { return !stage->connecting(); }, 15000), "give up joining");
            settle(300);
            shot(QStringLiteral("149-video-stage-could-not-connect"), &frame);
        }

        // A room of the tour's own on the room service, as the academy makes one.
        const long long roomId = 77001;
        call::JanusSession session(QUrl(janus), token);
        std::optional<call::JanusReply> reply;
        // One reply serves the three requests in turn. It is emptied before each further request,
        // so that answered() can't be satisfied by the answer to the one before.
        const auto answered = [&] { return reply.has_value(); };
        session.open(&session, [&](const call::JanusReply& r) { reply = r; });
        waitUntil(answered);
        reply.reset();
        session.attach(&session, [&](const call::JanusReply& r) { reply = r; });
        waitUntil(answered);
        // A failed open or attach isn't reported by itself; it leaves the handle at 0 and comes
        // out at the check after the create request.
        const long long handle = reply ? integerOf(member(reply->data, "id")).value_or(0) : 0;
        reply.reset();
        session.message(handle,
                        {{"request", "create"},
                         {"room", roomId},
                         {"publishers", 10},
                         {"notify_joining", true},
                         {"admin_key", qgetenv("TLV_JANUS_ADMIN_KEY").toStdString()}},
                        std::nullopt, &session, [&](const call::JanusReply& r) { reply = r; });
        // The && also protects the read: when no answer came, reply is empty and must not be
        // dereferenced.
        check(waitUntil(answered) && !reply->error, "make a room for the stage's notices");
        const QString url = janus + QStringLiteral("/?room=%1").arg(roomId);

        // Each round breaks one device and leaves the other working, so the notice in the picture
        // is about that device alone. What the source would deliver doesn't matter, as the device
        // it names doesn't exist.
        for (const auto& [device, name] : {std::pair{"microphone", "150-video-stage-microphone-blocked"},
                                           std::pair{"camera", "151-video-stage-camera-blocked"}}) {
            call::MediaDevices devices = call::demoDevices(&tour::TourScreens::captureElement);
            (QString::fromLatin1(device) == QStringLiteral("microphone") ? devices.microphone
                                                                         : devices.camera) =
                QStringLiteral("v4l2src device=/dev/no-such-device");
            call::JanusRoomClient client(devices);
            QWidget frame;
            call::VideoStage* stage = stageIn(frame, client, url);
            // Both conditions are needed: the notice has to come from a stage that has finished
            // joining, not from one that is still on its way in.
            check(waitUntil([&] { return !stage->connecting() && !stage->notice().isEmpty(); }, 15000),
                  "fail to open a device");
            settle(300);
            shot(QString::fromLatin1(name), &frame);
        }
        {
            call::JanusRoomClient client(call::demoDevices(&tour::TourScreens::captureElement));
            QWidget frame;
            call::VideoStage* stage = stageIn(frame, client, url);
            check(waitUntil([&] { return !stage->connecting(); }, 15000), "join for sharing");
            stage->shareScreen();
            call::ScreenPicker* picker = nullptr;
            // The picker may open in the app's window or in the stage's own frame, so both are
            // searched.
            waitUntil([&] {
                return (picker = _window->findChild<call::ScreenPicker*>()) ||
                       (picker = frame.findChild<call::ScreenPicker*>());
            });
            // A screen unplugged while the picker was open.
            if (picker)
                picker->choose(CaptureSource{QStringLiteral("screen:9"), QStringLiteral("Unplugged"), {}});
            check(waitUntil([&] { return !stage->notice().isEmpty(); }, 15000), "fail to share");
            settle(300);
            shot(QStringLiteral("152-video-stage-share-failed"), &frame);
        }
        session.close();
    }

    // Ends the class and puts the server and the services back, also when room is null because the
    // class never opened. The page goes first, so it is normally gone before the video services it
    // used are taken out of the registry. The waits are unchecked, as this is clearing up.
    void leaveVideo(call::ClassRoomPage* room) {
        if (room) room->act(QStringLiteral("end"));
        if (room) reaches(room, "ended");
        if (auto* back = room ? room->findChild<QPushButton*>(QStringLiteral("backToToday")) : nullptr)
            back->click();
        waitUntil([&] { return _window->findChild<call::ClassRoomPage*>() == nullptr; });
        registerPlatformServices({&_preferences, &_secrets, &_urls});
        _server.classes().setVideoService(std::nullopt);
        _server.classes().setTimings({});
        _server.classes().restartDay("noor/amina@noor.example");
    }

    // The class under way in the demo's day (page 42, a mistake on 2:255 noted already): the Mushaf
    // in both scripts, its mistake menu, and the lesson log refused, saved and for another course.
    void liveClassPictures() {
        Api* api = _session->api();
        std::optional<Json> day;
        api->get(QStringLiteral("/api/teach/today/"), _window.get(),
                 [&](const ApiResult& r) { day = r.map(); });
        check(waitUntil([&] { return day.has_value(); }), "read today for the class under way");
        std::optional<long long> callId;
        // The class under way is told by its student's name, because its id is given out by the
        // demo. The result stays empty if no class matches, and the scene then ends early.
        for (const Json* item : day ? objectsIn(*day, "classes") : QList<const Json*>{})
            if (plainText(member(member(*item, "student"), "name")) == QStringLiteral("Zainab Rahimi"))
                callId = integerOf(member(member(*item, "call"), "id"));
        check(callId.has_value(), "find the class under way");
        if (!callId) return;
        auto* room = qobject_cast<call::ClassRoomPage*>(
            call::openClass(find<AppShell>(), *_session, *callId, _window.get(), {}));
        if (!room) return check(false, "open the class under way");
        room->setMushafPages(*_pages);
        _window->showNormal();
        _window->resize(1280, 760);
        // Asks for both page numbers to agree and for the page itself to be visible, so a picture
        // isn't taken between choosing a page and drawing it.
        const auto showing = [room](int page) {
            call::MushafView* mushaf = room->mushaf();
            return mushaf && mushaf->shownPage() == page && mushaf->mushafPage() == page &&
                   mushaf->pageView() && mushaf->pageView()->isVisible();
        };
        check(reaches(room, "live") && waitUntil([&] { return showing(42); }), "show page 42");
        auto* side = room->findChild<QWidget*>(QStringLiteral("sideColumn"));
        call::LessonLog* log = room->lessonLog();
        check(log && waitUntil([&] { return log->options().has_value(); }), "load the lesson log");
        shot(QStringLiteral("120-class-live-mushaf"));
        shot(QStringLiteral("121-mushaf-madani-mistake-on-2-255"), room->mushaf());

        room->mushaf()->findChild<QPushButton*>(QStringLiteral("scriptIndopak"))->click();
        // Waits for the class's record to name the new script, not just for the button to change,
        // and for the page to be back on screen.
        check(waitUntil([&] {
                  return plainText(member(*room->record(), "script")) == QStringLiteral("indopak") &&
                         showing(42);
              }),
              "switch to IndoPak");
        shot(QStringLiteral("122-mushaf-indopak-falls-back-to-uthmani"), room->mushaf());
        room->mushaf()->findChild<QPushButton*>(QStringLiteral("scriptMadani"))->click();
        check(waitUntil(
                  [&] { return plainText(member(*room->record(), "script")) == QStringLiteral("madani"); }),
              "switch back to Madani");
        settle(300);

        // The menu opens where the teacher clicked an ayah; it is a window of its own, so the
        // picture lays it over the Mushaf where it stands.
        call::MushafPageView* page = room->mushaf()->pageView();
        QPoint on;
        // Tries points in a grid, from the middle of the page leftwards in steps of 9 and
        // downwards from one third of the height in steps of 7. On a page 400 wide and 600 high
        // the first tries are (200, 200) and (191, 200), and the next row is at 207. isNull()
        // stands for "nothing found yet", which works because x stays above 0 and a hit can't be
        // the point (0, 0).
        for (int y = page->height() / 3; y < page->height() && on.isNull(); y += 7)
            for (int x = page->width() / 2; x > 0 && on.isNull(); x -= 9)
                if (page->verseAt(QPoint(x, y))) on = QPoint(x, y);
        if (const call::Verse* verse = on.isNull() ? nullptr : page->verseAt(on)) {
            // pick() returns the menu while it is open, so the tour can picture it and close it
            // itself.
            QMenu* menu = room->mushaf()->pick(*verse, page->mapToGlobal(on));
            settle(300);
            // Where the click was; the headless screen may have pushed the real menu elsewhere.
            QPixmap picture = room->mushaf()->grab();
            const QPixmap popup = menu->grab();
            QPoint at = page->mapTo(room->mushaf(), on);
            // Keeps the menu inside the picture: in one 760 wide with a menu 200 wide, a click at
            // 650 is drawn at 560. The max with 0 covers a menu larger than the picture, as
            // std::clamp needs its upper limit not to be below the lower one.
            at.rx() = std::clamp(at.x(), 0, std::max(0, picture.width() - popup.width()));
            at.ry() = std::clamp(at.y(), 0, std::max(0, picture.height() - popup.height()));
            QPainter painter(&picture);
            painter.drawPixmap(at, popup);
            painter.end();
            // The picture is put together from two grabs, so it can't go through shot() and is
            // counted here.
            if (picture.save(QDir(_dir).filePath(QStringLiteral("123-mushaf-mistake-menu.png")))) ++_written;
            menu->close();
        } else {
            check(false, "find an ayah to click");
        }
        mushafStates();

        // The Mushaf pictures above don't need the log; the rest of the scene does.
        if (!log) return;
        shot(QStringLiteral("125-lesson-log"), side);
        // From after To, no homework: the academy says what is wrong, under each field.
        log->setRange(QStringLiteral("2:256"), QStringLiteral("2:253"));
        log->setText(QStringLiteral("sabqi_juz"), QStringLiteral("Juz 2, first half"));
        log->setText(QStringLiteral("manzil_juz"), QStringLiteral("Juz 30"));
        log->setText(QStringLiteral("parent_note"),
                     QStringLiteral("Zainab recited Ayat al-Kursi well; keep the practice daily."));
        log->save();
        // The saving has to be over before the errors are read, since they come with the academy's
        // answer.
        check(waitUntil([&] { return !log->saving(); }) && !log->errors().isEmpty(), "refuse the lesson");
        shot(QStringLiteral("126-lesson-log-refused"), side);
        // Filling from the page replaces the reversed range and the next line supplies the
        // homework, so both reasons for the refusal are gone before the second save.
        if (auto* fill = log->findChild<QPushButton*>(QStringLiteral("fillFromPage"))) fill->click();
        log->setText(QStringLiteral("homework"), QStringLiteral("Recite 2:253-2:256 to a parent twice."));
        log->save();
        check(waitUntil([&] { return log->savedNote() == call::LessonLog::kSavedText; }), "save the lesson");
        shot(QStringLiteral("127-lesson-log-saved"), side);
        // These choices are made for the picture and aren't saved.
        log->chooseCourse(6);
        log->setWholeJuz(true);
        log->chooseJuz(30);
        shot(QStringLiteral("128-lesson-log-tajweed-whole-juz"), side);

        room->act(QStringLiteral("end"));
        check(reaches(room, "ended"), "end the class under way");
        if (auto* back = room->findChild<QPushButton*>(QStringLiteral("backToToday"))) back->click();
        waitUntil([&] { return _window->findChild<call::ClassRoomPage*>() == nullptr; });
    }

    // The Mushaf waiting for a page that does not come, and after the page could not load.
    void mushafStates() {
        QTcpServer silent;
        silent.listen(QHostAddress::LocalHost);
        for (const auto& [origin, name] :
             {std::pair{QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()), "124-mushaf-loading"},
              std::pair{QStringLiteral("http://127.0.0.1:9"), "124-mushaf-failed"}}) {
            // A new MushafPages for each round, with an empty second setting where the tour's own
            // has its cache folder. The view is declared after it, so it goes first.
            call::MushafPages pages({origin, {}});
            call::MushafView view({}, pages);
            view.resize(760, 420);
            // Named with its class because MushafView has a show() of its own, used on the next
            // line, which hides the one without arguments.
            view.QWidget::show();
            view.show(7, QStringLiteral("madani"), {});
            // Failing is an event to wait for; loading goes on as long as the silent server does,
            // so that round is pictured without a wait.
            if (QString::fromLatin1(name).endsWith(QStringLiteral("failed")))
                check(waitUntil([&] { return view.failed(); }), "fail to load a page");
            shot(QString::fromLatin1(name), &view);
        }
    }

    // Every record page filled with the hardest well-typed data, at the narrowest window and the
    // usual one: everything stays readable and inside the window.
    void oddDataPages() {
        signInAs(QStringLiteral("DEMO"), QStringLiteral("amina@noor.example"));
        // Switched on after the sign-in, so the app gets to its shell with the ordinary data and
        // the pages chosen below meet the odd data.
        _server.setOddData(true);
        for (const int width : {980, 1280}) {
            _window->resize(width, 720);
            // The narrow round takes 90 to 97 for the record pages and 98 for the manual, the wide
            // one 100 to 107 and 108. The number left over by the loop is the manual's.
            int number = width == 980 ? 90 : 100;
            for (const auto& [index, name] : recordEntries()) {
                find<AppShell>()->select(index);
                settle(400);
                shot(QStringLiteral("%1-odd-%2-%3").arg(number++).arg(width).arg(name));
            }
            find<AppShell>()->select(10);
            settle(400);
            shot(QStringLiteral("%1-odd-%2-teacher-manual").arg(number).arg(width));
        }
        _server.setOddData(false);
        _window->resize(1280, 720);
    }

    // Sending a request (the academy refuses a second advance) and a document that can't be fetched.
    void officeActions() {
        signInAs(QStringLiteral("DEMO"), QStringLiteral("amina@noor.example"));
        find<AppShell>()->select(7);
        check(waitUntil([&] {
                  return _window->findChild<QPushButton*>(QStringLiteral("sendARequest")) != nullptr;
              }),
              "load the requests");
        _window->findChild<QPushButton*>(QStringLiteral("sendARequest"))->click();
        // Waits out the sheet's own sliding time plus a little, so the sheet is at rest before it
        // is used.
        settle(SideSheetLayer::kEnterMs + 150);
        shot(QStringLiteral("61-request-sheet"));

        auto* layer = _window->findChild<SideSheetLayer*>();
        auto* menu = layer->content()->findChild<QComboBox*>(QStringLiteral("requestType"));
        menu->setCurrentIndex(1);
        // Setting the index from code doesn't make a QComboBox emit activated, which stands for a
        // choice made by the user. It is sent by hand, so that code listening for such a choice
        // hears of it.
        emit menu->activated(1);
        layer->content()
            ->findChild<TextArea*>(QStringLiteral("requestDetails"))
            ->setPlainText(QStringLiteral("Could I have an advance this month? My laptop needs repairing."));
        layer->content()->findChild<QPushButton*>(QStringLiteral("sendRequest"))->click();
        check(waitUntil([&] {
                  return layer->content()->findChild<QWidget*>(QStringLiteral("requestError")) != nullptr;
              }),
              "refuse the advance");
        shot(QStringLiteral("62-request-refused"));
        layer->close(std::nullopt);

        find<AppShell>()->select(9);
        // The fourth document is the one that can't be fetched, so the page has to show its full
        // list of four before index 3 is used.
        check(waitUntil([&] {
                  return _window->findChildren<QPushButton*>(QStringLiteral("openDocument")).size() == 4;
              }),
              "load the class rules");
        _window->findChildren<QPushButton*>(QStringLiteral("openDocument"))[3]->click();
        // Being there isn't enough for the bar: its host may exist before it has anything to show,
        // so it must be visible too.
        check(waitUntil([&] {
                  auto* bar = _window->findChild<SnackBarHost*>();
                  return bar && bar->isVisible();
              }),
              "fail a document");
        shot(QStringLiteral("63-document-failed"));
    }

    // The chat: the office's conversation answered, a student's with a voice note, a parent's not
    // started yet, and a message the academy refuses.
    void messages() {
        signInAs(QStringLiteral("DEMO"), QStringLiteral("amina@noor.example"));
        // Answers in fractions of a second, so the office's reply arrives within the wait below.
        // The usual pace is put back after the refused message.
        _server.setChatPace({std::chrono::milliseconds(200), std::chrono::milliseconds(400)});
        find<AppShell>()->select(5);
        auto* page = find<messages::MessagesPage>();
        // Asked for again at each use, since opening another conversation can give the page a
        // different thread.
        auto thread = [&] { return page ? page->thread() : nullptr; };
        check(waitUntil([&] { return thread() && thread()->loaded() && page->tiles().size() > 1; }),
              "load the messages");
        if (!thread()) return;
        const std::size_t before = thread()->messages().size();
        thread()->composer()->setPlainText(
            QStringLiteral("Assalamu alaikum, may I swap Thursday's class with Friday's this week?"));
        thread()->send();
        // Two more messages than before: the teacher's own and the office's answer. Each pass
        // loads the thread itself, so the tour doesn't depend on how often the app looks for news.
        // An exact count also means that a third message would fail this step.
        check(waitUntil([&] {
                  thread()->load();
                  settle(100);
                  return thread()->messages().size() == before + 2;
              }),
              "get the office's answer");
        shot(QStringLiteral("130-messages-office"));

        auto open = [&](const QString& name) {
            for (auto* tile : page->tiles())
                if (tile->fields().name == name) tile->tap();
            // The name is compared as well, because the conversation open before is loaded too and
            // would end the wait at once.
            check(waitUntil([&] {
                      return thread() && thread()->conversation().name == name && thread()->loaded();
                  }),
                  "open the conversation with " + name);
            settle(messages::Thread::kScrollMs + 100);
        };
        open(QStringLiteral("Maryam Siddiqui"));
        shot(QStringLiteral("131-messages-student"));
        open(QStringLiteral("Chinwe Okafor"));
        shot(QStringLiteral("132-messages-empty"));
        // The sentence with its space is 30 characters long, so 70 of them make 2100, or 2099 once
        // the last space is trimmed, which is more than the academy takes.
        thread()->composer()->setPlainText(
            QStringLiteral("Ibrahim was late again today. ").repeated(70).trimmed());
        thread()->send();
        check(waitUntil([&] { return !thread()->sending() && !thread()->error().isEmpty(); }),
              "refuse a long message");
        shot(QStringLiteral("133-messages-send-error"));
        _server.setChatPace({});

        _window->resize(980, 720);
        _server.setOddData(true);
        // The list and the open thread are loaded anew, because both still show what they fetched
        // before the odd data was switched on.
        page->load();
        thread()->load();
        settle(600);
        shot(QStringLiteral("134-messages-odd-980"));
        _server.setOddData(false);
        _window->resize(1280, 720);
    }

    // Every record page when the academy can't be reached: the demo server is stopped, so this
    // comes last.
    void unreachablePages() {
        signInAs(QStringLiteral("DEMO"), QStringLiteral("amina@noor.example"));
        // The classes have to be on screen before the server stops, since the first picture shows
        // them being kept next to the error.
        check(waitUntil([&] { return _window->findChild<tutor::today::ClassRow*>() != nullptr; }),
              "load today");
        _server.stop();
        // Today keeps the classes it has and says why it could not load them again.
        if (auto* refresh = _window->findChild<QPushButton*>(QStringLiteral("refreshToday")))
            refresh->click();
        // Allows 40 seconds, as a request to an academy that is gone may have to run into its own
        // time limit first.
        check(waitUntil([&] { return _window->findChild<Notice*>(QStringLiteral("todayError")) != nullptr; },
                        40000),
              "fail to reload today");
        shot(QStringLiteral("79-unreachable-today"));
        int number = 80;
        for (const auto& [index, name] : recordEntries()) {
            find<AppShell>()->select(index);
            settle(50);  // the previous page, with its notice, goes first
            // Takes the first Notice found anywhere in the window as this page's, which is why the
            // one from the page before must have gone.
            check(waitUntil([&] { return _window->findChild<Notice*>() != nullptr; }, 40000), "fail " + name);
            settle(100);
            shot(QStringLiteral("%1-unreachable-%2").arg(number++).arg(name));
        }
    }

    // An updater that downloads for real from the demo server but can't touch the machine: the
    // download lands in a temporary folder, starting the installer just reports success, and
    // ending the app does nothing. The exit delay of an hour keeps the installing state up while
    // it is pictured.
    std::unique_ptr<Updater> makeUpdater() {
        Updater::Config config;
        config.base = QString::fromStdString(_server.lookupOrigin()) + QStringLiteral("/media/downloads");
        config.productVersion = buildSettings().version;
        config.trust = &_trust;
        config.tempDir = _downloads.path();
        config.startProcess = [](const QString&, const QStringList&) { return true; };
        config.endProcess = [] {};
        config.exitDelay = std::chrono::hours(1);
        return std::make_unique<Updater>(config);
    }

    void updateBanner() {
        freshApp();
        restore();
        chooseAcademy(QStringLiteral("DEMO"));
        check(waitUntil([&] { return find<sign_in::Mark>()->showsLogo(); }), "load the academy logo");
        _updater->start();
        check(waitUntil([&] { return _updater->availableVersion().has_value(); }), "find the update");
        shot(QStringLiteral("30-update-offered"));

        // The server holds the download at 45.6 percent, which is shown as 46. The wait accepts
        // 0.455, so a fraction that falls slightly short of the held value still counts.
        _server.holdDownloadsAt(0.456);
        _updater->install();
        check(waitUntil([&] { return _updater->progress().value_or(0) >= 0.455; }), "download 46%");
        shot(QStringLiteral("31-update-downloading-46"));
        // Lets the rest of the file through, so the same download goes on to its end.
        _server.holdDownloadsAt(1.0);
        check(waitUntil([&] { return _updater->installing(); }, 20000), "finish the download");
        shot(QStringLiteral("32-update-installing"));

        // The failure is shown on a new start, because the updater before it is already
        // installing. The download is broken before this one begins.
        freshApp();
        restore();
        _server.setBrokenDownloads(true);
        _updater->start();
        check(waitUntil([&] { return _updater->availableVersion().has_value(); }), "find the update again");
        _updater->install();
        check(waitUntil([&] { return !_updater->error().isEmpty(); }, 20000), "fail a download");
        shot(QStringLiteral("33-update-failed"));
        _server.setBrokenDownloads(false);
    }

    void building() {
        // The gallery stands on its own, so the app's window is closed first. A scene that needs
        // the app afterwards has to go through freshApp, as signInAs does.
        _window.reset();
        // A window holding the page, as the app's window holds its pages.
        auto page = std::make_unique<QWidget>();
        auto* holder = new QVBoxLayout(page.get());
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(makeGalleryPage());
        // Much taller than a real window, so that far more of the gallery fits into one picture;
        // the sheet below is then shown at the usual size.
        page->resize(1280, 1800);
        page->show();
        settle(100);
        shot(QStringLiteral("20-gallery"), page.get());

        page->resize(1280, 720);
        settle();
        showModalSideSheet(
            page.get(), QStringLiteral("Send a request"),
            [](const SideSheetControls&) {
                auto* field = new TextField(QStringLiteral("Details"));
                field->edit()->setText(QStringLiteral("I need Thursday afternoon off for a family wedding."));
                return field;
            },
            page.get(), {});
        // The sheet has to finish sliding in before it is drawn.
        settle(SideSheetLayer::kEnterMs + 150);
        shot(QStringLiteral("21-side-sheet"), page.get());
    }

    // Rooms are never made from these: they offer the class's devices to choose from.
    call::JanusRoomClient _rooms{call::demoDevices(&tour::TourScreens::captureElement)};
    tour::TourRoomClient _devices{_rooms};
    QString _dir;
    // Members are destroyed from the last to the first, so the window, the session, the updater
    // and the page cache go before the server and the stores they work with. Keep that order when
    // adding members.
    demo::DemoAcademy _server;
    MemoryPreferences _preferences;
    MemorySecureStore _secrets;
    NoBrowser _urls;
    TourTrust _trust;
    QTemporaryDir _config;
    // Uses the temporary folder above in place of the user's own settings, so the tour can't
    // change what starts at login. The folder has to be declared first, as its path is read here.
    XdgAutostart _startAtLogin{QStringLiteral("Tilavo Teacher"), QStringLiteral("/usr/bin/TilavoTeacher"),
                               _config.path()};
    // Holds pointers to the preferences and the login entry, so both are declared above it.
    Desktop _desktop{Desktop::Services{&_preferences, nullptr, &_startAtLogin, false, [] {}}};
    QTemporaryDir _downloads;
    QTemporaryDir _mushafCache;
    std::unique_ptr<call::MushafPages> _pages;  // from the demo, once it listens
    std::unique_ptr<Updater> _updater;
    std::unique_ptr<Session> _session;
    std::unique_ptr<tutor::TeacherApp> _window;
    int _written = 0;
    bool _failed = false;
};

}  // namespace

// The application object, the network and the theme are set up before the Tour, because its
// constructor already builds things that use them.
int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform when it is created. A platform set
    // by the caller is kept, so the tour can also be watched on a real screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto network = net::makeQtNetwork();
    net::registerNetwork(network.get());
    TLV::applyTheme(app);
    Api::setAppId(tutor::kAppId);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("tour");
    // Saving a picture doesn't create folders, so the target is made here, with its parents.
    QDir().mkpath(dir);
    // The Tour is a temporary and ends with this statement, before the network and the application
    // that were created ahead of it.
    return Tour(dir).run();
}
