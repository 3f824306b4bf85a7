/*
 * Drives the messages page as a teacher would: a column of contacts, the office first and then
 * people, beside the thread of the chosen one. The fixture scripts the server, and openPage()
 * waits until the office's thread and the three tiles are there. Tests then tap tiles, hold single
 * answers to force an awkward order, or advance the clock to cause a poll, and compare tiles,
 * threads and request counts. Unsent text and the state of a send have to outlive both a thread
 * and the page, so several tests leave a conversation and come back to it.
 */
#include "messages/messages_page.h"

#include "chat_academy.h"
#include "contact_tiles.h"
#include "json_literal.h"
#include "messages/bubble.h"
#include "messages/contact_tile.h"
#include "messages/drafts.h"
#include "messages/thread.h"
#include "widgets/count_pill.h"
#include "widgets/notice.h"
#include "widgets/text_area.h"
#include "widgets/text_block.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv::messages {
namespace {

using tlv::test::waitFor;

// Each tile as "name | second line | unread | online | selected".
QStringList tileTexts(const MessagesPage& page) {
    // The flags are added only when set, so an expected text without "online" or "selected" also
    // checks that the flag is off.
    QStringList out;
    for (const ContactTile* tile : page.tiles()) {
        const auto& f = tile->fields();
        out << f.name + " | " + f.last + " | " + QString::number(f.unread) + (f.online ? " | online" : "") +
                   (f.selected ? " | selected" : "");
    }
    return out;
}

// The second person leaves out "unread", has an empty "last" and a null conversation. That covers
// a count of 0, a second line built from role and subject, and a conversation that must first be
// asked for with the membership.
const Json kPeople = j(R"([
    {"name":"Maryam Siddiqui","last":"I recorded my recitation","role_label":"Student","about":"Tajweed",
     "unread":2,"online":true,"conversation":17,"membership":{"kind":"student","id":416}},
    {"name":"Chinwe Okafor","last":"","role_label":"Parent","about":"Ibrahim's mother",
     "online":false,"conversation":null,"membership":{"kind":"parent","id":57}}])");

class MessagesPageTest : public test::ChatAcademy {
protected:
    void SetUp() override {
        ChatAcademy::SetUp();
        // Answers the contacts polls. The office's thread loads through the read=1 query below
        // instead, which here carries no messages.
        answer("GET /api/chat/mine/", 200,
               {{"academy", "Noor Academy"},
                {"office_online", true},
                {"unread", 1},
                {"messages", test::someMessages(2)}});
        answer("GET /api/chat/mine/?read=1", 200, Json::object());
        answer("GET /api/chat/partners/", 200, {{"on", true}, {"people", kPeople}});
        answer("GET /api/chat/t/17/", 200, {{"messages", test::someMessages(3)}});
        answer("POST /api/chat/t/17/read/", 200, Json::object());
    }
    std::unique_ptr<MessagesPage> openPage() {
        auto page = std::make_unique<MessagesPage>(session(), clock);
        page->resize(1100, 700);
        page->show();
        // The office and two people make three tiles. EXPECT is used because an ASSERT cannot
        // stand in a function that returns a value.
        EXPECT_TRUE(waitFor([&] { return page->thread() && page->tiles().size() == 3; }));
        return page;
    }
};

