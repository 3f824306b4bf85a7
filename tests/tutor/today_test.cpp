/*
 * Tests a teacher's Today screen at three depths. Pure rules come first, on hand-made classes
 * measured against one fixed moment. Then a TodayPage runs on a small HTTP server whose answers
 * the test writes, with a fake clock that sets off reloads, reminders and the countdown. Last, the
 * whole shell runs against the demo academy, from pressing Start through the class room or the
 * lesson log and back. Since answers arrive asynchronously, steps wait on a condition before they
 * check, and what a window uses is declared before it so that it is destroyed after it.
 */
#include "call/class_room/class_room_page.h"
#include "call/lesson_log/lesson_log.h"
#include "demo_academy.h"
#include "fake_clock.h"
#include "http_server.h"
#include "json_literal.h"
#include "recorders.h"
#include "shell/app_shell.h"
#include "shell/sidebar.h"
#include "shell_parts.h"
#include "signed_in.h"
#include "teacher_nav.h"
#include "time_zone.h"
#include "today/class_row.h"
#include "today/today_page.h"
#include "today/today_rules.h"
#include "wait.h"
#include "widgets/figure.h"
#include "widgets/notice.h"
#include "widgets/page_scaffold.h"
#include "widgets/side_sheet.h"
#include "widgets/snack_bar.h"
#include "widgets/tag.h"
#include "widgets/text_block.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv::tutor {
namespace {

// 15:00 on the screen: the tests run in test::InTimeZone's zone, five hours behind UTC.
const QDateTime kNow(QDate(2026, 12, 16), QTime(20, 0), Qt::UTC);

// As the academy writes it: in its own zone, five hours ahead of UTC (already the next day).
std::string iso(const QDateTime& at) {
    // kNow comes out as 2026-12-17T01:00:00+05:00: another date than on the screen but the same
    // instant, so code that read the digits without the offset would be ten hours out.
    return at.toOffsetFromUtc(5 * 3600).toString(Qt::ISODate).toStdString();
}

// The rules' tests, in a fixed time zone.
class TodayRules : public ::testing::Test {
protected:
    test::InTimeZone zone;
};

// A class starting `in` from now, as the academy sends it.
Json item(long long id, std::chrono::seconds in, const char* status = "scheduled", int minutes = 30,
          Json call = nullptr) {
    // By default there is no call and lesson_logged is null, which is neither true nor false.
    // Tests that need another state overwrite these keys. The texts in time and family_time are
    // fixed and do not follow `in`; the rules that depend on the clock are driven by starts_at,
    // minutes, status and call.
    return {{"id", id},
            {"starts_at", iso(kNow.addSecs(in.count()))},
            {"minutes", minutes},
            {"time", "15:00"},
            {"family_time", "10:00"},
            {"family_tz", "America/New_York"},
            {"kind_label", "Hifz"},
            {"status", status},
            {"status_label", status},
            {"student", {{"name", "Yusuf Ali"}, {"course", "Hifz"}, {"online", true}}},
            {"call", call},
            {"asked_to_call", nullptr},
            {"lesson_logged", nullptr}};
}

TEST_F(TodayRules, Countdown) {
    const struct {
        std::chrono::milliseconds d;
        const char* text;
    } cases[] = {{-1s, "now"},           {0s, "0m 00s"},
                 {5min + 3s, "5m 03s"},  {59min + 59s, "59m 59s"},
                 {1h, "1h 00m"},         {1h + 5min + 40s, "1h 05m"},
                 {25h + 3min, "25h 03m"}};
    // Below an hour the seconds show; from one hour on they are cut off, not rounded, so 1h 5m 40s
    // reads "1h 05m". Hours run past 24 without turning into days. Exactly zero still counts as
    // "0m 00s", and "now" begins once the time is negative.
    for (const auto& c : cases) EXPECT_EQ(today::_countdown(c.d).toStdString(), c.text);
}

TEST_F(TodayRules, GreetingsAndCounts) {
    // The greeting changes at 12 and at 17, so the hours on both sides of each limit are tried.
    EXPECT_EQ(today::greeting(11), QStringLiteral("Good morning"));
    EXPECT_EQ(today::greeting(12), QStringLiteral("Good afternoon"));
    EXPECT_EQ(today::greeting(16), QStringLiteral("Good afternoon"));
    EXPECT_EQ(today::greeting(17), QStringLiteral("Good evening"));
    EXPECT_EQ(today::classCount(0), QStringLiteral("0 classes"));
    EXPECT_EQ(today::classCount(1), QStringLiteral("1 class"));
    EXPECT_EQ(today::classCount(3), QStringLiteral("3 classes"));
    EXPECT_EQ(today::teachingTime(Json(125)), QStringLiteral("2h 5m"));
    EXPECT_EQ(today::teachingTime(Json("x")), QStringLiteral("0h 0m"));
    // The underscore of the zone's name is shown as a space, and with no zone the whole "times in"
    // part goes, including its dot.
    EXPECT_EQ(today::subtitle(QDate(2026, 12, 16), QStringLiteral("America/New_York")),
              QStringLiteral("Wednesday 16 December · times in America/New York"));
    EXPECT_EQ(today::subtitle(QDate(2026, 12, 16), {}), QStringLiteral("Wednesday 16 December"));
    const struct {
        const char* status;
        Tone tone;
    } tones[] = {{"held", Tone::green},     {"completed", Tone::green}, {"cancelled", Tone::grey},
                 {"scheduled", Tone::teal}, {"missed", Tone::red},      {"absent", Tone::red},
                 {"in_class", Tone::amber}};
    // A status outside the known ones, here in_class, falls back to amber, and so does a null
    // status below. A new status from the academy therefore still gets a colour.
    for (const auto& t : tones) EXPECT_EQ(today::_tone(Json(t.status)), t.tone) << t.status;
    EXPECT_EQ(today::_tone(Json()), Tone::amber);
}

TEST_F(TodayRules, RemindersInTheirWindowOnly) {
    const QDateTime now = kNow.toLocalTime();
    const struct {
        Json item;
        bool due;
    } cases[] = {
        {item(1, 9min + 59s), true},
        {item(1, 10min), false},
        {item(1, 1s), true},
        {item(1, 0s), false},
        {item(1, -5min), false},
        {item(1, 5min, "held"), false},
        {item(1, 5min, "cancelled"), false},
    };
    // A reminder is due when the time left is above zero and below ten minutes, both ends
    // excluded, and the class is still scheduled: 9m 59s is due, 10m and 0s are not. A held or
    // cancelled class inside the window stays silent.
    for (const auto& c : cases) EXPECT_EQ(today::reminderDue(c.item, now), c.due) << c.item.dump();
    Json half = item(1, 0s);
    half["starts_at"] = iso(kNow.addMSecs(500));
    EXPECT_FALSE(today::reminderDue(half, now));
}

TEST_F(TodayRules, TheNextClass) {
    const QDateTime now = kNow.toLocalTime();
    const Json over = item(1, -2h);
    const Json cancelled = item(2, 20min, "cancelled");
    // This class began 5 minutes ago and runs for 30, so by the clock it is still on. Its answered
    // and ended call is what takes it out of the choice.
    const Json ended = item(3, -5min, "scheduled", 30, {{"id", 4}, {"status", "ended"}, {"answered", true}});
    const Json missed = item(4, -10min, "missed");
    const Json later = item(5, 2h);
    // _next returns one of the pointers it was given, so the checks compare addresses. The missed
    // class began 10 minutes ago and has 20 left, so it still comes before the one in two hours.
    // The class `over` finished 90 minutes ago and is passed by.
    EXPECT_EQ(today::_next({&over, &cancelled, &ended, &missed, &later}, now), &missed);
    EXPECT_EQ(today::_next({&over, &cancelled, &ended, &later}, now), &later);
    // With nothing left to teach the result is null, so callers have to test it before use.
    EXPECT_EQ(today::_next({&over, &cancelled}, now), nullptr);
}

TEST_F(TodayRules, WhatEachClassOffers) {
    const QDateTime now = kNow.toLocalTime();
    const Json ringing = {{"id", 7}, {"status", "ringing"}};
    const struct {
        const char* what;
        Json item;
        bool rowStarts;
        bool heroStarts;
        bool dimmed;
    } cases[] = {
        {"in 9 min", item(1, 9min + 59s), true, true, false},
        {"in 10 min", item(1, 10min + 30s), false, false, false},
        {"under way", item(1, -5min), true, true, false},
        {"over", item(1, -40min), false, true, true},
        {"missed, still on", item(1, -5min, "missed"), false, true, false},
        {"cancelled", item(1, 5min, "cancelled"), false, true, false},
        {"ringing after its end", item(1, -40min, "scheduled", 30, ringing), false, true, false},
        {"has a call", item(1, 5min, "scheduled", 30, {{"id", 7}, {"status", "ended"}}), false, true, false},
    };
    // The row is stricter than the hero. A row starts a class from under ten minutes before it
    // until its end, if it is scheduled and has no call. The hero refuses just the class that is
    // still 10m 30s away. A 30-minute class that began 40 minutes ago ended 10 minutes ago and is
    // dimmed, unless its call is still ringing.
    for (const auto& c : cases) {
        EXPECT_EQ(today::rowStartable(c.item, now), c.rowStarts) << c.what;
        EXPECT_EQ(today::heroStartable(c.item, now), c.heroStarts) << c.what;
        EXPECT_EQ(today::dimmed(c.item, now), c.dimmed) << c.what;
    }
}

TEST_F(TodayRules, TheStartButtonsText) {
    // A class whose call is ringing can be returned to, so its button carries the label passed in
    // by the caller rather than "Start class".
    const Json ringing = item(1, -5min, "scheduled", 30, {{"id", 7}, {"status", "ringing"}});
    const struct {
        Json item;
        std::optional<long long> starting;
        const char* text;
    } cases[] = {
        {item(1, 5min), std::nullopt, "Start class"},
        {item(1, 5min), 1, "Starting…"},
        {item(1, 5min), 2, "Start class"},
        {ringing, std::nullopt, "Back"},
        {ringing, 2, "Back"},
    };
    // `starting` holds the id of the class being started. "Starting…" appears when it equals the
    // item's own id: with 1 the button of class 1 changes, with 2 it stays as it was.
    for (const auto& c : cases)
        EXPECT_EQ(today::startLabel(c.item, c.starting, QStringLiteral("Back")), QString::fromUtf8(c.text))
            << c.item.dump();
}

// The Today page against an academy whose day the test writes.
class TodayAt : public ::testing::Test {
protected:
    test::InTimeZone zone;  // first: the clock below reads it
    void SetUp() override {
        // Routes are in place before start(), and the session is made after it because it needs
        // the server's origin.
        server.answerMeAsTeacher();
        server.routes().Get("/api/teach/today/", [this](const httplib::Request&, httplib::Response& r) {
            // Handlers run on the server's threads while the test rewrites the day, so both sides
            // take this mutex for the body and the statuses.
            std::lock_guard lock(mutex);
            r.status = todayStatus;
            r.set_content(todayBody.dump(), "application/json");
        });
        server.routes().Get("/api/teach/summary/", [this](const httplib::Request&, httplib::Response& r) {
            std::lock_guard lock(mutex);
            r.status = summaryStatus;
            r.set_content(R"({"month_label":"December","month":{"held":18,"minutes":125,"left":9},
                              "reports":{"to_write":0}})",
                          "application/json");
        });
        server.start();
        teacher = std::make_unique<test::RestoredSession>(server.origin());
    }
    // The handlers read the day kept here: the server stops before it goes.
    void TearDown() override {
        // The page goes first, while the server and the session it was given are still there, so
        // no page is left loading from a stopped server.
        page.reset();
        server.stop();
    }

    // Replaces the whole body and its status together, under one lock, so a request sees either
    // the old day or the new one. A page already shown notices the change at its next reload,
    // which the tests bring on by advancing the clock.
    void setDay(Json classes, int status = 200) {
        std::lock_guard lock(mutex);
        todayBody = {{"classes", std::move(classes)}, {"teacher", {{"timezone", "Europe/London"}}}};
        todayStatus = status;
    }

    // The fixture keeps ownership of the page; the returned pointer is for looking at it and ends
    // with TearDown or with the next call.
    TodayPage* show() {
        page = std::make_unique<TodayPage>(*teacher->session, desktop, clock);
        page->resize(1100, 900);
        page->show();
        return page.get();
    }
    // Counts what the server received, not what the page has handled. A test that needs the answer
    // applied has to wait or settle after the count is reached.
    int todayRequests() const {
        int n = 0;
        for (const auto& r : server.received(0)) n += r.path == "/api/teach/today/";
        return n;
    }

    test::HttpServer server;
    std::mutex mutex;
    Json todayBody = {{"classes", Json::array()}};
    int todayStatus = 200;
    int summaryStatus = 200;
    std::unique_ptr<test::RestoredSession> teacher;
    test::RecordingNotifier notifier;
    Desktop desktop{Desktop::Services{nullptr, &notifier, nullptr, false, [] {}}};
    // Time stands at 15:00 local until a test advances it, which is why exact texts such as "5m
    // 00s" can be expected.
    test::FakeClock clock{kNow.toLocalTime()};
    std::unique_ptr<TodayPage> page;
};

