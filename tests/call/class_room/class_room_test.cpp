#include "academy/api_result.h"
#include "call/class_room/class_header.h"
#include "call/class_room/class_room_page.h"
#include "call/class_room/ended_summary.h"
#include "call/class_room/live_arrangement.h"
#include "call/class_room/live_panel.h"
#include "call/mushaf/mushaf_pages.h"
#include "call/mushaf/mushaf_view.h"
#include "call/video_stage/stage_picture.h"
#include "call/video_stage/video_stage.h"
#include "demo_quran.h"
#include "fake_clock.h"
#include "http_server.h"
#include "json_literal.h"
#include "platform/platform_services.h"
#include "recorders.h"
#include "scripted_room.h"
#include "shell/app_shell.h"
#include "shell/sidebar.h"
#include "shell_parts.h"
#include "signed_in.h"
#include "time_zone.h"
#include "wait.h"
#include "widgets/notice.h"
#include "widgets/snack_bar.h"
#include "widgets/tag.h"
#include "widgets/text_block.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv::call {
namespace {

Json callRecord(const std::string& status, long long elapsed = 0) {
    Json record = j(R"({"id":9,"rings":1,"minutes":30,"student":{"id":4,"name":"Yusuf Ali","course":"Hifz"},
        "code":"NQ-9","recording":"on","video":null,"camera_off":false,"ring":null,"dropped":null,
        "guard":{"enabled":true},"page":12,"script":"madani","mistakes":[],"lesson":null,"outcome":"",
        "answered_at":"2026-12-16T15:00:00Z"})");
    record["status"] = status;
    record["status_label"] = status == "live" ? "Live" : status == "ended" ? "Ended" : status;
    record["elapsed_seconds"] = status == "live" || status == "ended" ? Json(elapsed) : Json(nullptr);
    return record;
}

// An academy holding one call whose record the test sets, noting every request for it.
class CallServer : public test::HttpServer {
public:
    CallServer() {
        answerMeAsTeacher();
        // Any other call answers the same record under its own id.
        routes().Get(R"(/api/calls/(\d+)/)", [this](const httplib::Request& request, httplib::Response& r) {
            std::unique_lock lock(_mutex);
            if (request.matches[1] != "9") {
                Json other = _record;
                if (other.is_object()) other["id"] = std::stoll(request.matches[1]);
                r.set_content(other.dump(), "application/json");
                return;
            }
            if (_record.is_null()) {
                r.status = 404;
                r.set_content(R"({"detail":"Not found."})", "application/json");
                return;
            }
            // The record as it is now, answered when the test lets a held poll go.
            const std::string record = _record.dump();
            if (_holdNext || _holdAll) {
                _holdNext = false;
                _holding = true;
                _released.wait_for(lock, 10s, [this] { return !_holding; });
                _holding = false;
            }
            r.set_content(record, "application/json");
        });
        routes().Post(
            R"(/api/calls/9/(\w+)/)", [this](const httplib::Request& request, httplib::Response& r) {
                std::unique_lock lock(_mutex);
                const std::string action = request.matches[1];
                // Held before it takes effect, until the test lets it go.
                if (action != "heartbeat" && _holdAction) {
                    _holdAction = false;
                    _holding = true;
                    _released.wait_for(lock, 10s, [this] { return !_holding; });
                    _holding = false;
                }
                if (action != "heartbeat" && !_refusal.empty()) {
                    r.status = 400;
                    r.set_content(Json{{"detail", _refusal}}.dump(), "application/json");
                    return;
                }
                if (action == "end" || action == "declined") {
                    _record["status"] = "ended";
                    _record["status_label"] = "Ended";
                    if (action == "declined") _record["outcome"] = "declined";
                }
                if (action == "ring") {
                    _record["status"] = "ringing";
                    _record["rings"] = _record["rings"].get<int>() + 1;
                }
                r.set_content(action == "heartbeat" ? std::string("{}") : _record.dump(), "application/json");
            });
        // The Quran text service, for the Mushaf; one page can be made to fail.
        routes().Get(R"(/api/v4/verses/by_page/(\d+))",
                     [this](const httplib::Request& request, httplib::Response& r) {
                         const int number = std::stoi(request.matches[1]);
                         if (number == _brokenPage) {
                             r.status = 500;
                             return;
                         }
                         r.set_content(demo::versesByPage(number).dump(), "application/json");
                     });
        start();
    }
    void breakPage(int number) { _brokenPage = number; }
    void set(Json record) {
        std::lock_guard lock(_mutex);
        _record = std::move(record);
    }
    void refuse(std::string detail) {
        std::lock_guard lock(_mutex);
        _refusal = std::move(detail);
    }
    // The next poll reads the record and then waits for release() before answering.
    void holdNextPoll() {
        std::lock_guard lock(_mutex);
        _holdNext = true;
    }
    // The next action waits for release() before it takes effect.
    void holdNextAction() {
        std::lock_guard lock(_mutex);
        _holdAction = true;
    }
    // Every poll waits for release(): the academy is silent.
    void holdPolls() {
        std::lock_guard lock(_mutex);
        _holdAll = true;
    }
    bool holding() {
        std::lock_guard lock(_mutex);
        return _holding;
    }
    void release() {
        {
            std::lock_guard lock(_mutex);
            _holding = false;
            _holdAll = false;
        }
        _released.notify_all();
    }
    // Requests to a path, counted from the log.
    std::vector<Received> to(const std::string& path) const {
        std::vector<Received> found;
        for (const Received& request : received(0))
            if (request.path == path) found.push_back(request);
        return found;
    }

private:
    std::mutex _mutex;
    std::condition_variable _released;
    Json _record;
    std::string _refusal;
    bool _holdNext = false;
    bool _holdAll = false;
    bool _holdAction = false;
    std::atomic<int> _brokenPage = 0;
    bool _holding = false;
};

