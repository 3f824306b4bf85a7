/*
 * Checks how a view loads an API path through a signed-in session and swaps between loading rows,
 * built content and an error notice. The fixture starts a local academy server, signs in, and
 * offers a builder that puts part of the answer in a label the tests can read back. Slow answers,
 * set by slowMs or by a delay in the query, hold a request open so that the view can be inspected
 * in between. Two counters tell the sides apart: requests seen by the server, and calls to the
 * builder.
 */
#include "pages/api_view.h"

#include "academy/session.h"
#include "http_server.h"
#include "signed_in.h"
#include "wait.h"
#include "widgets/loading_rows.h"
#include "widgets/notice.h"

#include <atomic>

#include <QLabel>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv {
namespace {

// A signed-in session whose academy is an in-process test server with the routes each test needs.
class ApiViewTest : public ::testing::Test {
protected:
    // The order matters: routes are in place before the server starts, and the server runs before
    // the session is restored against its origin. The last line stops the test early if the
    // sign-in did not yield an account.
    void SetUp() override {
        academy.routes().Get("/api/me/", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"email":"a@x","role":"teacher"})", "application/json");
        });
        academy.routes().Get("/api/list/", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("[1,2,3]", "application/json");
        });
        academy.routes().Get("/api/broken/", [](const httplib::Request&, httplib::Response& r) {
            r.status = 500;
            r.set_content(R"({"detail":"The timetable is being rebuilt."})", "application/json");
        });
        academy.routes().Get("/api/month/", [this](const httplib::Request& request, httplib::Response& r) {
            // Answers slowly enough for a test to look at the view in between.
            const std::string delay = request.get_param_value("delay");
            // A delay in the query wins over slowMs, so one request can be slow while others are
            // not: "delay=600" sleeps 600 ms even with slowMs at 0.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(delay.empty() ? slowMs.load() : std::stoi(delay)));
            r.set_content(Json{{"month", request.get_param_value("m")}}.dump(), "application/json");
        });
        academy.start();

        restored = std::make_unique<test::RestoredSession>(academy.origin());
        session = restored->session.get();
        ASSERT_TRUE(session->me().has_value());
    }

    // Paths are compared without their query, so requests for m=2026-11 and m=2026-12 both count
    // under "/api/month/".
    int requestsTo(const std::string& path) const {
        int count = 0;
        for (const auto& request : academy.received(0))
            if (request.path == path) ++count;
        return count;
    }

    // A builder that shows the answer's "month" (or the size of `map`) in a label.
    ApiView::Builder labelBuilder() {
        // The lambda writes to the fixture through this: built counts the answers that reached the
        // builder, and reloadView keeps the view's reload function for a test to call later.
        return [this](const ApiResult& result, const std::function<void()>& reload) {
            ++built;
            reloadView = reload;
            const auto month = textField(result.map(), "month");
            // A body without a month shows its number of keys instead, so a JSON list, which has
            // no map, gives "keys: 0".
            auto* label = new QLabel(month ? *month : QStringLiteral("keys: %1").arg(result.map().size()));
            label->setObjectName(QStringLiteral("content"));
            return label;
        };
    }

    // Gives an empty string both when there is no label and when it is hidden within the view, so
    // a match proves the content is really on display. Visibility is asked relative to the view,
    // whatever the state of its window.
    QString shownText(ApiView& view) const {
        auto* label = view.findChild<QLabel*>(QStringLiteral("content"));
        return label && label->isVisibleTo(&view) ? label->text() : QString();
    }

    test::HttpServer academy;
    std::unique_ptr<test::RestoredSession> restored;
    Session* session = nullptr;
    int built = 0;
    // Atomic because the server's handler reads it on another thread while the test changes it.
    std::atomic<int> slowMs = 0;
    std::function<void()> reloadView;
};

TEST_F(ApiViewTest, LoadingRowsUntilTheAnswerThenTheContent) {
    // Without the delay the answer could replace the loading rows before the test finds them.
    slowMs = 300;
    ApiView view(*session, QStringLiteral("/api/month/?m=2026-12"), labelBuilder());
    view.show();
    auto* rows = view.findChild<LoadingRows*>();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->count(), 4);
    ASSERT_TRUE(test::waitFor([&] { return shownText(view) == QStringLiteral("2026-12"); }));
    EXPECT_EQ(built, 1);
}

TEST_F(ApiViewTest, FailureShowsTheErrorOnRed) {
    ApiView view(*session, QStringLiteral("/api/broken/"), labelBuilder());
    view.show();
    ASSERT_TRUE(test::waitFor([&] { return view.result().has_value(); }));
    test::settle();
    auto* notice = view.findChild<Notice*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("The timetable is being rebuilt."));
    // A failed answer goes to the notice and never reaches the builder.
    EXPECT_EQ(built, 0);
}