TEST_F(TodayAt, RemindsOnceForEachClassInItsWindow) {
    // One class on each side of the limits: 9m 59s is inside the window, 10m is just outside, the
    // held one is inside by time but not by status, and the last has already begun.
    setDay(Json::array({item(1, 9min + 59s), item(2, 10min), item(3, 3min, "held"), item(4, -1min)}));
    show();
    ASSERT_TRUE(test::waitFor([&] { return page->today().has_value(); }));
    EXPECT_EQ(notifier.shown,
              QStringList{"Class with Yusuf Ali soon | Starts at 15:00. Open the app and press "
                          "Start class."});
    // The next load finds class 2 inside its window, and class 1 again.
    clock.advance(TodayPage::kReloadEvery);
    ASSERT_TRUE(test::waitFor([&] { return todayRequests() == 2; }));
    // The result is ignored on purpose: if the second reminder does not come, the check below
    // reports the number that did. The total of two also shows that class 1, loaded again, was not
    // announced twice.
    test::waitFor([&] { return notifier.shown.size() == 2; });
    EXPECT_EQ(notifier.shown.size(), 2);
    // The page remembers reminded classes by id. That set is what keeps a reload from repeating a
    // reminder.
    EXPECT_EQ(page->reminded(), QSet<long long>({1, 2}));
}