class ClassRoom : public ::testing::Test {
protected:
    test::InTimeZone zone;
    void SetUp() override { teacher = std::make_unique<test::RestoredSession>(server.origin()); }

    ClassRoomPage* open() {
        page = std::make_unique<ClassRoomPage>(*teacher->session, 9, clock);
        page->resize(1300, 820);
        page->show();
        return page.get();
    }
    bool showsStatus(const char* status) const {
        return page->record() && page->status() == QString::fromLatin1(status);
    }
    std::size_t polls() const { return server.to("/api/calls/9/").size(); }
    QPushButton* button(const char* name) const {
        return page->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QWidget* dialog() const { return page->findChild<QWidget*>(QStringLiteral("dialog")); }

    CallServer server;
    std::unique_ptr<test::RestoredSession> teacher;
    test::FakeClock clock;
    std::unique_ptr<ClassRoomPage> page;
};

TEST_F(ClassRoom, NotAvailableUntilThePollFindsTheClass) {
    open();
    ASSERT_TRUE(test::waitFor([&] { return !page->unavailableText().isEmpty(); }));
    auto* text = page->findChild<TextBlock*>(QStringLiteral("classUnavailable"));
    ASSERT_TRUE(text && text->isVisible());
    EXPECT_EQ(text->text(), QStringLiteral("This class isn't available."));

    server.set(callRecord("ringing"));
    clock.advance(ClassRoomPage::kPollEvery);
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("ringing"); }));
    EXPECT_TRUE(page->header()->isVisible());
}

// No screen of the class room traps the teacher: loading, "not available" and a record that can't be
// read each offer "Back to today"; loading that gets no answer says the academy can't be reached.
TEST_F(ClassRoom, EveryScreenHasAWayBack) {
    const auto leaves = [&] {
        QPushButton* back = nullptr;
        for (QPushButton* b : page->findChildren<QPushButton*>(QStringLiteral("backToToday")))
            if (b->isVisible()) back = b;
        if (!back) return false;
        QSignalSpy left(page.get(), &ClassRoomPage::left);
        back->click();
        return left.count() == 1;
    };
    const auto problem = [&] {
        auto* text = page->findChild<TextBlock*>(QStringLiteral("classLoadingProblem"));
        return text && text->isVisible() ? text->text() : QString();
    };

    // Loading, and the academy silent.
    server.set(callRecord("ringing"));
    server.holdPolls();
    open();
    ASSERT_TRUE(test::waitFor([&] { return server.holding(); }));
    EXPECT_EQ(problem(), QString());
    clock.advance(ClassRoomPage::kNoAnswerAfter);
    ASSERT_TRUE(test::waitFor([&] { return !problem().isEmpty(); }));
    EXPECT_EQ(problem(), ApiResult::kConnectionText);
    EXPECT_TRUE(leaves());
    page.reset();
    server.release();

    // Not available.
    server.set(nullptr);
    open();
    ASSERT_TRUE(test::waitFor([&] { return !page->unavailableText().isEmpty(); }));
    EXPECT_TRUE(leaves());

    // A record that can't be read.
    Json broken = callRecord("live");
    broken.erase("student");
    server.set(broken);
    open();
    ASSERT_TRUE(test::waitFor([&] { return page->record().has_value(); }));
    EXPECT_TRUE(leaves());

    // No academy at all: the first poll fails at once.
    server.stop();
    open();
    ASSERT_TRUE(test::waitFor([&] { return !problem().isEmpty(); }));
    EXPECT_EQ(problem(), ApiResult::kConnectionText);
    EXPECT_TRUE(leaves());
}

