/*
 * Drives the signed-in shell against a local test server: its sidebar and pages, signing out, and
 * the counting and announcing of new chat messages. The ShellTest cases build shells on a shared
 * fixture, while the message cases use MessagesShell, which wires a message watch, a recording
 * notifier and a hand-moved clock to one shell. Clicks start work that ends later, so the tests
 * wait on a visible result or on the server's request counts before they check anything. The watch
 * follows the fake clock, so a test must advance that clock before a check for new messages falls
 * due. Pages are rebuilt when an entry is opened again, so page and thread pointers are fetched
 * anew after a change of page.
 */
#include "desktop/desktop.h"
#include "desktop/updater.h"
#include "fake_clock.h"
#include "http_server.h"
#include "main.h"
#include "messages/contact_tile.h"
#include "messages/message_watch.h"
#include "messages/messages_page.h"
#include "messages/thread.h"
#include "pages/api_view.h"
#include "platform/linux/xdg_autostart.h"
#include "recorders.h"
#include "shell/app_shell.h"
#include "shell/sidebar.h"
#include "shell_parts.h"
#include "signed_in.h"
#include "teacher_nav.h"
#include "wait.h"
#include "widgets/count_pill.h"
#include "widgets/text_area.h"
#include "widgets/text_block.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv {
namespace {

// The dialog layer open in any window.
QWidget* openDialog() {
    // The dialog is found by object name beneath a top-level window. Visibility is checked as
    // well, so a dialog that was dismissed but not yet deleted does not count as open.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = top->findChild<QWidget*>(QStringLiteral("dialog")); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Holds one signed-in teacher and the parts a shell needs; the tests build their own shells, since
// some need other entries, another session or a surrounding window.
class ShellTest : public ::testing::Test {
protected:
    // The teacher's shell in a shown window, as the app holds it.
    AppShell* shownIn(QWidget& window) {
        // The window is the parent and so deletes the shell; callers must not delete it, nor use
        // it after the window has gone.
        auto* shell = new AppShell(*teacher.session, updater,
                                   tutor::teacherEntries(*teacher.session, desktop), &window);
        window.resize(1280, 820);
        window.show();
        return shell;
    }

    // Clicks the account block's sign-out button and returns the dialog it opens.
    static QWidget* askToSignOut(AppShell& shell) {
        shell.sidebar()->signOutButton()->click();
        QWidget* dialog = nullptr;
        // The result of the wait is dropped on purpose: on a timeout `dialog` is still null, and
        // the callers assert on that.
        test::waitFor([&] { return (dialog = openDialog()) != nullptr; });
        return dialog;
    }

    // The order of these members matters: `parts` is built from the teacher's preferences, and the
    // two references below point into `parts`.
    test::SignedIn teacher;
    test::ShellParts parts{teacher.preferences};
    Desktop& desktop = parts.desktop;
    Updater& updater = parts.updater;
};

TEST_F(ShellTest, TwelveEntriesInThreeGroups) {
    AppShell shell(*teacher.session, updater, tutor::teacherEntries(*teacher.session, desktop));
    shell.resize(1280, 820);
    shell.show();
    const auto& entries = shell.sidebar()->entries();
    QStringList labels;
    for (auto* entry : entries) labels << entry->text();
    EXPECT_EQ(labels, QStringList({"Today", "Weekly timetable", "My students", "Monthly reports",
                                   "Call history", "Messages", "My salary", "Requests", "Complaints",
                                   "Class rules", "Teacher manual", "Settings"}));

    const QList<TextBlock*> headings =
        shell.sidebar()->findChildren<TextBlock*>(QStringLiteral("groupHeading"));
    ASSERT_EQ(headings.size(), 3);
    // `above` is the index of the first entry beneath a heading. With 0, 5 and 9, Teaching covers
    // entries 0 to 4, Office 5 to 8 and Help 9 to 11.
    const struct {
        const char* heading;
        int above;
    } groups[] = {{"Teaching", 0}, {"Office", 5}, {"Help", 9}};
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(headings[g]->text(), QString::fromLatin1(groups[g].heading));
        const QWidget* entry = entries[groups[g].above];
        // Checks the order on screen and not just in the list: a heading must end above its first
        // entry and, except for the first group, start below the last entry of the group before.
        // For Office that means between entry 4, "Call history", and entry 5, "Messages".
        EXPECT_LT(headings[g]->geometry().bottom(), entry->geometry().top());
        if (groups[g].above > 0) {
            EXPECT_GT(headings[g]->geometry().top(), entries[groups[g].above - 1]->geometry().bottom());
        }
    }
    EXPECT_TRUE(entries[0]->selected());
    EXPECT_EQ(shell.index(), 0);
}

TEST_F(ShellTest, ReopeningAnEntryLoadsItsPageAfresh) {
    // Entries whose pages load from the academy, counted at the server.
    auto loads = [this](const QString& label, const std::string& path) {
        // The factory makes a new ApiView whenever the shell asks for the page, and the view
        // requests `path`. The request count therefore tells how often the page was built and
        // loaded. `path` is captured by value because the factory outlives this call.
        return NavItem{label, Icon::wallet,
                       [this, path] {
                           return new ApiView(
                               *teacher.session, QString::fromStdString(path),
                               [](const ApiResult&, const std::function<void()>&) { return new QWidget; });
                       },
                       std::nullopt};
    };
    AppShell shell(*teacher.session, updater,
                   {loads(QStringLiteral("Today"), "/api/me/"),
                    loads(QStringLiteral("My salary"), "/media/noor-logo.png")});
    shell.show();
    ASSERT_TRUE(
        test::waitFor([&] { return teacher.server.requestsTo("/api/me/") == 2; }));  // sign-in + Today

    shell.sidebar()->entries()[1]->click();
    // A count of exactly 1 also shows that the second page was not loaded ahead of its first
    // click.
    ASSERT_TRUE(test::waitFor([&] { return teacher.server.requestsTo("/media/noor-logo.png") == 1; }));
    shell.sidebar()->entries()[0]->click();
    // Going back to the first entry raises its count from 2 to 3: a page kept from the first visit
    // would have left it at 2.
    ASSERT_TRUE(test::waitFor([&] { return teacher.server.requestsTo("/api/me/") == 3; }));
    shell.sidebar()->entries()[1]->click();
    ASSERT_TRUE(test::waitFor([&] { return teacher.server.requestsTo("/media/noor-logo.png") == 2; }));
    EXPECT_EQ(shell.index(), 1);
    EXPECT_TRUE(shell.sidebar()->entries()[1]->selected());
    EXPECT_FALSE(shell.sidebar()->entries()[0]->selected());
}

TEST_F(ShellTest, AccountBlockShowsNameAndRole) {
    AppShell shell(*teacher.session, updater, tutor::teacherEntries(*teacher.session, desktop));
    auto* name = shell.sidebar()->findChild<TextBlock*>(QStringLiteral("accountName"));
    auto* role = shell.sidebar()->findChild<TextBlock*>(QStringLiteral("accountRole"));
    ASSERT_TRUE(name && role);
    EXPECT_EQ(name->text(), QStringLiteral("Amina Rahman"));
    EXPECT_EQ(role->text(), QStringLiteral("Quran teacher"));
    EXPECT_EQ(shell.sidebar()->signOutButton()->toolTip(), QStringLiteral("Sign out"));
}

TEST_F(ShellTest, MissingRoleLabelLeavesAnEmptyLine) {
    // An academy whose user record has no "role_label".
    test::HttpServer academy;
    // The route is set before the server starts, so the session's very first request gets this
    // record. It does have a "role", which makes the test below stricter: the line must stay empty
    // and not fall back to "teacher".
    academy.routes().Get("/api/me/", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"full_name":"Bilal Ahmed","email":"bilal@huda.example","role":"teacher"})",
                      "application/json");
    });
    academy.start();
    test::RestoredSession restored(academy.origin());
    Session& session = *restored.session;
    // Without a restored user the account block would have no name either, and the empty role line
    // would prove nothing.
    ASSERT_TRUE(session.me().has_value());

    AppShell shell(session, updater, tutor::teacherEntries(session, desktop));
    EXPECT_EQ(shell.sidebar()->findChild<TextBlock*>(QStringLiteral("accountName"))->text(),
              QStringLiteral("Bilal Ahmed"));
    EXPECT_EQ(shell.sidebar()->findChild<TextBlock*>(QStringLiteral("accountRole"))->text(), QString());
}

