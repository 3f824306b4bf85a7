/*
 * Checks a single conversation: how it polls, marks messages read, sends, and keeps its list right
 * when answers come out of order. The fixture opens a shown thread and waits for its first load;
 * from there polls come from advancing the fake clock, while scrolling and network answers need
 * real waiting. Holding one answer lets a test place a poll and a send in any order. The last
 * tests turn to the message column, which makes bubbles only near the view, so a message may well
 * have no bubble.
 */
#include "messages/thread.h"

#include "chat_academy.h"
#include "messages/bubble.h"
#include "messages/message_column.h"
#include "widgets/empty_state.h"
#include "widgets/notice.h"
#include "widgets/selectable_text.h"
#include "widgets/text_area.h"
#include "widgets/text_block.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv::messages {
namespace {

using tlv::test::waitFor;

class ThreadTest : public test::ChatAcademy {
protected:
    // A shown thread for `open`, with its first load answered.
    std::unique_ptr<Thread> openThread(const Open& open) {
        // The callback counts how often the thread reports messages as read. It refers to the
        // fixture, which outlives the threads the tests make.
        auto thread = std::make_unique<Thread>(
            session(), open, [this] { ++reads; }, clock);
        thread->resize(700, 500);
        thread->show();
        EXPECT_TRUE(waitFor([&] { return thread->loaded(); }));
        return thread;
    }
    static QString text(QWidget& in, const char* name) {
        auto* block = in.findChild<TextBlock*>(QString::fromLatin1(name));
        return block ? block->text() : QStringLiteral("<none>");
    }