TEST_F(ClassRoom, AMalformedRecordShowsTheUnavailableScreen) {
    Json broken = callRecord("live");
    broken.erase("student");
    server.set(broken);
    open();
    ASSERT_TRUE(test::waitFor([&] { return page->record().has_value(); }));
    auto* text = page->findChild<TextBlock*>(QStringLiteral("classUnavailable"));
    ASSERT_TRUE(text && text->isVisible());
    EXPECT_EQ(text->text(), QStringLiteral("This class isn't available."));
}

// A 2xx answer that is not a call record (a captive portal's page, a lesson save answered without an
// object) leaves the class as it was: its screen, its clock and its heartbeat.
TEST_F(ClassRoom, AnUnreadableAnswerNeverReplacesAGoodRecord) {
    server.set(callRecord("live", 100));
    open();
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("live"); }));
    server.set(Json("<html>Sign in to the hotel's Wi-Fi</html>"));
    clock.advance(ClassRoomPage::kPollEvery);
    ASSERT_TRUE(test::waitFor([&] { return polls() == 2; }));
    test::settle();
    page->take(Json::object());
    EXPECT_TRUE(showsStatus("live"));
    EXPECT_TRUE(page->header()->isVisible());
    ASSERT_NE(button("endClass"), nullptr);
    EXPECT_TRUE(button("endClass")->isVisible());
    EXPECT_FALSE(page->findChild<TextBlock*>(QStringLiteral("classUnavailable"))->isVisible());

    clock.advance(ClassRoomPage::kHeartbeatEvery - ClassRoomPage::kPollEvery);
    ASSERT_TRUE(test::waitFor([&] { return server.to("/api/calls/9/heartbeat/").size() == 1; }));
    EXPECT_EQ(page->elapsedSeconds(), 115);
}

// Polls that go unanswered for a while: the class room says the academy can't be reached, the class
// goes on, and the notice goes once answers come back.
TEST_F(ClassRoom, SaysWhenTheAcademyCannotBeReachedAndWhenItIsBack) {
    server.set(callRecord("live", 100));
    open();
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("live"); }));
    const auto notice = [&] {
        auto* shown = page->findChild<Notice*>(QStringLiteral("academyUnreachable"));
        return shown && shown->isVisible() ? shown->text() : QString();
    };
    EXPECT_EQ(notice(), QString());

    server.holdPolls();
    clock.advance(ClassRoomPage::kPollEvery);
    ASSERT_TRUE(test::waitFor([&] { return server.holding(); }));
    EXPECT_EQ(notice(), QString());  // one poll late is no news
    clock.advance(ClassRoomPage::kUnreachableAfter);
    EXPECT_EQ(notice(), ApiResult::kConnectionText);
    EXPECT_TRUE(showsStatus("live"));
    EXPECT_TRUE(button("endClass")->isVisible());
    EXPECT_GT(page->elapsedSeconds(), 100);

    server.release();
    ASSERT_TRUE(test::waitFor([&] { return notice().isEmpty(); }));
    EXPECT_TRUE(showsStatus("live"));
}

TEST_F(ClassRoom, PollsInEveryStatusAndBeatsOnlyWhileLive) {
    server.set(callRecord("ringing"));
    open();
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("ringing"); }));
    clock.advance(15s);
    ASSERT_TRUE(test::waitFor([&] { return polls() == 6; }));
    EXPECT_TRUE(server.to("/api/calls/9/heartbeat/").empty());

    server.set(callRecord("live", 60));
    clock.advance(3s);
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("live"); }));
    page->setQuality(QStringLiteral("good"));
    clock.advance(12s);  // the heartbeat is due 30 s after opening
    ASSERT_TRUE(test::waitFor([&] { return server.to("/api/calls/9/heartbeat/").size() == 1; }));
    EXPECT_EQ(Json::parse(server.to("/api/calls/9/heartbeat/")[0].body),
              j(R"({"audio":"unknown","quality":"good","install":""})"));

    server.set(callRecord("ended", 1800));
    clock.advance(3s);
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("ended"); }));
    // One poll on opening and one every 3 s of the 33 s since; they can reach the server out of
    // order, so the count is waited for whole rather than taken at a moment.
    ASSERT_TRUE(test::waitFor([&] { return polls() == 12; }));
    clock.advance(15s);
    ASSERT_TRUE(test::waitFor([&] { return polls() == 17; }));
    EXPECT_EQ(server.to("/api/calls/9/heartbeat/").size(), 1u);
}