TEST_F(MessagesPageTest, TheContactColumn) {
    auto page = openPage();
    // The office's second line comes from "office_online". The last person has no message to show,
    // so role and subject take its place.
    EXPECT_EQ(tileTexts(*page), QStringList({"Noor Academy office | Online now | 1 | online | selected",
                                             "Maryam Siddiqui | I recorded my recitation | 2 | online",
                                             "Chinwe Okafor | Parent · Ibrahim's mother | 0"}));
    auto* heading = page->findChild<TextBlock*>(QStringLiteral("peopleHeading"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text(), QStringLiteral("Your students and their parents"));
    EXPECT_TRUE(page->tiles()[0]->fields().icon.has_value());
    QStringList pills;
    // This finds hidden pills too, so a contact with nothing unread must have no pill at all, not
    // an invisible one.
    for (auto* pill : page->findChildren<CountPill*>()) pills << pill->text();
    EXPECT_EQ(pills, QStringList({"1", "2"}));
    EXPECT_TRUE(page->conversation()->office);
    EXPECT_EQ(page->thread()->conversation().name, QStringLiteral("Noor Academy office"));
}

// Goes through five answers that must show nobody: "on" false, given as text, or missing, and then
// "on" true with "people" missing or not an array. Each must leave the office tile alone, without
// the heading.
TEST_F(MessagesPageTest, PeopleOnlyWhenOnIsExactlyTrue) {
    for (const char* partners :
         {R"({"on":false,"people":[{"name":"Maryam"}]})", R"({"on":"true","people":[{"name":"Maryam"}]})",
          R"({"people":[{"name":"Maryam"}]})", R"({"on":true})", R"({"on":true,"people":{}})"}) {
        answer("GET /api/chat/partners/", 200, j(partners));
        // A new page for each answer, so no tile can be left over from the case before. It is
        // never shown, yet its thread must open.
        MessagesPage page(session(), clock);
        ASSERT_TRUE(waitFor([&] { return page.thread() != nullptr; })) << partners;
        EXPECT_EQ(page.tiles().size(), 1) << partners;
        EXPECT_FALSE(page.findChild<TextBlock*>(QStringLiteral("peopleHeading"))) << partners;
    }
}

TEST_F(MessagesPageTest, APersonWithoutAConversationIsAskedForOneOnce) {
    answer("POST /api/chat/with/", 201, {{"id", 40}});
    answer("GET /api/chat/t/40/", 200, {{"messages", Json::array()}});
    auto page = openPage();
    tileNamed(*page, QStringLiteral("Chinwe Okafor"))->tap();
    // The path is built from the id in the answer: 40 gives /api/chat/t/40/.
    ASSERT_TRUE(waitFor([&] { return page->conversation()->path == QStringLiteral("/api/chat/t/40/"); }));
    EXPECT_EQ(count("POST", "/api/chat/with/"), 1);
    // The membership goes back just as the contacts answer gave it, since it is what names the
    // person while no conversation exists.
    EXPECT_EQ(lastBody("POST", "/api/chat/with/"), R"({"membership":{"kind":"parent","id":57}})");
    ASSERT_TRUE(asked("GET", "/api/chat/t/40/", 1));
    EXPECT_EQ(page->thread()->conversation().name, QStringLiteral("Chinwe Okafor"));
    EXPECT_TRUE(tileNamed(*page, QStringLiteral("Chinwe Okafor"))->fields().selected);
    EXPECT_FALSE(page->tiles()[0]->fields().selected);

    // With a conversation: opened at once, without asking.
    tileNamed(*page, QStringLiteral("Maryam Siddiqui"))->tap();
    // Nothing is waited for between the tap and these checks: a known conversation must open
    // within the tap itself.
    EXPECT_EQ(page->conversation()->path, QStringLiteral("/api/chat/t/17/"));
    EXPECT_EQ(page->thread()->conversation().path, QStringLiteral("/api/chat/t/17/"));
    EXPECT_EQ(count("POST", "/api/chat/with/"), 1);
}

// Asking for a conversation may take a while; the teacher may choose someone else meanwhile.
TEST_F(MessagesPageTest, ALateConversationOpensOnlyForThePersonStillChosen) {
    answer("POST /api/chat/with/", 201, {{"id", 40}});
    answer("GET /api/chat/t/40/", 200, {{"messages", Json::array()}});
    auto page = openPage();
    // Set before the tap, because a hold catches the next matching request and not one already
    // made.
    holdNext("POST /api/chat/with/");
    tileNamed(*page, QStringLiteral("Chinwe Okafor"))->tap();
    ASSERT_TRUE(holding("POST /api/chat/with/", 1));
    tileNamed(*page, QStringLiteral("Maryam Siddiqui"))->tap();
    // A QPointer turns null when its thread is destroyed. The later comparison therefore cannot be
    // fooled by a new thread that happens to get the same address.
    QPointer<Thread> maryam = page->thread();
    ASSERT_EQ(maryam->conversation().path, QStringLiteral("/api/chat/t/17/"));
    maryam->composer()->setPlainText(QStringLiteral("Half a thought"));

    release("POST /api/chat/with/");
    ASSERT_TRUE(asked("POST", "/api/chat/with/", 1));
    ASSERT_TRUE(waitFor([&] {
        const Drafts* drafts = Drafts::of(session());
        return drafts && !drafts->sending(QStringLiteral("/api/chat/t/17/"));
    }));
    EXPECT_EQ(page->conversation()->path, QStringLiteral("/api/chat/t/17/"));
    ASSERT_EQ(page->thread(), maryam.data());
    EXPECT_EQ(maryam->composer()->toPlainText(), QStringLiteral("Half a thought"));
    EXPECT_TRUE(tileNamed(*page, QStringLiteral("Maryam Siddiqui"))->fields().selected);
    // The late answer must not even load its conversation, let alone show it.
    EXPECT_EQ(count("GET", "/api/chat/t/40/"), 0);

    // Chosen again and still chosen when the answer comes: it opens.
    tileNamed(*page, QStringLiteral("Chinwe Okafor"))->tap();
    // The hold covered one request, so nothing delays an answer any more.
    EXPECT_TRUE(waitFor([&] { return page->conversation()->path == QStringLiteral("/api/chat/t/40/"); }));
}

TEST_F(MessagesPageTest, ARefusedConversationOpensNothing) {
    answer("POST /api/chat/with/", 403, {{"detail", "You do not have permission to perform this action."}});
    auto page = openPage();
    // Kept to compare with later: after a refusal the page must still show this very thread, not a
    // new one for the office.
    Thread* office = page->thread();
    tileNamed(*page, QStringLiteral("Chinwe Okafor"))->tap();
    ASSERT_TRUE(asked("POST", "/api/chat/with/", 1));
    // Gives the refusal time to be applied. Without it, the checks below could pass simply because
    // nothing had happened yet.
    tlv::test::settle();
    EXPECT_EQ(page->thread(), office);
    EXPECT_TRUE(page->conversation()->office);
    // The refusal stays silent: no notice anywhere on the page may be visible.
    for (const Notice* notice : page->findChildren<Notice*>()) EXPECT_FALSE(notice->isVisible());

    // A 2xx without an id opens nothing either; a second tap asks again.
    answer("POST /api/chat/with/", 200, {{"id", "forty"}});
    // The id is text and not a number, so it counts as missing. The second request also shows that
    // a failed attempt does not block the next one.
    tileNamed(*page, QStringLiteral("Chinwe Okafor"))->tap();
    ASSERT_TRUE(asked("POST", "/api/chat/with/", 2));
    tlv::test::settle();
    EXPECT_EQ(page->thread(), office);
}

TEST_F(MessagesPageTest, ReopeningTheOpenConversationKeepsItsThread) {
    auto page = openPage();
    tileNamed(*page, QStringLiteral("Maryam Siddiqui"))->tap();
    Thread* thread = page->thread();
    ASSERT_TRUE(waitFor([&] { return thread->loaded(); }));
    thread->composer()->setPlainText(QStringLiteral("Half a thought"));
    // Keeps the bubble pointers. Equal lists afterwards mean that the very same widgets are still
    // there, not equal ones made again.
    const std::vector<Bubble*> bubbles = thread->bubbles();
    tileNamed(*page, QStringLiteral("Maryam Siddiqui"))->tap();
    tlv::test::settle();
    EXPECT_EQ(page->thread(), thread);
    EXPECT_TRUE(thread->loaded());
    EXPECT_EQ(thread->bubbles(), bubbles);
    EXPECT_EQ(thread->composer()->toPlainText(), QStringLiteral("Half a thought"));

    // Another conversation replaces it.
    page->tiles()[0]->tap();
    tlv::test::settle();
    // The first tap on a different contact does swap the thread, and the office's composer must
    // not inherit the text typed for someone else.
    EXPECT_NE(page->thread(), thread);
    EXPECT_TRUE(page->thread()->composer()->toPlainText().isEmpty());
}

// Unsent text stays with its conversation while the teacher moves between contacts and pages (the
// shell makes the page anew each time it is shown).
TEST_F(MessagesPageTest, EachConversationKeepsItsDraft) {
    // Goes through the page each time, because choosing another contact replaces the thread and
    // its composer; a kept pointer would go stale.
    const auto composerText = [](const MessagesPage& page) {
        return page.thread()->composer()->toPlainText();
    };
    const auto choose = [](MessagesPage& page, const QString& name) {
        tileNamed(page, name)->tap();
        tlv::test::settle();
    };
    const QString office = QStringLiteral("Noor Academy office");
    const QString maryam = QStringLiteral("Maryam Siddiqui");
    auto page = openPage();
    // One draft is set by code and the next is typed key by key, so both ways of changing the text
    // have to reach the stored draft.
    page->thread()->composer()->setPlainText(QStringLiteral("About my salary"));
    choose(*page, maryam);
    EXPECT_EQ(composerText(*page), QString());
    QTest::keyClicks(page->thread()->composer()->edit(), QStringLiteral("Half a thought"));
    choose(*page, office);
    EXPECT_EQ(composerText(*page), QStringLiteral("About my salary"));
    choose(*page, maryam);
    EXPECT_EQ(composerText(*page), QStringLiteral("Half a thought"));

    // The old page is destroyed before the new one is made, so the drafts can only come back from
    // something that outlives the page. The new page starts at the office, whose draft is
    // therefore the first to show.
    page.reset();
    page = openPage();
    EXPECT_EQ(composerText(*page), QStringLiteral("About my salary"));
    choose(*page, maryam);
    EXPECT_EQ(composerText(*page), QStringLiteral("Half a thought"));

    // Sent, then left before the answer came: the draft loses the stored text all the same.
    answer("POST /api/chat/t/17/", 201, test::someMessages(1, 2)[0]);
    // Holding the answer leaves time to move to the office while the send is still under way.
    holdNext("POST /api/chat/t/17/");
    page->thread()->send();
    ASSERT_TRUE(holding("POST /api/chat/t/17/", 1));
    choose(*page, office);
    release("POST /api/chat/t/17/");
    ASSERT_TRUE(asked("POST", "/api/chat/t/17/", 1));
    // This is a real wait and not an advance of the fake clock, because the answer travels over a
    // real connection.
    QTest::qWait(100);  // the answer has been sent; let it be applied
    choose(*page, maryam);
    // The page has moved on from the thread that sent the text, so clearing the draft cannot
    // depend on that thread. The stored message also has a different body, so the draft must be
    // cleared by what was sent and not by what came back.
    EXPECT_EQ(composerText(*page), QString());
    EXPECT_EQ(lastBody("POST", "/api/chat/t/17/"), R"({"body":"Half a thought"})");
}

// Left and come back to while a message is on its way: the conversation shows it is sending and does
// not send it a second time; the answer then takes the text out and the message shows.
TEST_F(MessagesPageTest, AConversationComeBackToDuringASendDoesNotSendItAgain) {
    const auto choose = [](MessagesPage& page, const QString& name) {
        tileNamed(page, name)->tap();
        tlv::test::settle();
    };
    const QString maryam = QStringLiteral("Maryam Siddiqui");
    auto page = openPage();
    choose(*page, maryam);
    ASSERT_TRUE(asked("GET", "/api/chat/t/17/", 1));
    QTest::keyClicks(page->thread()->composer()->edit(), QStringLiteral("Salaam"));
    // The stored message takes the body that was typed, so the answer matches the send.
    Json stored = test::someMessages(1, 2)[0];
    stored["body"] = "Salaam";
    answer("POST /api/chat/t/17/", 201, stored);
    holdNext("POST /api/chat/t/17/");
    page->thread()->send();
    ASSERT_TRUE(holding("POST /api/chat/t/17/", 1));

    choose(*page, QStringLiteral("Noor Academy office"));
    // Coming back makes a new thread, which has to learn from outside itself that a send is still
    // under way.
    choose(*page, maryam);
    EXPECT_EQ(page->thread()->composer()->toPlainText(), QStringLiteral("Salaam"));
    EXPECT_FALSE(page->thread()->sendButton()->isEnabled());
    // Calls send() directly, past the disabled button: the method itself must refuse while the
    // first send is unanswered.
    page->thread()->send();

    answer("GET /api/chat/t/17/", 200, {{"messages", test::someMessages(2)}});
    // Counted before the release. The clock is never advanced in this test, so one more load can
    // only follow from the finished send, not from a timed poll.
    const int polls = count("GET", "/api/chat/t/17/");
    release("POST /api/chat/t/17/");
    ASSERT_TRUE(waitFor([&] { return page->thread()->composer()->toPlainText().isEmpty(); }));
    // The conversation shown asks for what it missed.
    EXPECT_TRUE(asked("GET", "/api/chat/t/17/", polls + 1));
    // Two calls of send() but a single request: the second one was refused, not queued.
    EXPECT_EQ(count("POST", "/api/chat/t/17/"), 1);
    // An empty composer keeps the button disabled as well, so a character is typed to show that
    // the sending state itself is over.
    QTest::keyClicks(page->thread()->composer()->edit(), QStringLiteral("x"));
    EXPECT_TRUE(page->thread()->sendButton()->isEnabled());
}

TEST_F(MessagesPageTest, ReadingAPersonsThreadRefreshesTheContactsAtOnce) {
    auto page = openPage();
    const int before = count("GET", "/api/chat/partners/");
    // A copy of the contacts with the student's count at 0, put in place after the page has
    // loaded. The next contacts load is the first to see it.
    Json read = kPeople;
    read[0]["unread"] = 0;
    answer("GET /api/chat/partners/", 200, {{"on", true}, {"people", read}});
    tileNamed(*page, QStringLiteral("Maryam Siddiqui"))->tap();
    ASSERT_TRUE(asked("POST", "/api/chat/t/17/read/", 1));
    // The clock stands still here, so this load comes from the read mark and not from the
    // ten-second poll.
    ASSERT_TRUE(asked("GET", "/api/chat/partners/", before + 1));
    EXPECT_TRUE(
        waitFor([&] { return tileNamed(*page, QStringLiteral("Maryam Siddiqui"))->fields().unread == 0; }));
}

TEST_F(MessagesPageTest, PollsEveryTenSecondsAndKeepsWhatFailedLoadsCannotReplace) {
    auto page = openPage();
    EXPECT_EQ(count("GET", "/api/chat/mine/"), 1);
    // Stops one millisecond before the period ends, so that the new answers can be set just before
    // the poll asks for them.
    clock.advance(MessagesPage::kReloadEvery - 1ms);
    tlv::test::settle();
    EXPECT_EQ(count("GET", "/api/chat/mine/"), 1);

    // The two failures differ on purpose. An error status keeps what was loaded before, so the
    // office tile stays as it was; a 200 that cannot be used replaces the people with none.
    answer("GET /api/chat/mine/", 500, {{"detail", "Server error"}});
    answer("GET /api/chat/partners/", 200, "not an object");
    clock.advance(1ms);
    // A 2xx that is not an object counts as an answer without people.
    ASSERT_TRUE(waitFor([&] { return page->tiles().size() == 1; }));
    EXPECT_EQ(tileTexts(*page).first(),
              QStringLiteral("Noor Academy office | Online now | 1 | online | selected"));

    answer("GET /api/chat/mine/", 200, {{"academy", "Noor Quran Academy"}, {"unread", 0}});
    clock.advance(MessagesPage::kReloadEvery);
    ASSERT_TRUE(waitFor(
        [&] { return page->tiles()[0]->fields().name == QStringLiteral("Noor Quran Academy office"); }));
    // The open thread takes the new name too, without being opened again.
    EXPECT_EQ(page->thread()->conversation().name, QStringLiteral("Noor Quran Academy office"));
    // The office has 0 unread and there are no people left, so no tile has a reason for a pill.
    EXPECT_FALSE(page->findChild<CountPill*>());
}

// A poll that brings the same contacts keeps the column as it is, however the office conversation
// the summary carries has grown: the column is made again only for what it shows.
TEST_F(MessagesPageTest, TheColumnIsMadeAgainOnlyWhenWhatItShowsChanges) {
    auto page = openPage();
    // Turns null if the tile is destroyed, so a column made again cannot pass for the old one.
    const QPointer<ContactTile> office = page->tiles()[0];
    answer("GET /api/chat/mine/", 200,
           {{"academy", "Noor Academy"},
            {"office_online", true},
            {"unread", 1},
            {"messages", test::someMessages(40)}});
    const int before = count("GET", "/api/chat/mine/");
    clock.advance(MessagesPage::kReloadEvery);
    ASSERT_TRUE(asked("GET", "/api/chat/mine/", before + 1));
    // Waits until the page really holds the longer summary. Checking the tile earlier would prove
    // nothing, as the new answer might not have been taken yet.
    ASSERT_TRUE(waitFor([&] { return member(page->mine().value_or(Json()), "messages").size() == 40; }));
    tlv::test::settle();
    EXPECT_EQ(page->tiles()[0], office.data());

    answer("GET /api/chat/mine/", 200,
           {{"academy", "Noor Academy"},
            {"office_online", true},
            {"unread", 2},
            {"messages", test::someMessages(41)}});
    clock.advance(MessagesPage::kReloadEvery);
    // The unread count is something a tile shows, so this time the column has to follow.
    ASSERT_TRUE(waitFor([&] { return page->tiles()[0]->fields().unread == 2; }));
}

// Hidden (the app in the tray), neither the contacts nor the open conversation poll; seen again,
// both load at once and poll on.
TEST_F(MessagesPageTest, NothingPollsWhileTheWindowIsHidden) {
    auto page = openPage();
    ASSERT_TRUE(asked("GET", "/api/chat/mine/", 1));
    // Lets the requests from opening the page finish, so that none of them is counted as a poll
    // made while hidden.
    tlv::test::settle();
    page->hide();
    // Counts requests whatever their path, so polls of the open conversation are caught along with
    // those of the contacts.
    const auto all = [&] { return server.received(0).size(); };
    const std::size_t before = all();
    clock.advance(3 * MessagesPage::kReloadEvery);
    tlv::test::settle();
    EXPECT_EQ(all(), before);

    const int contacts = count("GET", "/api/chat/mine/");
    page->show();
    // The clock has not moved since the page was shown again, so this load comes from showing it.
    ASSERT_TRUE(asked("GET", "/api/chat/mine/", contacts + 1));
    ASSERT_TRUE(waitFor([&] { return all() >= before + 2; })) << "the conversation loads too";
    clock.advance(MessagesPage::kReloadEvery);
    EXPECT_TRUE(asked("GET", "/api/chat/mine/", contacts + 2));
}

// The first visit with the academy out of reach still opens the office's conversation.
TEST(MessagesPageOffline, TheOfficeOpensWithNothingToShow) {
    // The server is needed just long enough to restore a teacher's session. It is destroyed before
    // the page is made, so the page's very first load already fails.
    auto server = std::make_unique<tlv::test::HttpServer>();
    server->answerMeAsTeacher();
    server->start();
    tlv::test::RestoredSession teacher(server->origin());
    server.reset();
    tlv::test::FakeClock clock;
    MessagesPage page(*teacher.session, clock);
    ASSERT_TRUE(waitFor([&] { return page.thread() != nullptr; }));
    // No summary ever arrived, so the name and second line are the built-in ones, with a count of
    // 0 and no "online".
    EXPECT_EQ(tileTexts(page),
              QStringList({"The office | The office replies as soon as they can | 0 | selected"}));
    EXPECT_FALSE(page.findChild<CountPill*>());
    EXPECT_FALSE(page.findChild<TextBlock*>(QStringLiteral("peopleHeading")));
    EXPECT_EQ(page.thread()->conversation().name, QStringLiteral("The office"));
    // The thread is open but not loaded: a failed load must not pass for an empty conversation.
    EXPECT_FALSE(page.thread()->loaded());
}

}  // namespace
}  // namespace tlv::messages
