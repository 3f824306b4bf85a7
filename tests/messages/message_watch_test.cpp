/*
 * Checks how the watch sums unread messages and announces new ones, against scripted server
 * answers and a clock the tests move by hand. The fixture answers for the office and for two
 * people, and gathers the watch's newMessage signals in `told`. A test changes an answer, advances
 * the clock and waits for the requests or counts that follow. Where a MessagesPage is opened it is
 * given the watch, which leaves the polling to the page for as long as that is on screen.
 */
#include "messages/message_watch.h"

#include "chat_academy.h"
#include "json_literal.h"
#include "messages/messages_page.h"
#include "messages/thread.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv::messages {
namespace {

using tlv::test::waitFor;

// The second person's empty "last" brings out the fallback text of an announcement. The
// conversation number ends up in the path it opens: 23 gives /api/chat/t/23/.
Json people(long long maryam, long long yusuf) {
    return Json{{"on", true},
                {"people",
                 {{{"name", "Maryam Siddiqui"},
                   {"last", "I recorded my recitation"},
                   {"unread", maryam},
                   {"conversation", 17}},
                  {{"name", "Yusuf Ali"}, {"last", ""}, {"unread", yusuf}, {"conversation", 23}}}}};
}

Json office(long long unread) {
    return Json{{"academy", "Noor Academy"},
                {"unread", unread},
                {"messages", {{{"mine", false}, {"sender", "Fatima"}, {"body", "Your payslip is ready"}}}}};
}

class MessageWatchTest : public test::ChatAcademy {
protected:
    void SetUp() override {
        ChatAcademy::SetUp();
        answer("GET /api/chat/mine/", 200, office(1));
        // The page's office thread reads through this query. count() keeps it apart from the plain
        // path, so the contacts polls can be counted alone.
        answer("GET /api/chat/mine/?read=1", 200, Json::object());
        answer("GET /api/chat/partners/", 200, people(2, 0));
    }
    // The watch, once its first check has brought the counts.
    std::unique_ptr<MessageWatch> watching() {
        auto watch = std::make_unique<MessageWatch>(session(), clock);
        QObject::connect(watch.get(), &MessageWatch::newMessage, [this](const NewMessage& message) {
            told << message.title + " | " + message.body + " | " + message.open.path;
        });
        // 1 from the office plus 2 and 0 from the people. The signal is connected before this
        // wait, so a first check that announced its counts would leave entries in `told`.
        EXPECT_TRUE(waitFor([&] { return watch->unread() == 3; }));
        return watch;
    }
    // Lets the next check come and go.
    void checkAgain() {
        // Counted before the clock moves, so that the request waited for is the new one. A failed
        // ASSERT here leaves this helper, not the test that called it.
        const int before = count("GET", "/api/chat/partners/");
        clock.advance(MessageWatch::kCheckEvery);
        ASSERT_TRUE(asked("GET", "/api/chat/partners/", before + 1));
        // Time for its answer to be taken.
        waitFor([] { return false; }, 200ms);
    }