TEST_F(ClassRoom, ALateAnswerToAnEarlierPollDoesNotTurnTheClassBack) {
    server.set(callRecord("ringing"));
    open();
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("ringing"); }));

    // This poll reads "ringing" and is kept waiting; the next one, on another connection, reads
    // "live" and is answered first.
    server.holdNextPoll();
    clock.advance(ClassRoomPage::kPollEvery);
    ASSERT_TRUE(test::waitFor([&] { return server.holding(); }));
    server.set(callRecord("live", 60));
    clock.advance(ClassRoomPage::kPollEvery);
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("live"); }));

    server.release();
    ASSERT_TRUE(test::waitFor([&] { return polls() == 3; }));
    // The stale "ringing" arrives within milliseconds on this machine; the class stays live.
    EXPECT_FALSE(test::waitFor([&] { return !showsStatus("live"); }, 1s));
}

// The teacher's own action is not undone by a poll that was under way: a poll answered "live" before
// the end took effect does not drop the end's answer.
TEST_F(ClassRoom, APollUnderWayDoesNotUndoTheTeachersAction) {
    server.set(callRecord("ringing"));
    open();
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("ringing"); }));
    server.holdNextAction();
    button("endClass")->click();  // ringing: no dialog
    ASSERT_TRUE(test::waitFor([&] { return server.holding(); }));
    clock.advance(ClassRoomPage::kPollEvery);
    ASSERT_TRUE(test::waitFor([&] { return polls() == 2; }));
    test::settle();
    EXPECT_TRUE(showsStatus("ringing"));
    server.release();
    // No poll comes before the next period: the end's own answer shows the class ended.
    EXPECT_TRUE(test::waitFor([&] { return showsStatus("ended"); }, 2s));
    EXPECT_EQ(polls(), 2u);
}

// The End confirmation asks about a live class: once a poll says the class ended, it closes, and
// nothing is posted to the finished call.
TEST_F(ClassRoom, TheConfirmationClosesWhenItsStatusIsGone) {
    server.set(callRecord("live", 60));
    open();
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("live"); }));
    for (const char* name : {"endClass", "studentDeclined"}) {
        page->take(callRecord("live", 60));
        button(name)->click();
        ASSERT_NE(dialog(), nullptr) << name;
        page->take(callRecord("ended", 1800));
        ASSERT_TRUE(test::waitFor([&] { return dialog() == nullptr; })) << name;
    }
    test::settle();
    EXPECT_TRUE(server.to("/api/calls/9/end/").empty());
    EXPECT_TRUE(server.to("/api/calls/9/declined/").empty());
}

// The range "Fill from this page" fills belongs to the page shown: none while another page loads
// or after it failed.
TEST_F(ClassRoom, ThePageRangeIsThatOfThePageShown) {
    server.breakPage(13);
    server.set(callRecord("live", 60));
    QTemporaryDir cache;
    MushafPages pages({QString::fromStdString(server.origin()), cache.path()});
    page = std::make_unique<ClassRoomPage>(*teacher->session, 9, clock);
    page->setMushafPages(pages);
    page->resize(1300, 820);
    page->show();
    ASSERT_TRUE(test::waitFor([&] { return page->pageRange().has_value(); }));
    const auto onTwelve = page->pageRange();

    Json turned = callRecord("live", 61);
    turned["page"] = 13;
    page->take(turned);
    EXPECT_FALSE(page->pageRange().has_value());
    ASSERT_TRUE(test::waitFor([&] { return page->mushaf()->failed(); }));
    test::settle();
    EXPECT_FALSE(page->pageRange().has_value());

    page->take(callRecord("live", 62));
    ASSERT_TRUE(test::waitFor([&] { return page->pageRange().has_value(); }));
    EXPECT_EQ(page->pageRange(), onTwelve);
}