TEST_F(ShellTest, DismissingTheSignOutDialogKeepsTheTeacherSignedIn) {
    QWidget window;
    AppShell* shell = shownIn(window);
    QWidget* dialog = askToSignOut(*shell);
    ASSERT_NE(dialog, nullptr);
    // A click beside the box.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(test::waitFor([] { return openDialog() == nullptr; }));
    // Gives a sign-out started by mistake time to take effect before the two checks that nothing
    // happened.
    test::settle();
    EXPECT_TRUE(teacher.session->me().has_value());
    // The server's own count is checked too, since a session could be ended there while the user
    // stays set locally.
    EXPECT_EQ(teacher.server.activeSessions("amina@noor.example"), 1);
}

TEST_F(ShellTest, ConfirmingTheSignOutDialogSignsOut) {
    QWidget window;
    AppShell* shell = shownIn(window);
    QWidget* dialog = askToSignOut(*shell);
    ASSERT_NE(dialog, nullptr);
    QPushButton* confirm = nullptr;
    // The search stays inside the dialog because the sidebar has a sign-out button of its own, and
    // clicking that one would not confirm anything.
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Sign out")) confirm = button;
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    // Signing out takes effect locally first. The server's count can still be 1 at this point, so
    // it gets a wait of its own.
    ASSERT_TRUE(test::waitFor([&] { return !teacher.session->me().has_value(); }));
    // The server hears of it on the side, just after.
    EXPECT_TRUE(test::waitFor([&] { return teacher.server.activeSessions("amina@noor.example") == 0; }));
}