    int reads = 0;
    const Open maryam = Open::person(QStringLiteral("Maryam Siddiqui"), 17);
};

TEST_F(ThreadTest, APersonsGrowingThreadIsMarkedReadAndScrolledToTheEnd) {
    answer("GET /api/chat/t/17/", 200, {{"messages", test::someMessages(30)}});
    answer("POST /api/chat/t/17/read/", 200, Json::object());
    auto thread = openThread(maryam);
    // The order is load, read mark, callback: `reads` goes up once the mark has been made.
    ASSERT_TRUE(asked("POST", "/api/chat/t/17/read/", 1));
    EXPECT_TRUE(waitFor([&] { return reads == 1; }));
    QScrollBar* bar = thread->list()->verticalScrollBar();
    // Before the list is laid out, both value and maximum can be 0 and would count as "at the
    // end". Asking for a maximum above 0 rules that out.
    EXPECT_TRUE(waitFor([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }));

    // The same messages again: nothing to mark, nowhere to scroll.
    QTest::qWait(Thread::kScrollMs + 50);
    // Moved to the top only after the scroll's own time has passed; a scroll still running would
    // carry the bar on towards the end. From here, any new scroll shows as a value other than 0.
    bar->setValue(0);
    clock.advance(Thread::kPollEvery);
    ASSERT_TRUE(asked("GET", "/api/chat/t/17/", 2));
    tlv::test::settle();
    QTest::qWait(Thread::kScrollMs + 50);
    EXPECT_EQ(count("POST", "/api/chat/t/17/read/"), 1);
    EXPECT_EQ(bar->value(), 0);

    // One message more than before is what sets off both a new read mark and a new scroll to the
    // end.
    answer("GET /api/chat/t/17/", 200, {{"messages", test::someMessages(31)}});
    clock.advance(Thread::kPollEvery);
    ASSERT_TRUE(asked("POST", "/api/chat/t/17/read/", 2));
    EXPECT_TRUE(waitFor([&] { return reads == 2; }));
    EXPECT_TRUE(waitFor([&] { return bar->value() == bar->maximum(); }));
    EXPECT_EQ(thread->column()->count(), 31u);
    // bubbleAt() gives null for a message whose bubble has not been made, so this is checked
    // before it is used.
    ASSERT_TRUE(thread->column()->bubbleAt(30));
    EXPECT_EQ(thread->column()->bubbleAt(30)->message()["body"], "Message 30");
    EXPECT_EQ(lastBody("POST", "/api/chat/t/17/read/"), "");
}

TEST_F(ThreadTest, TheOfficeThreadReadsThroughItsQueryAndNeverPostsRead) {
    // Scripted under the plain path, yet it also serves the read=1 requests, for which this test
    // sets no answer of their own. The counts keep the two apart.
    answer("GET /api/chat/mine/", 200, {{"academy", "Noor"}, {"messages", test::someMessages(2)}});
    auto thread = openThread(Open::officeOf(Json::object()));
    answer("GET /api/chat/mine/", 200, {{"academy", "Noor"}, {"messages", test::someMessages(4)}});
    clock.advance(Thread::kPollEvery);
    // The first such request came from opening the thread, the second from this poll.
    ASSERT_TRUE(asked("GET", "/api/chat/mine/?read=1", 2));
    EXPECT_TRUE(waitFor([&] { return thread->bubbles().size() == 4; }));
    // Both loads carried the query. A load by the plain path would fetch the messages without
    // marking them read.
    EXPECT_EQ(count("GET", "/api/chat/mine/"), 0);
    for (const auto& received : server.received(0)) EXPECT_EQ(received.method, "GET") << received.target;
    EXPECT_EQ(reads, 0);
}

TEST_F(ThreadTest, SpinnerUntilTheFirstAnswerThenTheEmptyState) {
    answer("GET /api/chat/t/17/", 500, {{"detail", "Server error"}});
    // No callback is given. This test never gets a message, so there is no read mark to report.
    Thread thread(session(), maryam, {}, clock);
    thread.show();
    ASSERT_TRUE(asked("GET", "/api/chat/t/17/", 1));
    tlv::test::settle();
    // After a failed first load the thread knows nothing yet. Showing the empty state here would
    // claim that there are no messages, so both it and the list stay away.
    EXPECT_FALSE(thread.loaded());
    EXPECT_FALSE(thread.findChild<EmptyState*>());
    EXPECT_FALSE(thread.list()->isVisible());

    answer("GET /api/chat/t/17/", 200, Json::object());  // no "messages": none yet
    clock.advance(Thread::kPollEvery);
    // The failure did not stop the polling: the next period asks again, and that answer completes
    // the first load.
    ASSERT_TRUE(waitFor([&] { return thread.loaded(); }));
    auto* empty = thread.findChild<EmptyState*>(QStringLiteral("noMessages"));
    ASSERT_TRUE(empty && empty->isVisible());
    QStringList texts;
    for (auto* block : empty->findChildren<TextBlock*>()) texts << block->text();
    EXPECT_EQ(texts, QStringList({"No messages yet", "Write to Maryam Siddiqui below."}));
    EXPECT_EQ(count("POST", "/api/chat/t/17/read/"), 0);  // nothing came, so nothing to mark
}

TEST_F(ThreadTest, SendingKeepsTheTextOnEveryFailure) {
    answer("GET /api/chat/t/17/", 200, {{"messages", test::someMessages(1)}});
    auto thread = openThread(maryam);
    TextArea* composer = thread->composer();
    QPushButton* send = thread->sendButton();
    auto* notice = thread->findChild<Notice*>(QStringLiteral("sendError"));

    // Text made only of white space counts as empty, so the button stays off, and a direct call of
    // send() must do nothing either.
    composer->setPlainText(QStringLiteral("   \n "));
    EXPECT_FALSE(send->isEnabled());
    thread->send();
    tlv::test::settle();
    EXPECT_FALSE(thread->sending());

    const Json stored = {{"mine", true},
                         {"at", "2026-12-16T10:30:00Z"},
                         {"sender", "Amina Rahman"},
                         {"body", "See you on Tuesday"},
                         {"attachment", nullptr},
                         {"tick", "sent"}};
    // Each case gives the status and body of the answer and the notice expected for it. The
    // server's own words are shown when it names a fault in the body field; otherwise the general
    // text is used.
    const struct {
        int status;
        Json body;
        const char* error;
    } failures[] = {
        {200, stored, "Not sent. Try again."},  // stored or not, only a 201 counts as sent
        {400,
         {{"body", {"Ensure this field has no more than 2000 characters."}}},
         "Ensure this field has no more than 2000 characters."},
        {500, "Internal Server Error", "Not sent. Try again."},
    };
    for (const auto& failure : failures) {
        answer("POST /api/chat/t/17/", failure.status, failure.body);
        // The surrounding blanks are there on purpose. The request carries the trimmed text, but
        // after a failure the composer must hold exactly what was typed.
        composer->setPlainText(QStringLiteral("  See you on Tuesday\n"));
        EXPECT_TRUE(send->isEnabled());
        send->click();
        // Checked straight after the click, before any answer can be handled: the sending state
        // starts within the click and turns the button off, which prevents a second send.
        EXPECT_TRUE(thread->sending());
        EXPECT_FALSE(send->isEnabled());
        ASSERT_TRUE(waitFor([&] { return !thread->sending(); })) << failure.status;
        EXPECT_EQ(thread->error(), QString::fromUtf8(failure.error));
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(composer->toPlainText(), QStringLiteral("  See you on Tuesday\n"));
        // Still the one loaded message. Even the 200 that carries a complete stored message must
        // not add it to the list.
        EXPECT_EQ(thread->messages().size(), 1u);
    }
    EXPECT_EQ(lastBody("POST", "/api/chat/t/17/"), R"({"body":"See you on Tuesday"})");
    // One request for each of the three failures, and none for the blank text.
    EXPECT_EQ(count("POST", "/api/chat/t/17/"), 3);

    answer("POST /api/chat/t/17/", 201, stored);
    // Nothing is typed again: the composer still holds the text from the last failure, ready for
    // another attempt.
    send->click();
    EXPECT_TRUE(thread->error().isEmpty());  // a new attempt clears the notice first
    EXPECT_FALSE(notice->isVisible());
    ASSERT_TRUE(waitFor([&] { return !thread->sending(); }));
    EXPECT_TRUE(composer->toPlainText().isEmpty());
    EXPECT_FALSE(notice->isVisible());
    // The loaded message and the sent one. The latter is added from the send's own answer, as no
    // poll has run in between.
    ASSERT_EQ(thread->messages().size(), 2u);
    EXPECT_EQ(thread->messages().back(), stored);
    EXPECT_EQ(thread->bubbles().size(), 2u);
    EXPECT_FALSE(send->isEnabled());
}

// On a slow line the teacher types on while a message is sent: its answer removes only what it sent.
TEST_F(ThreadTest, TextTypedWhileSendingStaysInTheComposer) {
    answer("GET /api/chat/t/17/", 200, {{"messages", test::someMessages(1)}});
    answer("POST /api/chat/t/17/", 201, test::someMessages(1, 2)[0]);
    auto thread = openThread(maryam);
    QPlainTextEdit* edit = thread->composer()->edit();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Salam"));
    // Set after typing and just before Enter, so the send stays open while more text is typed.
    holdNext("POST /api/chat/t/17/");
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(holding("POST /api/chat/t/17/", 1));
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(edit, QStringLiteral("Did you revise"));
    release("POST /api/chat/t/17/");
    ASSERT_TRUE(waitFor([&] { return !thread->sending(); }));
    EXPECT_EQ(thread->messages().size(), 2u);
    // At the answer the composer held "Salam", a line break and "Did you revise". The sent text
    // goes, and so does the break that followed it, which would otherwise leave an empty first
    // line.
    EXPECT_EQ(thread->composer()->toPlainText(), QStringLiteral("Did you revise"));
    // The teacher goes on where the cursor was.
    QTest::keyClicks(edit, QStringLiteral(" Al-Mulk?"));
    // Had the removal put the cursor back to the start, these keys would have landed in front of
    // "Did you revise".
    EXPECT_EQ(thread->composer()->toPlainText(), QStringLiteral("Did you revise Al-Mulk?"));
    EXPECT_TRUE(thread->sendButton()->isEnabled());
    EXPECT_EQ(lastBody("POST", "/api/chat/t/17/"), R"({"body":"Salam"})");
}

// Polls go on separate connections and may be answered out of order: the list shown is the newest.
TEST_F(ThreadTest, AnOlderPollNeverReplacesANewerOne) {
    answer("GET /api/chat/t/17/", 200, {{"messages", test::someMessages(2)}});
    answer("POST /api/chat/t/17/read/", 200, Json::object());
    auto thread = openThread(maryam);
    // The first read mark is awaited, so that the later counts of 2 can only mean one further
    // mark.
    ASSERT_TRUE(asked("POST", "/api/chat/t/17/read/", 1));
    holdNext("GET /api/chat/t/17/");
    clock.advance(Thread::kPollEvery);
    ASSERT_TRUE(holding("GET /api/chat/t/17/", 1));
    answer("GET /api/chat/t/17/", 200, {{"messages", test::someMessages(3)}});
    // The hold caught one request, so this second poll is answered while the first still waits.
    clock.advance(Thread::kPollEvery);
    ASSERT_TRUE(waitFor([&] { return thread->bubbles().size() == 3; }));
    ASSERT_TRUE(asked("POST", "/api/chat/t/17/read/", 2));

    release("GET /api/chat/t/17/");
    // The three loads are the first one, the held poll and the newer poll.
    ASSERT_TRUE(asked("GET", "/api/chat/t/17/", 3));
    QTest::qWait(100);  // the older answer has been sent; let it be applied
    EXPECT_EQ(thread->messages(), test::someMessages(3));
    EXPECT_EQ(thread->bubbles().size(), 3u);
    // The older answer must not cause another read mark either.
    EXPECT_EQ(count("POST", "/api/chat/t/17/read/"), 2);
}

// A poll asked before a send but answered after it knows nothing of the sent message.
TEST_F(ThreadTest, APollAskedBeforeASendDoesNotHideTheSentMessage) {
    answer("GET /api/chat/t/17/", 200, {{"messages", test::someMessages(2)}});
    answer("POST /api/chat/t/17/read/", 200, Json::object());
    // This is the message that follows the two already loaded: together they equal
    // someMessages(3), which the end of the test relies on.
    answer("POST /api/chat/t/17/", 201, test::someMessages(1, 2)[0]);
    auto thread = openThread(maryam);
    ASSERT_TRUE(asked("POST", "/api/chat/t/17/read/", 1));
    holdNext("GET /api/chat/t/17/");
    clock.advance(Thread::kPollEvery);
    ASSERT_TRUE(holding("GET /api/chat/t/17/", 1));
    thread->composer()->setPlainText(QStringLiteral("Message 2"));
    thread->send();
    ASSERT_TRUE(waitFor([&] { return !thread->sending(); }));
    // Two loaded messages and the sent one, added while the poll is still held.
    ASSERT_EQ(thread->bubbles().size(), 3u);

    release("GET /api/chat/t/17/");
    ASSERT_TRUE(asked("GET", "/api/chat/t/17/", 2));
    QTest::qWait(100);
    // The held poll lists two messages. Taken as it stands, it would remove the sent one until a
    // later poll brought it back.
    EXPECT_EQ(thread->messages(), test::someMessages(3));
    EXPECT_EQ(thread->bubbles().size(), 3u);
    EXPECT_EQ(count("POST", "/api/chat/t/17/read/"), 1);  // nothing new came from Maryam
}

// A poll that already brings the sent message, answered before the send's own answer: shown once.
TEST_F(ThreadTest, ASentMessageShowsOnceWhenAPollBroughtItFirst) {
    // In the first case the two messages are equal, so comparing them whole is enough. In the
    // second the tick has changed from "sent" to "read", and only the shared id 9 shows that they
    // are the same message.
    const struct {
        const char* what;
        Json stored;  // the send's answer
        Json polled;  // the same message in the poll's list
    } cases[] = {
        {"the same fields", test::someMessages(1, 2)[0], test::someMessages(1, 2)[0]},
        {"the same id, read meanwhile",
         {{"id", 9}, {"mine", true}, {"body", "Message 2"}, {"tick", "sent"}},
         {{"id", 9}, {"mine", true}, {"body", "Message 2"}, {"tick", "read"}}},
    };
    for (const auto& c : cases) {
        answer("GET /api/chat/t/17/", 200, {{"messages", test::someMessages(2)}});
        answer("POST /api/chat/t/17/", 201, c.stored);
        auto thread = openThread(maryam);
        holdNext("POST /api/chat/t/17/");
        thread->composer()->setPlainText(QStringLiteral("Message 2"));
        thread->send();
        ASSERT_TRUE(holding("POST /api/chat/t/17/", 1)) << c.what;
        Json withIt = test::someMessages(2);
        withIt.push_back(c.polled);
        answer("GET /api/chat/t/17/", 200, {{"messages", withIt}});
        clock.advance(Thread::kPollEvery);
        // The poll has brought the message while the send is still unanswered, so the send's
        // answer will find it already in the list.
        ASSERT_TRUE(waitFor([&] { return thread->bubbles().size() == 3; })) << c.what;

        release("POST /api/chat/t/17/");
        ASSERT_TRUE(waitFor([&] { return !thread->sending(); })) << c.what;
        // The polled version must win. Putting the send's answer in its place would turn a "read"
        // tick back into "sent".
        EXPECT_EQ(thread->messages(), withIt) << c.what;
        EXPECT_EQ(thread->bubbles().size(), 3u) << c.what;
        // The text was stored, so it leaves the composer even though the answer added nothing to
        // the list.
        EXPECT_TRUE(thread->composer()->toPlainText().isEmpty()) << c.what;
    }
}

TEST_F(ThreadTest, EnterSendsAndShiftEnterBreaksTheLine) {
    answer("GET /api/chat/t/17/", 200, {{"messages", Json::array()}});
    answer("POST /api/chat/t/17/", 201, test::someMessages(1)[0]);
    auto thread = openThread(maryam);
    QPlainTextEdit* edit = thread->composer()->edit();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Salam"));
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(edit, QStringLiteral("Maryam"));
    EXPECT_EQ(thread->composer()->toPlainText(), QStringLiteral("Salam\nMaryam"));
    // Shift+Enter must not have sent anything; only the plain Enter below does.
    EXPECT_EQ(count("POST", "/api/chat/t/17/"), 0);
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(asked("POST", "/api/chat/t/17/", 1));
    // In this raw string \n is the two-character JSON escape, so the line break inside the message
    // is sent and not trimmed away.
    EXPECT_EQ(lastBody("POST", "/api/chat/t/17/"), R"({"body":"Salam\nMaryam"})");
    EXPECT_TRUE(waitFor([&] { return thread->composer()->toPlainText().isEmpty(); }));
}

TEST_F(ThreadTest, OddMessagesShowSafely) {
    // Nine entries with missing fields, wrong types or no object at all. Each must still get a
    // bubble, so that one odd message neither hides the others nor shifts their order.
    const Json odd = Json::parse(R"([
        {"sender":"Maryam Siddiqui","body":"No time"},
        {"sender":"Maryam Siddiqui","at":"not a time","body":null,"attachment":{"voice":true}},
        {"mine":true,"at":"2026-12-16T10:00:00Z","body":"Odd tick","tick":{"state":"read"}},
        {"mine":true,"at":"2026-12-16T10:01:00Z","body":"No tick"},
        {"sender":"Maryam Siddiqui","body":42,"attachment":"lesson.pdf"},
        {"sender":["Maryam"],"body":"Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa","attachment":{"name":null}},
        "not a message", null, 7])");
    answer("GET /api/chat/t/17/", 200, {{"messages", odd}});
    auto thread = openThread(maryam);
    // Bubbles beyond the first screen are made while the app is idle.
    EXPECT_TRUE(waitFor([&] { return thread->bubbles().size() == odd.size(); }));
    const auto bubbles = thread->bubbles();
    ASSERT_EQ(bubbles.size(), odd.size());
    EXPECT_EQ(text(*bubbles[0], "bubbleTime"), QString());
    // A voice note without text: only its label and the (empty) time.
    EXPECT_EQ(bubbles[1]->body(), nullptr);
    EXPECT_EQ(text(*bubbles[1], "attachment"), QStringLiteral("Voice note"));
    // A tick that is there but is not "sent" shows the other mark, even when it is an object. A
    // message without a tick shows neither mark.
    EXPECT_TRUE(bubbles[2]->findChild<QWidget*>(QStringLiteral("tickOther")));
    EXPECT_FALSE(bubbles[3]->findChild<QWidget*>(QStringLiteral("tickOther")) ||
                 bubbles[3]->findChild<QWidget*>(QStringLiteral("tickSent")));
    // A body that is a number counts as no text, and an attachment that is not an object gets no
    // label.
    EXPECT_EQ(bubbles[4]->body(), nullptr);
    EXPECT_EQ(text(*bubbles[4], "attachment"), QStringLiteral("<none>"));
    // The attachment is an object but has no usable name, so a general label stands in for it.
    EXPECT_EQ(text(*bubbles[5], "attachment"), QStringLiteral("File"));
    // The sixth body is one long word without a place to break, so it is the one that could push
    // its bubble past the limit or out of the view.
    for (Bubble* bubble : bubbles) {
        EXPECT_LE(bubble->width(), Bubble::kMaxWidth);
        EXPECT_LE(bubble->geometry().right(), thread->list()->viewport()->width());
    }
}