TEST_F(TodayAt, AFailedLoadShowsItsNoticeAboveTheClassesItHas) {
    setDay(Json::array({item(1, 1h)}));
    show();
    ASSERT_TRUE(test::waitFor([&] { return page->findChild<today::ClassRow*>() != nullptr; }));
    setDay(Json::array(), 503);
    {
        std::lock_guard lock(mutex);
        // setDay left a body with an empty class list; here it becomes an error answer with a
        // detail text, which the notice must show word for word. No request can fall between the
        // two steps, because the next reload waits for the clock.
        todayBody = {{"detail", "The timetable is being rebuilt."}};
    }
    clock.advance(TodayPage::kReloadEvery);
    ASSERT_TRUE(test::waitFor([&] { return !page->error().isEmpty(); }));
    auto* notice = page->findChild<Notice*>(QStringLiteral("todayError"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("The timetable is being rebuilt."));
    // The failed load must not wipe the day: the row from the first answer is still on the page.
    EXPECT_NE(page->findChild<today::ClassRow*>(), nullptr);

    setDay(Json::array({item(1, 1h)}));
    clock.advance(TodayPage::kReloadEvery);
    ASSERT_TRUE(test::waitFor([&] { return page->error().isEmpty(); }));
    // One good load clears the error and takes the notice away, even though the classes are the
    // same as before the failure.
    EXPECT_EQ(page->findChild<Notice*>(QStringLiteral("todayError")), nullptr);
}

TEST_F(TodayAt, TheScreen) {
    Json asked = item(2, 40min);
    asked["asked_to_call"] = {{"times", 3}};
    Json held = item(3, -2h, "held", 45, {{"id", 70}, {"status", "ended"}, {"answered", true}});
    // An explicit false means the log is still to be written, and it is what makes the row offer
    // the button.
    held["lesson_logged"] = false;
    Json unlogged = item(4, -3h, "held", 45, {{"id", 71}, {"status", "ended"}, {"answered", true}});
    setDay(Json::array({held, unlogged, item(1, 5min), asked}));
    {
        std::lock_guard lock(mutex);
        // item() writes lesson_logged as null, so the key is removed here to test an answer that
        // lacks it altogether. Such a row must not ask for a log.
        todayBody["classes"][1].erase("lesson_logged");
    }
    show();
    ASSERT_TRUE(test::waitFor([&] { return page->findChildren<today::ClassRow*>().size() == 4; }));
    EXPECT_EQ(page->scaffold()->title(), QStringLiteral("Good afternoon, Amina"));
    EXPECT_EQ(page->scaffold()->subtitle(),
              today::subtitle(kNow.toLocalTime().date(), QStringLiteral("Europe/London")));
    EXPECT_EQ(page->findChild<Tag*>(QStringLiteral("classCount"))->label(), QStringLiteral("4 classes"));
    const auto rows = page->findChildren<today::ClassRow*>();
    // Rows follow the order of the answer, so the indexes below match the array given to setDay.
    // Row 0 is a 45-minute class that began two hours ago: it is over and therefore dimmed.
    EXPECT_TRUE(rows[0]->dimmed());
    EXPECT_NE(rows[0]->findChild<QPushButton*>(QStringLiteral("logTheLesson")), nullptr);
    EXPECT_EQ(rows[1]->findChild<QPushButton*>(QStringLiteral("logTheLesson")), nullptr);  // no lesson_logged
    EXPECT_NE(rows[2]->findChild<QPushButton*>(QStringLiteral("rowStart")), nullptr);
    EXPECT_EQ(rows[3]->findChild<Tag*>(QStringLiteral("askedToCall"))->label(),
              QStringLiteral("Yusuf Ali pressed Call Teacher (3×)"));
    // The hero: the class in five minutes, startable, with its countdown moving every second.
    auto* countdown = page->findChild<TextBlock*>(QStringLiteral("heroCountdown"));
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->text(), QStringLiteral("5m 00s"));
    clock.advance(3s);
    // The text block is looked up again after the tick, so the check holds whether the page
    // updates the old widget or makes a new one. 5m 00s less 3 seconds is 4m 57s.
    EXPECT_EQ(page->findChild<TextBlock*>(QStringLiteral("heroCountdown"))->text(), QStringLiteral("4m 57s"));
    EXPECT_NE(page->findChild<QPushButton*>(QStringLiteral("heroStart")), nullptr);
    // The month: 125 minutes read 2h 5m; nothing to write is green.
    QStringList figures;
    for (auto* figure : page->findChildren<Figure*>()) figures << figure->value();
    // The order is held, minutes, left, then reports to write, as the summary route answers them.
    EXPECT_EQ(figures, QStringList({"18", "2h 5m", "9", "0"}));
    EXPECT_EQ(page->findChildren<Figure*>().last()->tone(), Tone::green);
}