// New messages are noticed on any page and in the tray: the Messages entry counts them, and each one
// the teacher cannot see raises a desktop notification that opens its conversation.
// The signed-in shell as the app makes it, with the Messages entry's watch and notifications.
struct MessagesShell {
    MessagesShell() {
        teacher.server.setChatPace({100ms, 800ms});
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The same watch goes to the entries, which show its count, and to tellOfMessages, which
        // raises the notifications. Two separate watches could disagree about what is new.
        watch = new messages::MessageWatch(*teacher.session, clock);
        shell = new AppShell(*teacher.session, parts.updater,
                             tutor::teacherEntries(*teacher.session, desktop, nullptr, watch));
        tutor::tellOfMessages(*shell, *watch, desktop);
        // The shell was made without a parent; adding it to the window's layout makes the window
        // its parent, and so its owner.
        layout->addWidget(shell);
        // Gives the desktop the window that a clicked notification has to bring forward.
        desktop.init(&window);
    }
    // Selects the entry and waits for the conversation that the page opens by itself. A timeout
    // marks the test as failed but still returns, and the result is null if another kind of page
    // is showing, so callers assert on it.
    messages::MessagesPage* messagesPage() {
        shell->select(tutor::kMessagesEntry);
        auto* page = qobject_cast<messages::MessagesPage*>(shell->page());
        EXPECT_TRUE(page && test::waitFor([&] { return page->thread() && page->thread()->loaded(); }));
        return page;
    }
    // Opens the conversation with `name` on the Messages page and returns its thread once loaded.
    messages::Thread* open(messages::MessagesPage& page, const QString& name) {
        messages::ContactTile* tile = nullptr;
        // The tiles are read again on each turn because they may appear only once the contacts
        // have loaded.
        EXPECT_TRUE(test::waitFor([&] {
            for (messages::ContactTile* each : page.tiles())
                if (each->fields().name == name) tile = each;
            return tile != nullptr;
        }));
        // The failed expectation above does not leave the function, so a missing tile has to be
        // caught before it is tapped.
        if (!tile) return nullptr;
        tile->tap();
        // Being loaded is not enough: until the switch happens the page still shows the previous
        // conversation, which is already loaded. The name tells the two apart.
        EXPECT_TRUE(test::waitFor([&] {
            return page.thread() && page.thread()->conversation().name == name && page.thread()->loaded();
        }));
        return page.thread();
    }

    // Members are destroyed in reverse order, so the window and the shell inside it go before the
    // clock, desktop, notifier and session that they use. Moving `window` further up would leave
    // the shell with dangling references.
    test::SignedIn teacher;
    test::RecordingNotifier notifier;
    Desktop desktop{Desktop::Services{nullptr, &notifier, nullptr, false, [] {}}};
    test::ShellParts parts{teacher.preferences};
    test::FakeClock clock;
    QWidget window;
    // Set in the constructor body, which needs the members above to exist already.
    messages::MessageWatch* watch = nullptr;
    AppShell* shell = nullptr;
};