TEST_F(ClassRoom, TheClockCountsBetweenRecordsAndFollowsTheServer) {
    Json live = callRecord("live", 100);
    server.set(live);
    open();
    ASSERT_TRUE(test::waitFor([&] { return page->elapsedSeconds() == 100; }));
    live["elapsed_seconds"] = nullptr;  // records without it leave the count running
    server.set(live);
    clock.advance(3s);
    test::waitFor([&] { return polls() == 2; });
    test::settle();
    EXPECT_EQ(page->elapsedSeconds(), 103);
    live["elapsed_seconds"] = 500;
    page->take(live);
    EXPECT_EQ(page->elapsedSeconds(), 500);
    clock.advance(1s);
    EXPECT_EQ(page->elapsedSeconds(), 501);
}

TEST_F(ClassRoom, TheVideoRecordIsHeldUntilTheServerSaysElsewhere) {
    open();
    const auto withVideo = [](const char* state, const char* url) {
        Json record = callRecord("live", 10);
        record["video"] = {{"state", state}, {"url", url}, {"token", "t"}};
        return record;
    };
    page->take(withVideo("ready", "ws://a"));
    ASSERT_TRUE(page->heldVideo().has_value());
    EXPECT_EQ((*page->heldVideo())["url"], "ws://a");
    page->take(withVideo("ready", "ws://b"));
    EXPECT_EQ((*page->heldVideo())["url"], "ws://a");
    page->take(callRecord("live", 11));  // no video object: kept
    EXPECT_TRUE(page->heldVideo().has_value());
    page->take(withVideo("elsewhere", ""));
    EXPECT_FALSE(page->heldVideo().has_value());
    page->take(withVideo("ready", "ws://b"));
    EXPECT_EQ((*page->heldVideo())["url"], "ws://b");
}

// The video stage follows the record: the call can ask the camera off (or on again) and the
// student's name can change while the stage stays connected.
TEST_F(ClassRoom, TheVideoStageFollowsCameraOffAndTheStudentsName) {
    test::ScriptedRoomClient client;
    test::ScriptedSources sources;
    const PlatformServices before = platformServices();
    PlatformServices services = before;
    services.roomClient = &client;
    services.screenSources = &sources;
    registerPlatformServices(services);
    {
        open();
        Json record = callRecord("live", 10);
        record["video"] = {{"state", "ready"}, {"url", "ws://127.0.0.2:8188/?room=1"}, {"token", "t"}};
        page->take(record);
        VideoStage* stage = nullptr;
        ASSERT_TRUE(
            test::waitFor([&] { return (stage = page->livePanel()->stage()) && !stage->connecting(); }));
        EXPECT_EQ(client.last->calls.mid(1), QStringList({"microphone on", "camera on"}));

        record["camera_off"] = true;
        record["student"]["name"] = "Yusuf Ali Khan";
        page->take(record);
        ASSERT_TRUE(test::waitFor([&] { return !client.last->local.camera; }));
        EXPECT_EQ(page->livePanel()->stage(), stage);
        EXPECT_EQ(stage->picture()->placeholder(), QStringLiteral("Waiting for Yusuf Ali Khan…"));

        record["camera_off"] = false;
        page->take(record);
        ASSERT_TRUE(test::waitFor([&] { return client.last->local.camera; }));
        EXPECT_EQ(client.last->calls.size(), 5);
        page.reset();
    }
    registerPlatformServices(before);
}

// The relays the video record names reach the room before it connects; a record without any
// gives none.
TEST_F(ClassRoom, TheVideoRecordsRelaysReachTheRoom) {
    test::ScriptedRoomClient client;
    test::ScriptedSources sources;
    const PlatformServices before = platformServices();
    PlatformServices services = before;
    services.roomClient = &client;
    services.screenSources = &sources;
    registerPlatformServices(services);
    {
        open();
        Json record = callRecord("live", 10);
        record["video"] = {{"state", "ready"},
                           {"url", "ws://127.0.0.2:8188/?room=1"},
                           {"token", "t"},
                           {"ice_servers",
                            {{{"urls", {"stun:stun.example", "turn:turn.example?transport=tcp"}},
                              {"username", "u"},
                              {"credential", "p w"}}}}};
        page->take(record);
        ASSERT_TRUE(test::waitFor([&] { return client.last && client.last->joined; }));
        EXPECT_EQ(client.last->iceServers.stunServer, QStringLiteral("stun://stun.example:3478"));
        EXPECT_EQ(client.last->iceServers.turnServers,
                  QStringList{QStringLiteral("turn://u:p%20w@turn.example:3478?transport=tcp")});
        page.reset();
    }
    registerPlatformServices(before);
}