TEST_F(TodayAt, NoClassesAndAllDone) {
    setDay(Json::array());
    show();
    ASSERT_TRUE(test::waitFor([&] { return page->today().has_value(); }));
    EXPECT_EQ(page->findChild<Tag*>(QStringLiteral("classCount"))->label(), QStringLiteral("0 classes"));
    EXPECT_EQ(page->findChild<TextBlock*>(QStringLiteral("heroTitle"))->text(),
              QStringLiteral("All done for today"));
}

TEST_F(TodayAt, OddAnswersShowSafely) {
    // Of the five entries three are objects, and each gets a row even with an unreadable start or
    // student; the number 3 and the null get none. The last class began about five hours before
    // the fixture's now, but its call says live under an id sent as text.
    setDay(j(R"([{"id":"x","starts_at":7,"minutes":"30","student":[],"call":"ringing","status":null},
                 {"starts_at":"not a date"}, 3, null,
                 {"id":5,"starts_at":"2026-12-16T15:05:00Z","minutes":30,"student":{"name":{"a":1}},
                  "asked_to_call":{"times":"2"},"lesson_logged":"no","call":{"id":"9","status":"live"}}])"));
    show();
    ASSERT_TRUE(test::waitFor([&] { return page->today().has_value(); }));
    EXPECT_EQ(page->findChildren<today::ClassRow*>().size(), 3);
    // A live call without a usable id offers nothing that could fail.
    auto* back = page->findChild<QPushButton*>(QStringLiteral("heroStart"));
    // The button may or may not be there. What counts is that a press, and whatever follows it,
    // does not bring the page down.
    if (back) back->click();
    test::settle();
    SUCCEED();
}