// What the teacher began to write stays with its conversation, across contacts and pages.
TEST(ShellMessages, DraftsStayAcrossContactsAndPages) {
    MessagesShell app;
    app.window.show();
    auto* page = app.messagesPage();
    ASSERT_NE(page, nullptr);
    messages::Thread* thread = app.open(*page, QStringLiteral("Maryam Siddiqui"));
    ASSERT_NE(thread, nullptr);
    const QString draft = QStringLiteral("Please bring your Qaida book to the next class, and");
    QTest::keyClicks(thread->composer()->edit(), draft);

    thread = app.open(*page, QStringLiteral("Yusuf Ali"));
    ASSERT_NE(thread, nullptr);
    // The first draft must not follow the teacher into the next conversation.
    EXPECT_TRUE(thread->composer()->toPlainText().isEmpty());
    QTest::keyClicks(thread->composer()->edit(), QStringLiteral("MashaAllah"));

    // Leaving the page is the harder case, as a draft kept only in the page's own widgets would be
    // lost with it. `page` and `thread` are fetched again afterwards because the old ones may no
    // longer exist.
    app.shell->select(0);  // Today, and back
    test::settle();
    page = app.messagesPage();
    ASSERT_NE(page, nullptr);
    thread = app.open(*page, QStringLiteral("Maryam Siddiqui"));
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->composer()->toPlainText(), draft);
    thread = app.open(*page, QStringLiteral("Yusuf Ali"));
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->composer()->toPlainText(), QStringLiteral("MashaAllah"));
    // Text put back by the page, not typed, must enable sending as well.
    EXPECT_TRUE(thread->sendButton()->isEnabled());
}

// A message's notification clicked during a class: the class stays in front, and the conversation
// is what the shell shows once the class room goes.
TEST(ShellMessages, ANotificationClickedDuringAClassKeepsTheClassInFront) {
    MessagesShell app;
    app.window.show();
    const SidebarItem* entry = app.shell->sidebar()->entries()[tutor::kMessagesEntry];
    // Waits until the messages already unread have been counted, so that the notifications awaited
    // below come from new ones.
    ASSERT_TRUE(test::waitFor([&] {
        const auto* count = entry->findChild<CountPill*>();
        return count && count->isVisible() && count->text() == QStringLiteral("3");
    }));
    auto* room = new QLabel(QStringLiteral("The class"));
    // From here the room covers the page, while the sidebar's selection lives on underneath.
    app.shell->showAbove(room);

    // The office writes by itself, then Maryam.
    app.teacher.server.setChatPace({.unprompted = 200ms});
    // The condition moves the clock itself, so a check falls due on each turn. A single advance
    // could come before the server has written the second message. The last notification must be
    // hers, because `lastClick` below belongs to whichever was shown last.
    ASSERT_TRUE(test::waitFor([&] {
        app.clock.advance(messages::MessageWatch::kCheckEvery);
        return app.notifier.shown.size() >= 2 &&
               app.notifier.shown.last().startsWith(QStringLiteral("Maryam"));
    }));
    app.notifier.lastClick();
    // Leaves time for a wrong switch of page to happen before the room is checked.
    test::settle();
    EXPECT_EQ(app.shell->pageAbove(), room);
    EXPECT_TRUE(room->isVisible());

    // Deleting the widget is how a class ends for the shell, which must then show the page that
    // the click chose earlier.
    delete room;
    test::settle();
    EXPECT_EQ(app.shell->index(), tutor::kMessagesEntry);
    auto* page = qobject_cast<messages::MessagesPage*>(app.shell->page());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    ASSERT_TRUE(page->conversation().has_value());
    // The path, not just the page, shows that the click was remembered for the right conversation;
    // the page would otherwise open on the office's.
    EXPECT_EQ(page->conversation()->path, QStringLiteral("/api/chat/t/31/"));
}