// Where a bubble of the list is, in the list's view.
QRect inView(const Thread& thread, const Bubble& bubble) {
    // Coordinates are relative to the visible part of the list, so a bubble scrolled off above has
    // a negative top.
    return {bubble.mapTo(thread.list()->viewport(), QPoint(0, 0)), bubble.size()};
}

// Bubbles exist only near the view: the newest at first, the oldest once scrolled to, and those
// made keep the messages' order without overlapping wherever the list stands.
TEST_F(ThreadTest, ALongThreadMakesOnlyTheBubblesNearTheView) {
    Json messages = test::someMessages(500);
    // Makes messages 0, 7, 14 and so on much taller than the rest, so the column cannot get its
    // positions right by taking one height for them all.
    for (std::size_t i = 0; i < messages.size(); i += 7)
        messages[i]["body"] =
            "A longer message that wraps over several lines of the bubble, " + std::string(300, 'x');
    answer("GET /api/chat/t/17/", 200, {{"messages", messages}});
    auto thread = openThread(maryam);
    MessageColumn& column = *thread->column();
    QScrollBar* bar = thread->list()->verticalScrollBar();
    ASSERT_TRUE(waitFor([&] { return column.count() == 500 && bar->value() == bar->maximum(); }));
    EXPECT_TRUE(column.bubbleAt(499));
    EXPECT_FALSE(column.bubbleAt(0));
    // Far fewer than 500: the number made follows the size of the view and not the length of the
    // conversation.
    EXPECT_LT(thread->bubbles().size(), 60u);
    // While idle, those above the view are made ahead, beyond what a frame makes at once.
    tlv::test::settle();
    ASSERT_FALSE(thread->bubbles().empty());
    // The first bubble made starts further above the view than kMakeNow, so it was made ahead and
    // not for the current frame.
    EXPECT_LT(inView(*thread, *thread->bubbles().front()).top(), -MessageColumn::kMakeNow);
    const int viewHeight = thread->list()->viewport()->height();
    const QRect newest = inView(*thread, *column.bubbleAt(499));
    // QRect::bottom() is the last row inside, so a bubble at top 0 with height 40 gives 39. Adding
    // 1 gives its real edge, and the end margin then reaches the bottom of the view exactly.
    EXPECT_EQ(newest.bottom() + 1 + MessageColumn::kEnds, viewHeight);

    // Compares each made bubble with the made one before it. Messages without a bubble are
    // skipped, so the two compared need not be neighbours in the conversation.
    const auto inOrder = [&] {
        const Bubble* before = nullptr;
        for (std::size_t i = 0; i < column.count(); ++i) {
            const Bubble* bubble = column.bubbleAt(i);
            if (!bubble) continue;
            if (before &&
                inView(*thread, *bubble).top() < inView(*thread, *before).bottom() + MessageColumn::kSpacing)
                return false;
            before = bubble;
        }
        return true;
    };
    EXPECT_TRUE(inOrder());
    // Up a screen at a time, as a wheel or the keys would: the made ones stay in order, what is far
    // behind is let go, and the top ends with the first message.
    while (bar->value() > 0) {
        // The scroll bar limits the value to its range, so the last step lands on 0 and the loop
        // ends. The maximum may change on the way as bubbles are made, which is why the loop looks
        // at the value each time.
        bar->setValue(bar->value() - viewHeight);
        tlv::test::settle();
        ASSERT_TRUE(inOrder()) << "at " << bar->value();
        // Checked at each stop, so bubbles that pile up along the way are noticed even if they
        // were let go by the top.
        ASSERT_LT(thread->bubbles().size(), 80u) << "at " << bar->value();
    }
    ASSERT_TRUE(column.bubbleAt(0));
    // Any error in the heights above the view would show here, as a gap or an overlap at the top.
    EXPECT_EQ(inView(*thread, *column.bubbleAt(0)).top(), MessageColumn::kEnds);
    EXPECT_FALSE(column.bubbleAt(499));
    // And straight back to the end.
    bar->setValue(bar->maximum());
    // The jump skips everything in between, so the newest bubbles, let go on the way up, have to
    // be made again and end at the same place as at first.
    tlv::test::settle();
    ASSERT_TRUE(column.bubbleAt(499));
    EXPECT_EQ(inView(*thread, *column.bubbleAt(499)).bottom() + 1 + MessageColumn::kEnds, viewHeight);
}