// The countdown moves only while the page can be seen; the reloads (and so the reminders) go on.
TEST_F(TodayAt, RepaintsOnlyWhileOnScreen) {
    setDay(Json::array({item(1, 15min)}));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    page = std::make_unique<TodayPage>(*teacher->session, desktop, clock);
    // The layout makes the page a child of the window, though the fixture's unique_ptr also owns
    // it. The last two lines of the test settle that double ownership.
    layout->addWidget(page.get());
    window.resize(1100, 800);
    window.show();
    ASSERT_TRUE(test::waitFor([&] { return page->today().has_value(); }));
    EXPECT_TRUE(page->ticking());
    window.showMinimized();
    test::settle();
    // Minimising and hiding reach the page in different ways, so both are tried, with a return to
    // normal between them to show that ticking starts again.
    EXPECT_FALSE(page->ticking());
    window.showNormal();
    test::settle();
    EXPECT_TRUE(page->ticking());
    window.hide();  // closed to the tray
    test::settle();
    EXPECT_FALSE(page->ticking());

    // 15 minutes less 6 leaves 9, which is under the ten-minute limit. The reminder has to come
    // from a reload, since the countdown's ticking is off.
    clock.advance(6min);  // the class is now inside its reminder window
    ASSERT_TRUE(test::waitFor([&] { return notifier.shown.size() == 1; }));
    EXPECT_FALSE(page->ticking());
    layout->removeWidget(page.get());
    // removeWidget leaves the parent as it was. Without this line the window, destroyed at the end
    // of the scope, would delete the page and the unique_ptr would delete it a second time.
    page->setParent(nullptr);
}

// A reload that brings the same day leaves the screen alone; one that brings a new day while the
// page is hidden is built when the page is next seen.
TEST_F(TodayAt, ReloadsRebuildOnlyWhatChangedAndOnlyWhenSeen) {
    setDay(Json::array({item(1, 1h)}));
    show();
    ASSERT_TRUE(test::waitFor([&] { return page->findChild<today::ClassRow*>() != nullptr; }));
    // The address is kept to tell a row left alone from an equal one built anew: the same pointer
    // after the reload means there was no rebuild.
    const today::ClassRow* row = page->findChild<today::ClassRow*>();
    clock.advance(TodayPage::kReloadEvery);
    ASSERT_TRUE(test::waitFor([&] { return todayRequests() == 2; }));
    // The request has been counted but its answer may still be on the way, so this gives the page
    // time to apply it before the row is compared.
    test::settle();
    EXPECT_EQ(page->findChild<today::ClassRow*>(), row);

    page->hide();
    setDay(Json::array({item(1, 1h), item(2, 2h)}));
    clock.advance(TodayPage::kReloadEvery);
    ASSERT_TRUE(test::waitFor([&] { return page->today() && (*page->today())["classes"].size() == 2; }));
    test::settle();
    // The data already holds two classes while the widgets still show one: a hidden page takes in
    // the new day and puts off the building until it is shown.
    EXPECT_EQ(page->findChildren<today::ClassRow*>().size(), 1);
    page->show();
    test::settle();
    EXPECT_EQ(page->findChildren<today::ClassRow*>().size(), 2);
}

TEST_F(TodayAt, AClassThatCannotStartSaysSo) {
    // The snack bar shows the academy's own detail for the 400. An HTML error page, or a 200 whose
    // call or id is not in the expected form, gets the general text. "Started." is not shown,
    // although it is a detail too, because it came with a 200.
    const struct {
        int status;
        const char* contentType;
        std::string body;
        const char* shown;
    } cases[] = {
        {502, "text/html", "<html>Bad gateway</html>", "The class couldn't start."},
        {200, "application/json", R"({"status":"ringing","call":"ringing"})", "The class couldn't start."},
        {200, "application/json", R"({"id":"12","detail":"Started."})", "The class couldn't start."},
        {400, "application/json", R"({"detail":"This class can't be started now."})",
         "This class can't be started now."},
    };
    // The handler reads this index by reference on a server thread. It moves on only after the
    // page has shown the result, when the request for that case has been answered.
    std::size_t at = 0;
    server.routes().Post(R"(/api/teach/sessions/1/start/)",
                         [&](const httplib::Request&, httplib::Response& r) {
                             std::lock_guard lock(mutex);
                             r.status = cases[at].status;
                             r.set_content(cases[at].body, cases[at].contentType);
                         });
    setDay(Json::array({item(1, 5min)}));
    show();
    for (; at < std::size(cases); ++at) {
        QPushButton* start = nullptr;
        ASSERT_TRUE(test::waitFor([&] {
            start = page->findChild<QPushButton*>(QStringLiteral("rowStart"));
            // After a failure the button must come back enabled, so from the second round on this
            // wait also checks that the teacher can try again.
            return start && start->isVisible() && start->isEnabled();
        }));
        start->click();
        ASSERT_TRUE(test::waitFor([&] {
            auto* bar = page->findChild<SnackBarHost*>();
            // Waiting for starting() to be empty as well makes sure the attempt is finished before
            // the next round presses the button.
            return bar && bar->isVisible() && !page->starting();
        }));
        EXPECT_EQ(page->findChild<SnackBarHost*>()->text(), QString::fromUtf8(cases[at].shown))
            << cases[at].body;
        EXPECT_EQ(page->findChild<call::ClassRoomPage*>(), nullptr);
        // The message is hidden by hand; otherwise the next round's wait could be met by the text
        // left over from this one.
        page->findChild<SnackBarHost*>()->hide();
    }
}