// The computer and its screen stay awake while the class is live, and may sleep again once it has
// ended or its room is gone.
TEST_F(ClassRoom, TheComputerStaysAwakeWhileTheClassIsLive) {
    test::RecordingStayAwake awake;
    open();
    page->take(callRecord("ringing"));
    EXPECT_TRUE(awake.calls.isEmpty());
    page->take(callRecord("live", 5));
    page->take(callRecord("live", 8));
    EXPECT_EQ(awake.calls, QStringList{QStringLiteral("hold")});
    page->take(callRecord("ended", 10));
    EXPECT_EQ(awake.calls, QStringList({QStringLiteral("hold"), QStringLiteral("release")}));
    page.reset();
    EXPECT_EQ(awake.calls.size(), 2);

    awake.calls.clear();
    open();
    page->take(callRecord("live", 5));
    page.reset();
    EXPECT_EQ(awake.calls, QStringList({QStringLiteral("hold"), QStringLiteral("release")}));
}

// While the window is not in front, the teacher hears of the student joining, leaving and coming
// back; in front, the screen says it.
TEST_F(ClassRoom, TellsOfTheStudentWhileTheWindowIsNotInFront) {
    open();
    QStringList told;
    page->setNotify([&](const QString& title, const QString&) { told << title; });
    page->hide();  // in the tray
    page->take(callRecord("ringing"));
    page->take(callRecord("live", 5));
    Json dropped = callRecord("live", 20);
    dropped["dropped"] = {{"who", "student"}};
    page->take(dropped);
    page->take(callRecord("live", 40));
    EXPECT_EQ(told, QStringList({"Yusuf Ali joined the class", "Yusuf Ali left the class",
                                 "Yusuf Ali is back in the class"}));

    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    page->take(dropped);
    EXPECT_EQ(told.size(), 3);
}

TEST_F(ClassRoom, EndingAskesFirstOnlyWhileLive) {
    server.set(callRecord("ringing"));
    open();
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("ringing"); }));
    ASSERT_NE(button("endClass"), nullptr);
    button("endClass")->click();
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("ended"); }));
    EXPECT_EQ(server.to("/api/calls/9/end/").size(), 1u);

    server.set(callRecord("live", 60));
    page->take(callRecord("live", 60));
    button("endClass")->click();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->findChild<QPushButton*>(QStringLiteral("dialogConfirm"))->property("tlvKind"),
              QStringLiteral("danger"));
    dialog()->findChild<QPushButton*>(QStringLiteral("dialogCancel"))->click();  // "Not now"
    ASSERT_TRUE(test::waitFor([&] { return dialog() == nullptr; }));
    button("endClass")->click();
    QTest::mouseClick(dialog(), Qt::LeftButton, {}, QPoint(5, 5));  // beside the box
    ASSERT_TRUE(test::waitFor([&] { return dialog() == nullptr; }));
    test::settle();
    EXPECT_EQ(server.to("/api/calls/9/end/").size(), 1u);

    button("endClass")->click();
    dialog()->findChild<QPushButton*>(QStringLiteral("dialogConfirm"))->click();
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("ended"); }));
    EXPECT_EQ(server.to("/api/calls/9/end/").size(), 2u);
    // Ended: only "Back to today".
    EXPECT_EQ(button("endClass"), nullptr);
    ASSERT_NE(button("backToToday"), nullptr);
}

TEST_F(ClassRoom, ActionsOfEachStatus) {
    const struct {
        const char* status;
        QStringList buttons;
    } cases[] = {
        {"ringing", {"endClass"}},
        {"live", {"studentDeclined", "endClass"}},
        {"missed", {"ringAgain", "endClass"}},
        {"declined", {"ringAgain", "endClass"}},
        {"ended", {"backToToday"}},
        {"paused", {"endClass"}},
    };
    open();
    for (const auto& c : cases) {
        page->take(callRecord(c.status, 10));
        test::settle();
        QStringList names;
        for (QPushButton* b : page->header()->findChildren<QPushButton*>())
            if (!b->isHidden()) names << b->objectName();
        EXPECT_EQ(names, c.buttons) << c.status;
    }
}

TEST_F(ClassRoom, RingAgainAndDeclinedGoThroughTheServer) {
    server.set(callRecord("missed"));
    open();
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("missed"); }));
    button("ringAgain")->click();
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("ringing"); }));
    EXPECT_EQ(page->header()->statusTag()->label(), QStringLiteral("Ringing (2)"));

    page->take(callRecord("live", 60));
    server.set(callRecord("live", 60));
    button("studentDeclined")->click();
    auto* text = dialog()->findChild<TextBlock*>(QStringLiteral("dialogText"));
    EXPECT_EQ(text->text(),
              QStringLiteral("Use this when Yusuf Ali asked to stop during the class. The class ends "
                             "now and is recorded as declined."));
    dialog()->findChild<QPushButton*>(QStringLiteral("dialogConfirm"))->click();
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("ended"); }));
    EXPECT_EQ(server.to("/api/calls/9/declined/").size(), 1u);
    EXPECT_TRUE(page->endedSummary()->findChild<TextBlock*>(QStringLiteral("declinedLine")));
}