TEST_F(ApiViewTest, UnreachableAcademyShowsTheConnectionText) {
    // A full address on port 1 stands in place of a path, so no HTTP answer arrives and the view
    // has no server text to show.
    ApiView view(*session, QStringLiteral("http://127.0.0.1:1/api/x/"), labelBuilder());
    view.show();
    ASSERT_TRUE(test::waitFor([&] { return view.result().has_value(); }));
    test::settle();
    ASSERT_NE(view.findChild<Notice*>(), nullptr);
    EXPECT_EQ(view.findChild<Notice*>()->text(),
              QStringLiteral("Can't reach the academy. Check your internet connection."));
}

TEST_F(ApiViewTest, ListBodyStillBuildsWithAnEmptyMap) {
    ApiView view(*session, QStringLiteral("/api/list/"), labelBuilder());
    view.show();
    ASSERT_TRUE(test::waitFor([&] { return shownText(view) == QStringLiteral("keys: 0"); }));
}

TEST_F(ApiViewTest, NothingLoadsBeforeItIsShown) {
    ApiView view(*session, QStringLiteral("/api/list/"), labelBuilder());
    // The condition is never true, so this is a plain 200 ms wait that gives an unwanted request
    // time to be sent.
    test::waitFor([] { return false; }, 200ms);
    EXPECT_EQ(requestsTo("/api/list/"), 0);
}

TEST_F(ApiViewTest, SamePathSendsNothingAndANewPathKeepsTheOldContentMeanwhile) {
    ApiView view(*session, QStringLiteral("/api/month/?m=2026-11"), labelBuilder());
    view.show();
    ASSERT_TRUE(test::waitFor([&] { return shownText(view) == QStringLiteral("2026-11"); }));

    view.setPath(QStringLiteral("/api/month/?m=2026-11"));
    test::waitFor([] { return false; }, 200ms);
    // Still the one request from the first load: setting the path already in use is not a reload.
    EXPECT_EQ(requestsTo("/api/month/"), 1);

    slowMs = 300;
    view.setPath(QStringLiteral("/api/month/?m=2026-12"));
    test::settle();
    // Checked while the new answer is held back for 300 ms, so the old month must still be
    // visible.
    EXPECT_EQ(shownText(view), QStringLiteral("2026-11"));
    ASSERT_TRUE(test::waitFor([&] { return shownText(view) == QStringLiteral("2026-12"); }));
    EXPECT_EQ(requestsTo("/api/month/"), 2);
}

TEST_F(ApiViewTest, ReloadKeepsTheContentUntilTheNewAnswer) {
    ApiView view(*session, QStringLiteral("/api/month/?m=2027-01"), labelBuilder());
    view.show();
    ASSERT_TRUE(test::waitFor([&] { return built == 1; }));
    slowMs = 300;
    // Unlike setPath() with the same path, the reload function does send the request again, which
    // the final count of 2 confirms.
    reloadView();
    test::settle();
    EXPECT_EQ(shownText(view), QStringLiteral("2027-01"));
    // Loading rows belong to the first load only; a reload must not bring them back over existing
    // content.
    EXPECT_EQ(view.findChild<LoadingRows*>(), nullptr);
    ASSERT_TRUE(test::waitFor([&] { return built == 2; }));
    EXPECT_EQ(requestsTo("/api/month/"), 2);
}

// An earlier path's answer that arrives after the newest one is not shown.
TEST_F(ApiViewTest, AnOlderAnswerArrivingLastIsDropped) {
    // Only this path carries the delay. The next one is answered at once, so the answers arrive in
    // the reverse order of the requests.
    ApiView view(*session, QStringLiteral("/api/month/?m=2026-10&delay=600"), labelBuilder());
    view.show();
    view.setPath(QStringLiteral("/api/month/?m=2026-11"));
    ASSERT_TRUE(test::waitFor([&] { return shownText(view) == QStringLiteral("2026-11"); }));
    // The first request answers now, after the second.
    ASSERT_TRUE(test::waitFor([&] { return requestsTo("/api/month/") == 2; }, 3s));
    test::settle();
    EXPECT_EQ(shownText(view), QStringLiteral("2026-11"));
    // One build in all: the late answer for 2026-10 was dropped before the builder, not built and
    // then hidden.
    EXPECT_EQ(built, 1);
}

}  // namespace
}  // namespace tlv
