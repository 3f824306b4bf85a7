// The Messages page against the demo academy, as a teacher uses it.
#include "contact_tiles.h"
#include "demo_odd_data.h"
#include "fake_clock.h"
#include "messages/bubble.h"
#include "messages/contact_tile.h"
#include "messages/messages_page.h"
#include "messages/thread.h"
#include "signed_in.h"
#include "wait.h"
#include "widgets/selectable_text.h"
#include "widgets/text_area.h"
#include "widgets/text_block.h"

#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv::messages {
namespace {

using tlv::test::waitFor;

long long unreadOn(const MessagesPage& page, const QString& name) {
    const ContactTile* tile = tileNamed(page, name);
    return tile ? tile->fields().unread : -1;
}

bool hasTick(const Bubble& bubble, const char* kind) {
    return bubble.findChild<QWidget*>(QString::fromLatin1(kind)) != nullptr;
}

// Sends `text` from the open thread; true when the academy stored it.
bool sendFrom(Thread& thread, const QString& text) {
    thread.composer()->setPlainText(text);
    thread.sendButton()->click();
    return waitFor([&] { return !thread.sending(); }) && thread.error().isEmpty();
}

class DemoChat : public ::testing::Test {
protected:
    void SetUp() override {
        teacher.server.setChatPace({150ms, 300ms});
        page = std::make_unique<MessagesPage>(*teacher.session, clock);
        page->resize(1100, 700);
        page->show();
        ASSERT_TRUE(waitFor([&] { return page->tiles().size() > 1 && page->thread()->loaded(); }));
    }
    // Polls as the timers would, until `done` holds.
    bool pollUntil(const std::function<bool()>& done) {
        return waitFor([&] {
            clock.advance(Thread::kPollEvery);
            return waitFor(done, 200ms);
        });
    }