TEST_F(ClassRoom, AFailedActionShowsTheMessageAndKeepsTheRecord) {
    server.set(callRecord("ringing"));
    open();
    ASSERT_TRUE(test::waitFor([&] { return showsStatus("ringing"); }));
    server.refuse("The class can't end before it starts.");
    button("endClass")->click();
    ASSERT_TRUE(test::waitFor([&] {
        auto* bar = page->findChild<SnackBarHost*>();
        return bar && bar->isVisible();
    }));
    EXPECT_EQ(page->findChild<SnackBarHost*>()->text(),
              QStringLiteral("The class can't end before it starts."));
    EXPECT_TRUE(showsStatus("ringing"));
}

TEST_F(ClassRoom, TheClockAndItsNoticesTowardsTheEnd) {
    open();
    page->take(callRecord("live", 1500));
    test::settle();
    EXPECT_EQ(page->livePanel()->noticeTexts(),
              QStringList{"5 minutes left. Start wrapping up: set the homework and save the lesson."});
    EXPECT_EQ(page->header()->statusTag()->tone(), Tone::green);
    page->take(callRecord("live", 1800));
    EXPECT_EQ(page->livePanel()->noticeTexts(),
              QStringList{"The class time is up. End the class when you're ready."});
    page->take(callRecord("live", 1900));
    EXPECT_EQ(page->livePanel()->noticeTexts(),
              QStringList{"The class time is up. End the class when you're ready."});
    // Only while live: the ringing class has no clock.
    page->take(callRecord("ringing"));
    test::settle();
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("classClock"))->isVisible());
}

TEST_F(ClassRoom, TheVideoBoxSaysWhy) {
    open();
    page->take(callRecord("ringing"));
    EXPECT_EQ(page->livePanel()->videoBoxText(), QStringLiteral("Video starts when the student answers."));
    Json notConfigured = callRecord("live", 5);
    notConfigured["video"] = {{"state", "not_configured"}};
    page->take(notConfigured);
    EXPECT_EQ(page->livePanel()->videoBoxText(), QStringLiteral("Video isn't set up for this academy yet."));
}

TEST_F(ClassRoom, TheEndedSummary) {
    open();
    Json declined = callRecord("ended", 1700);
    declined["outcome"] = "declined";
    declined["lesson"] = {{"sabaq", "2:1-2:10"}, {"sabqi", ""}, {"homework", "Revise 2:1-2:5"}};
    declined["mistakes"] = j(R"x([{"id":3,"surah":2,"ayah":5,"kind_label":"Madd (lengthening)"}])x");
    page->take(declined);
    test::settle();
    EndedSummary* summary = page->endedSummary();
    ASSERT_NE(summary, nullptr);
    EXPECT_NE(summary->findChild<TextBlock*>(QStringLiteral("declinedLine")), nullptr);
    QStringList values;
    for (auto* value : summary->findChildren<TextBlock*>(QStringLiteral("lessonValue")))
        values << value->text();
    EXPECT_EQ(values, QStringList({"2:1-2:10", "Revise 2:1-2:5"}));
    EXPECT_EQ(summary->findChild<TextBlock*>(QStringLiteral("mistakesLine"))->text(),
              QStringLiteral("1 mistake noted: 2:5 Madd (lengthening)"));

    Json unanswered = callRecord("ended", 0);
    unanswered["answered_at"] = nullptr;
    page->take(unanswered);
    EXPECT_NE(summary->findChild<TextBlock*>(QStringLiteral("noLesson")), nullptr);
    EXPECT_FALSE(summary->asksForLesson());
    page->take(callRecord("ended", 1700));
    EXPECT_TRUE(summary->asksForLesson());
    EXPECT_NE(summary->findChild<TextBlock*>(QStringLiteral("lessonMissing")), nullptr);
}

TEST_F(ClassRoom, AnAnswerForAClosedClassRoomIsDropped) {
    server.set(callRecord("live", 60));
    open();
    page->load();
    page.reset();  // answers on their way find no page
    test::waitFor([] { return false; }, 300ms);
    SUCCEED();
}