    QStringList told;
};

TEST_F(MessageWatchTest, ChecksAtItsOwnPeriodOnlyWhileThePageIsNotOnScreen) {
    auto watch = watching();
    EXPECT_EQ(count("GET", "/api/chat/mine/"), 1);
    // One millisecond short of the period must ask nothing; the next one completes it.
    clock.advance(MessageWatch::kCheckEvery - 1ms);
    tlv::test::settle();
    EXPECT_EQ(count("GET", "/api/chat/mine/"), 1);
    clock.advance(1ms);
    ASSERT_TRUE(asked("GET", "/api/chat/mine/", 2));

    // On screen, the page polls and the watch does not: one contacts poll every ten seconds.
    auto page = std::make_unique<MessagesPage>(session(), watch.get(), clock);
    page->resize(1100, 700);
    page->show();
    ASSERT_TRUE(waitFor([&] { return page->thread() != nullptr; }));
    EXPECT_FALSE(watch->checking());
    const int shown = count("GET", "/api/chat/mine/");
    clock.advance(MessageWatch::kCheckEvery);
    // Three page polls fit into one check period. A watch still checking would add a fourth
    // request, and the wait that follows gives it time to arrive.
    ASSERT_TRUE(asked("GET", "/api/chat/mine/", shown + 3));
    waitFor([] { return false; }, 200ms);
    EXPECT_EQ(count("GET", "/api/chat/mine/"), shown + 3);

    // Hidden (the window in the tray), the page stops and the watch checks at its own period.
    page->hide();
    EXPECT_TRUE(watch->checking());
    const int hidden = count("GET", "/api/chat/mine/");
    clock.advance(MessageWatch::kCheckEvery);
    ASSERT_TRUE(asked("GET", "/api/chat/mine/", hidden + 1));
    waitFor([] { return false; }, 200ms);
    EXPECT_EQ(count("GET", "/api/chat/mine/"), hidden + 1);
    // The page is already hidden here, so destroying it must not pause the watch again.
    page.reset();
    EXPECT_TRUE(watch->checking());
}

TEST_F(MessageWatchTest, TellsOfEachNewMessageOnceAndOfNoneThePageShows) {
    auto watch = watching();
    QList<long long> counts;
    QObject::connect(watch.get(), &MessageWatch::unreadChanged, [&](long long unread) { counts << unread; });
    EXPECT_EQ(told, QStringList()) << "the counts found at the start are not news";

    answer("GET /api/chat/mine/", 200, office(2));
    checkAgain();
    EXPECT_EQ(told, QStringList({"Noor Academy office | Your payslip is ready | /api/chat/mine/"}));
    checkAgain();
    EXPECT_EQ(told.size(), 1) << "told once";

    answer("GET /api/chat/partners/", 200, people(2, 1));
    checkAgain();
    EXPECT_EQ(told.last(), QStringLiteral("Yusuf Ali | New message | /api/chat/t/23/"));
    // The sums are 2 + 2 + 0 = 4, then 2 + 2 + 1 = 5. The repeated check in between changed
    // nothing, so it must emit nothing.
    EXPECT_EQ(counts, QList<long long>({4, 5}));

    // What comes while the page is on screen is seen there: counted, not told.
    auto page = std::make_unique<MessagesPage>(session(), watch.get(), clock);
    page->resize(1100, 700);
    page->show();
    ASSERT_TRUE(waitFor([&] { return page->thread() != nullptr; }));
    answer("GET /api/chat/partners/", 200, people(4, 1));
    clock.advance(MessagesPage::kReloadEvery);
    // 2 + 4 + 1 = 7, reached through the page's own load rather than a check.
    ASSERT_TRUE(waitFor([&] { return watch->unread() == 7; }));
    page.reset();
    // With the page gone the watch checks again and meets the same 7. It must know that count
    // already, or what was seen on the page would be announced now.
    checkAgain();
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(counts.last(), 7);
}

// A check answered after the page's newer load leaves the page's counts in place.
TEST_F(MessageWatchTest, AnOlderCheckNeverReplacesANewerLoad) {
    auto watch = watching();
    holdNext("GET /api/chat/partners/");
    clock.advance(MessageWatch::kCheckEvery);
    ASSERT_TRUE(holding("GET /api/chat/partners/", 1));
    answer("GET /api/chat/partners/", 200, people(5, 0));
    auto page = std::make_unique<MessagesPage>(session(), watch.get(), clock);
    page->resize(1100, 700);
    page->show();
    // 1 + 5 + 0 = 6, while the earlier check is still held.
    ASSERT_TRUE(waitFor([&] { return watch->unread() == 6; }));
    release("GET /api/chat/partners/");
    ASSERT_TRUE(asked("GET", "/api/chat/partners/", 3));
    waitFor([] { return false; }, 200ms);
    EXPECT_EQ(watch->unread(), 6);
}

}  // namespace
}  // namespace tlv::messages