// The signed-in shell as the app shows it: one schedule of the day for the shell, in a window of
// the app's usual size.
AppShell* showShell(QWidget& window, test::SignedIn& teacher, test::ShellParts& parts, Desktop& desktop,
                    Clock& clock = Clock::system()) {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The schedule has to exist before the shell, because the navigation entries take it, so it is
    // made without a parent and handed to the shell afterwards. Everything then belongs to the
    // window, and callers declare the window after the teacher, parts, desktop and clock so that
    // it is destroyed before them.
    auto* schedule = new TodaySchedule(*teacher.session, desktop, clock);
    auto* shell =
        new AppShell(*teacher.session, parts.updater, teacherEntries(*teacher.session, desktop, schedule));
    schedule->setParent(shell);
    layout->addWidget(shell);
    window.resize(1280, 820);
    window.show();
    return shell;
}

// A row's "Start class" button in `window`, if one offers it.
QPushButton* rowStartButton(QWidget& window) {
    QPushButton* start = nullptr;
    for (auto* row : window.findChildren<today::ClassRow*>())
        if (auto* b = row->findChild<QPushButton*>(QStringLiteral("rowStart"));
            b && b->text() == "Start class")
            start = b;
    return start;
}

// Against the demo academy, through the shell: Start class opens the class room, which rings,
// goes live, ends, and "Back to today" returns to a reloaded Today.
TEST(TodayEndToEnd, StartRingGoLiveEndAndBack) {
    test::InTimeZone zone;
    test::SignedIn teacher;
    demo::CallTimings fast;
    // This test runs on the system clock, so the delay is real time: short enough to keep the test
    // quick, but with a ringing stage for the wait below to see before the call goes live.
    fast.answerAfter = 600ms;
    fast.dropEvery = 0ms;
    teacher.server.classes().setTimings(fast);
    test::ShellParts parts(teacher.preferences);
    QWidget window;
    showShell(window, teacher, parts, parts.desktop);

    QPushButton* start = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (start = rowStartButton(window)) != nullptr; }));
    // Taken before the press, so that the last check can ask for at least one further load. An
    // exact number would break if a periodic reload happened in between.
    const int loadsBefore = teacher.server.requestsTo("/api/teach/today/");
    start->click();
    call::ClassRoomPage* room = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (room = window.findChild<call::ClassRoomPage*>()) != nullptr; }));
    // The window is maximised while the class room is open and must return to its former state
    // once the teacher goes back.
    EXPECT_TRUE(window.isMaximized());
    ASSERT_TRUE(test::waitFor([&] { return room->status() == QStringLiteral("ringing"); }));
    ASSERT_TRUE(test::waitFor([&] { return room->status() == QStringLiteral("live"); }, 10s));
    room->act(QStringLiteral("end"));
    ASSERT_TRUE(test::waitFor([&] { return room->status() == QStringLiteral("ended"); }));
    room->findChild<QPushButton*>(QStringLiteral("backToToday"))->click();
    ASSERT_TRUE(test::waitFor([&] { return window.findChild<call::ClassRoomPage*>() == nullptr; }));
    EXPECT_TRUE(test::waitFor([&] { return !window.isMaximized(); }));
    ASSERT_TRUE(test::waitFor([&] { return teacher.server.requestsTo("/api/teach/today/") > loadsBefore; }));
}