TEST(ShellMessages, NewMessagesAreCountedAndToldWhereverTheTeacherIs) {
    using messages::MessagesPage;
    using messages::MessageWatch;
    MessagesShell app;
    test::SignedIn& teacher = app.teacher;
    test::RecordingNotifier& notifier = app.notifier;
    test::FakeClock& clock = app.clock;
    QWidget& window = app.window;
    MessageWatch* watch = app.watch;
    AppShell* shell = app.shell;
    // What the notifications told of messages (Today reminds of its classes too).
    const auto news = [&] {
        QStringList told;
        for (const QString& shown : notifier.shown)
            if (!shown.startsWith(QStringLiteral("Class with "))) told << shown;
        return told;
    };
    const SidebarItem* entry = shell->sidebar()->entries()[tutor::kMessagesEntry];
    // A missing pill and a hidden one both give an empty string, so "no count" is a single
    // condition for the waits below.
    const auto pill = [&] {
        const auto* count = entry->findChild<CountPill*>();
        return count && count->isVisible() ? count->text() : QString();
    };
    // The office's message and Maryam's two, on Today.
    ASSERT_TRUE(test::waitFor([&] { return pill() == QStringLiteral("3"); })) << pill().toStdString();

    // Reading Maryam's conversation (the office's opens first) clears the count.
    shell->select(tutor::kMessagesEntry);
    auto* page = qobject_cast<MessagesPage*>(shell->page());
    ASSERT_NE(page, nullptr);
    messages::ContactTile* maryam = nullptr;
    // Waits for the first conversation to load as well as for the tile: its message has to be read
    // too before the count can fall to nothing.
    ASSERT_TRUE(test::waitFor([&] {
        for (messages::ContactTile* tile : page->tiles())
            if (tile->fields().name == QStringLiteral("Maryam Siddiqui")) maryam = tile;
        return maryam && page->thread() && page->thread()->loaded();
    }));
    maryam->tap();
    // Opening the office's conversation takes one off the count of 3 and this tap takes the other
    // two.
    ASSERT_TRUE(test::waitFor([&] { return page->thread()->loaded() && pill().isEmpty(); }));
    // Messages that were unread from the start are counted but not announced.
    EXPECT_TRUE(news().isEmpty());

    // She answers while the teacher is on another page: one notification, and the count.
    messages::Thread* thread = page->thread();
    thread->composer()->setPlainText(QStringLiteral("Please send the recording again."));
    thread->sendButton()->click();
    // Sending must be finished before the page is left, since `thread` may go with the page and
    // must not be touched after the select below.
    ASSERT_TRUE(test::waitFor([&] { return !thread->sending() && thread->error().isEmpty(); }));
    shell->select(0);
    // A condition that is never true makes this a plain wait of 1000 ms. The server answers in
    // real time, which the fake clock does not move.
    test::waitFor([] { return false; }, 1000ms);  // her answer is due
    // The answer is at the server by now, but the watch does not ask until its next check is due.
    clock.advance(MessageWatch::kCheckEvery);
    ASSERT_TRUE(test::waitFor([&] { return !news().isEmpty(); }));
    EXPECT_EQ(news(), QStringList({"Maryam Siddiqui | Okay ustadha, I'll practise it tonight."}));
    EXPECT_TRUE(test::waitFor([&] { return pill() == QStringLiteral("1"); }));
    // Counting requests proves that a further check really ran. Without that, a single
    // notification could just mean that the watch had not looked again.
    const int checks = teacher.server.requestsTo("/api/chat/partners/");
    clock.advance(MessageWatch::kCheckEvery);
    ASSERT_TRUE(
        test::waitFor([&] { return teacher.server.requestsTo("/api/chat/partners/") == checks + 1; }));
    test::settle();
    EXPECT_EQ(news().size(), 1) << "told once";

    // From the tray, its click brings the window forward on her conversation.
    window.hide();
    ASSERT_TRUE(notifier.lastClick);
    // Makes sure that the click belongs to her message and not to a class reminder that came after
    // it.
    ASSERT_TRUE(notifier.shown.last().startsWith(QStringLiteral("Maryam Siddiqui")));
    notifier.lastClick();
    // Checked without a wait: the click handler shows the window and selects the page before it
    // returns.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(shell->index(), tutor::kMessagesEntry);
    page = qobject_cast<MessagesPage*>(shell->page());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->conversation().has_value());
    EXPECT_EQ(page->conversation()->path, QStringLiteral("/api/chat/t/31/"));
    // While the Messages page is visible it keeps the count up to date itself, so the watch pauses
    // and the server is not asked twice.
    EXPECT_TRUE(test::waitFor([&] { return !watch->checking(); })) << "the page on screen keeps the count";
    EXPECT_TRUE(
        test::waitFor([&] { return page->thread() && page->thread()->loaded() && pill().isEmpty(); }));
}

}  // namespace
}  // namespace tlv