TEST_F(ThreadTest, BubblesAreMadeOnceAndOnlyAChangedOneAgain) {
    Json messages = test::someMessages(500);
    answer("GET /api/chat/t/17/", 200, {{"messages", messages}});
    auto thread = openThread(maryam);
    MessageColumn& column = *thread->column();
    ASSERT_TRUE(waitFor([&] { return column.bubbleAt(499) != nullptr; }));
    // Lets the making ahead finish, so that the list taken below is settled.
    tlv::test::settle();
    // One entry per message, with null where no bubble is made, so an index means the same message
    // in a later list.
    const auto madeNow = [&] {
        std::vector<Bubble*> made;
        for (std::size_t i = 0; i < column.count(); ++i) made.push_back(column.bubbleAt(i));
        return made;
    };
    // Those made before, made again since (more may have been made around the view meanwhile).
    const auto remadeSince = [&](const std::vector<Bubble*>& before) {
        // Counts the messages that had a bubble and now have a different one or none. Those that
        // had none before are ignored.
        int remade = 0;
        for (std::size_t i = 0; i < before.size(); ++i)
            remade += before[i] && column.bubbleAt(i) != before[i];
        return remade;
    };
    const std::vector<Bubble*> first = madeNow();

    clock.advance(Thread::kPollEvery);
    ASSERT_TRUE(asked("GET", "/api/chat/t/17/", 2));
    QTest::qWait(100);  // the answer has been sent; let it be applied
    // The poll brought an equal list, so not a single bubble may be replaced.
    EXPECT_EQ(remadeSince(first), 0);

    // One more message, and one in view read: that one made again, one added, the rest kept.
    const std::vector<Bubble*> made = madeNow();
    // Message 494 is close enough to the end to have a bubble, so its change must be visible at
    // once.
    messages[494]["tick"] = "read";
    messages.push_back(test::someMessages(1, 500)[0]);
    answer("GET /api/chat/t/17/", 200, {{"messages", messages}});
    clock.advance(Thread::kPollEvery);
    ASSERT_TRUE(waitFor([&] { return column.count() == 501 && column.bubbleAt(500) != nullptr; }));
    // The new message has no entry in the earlier list and so does not count; the one remade is
    // the message whose tick changed.
    EXPECT_EQ(remadeSince(made), 1);
    ASSERT_TRUE(column.bubbleAt(494));
    // A new widget, not the old one altered: pointers to a bubble must not be kept across a poll.
    EXPECT_NE(column.bubbleAt(494), made[494]);
    EXPECT_TRUE(column.bubbleAt(494)->findChild<QWidget*>(QStringLiteral("tickOther")));
}

}  // namespace
}  // namespace tlv::messages