// A live class started from Today at the demo academy keeps the computer awake until it ends, and
// says when the academy stops answering (the class goes on) and when it answers again.
TEST(TodayEndToEnd, ALiveClassKeepsTheComputerAwakeAndSaysWhenTheAcademyIsGone) {
    // Declared first and so destroyed last: it must still be there to record a release made while
    // the window is being taken down.
    test::RecordingStayAwake awake;
    test::InTimeZone zone;
    test::SignedIn teacher;
    demo::CallTimings fast;
    fast.answerAfter = 300ms;
    fast.dropEvery = 0ms;
    teacher.server.classes().setTimings(fast);
    test::ShellParts parts(teacher.preferences);
    // The demo's day is placed around the real time.
    test::FakeClock clock(QDateTime::currentDateTimeUtc());
    QWidget window;
    showShell(window, teacher, parts, parts.desktop, clock);

    QPushButton* start = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (start = rowStartButton(window)) != nullptr; }));
    start->click();
    call::ClassRoomPage* room = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (room = window.findChild<call::ClassRoomPage*>()) != nullptr; }));
    ASSERT_TRUE(test::waitFor([&] {
        // The room's polls follow the fake clock, so waiting alone would never bring one. Each try
        // moves the clock on by one poll period and then looks at the status.
        clock.advance(call::ClassRoomPage::kPollEvery);
        return room->status() == QStringLiteral("live");
    }));
    EXPECT_EQ(awake.calls, QStringList{QStringLiteral("hold")});

    // A missing notice and a hidden one both read as empty text, so the waits below need not care
    // which of the two the room uses.
    const auto notice = [&] {
        auto* shown = room->findChild<Notice*>(QStringLiteral("academyUnreachable"));
        return shown && shown->isVisible() ? shown->text() : QString();
    };
    // The port is remembered because the session keeps calling the same address; on another port
    // the academy would never seem to come back.
    const int port = teacher.server.port();
    teacher.server.stop();
    // The time is passed in steps of one second, with the event loop run after each, so that polls
    // can go out and fail along the way. A single jump would give them no chance to. The <= takes
    // the clock one step past the limit.
    for (auto waited = 0ms; waited <= call::ClassRoomPage::kUnreachableAfter; waited += 1000ms) {
        clock.advance(1000ms);
        test::settle();
    }
    ASSERT_TRUE(test::waitFor([&] {
        clock.advance(1000ms);
        return !notice().isEmpty();
    }));
    EXPECT_EQ(notice(), ApiResult::kConnectionText);
    // Losing the academy does not end the class: the last known status stays and the teacher can
    // still see the button to end it.
    EXPECT_EQ(room->status(), QStringLiteral("live"));
    auto* end = room->findChild<QPushButton*>(QStringLiteral("endClass"));
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->isVisible());

    teacher.server.start(port);
    ASSERT_TRUE(test::waitFor([&] {
        clock.advance(call::ClassRoomPage::kPollEvery);
        return notice().isEmpty();
    }));
    room->act(QStringLiteral("end"));
    ASSERT_TRUE(test::waitFor([&] { return room->status() == QStringLiteral("ended"); }));
    // Exactly one hold and one release: the outage in the middle must neither let the computer
    // sleep nor take a second hold.
    EXPECT_EQ(awake.calls, QStringList({QStringLiteral("hold"), QStringLiteral("release")}));
}

// A second press of Start (a double click, or the hero's button and the row's for the same class)
// sends no second start: the one class room opened stays in front of the shell.
TEST(TodayEndToEnd, ASecondPressOfStartOpensNoSecondRoom) {
    test::InTimeZone zone;
    test::SignedIn teacher;
    test::ShellParts parts(teacher.preferences);
    QWidget window;
    AppShell* shell = showShell(window, teacher, parts, parts.desktop);

    auto* today = window.findChild<TodayPage*>();
    ASSERT_NE(today, nullptr);
    QString startPath;
    QPointer<QPushButton> pressed;
    ASSERT_TRUE(test::waitFor([&] {
        const auto rows = today->findChildren<today::ClassRow*>();
        const auto classes = today->classes();
        // Rows and classes are matched by position, so the id of classes[i] belongs to the button
        // in rows[i]. Both sizes are checked because the rows may not have caught up with the
        // data. An id of 12 gives /api/teach/sessions/12/start/.
        for (int i = 0; i < rows.size() && i < classes.size(); ++i)
            if (auto* b = rows[i]->findChild<QPushButton*>(QStringLiteral("rowStart"));
                b && b->text() == "Start class") {
                startPath =
                    QStringLiteral("/api/teach/sessions/%1/start/").arg(plainText(member(*classes[i], "id")));
                pressed = b;
                return true;
            }
        return false;
    }));
    // A double click: the second press comes before the first is answered.
    pressed->click();
    // A press may rebuild the rows and delete the button at once. The QPointer turns null in that
    // case, where a plain pointer would be left dangling.
    if (pressed) pressed->click();

    call::ClassRoomPage* room = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (room = window.findChild<call::ClassRoomPage*>()) != nullptr; }));
    ASSERT_TRUE(test::waitFor([&] { return room->status() == QStringLiteral("ringing"); }));
    // A condition that is never true makes this a plain half-second wait with events still
    // handled, long enough for an unwanted second request or room to show itself before they are
    // counted.
    test::waitFor([] { return false; }, 500ms);
    EXPECT_EQ(teacher.server.requestsTo(startPath.toStdString()), 1);
    EXPECT_EQ(window.findChildren<call::ClassRoomPage*>().size(), 1);
    room = window.findChild<call::ClassRoomPage*>();
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->isVisible());
    // The room covers the shell while it is open, so the sidebar must be out of sight and not
    // merely behind it.
    EXPECT_FALSE(shell->sidebar()->isVisible());
}