    tlv::test::SignedIn teacher;
    tlv::test::FakeClock clock;
    std::unique_ptr<MessagesPage> page;
};

TEST_F(DemoChat, TheOfficeAnswersAndItsUnreadCountDrops) {
    const QString office = QStringLiteral("Noor Quran Academy office");
    EXPECT_EQ(page->thread()->conversation().name, office);
    EXPECT_EQ(unreadOn(*page, office), 1);
    // The open office thread read its messages; the count drops with the next contact poll.
    clock.advance(MessagesPage::kReloadEvery);
    ASSERT_TRUE(waitFor([&] { return unreadOn(*page, office) == 0; }));

    Thread& thread = *page->thread();
    const std::size_t before = thread.messages().size();
    ASSERT_TRUE(sendFrom(thread, QStringLiteral("Assalamu alaikum, may I swap Thursday's class?")));
    ASSERT_EQ(thread.bubbles().size(), before + 1);
    EXPECT_TRUE(hasTick(*thread.bubbles().back(), "tickSent"));

    ASSERT_TRUE(pollUntil([&] { return thread.bubbles().size() == before + 2; }));
    EXPECT_FALSE(thread.bubbles().back()->mine());
    EXPECT_TRUE(hasTick(*thread.bubbles()[before], "tickOther"));
    EXPECT_EQ(thread.bubbles()[before]->message()["tick"], "read");
}

TEST_F(DemoChat, WritingToAParentForTheFirstTime) {
    const QString chinwe = QStringLiteral("Chinwe Okafor");
    ASSERT_TRUE(tileNamed(*page, chinwe));
    EXPECT_EQ(tileNamed(*page, chinwe)->fields().last, QStringLiteral("Parent · Ibrahim Okafor's mother"));
    tileNamed(*page, chinwe)->tap();
    ASSERT_TRUE(
        waitFor([&] { return page->thread()->conversation().name == chinwe && page->thread()->loaded(); }));
    Thread& thread = *page->thread();
    EXPECT_TRUE(thread.messages().empty());

    ASSERT_TRUE(sendFrom(thread, QStringLiteral("Assalamu alaikum, Ibrahim was late again today.")));
    ASSERT_TRUE(pollUntil([&] { return thread.messages().size() == 2; }));
    EXPECT_EQ(thread.messages()[0]["tick"], "read");
    EXPECT_EQ(thread.messages()[1]["sender"], "Chinwe Okafor");
    // The tile now shows the conversation, and reopening it asks for no new one.
    ASSERT_TRUE(waitFor([&] { return tileNamed(*page, chinwe)->fields().last.startsWith("Thank you"); }));
    EXPECT_EQ(page->conversation()->path, thread.conversation().path);
}

TEST_F(DemoChat, OpeningAStudentsThreadReadsIt) {
    const QString maryam = QStringLiteral("Maryam Siddiqui");
    EXPECT_EQ(unreadOn(*page, maryam), 2);
    tileNamed(*page, maryam)->tap();
    ASSERT_TRUE(waitFor([&] { return unreadOn(*page, maryam) == 0; }));
    const Thread& thread = *page->thread();
    ASSERT_TRUE(thread.loaded());
    EXPECT_EQ(thread.bubbles().back()->message()["attachment"]["voice"], true);
}

TEST_F(DemoChat, ATooLongMessageIsRefusedWithTheFieldsMessage) {
    Thread& thread = *page->thread();
    const QString essay(2001, QLatin1Char('a'));
    EXPECT_FALSE(sendFrom(thread, essay));
    EXPECT_EQ(thread.error(), QStringLiteral("Ensure this field has no more than 2000 characters."));
    EXPECT_EQ(thread.composer()->toPlainText(), essay);
}

// Everything the academy says, however long or odd, stays inside its column and reads as text.
TEST(DemoChatOddData, StaysInsideThePage) {
    tlv::test::SignedIn teacher;
    teacher.server.setOddData(true);
    tlv::test::FakeClock clock;
    MessagesPage page(*teacher.session, clock);
    page.resize(720, 640);
    page.show();
    ASSERT_TRUE(waitFor([&] { return page.tiles().size() > 1 && page.thread()->loaded(); }));
    page.tiles()[1]->tap();
    ASSERT_TRUE(waitFor([&] {
        return page.thread()->conversation().path.startsWith("/api/chat/t/") && page.thread()->loaded();
    }));
    tlv::test::settle();
    const QScrollArea* list = page.thread()->list();
    QStringList bodies;
    for (const Bubble* bubble : page.thread()->bubbles()) {
        const QRect area(bubble->mapTo(list->viewport(), QPoint(0, 0)), bubble->size());
        EXPECT_GE(area.left(), 0);
        EXPECT_LE(area.right(), list->viewport()->width() - 1);
        EXPECT_LE(bubble->width(), Bubble::kMaxWidth);
        if (bubble->body()) bodies << bubble->body()->text();
    }
    EXPECT_TRUE(bodies.contains(QString::fromStdString(demo::odd::kLongWord)) ||
                bodies.contains(QString::fromStdString(demo::odd::kMarkup)));
    for (const ContactTile* tile : page.tiles()) EXPECT_LE(tile->width(), MessagesPage::kContactsWidth);
    for (const TextBlock* text : page.findChildren<TextBlock*>()) {
        if (!text->isVisibleTo(&page)) continue;
        EXPECT_LE(text->mapTo(&page, QPoint(text->width(), 0)).x(), page.width())
            << text->text().toStdString();
    }
}

TEST(DemoChatNewTeacher, OnlyTheOffice) {
    tlv::test::SignedIn teacher("bilal@huda.example", "HUDA");
    tlv::test::FakeClock clock;
    MessagesPage page(*teacher.session, clock);
    ASSERT_TRUE(waitFor([&] {
        return page.thread() && page.thread()->loaded() && page.peopleOn() == false &&
               page.mine().has_value();
    }));
    ASSERT_EQ(page.tiles().size(), 1);
    EXPECT_EQ(page.tiles()[0]->fields().last, QStringLiteral("The office replies as soon as they can"));
}

}  // namespace
}  // namespace tlv::messages