TEST(LiveArrangement, ThreeColumnsOnlyAbove1250) {
    QWidget host;
    auto* video = new QWidget;
    auto* mushaf = new QWidget;
    auto* side = new QWidget;
    for (QWidget* w : {video, mushaf, side}) w->setMinimumHeight(100);
    auto* arrangement = new LiveArrangement(video, mushaf, side, &host);
    for (const int width : {1250, 1251, 1600, 980}) {
        host.resize(width, 600);
        arrangement->setGeometry(QRect(0, 0, width, 600));
        const bool wide = width > 1250;
        EXPECT_EQ(arrangement->wide(width), wide) << width;
        if (wide) {
            EXPECT_EQ(video->width(), 400);
            EXPECT_EQ(side->width(), 340);
            EXPECT_EQ(mushaf->y(), 0);
            EXPECT_EQ(mushaf->width(), width - 400 - 340 - 2 * LiveArrangement::kGap);
        } else {
            EXPECT_EQ(video->width(), 380) << width;
            EXPECT_EQ(side->x(), 380 + LiveArrangement::kGap);
            EXPECT_EQ(mushaf->width(), width);
            EXPECT_GT(mushaf->y(), 0);
        }
    }
}

// Opening the class maximises the window, and leaving it gives the former size back; a window that
// was maximised already stays so.
TEST(OpenClass, MaximisesAndRestores) {
    test::InTimeZone zone;
    CallServer server;
    server.set(callRecord("ended", 10));
    test::RestoredSession teacher(server.origin());
    test::FakeClock clock;
    for (const bool maximisedBefore : {false, true}) {
        QWidget window;
        auto* context = new QWidget(&window);
        if (maximisedBefore)
            window.showMaximized();
        else
            window.show();
        test::settle();
        bool closed = false;
        QPointer<QWidget> room = openClass(
            context, *teacher.session, 9, context, [&] { closed = true; }, clock);
        test::settle();
        EXPECT_TRUE(window.isMaximized());
        auto* page = qobject_cast<ClassRoomPage*>(room.data());
        ASSERT_TRUE(test::waitFor([&] { return page->record().has_value(); }));
        page->findChild<QPushButton*>(QStringLiteral("backToToday"))->click();
        ASSERT_TRUE(test::waitFor([&] { return room.isNull(); }));
        EXPECT_TRUE(closed);
        EXPECT_TRUE(test::waitFor([&] { return window.isMaximized() == maximisedBefore; }))
            << maximisedBefore;
    }
}

// One class room at a time over the shell: opening the call shown again brings it forward, another
// call takes its place, and the shell and the window's size come back only when the room shown goes.
TEST(OpenClass, OneClassRoomAtATimeOverTheShell) {
    test::InTimeZone zone;
    CallServer server;
    server.set(callRecord("ended", 10));
    test::RestoredSession teacher(server.origin());
    test::ShellParts parts(teacher.preferences);
    test::FakeClock clock;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* shell = new AppShell(
        *teacher.session, parts.updater,
        {NavItem{QStringLiteral("Today"), Icon::calendarCheck, [] { return new QWidget; }, std::nullopt}});
    layout->addWidget(shell);
    window.resize(1280, 820);
    window.show();
    test::settle();

    int closed = 0;
    const auto open = [&](long long call) {
        return QPointer<QWidget>(openClass(
            shell->page(), *teacher.session, call, shell, [&] { ++closed; }, clock));
    };
    const QPointer<QWidget> first = open(9);
    const QPointer<QWidget> again = open(9);
    test::settle();
    EXPECT_EQ(again, first);
    EXPECT_EQ(window.findChildren<ClassRoomPage*>().size(), 1);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(window.isMaximized());

    const QPointer<QWidget> second = open(10);
    ASSERT_TRUE(test::waitFor([&] { return first.isNull(); }));
    test::settle();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(shell->sidebar()->isVisible());
    EXPECT_TRUE(window.isMaximized());

    auto* room = qobject_cast<ClassRoomPage*>(second.data());
    ASSERT_TRUE(test::waitFor([&] { return room->status() == QStringLiteral("ended"); }));
    room->findChild<QPushButton*>(QStringLiteral("backToToday"))->click();
    ASSERT_TRUE(test::waitFor([&] { return second.isNull(); }));
    EXPECT_TRUE(shell->sidebar()->isVisible());
    EXPECT_TRUE(test::waitFor([&] { return !window.isMaximized(); }));
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace tlv::call