// A held class whose lesson is not logged offers "Log the lesson" in its row: it opens the call's
// lesson log in a side sheet, which keeps what was typed when closed unsaved, and once saved the
// row no longer asks.
TEST(TodayEndToEnd, ALessonIsLoggedFromTodayAfterTheClass) {
    test::InTimeZone zone;
    test::SignedIn teacher;
    test::ShellParts parts(teacher.preferences);
    QWidget window;
    AppShell* shell = showShell(window, teacher, parts, parts.desktop);

    const auto logButtons = [&] {
        QList<QPushButton*> found;
        // Only visible buttons count, so one on a page or layer that is out of sight cannot change
        // the numbers compared later.
        for (auto* b : window.findChildren<QPushButton*>(QStringLiteral("logTheLesson")))
            if (b->isVisible()) found << b;
        return found;
    };
    ASSERT_TRUE(test::waitFor([&] { return !logButtons().isEmpty(); }));
    const qsizetype asking = logButtons().size();
    logButtons().first()->click();
    call::LessonLog* log = nullptr;
    ASSERT_TRUE(test::waitFor([&] {
        auto* sheet = window.findChild<SideSheetLayer*>();
        log = sheet ? sheet->findChild<call::LessonLog*>() : nullptr;
        // Finding the log is not enough: its options are loaded separately, and the texts are set
        // once they have arrived.
        return log && log->options().has_value();
    }));
    log->setText(QStringLiteral("homework"), QStringLiteral("Revise the page"));
    log->setText(QStringLiteral("parent_note"), QStringLiteral("Well done."));
    test::settle();

    // Closed unsaved, and the page left and come back to: what was typed is still there.
    QTest::keyClick(window.findChild<SideSheetLayer*>(), Qt::Key_Escape);
    ASSERT_TRUE(test::waitFor([&] { return window.findChild<SideSheetLayer*>() == nullptr; }));
    shell->select(5);
    // Leaving for another entry destroys the TodayPage, so what was typed cannot be kept in its
    // widgets and has to come from something that outlives the page.
    ASSERT_TRUE(test::waitFor([&] { return window.findChild<TodayPage*>() == nullptr; }));
    shell->select(0);
    // As many rows as before still ask for a log, because closing the sheet saved nothing.
    ASSERT_TRUE(test::waitFor([&] { return logButtons().size() == asking; }));
    logButtons().first()->click();
    ASSERT_TRUE(test::waitFor([&] {
        auto* sheet = window.findChild<SideSheetLayer*>();
        log = sheet ? sheet->findChild<call::LessonLog*>() : nullptr;
        return log && log->options().has_value();
    }));
    EXPECT_EQ(log->text(QStringLiteral("homework")), QStringLiteral("Revise the page"));
    EXPECT_EQ(log->text(QStringLiteral("parent_note")), QStringLiteral("Well done."));
    // The restored text still counts as unsaved, so coming back to a draft does not pass it off as
    // a stored lesson.
    EXPECT_TRUE(log->unsaved());

    log->findChild<QPushButton*>(QStringLiteral("saveLesson"))->click();
    ASSERT_TRUE(test::waitFor([&] { return window.findChild<SideSheetLayer*>() == nullptr; }));
    // Saving settles one class and leaves the others alone: if three rows asked before, two still
    // do.
    EXPECT_TRUE(test::waitFor([&] { return logButtons().size() == asking - 1; }));
}

// Reminders come from the schedule the shell holds, whatever page is shown; Today shows what it
// holds without loading the day a second time.
TEST(TodayEndToEnd, RemindersComeOnAnyPageAndTodayShowsTheScheduleHeld) {
    test::InTimeZone zone;
    test::SignedIn teacher;
    test::RecordingNotifier notifier;
    // This test uses its own Desktop in place of parts.desktop, so that the reminder lands in the
    // notifier declared above.
    Desktop desktop{Desktop::Services{nullptr, &notifier, nullptr, false, [] {}}};
    test::ShellParts parts(teacher.preferences);
    QWidget window;
    AppShell* shell = showShell(window, teacher, parts, desktop);
    shell->select(5);  // Messages, before the day has come
    ASSERT_TRUE(test::waitFor([&] { return window.findChild<TodayPage*>() == nullptr; }));
    // The reminder arrives while no TodayPage exists, so it can only have come from the schedule
    // that the shell owns.
    ASSERT_TRUE(test::waitFor([&] { return !notifier.shown.isEmpty(); }));
    EXPECT_TRUE(notifier.shown.first().startsWith(QStringLiteral("Class with Yusuf Ali soon")))
        << notifier.shown.first().toStdString();
    auto* schedule = shell->findChild<TodaySchedule*>();
    ASSERT_NE(schedule, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return schedule->today().has_value(); }));

    const int loads = teacher.server.requestsTo("/api/teach/today/");
    shell->select(0);
    auto* today = window.findChild<TodayPage*>();
    ASSERT_NE(today, nullptr);
    // Checked straight after select(0), with no wait: the rows must be built at once from the day
    // the schedule already holds.
    EXPECT_FALSE(today->findChildren<today::ClassRow*>().isEmpty());
    // Leaves 300 ms for a needless second load to reach the server; without the pause the count
    // could match simply because it was read too early.
    test::waitFor([] { return false; }, 300ms);
    EXPECT_EQ(teacher.server.requestsTo("/api/teach/today/"), loads);
}

}  // namespace
}  // namespace tlv::tutor
