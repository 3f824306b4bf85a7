/*
 * Drives the class room page against a test server the way a teacher uses it: turning Mushaf
 * pages, noting a mistake, filling in the lesson log and ending the class. The fixture signs a
 * teacher in, finds the live call and shows the page; the tests then press buttons or call the
 * page's methods. Results arrive later, so the tests wait for a visible change or a change in the
 * record before checking further. Between them they save the lesson during the class, write it
 * after the class, and carry typed text over the end.
 */
#include "call/class_room/class_room_page.h"
#include "call/class_room/ended_summary.h"
#include "call/class_room/live_panel.h"
#include "call/lesson_log/lesson_log.h"
#include "call/mushaf/mushaf_page_view.h"
#include "call/mushaf/mushaf_pages.h"
#include "call/mushaf/mushaf_view.h"
#include "signed_in.h"
#include "time_zone.h"
#include "wait.h"
#include "widgets/field_frame.h"
#include "widgets/text_area.h"
#include "widgets/text_block.h"
#include "widgets/text_field.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv::call {
namespace {

// The class room of the demo academy's class under way, its Mushaf pages from the demo.
class ClassRoomWithTheDemo : public ::testing::Test {
protected:
    test::InTimeZone zone;
    void SetUp() override {
        const long long callId = test::demoLiveCall(*teacher.session);
        // A fatal failure in SetUp skips the test body, which would otherwise use a null
        // classRoom.
        ASSERT_NE(callId, 0);
        classRoom = std::make_unique<ClassRoomPage>(*teacher.session, callId);
        classRoom->setMushafPages(pages);
        classRoom->resize(1300, 900);
        classRoom->show();
    }

    // The order of these members matters. The initializer of pages reads teacher.server and
    // cache.path(), so both must come before it. classRoom is last and so is destroyed first,
    // while the session and the pages it was given still exist.
    test::SignedIn teacher;
    QTemporaryDir cache;
    MushafPages pages{{QString::fromStdString(teacher.server.lookupOrigin()), cache.path()}};
    std::unique_ptr<ClassRoomPage> classRoom;
};

// The demo academy's live class, as a teacher goes through it: pages turned with buttons and keys,
// a mistake noted, the lesson log refused then saved, the class ended.
TEST_F(ClassRoomWithTheDemo, TurnPagesNoteAMistakeLogTheLessonAndEnd) {
    ClassRoomPage& room = *classRoom;

    // Asks the room for its Mushaf view at every poll and checks the pointers, as the view or its
    // page may not be there yet. The page number alone isn't enough: the page must be visible too.
    const auto showing = [&](int page) {
        MushafView* mushaf = room.mushaf();
        return mushaf && mushaf->shownPage() == page && mushaf->pageView() && mushaf->pageView()->isVisible();
    };
    ASSERT_TRUE(test::waitFor([&] { return showing(42); }));
    EXPECT_EQ(room.mushaf()->pageView()->underlined(), QStringList{"2:255"});
    ASSERT_TRUE(room.pageRange().has_value());
    EXPECT_EQ(room.pageRange()->first, QStringLiteral("2:253"));

    room.mushaf()->findChild<QToolButton*>(QStringLiteral("nextPage"))->click();
    ASSERT_TRUE(test::waitFor([&] { return showing(43); }));
    room.mushaf()->setFocus();
    QTest::keyClick(room.mushaf(), Qt::Key_PageUp);
    ASSERT_TRUE(test::waitFor([&] { return showing(42); }));
    room.mushaf()->findChild<QPushButton*>(QStringLiteral("scriptIndopak"))->click();
    // Waits for the record to hold the new script, so the press is checked by its result and not
    // by the look of the button.
    ASSERT_TRUE(test::waitFor([&] { return plainText(member(*room.record(), "script")) == "indopak"; }));

    // A mistake on the page's first ayah.
    MushafPageView* page = room.mushaf()->pageView();
    // Searches from the top right, leftwards and then down, in steps of 9 and 7 pixels, until a
    // point hits a verse. x stays above 0, so a point that was found can't be (0, 0), which
    // isNull() reads as nothing found yet.
    QPoint on;
    for (int y = 5; y < page->height() && on.isNull(); y += 7)
        for (int x = page->width() - 5; x > 0 && on.isNull(); x -= 9)
            if (page->verseAt(QPoint(x, y))) on = QPoint(x, y);
    ASSERT_FALSE(on.isNull());
    const Verse verse = *page->verseAt(on);
    QMenu* menu = room.mushaf()->pick(verse, page->mapToGlobal(on));
    // The entry is taken by position, so a change in the menu's order would note another kind of
    // mistake here.
    menu->actions()[2]->trigger();  // Madd
    menu->close();
    // Calls pageView() again instead of using the page pointer from above, so the check still
    // holds if the view is replaced meanwhile.
    ASSERT_TRUE(test::waitFor([&] {
        return room.mushaf()->pageView() && room.mushaf()->pageView()->underlined().contains(verse.key);
    }));
    // The accessible names of the remove buttons contain the verse, which shows that the live
    // panel lists the mistake as well as the page.
    QStringList listed;
    for (auto* remove : room.livePanel()->findChildren<QToolButton*>(QStringLiteral("removeMistake")))
        listed << remove->accessibleName();
    EXPECT_TRUE(listed.contains(QStringLiteral("Remove mistake ") + verse.key))
        << listed.join(", ").toStdString();

    // The lesson log: a refusal first, then the lesson saved.
    LessonLog* log = room.lessonLog();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return log->options().has_value(); }));
    test::settle();
    log->findChild<QPushButton*>(QStringLiteral("fillFromPage"))->click();
    test::settle();
    // The button before this one fills the range but not the homework, so this save is refused on
    // that field.
    log->findChild<QPushButton*>(QStringLiteral("saveLesson"))->click();
    ASSERT_TRUE(test::waitFor([&] { return !log->saving(); }));
    test::settle();
    EXPECT_EQ(log->errors().value(QStringLiteral("homework")), QStringLiteral("This field is required."));
    // The refusal leaves the range in place, so only the texts are added before saving again.
    EXPECT_EQ(log->rangeStart(), QStringLiteral("2:253"));
    log->setText(QStringLiteral("homework"), QStringLiteral("Recite 2:253-2:256 to a parent"));
    log->setText(QStringLiteral("parent_note"), QStringLiteral("Good focus today."));
    log->save();
    ASSERT_TRUE(test::waitFor([&] { return log->savedNote() == LessonLog::kSavedText; }));
    EXPECT_TRUE(member(*room.record(), "lesson").is_object());

    room.act(QStringLiteral("end"));
    ASSERT_TRUE(test::waitFor([&] { return room.status() == QStringLiteral("ended"); }));
    test::settle();
    EndedSummary* summary = room.endedSummary();
    ASSERT_NE(summary, nullptr);
    // The lesson was saved during the class, so the summary shows its values instead of asking for
    // them.
    EXPECT_FALSE(summary->asksForLesson());
    QStringList values;
    for (auto* value : summary->findChildren<TextBlock*>(QStringLiteral("lessonValue")))
        values << value->text();
    EXPECT_TRUE(values.contains(QStringLiteral("Recite 2:253-2:256 to a parent")))
        << values.join(", ").toStdString();
}

// A class that was answered and ended without a lesson asks for one in its summary; once saved,
// the summary shows the lesson.
TEST_F(ClassRoomWithTheDemo, TheSummaryAsksForTheMissingLesson) {
    ClassRoomPage& room = *classRoom;
    ASSERT_TRUE(test::waitFor([&] { return room.status() == QStringLiteral("live"); }));
    room.act(QStringLiteral("end"));
    ASSERT_TRUE(test::waitFor([&] { return room.status() == QStringLiteral("ended"); }));
    test::settle();
    // Unlike in the test above, no lesson was saved before the end, so the summary has to ask for
    // one.
    ASSERT_TRUE(room.endedSummary()->asksForLesson());
    EXPECT_NE(room.endedSummary()->findChild<TextBlock*>(QStringLiteral("lessonMissing")), nullptr);
    LessonLog* log = room.lessonLog();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return log->options().has_value(); }));
    EXPECT_FALSE(log->findChild<QPushButton*>(QStringLiteral("fillFromPage")));
    log->setText(QStringLiteral("homework"), QStringLiteral("Revise the page"));
    log->setText(QStringLiteral("parent_note"), QStringLiteral("Well done."));
    log->save();
    ASSERT_TRUE(test::waitFor([&] { return !room.endedSummary()->asksForLesson(); }));
    test::settle();
    // The room has no form to give after the save, so the log pointer isn't used past this point.
    EXPECT_EQ(room.lessonLog(), nullptr);
    QStringList values;
    for (auto* value : room.endedSummary()->findChildren<TextBlock*>(QStringLiteral("lessonValue")))
        values << value->text();
    EXPECT_TRUE(values.contains(QStringLiteral("Revise the page")));
}

// What the teacher typed in the lesson log outlives the class: ending says it isn't saved, and the
// summary holds the same form, which saves with one press.
TEST_F(ClassRoomWithTheDemo, TheTypedLessonStaysWhenTheClassEnds) {
    ClassRoomPage& room = *classRoom;
    ASSERT_TRUE(test::waitFor([&] { return room.status() == QStringLiteral("live"); }));
    LessonLog* log = room.lessonLog();
    ASSERT_NE(log, nullptr);
    // Both must be there before the button is pressed: the form's options, and a page range to
    // fill in.
    ASSERT_TRUE(test::waitFor([&] { return log->options().has_value() && room.pageRange().has_value(); }));
    test::settle();
    log->findChild<QPushButton*>(QStringLiteral("fillFromPage"))->click();
    test::settle();
    auto* homework = log->findChild<TextField*>(QStringLiteral("homework"));
    ASSERT_NE(homework, nullptr);
    // Sends keys to the inner edit, so the text comes in as a teacher's typing does and not
    // through setText().
    QTest::keyClicks(homework->edit(), QStringLiteral("Revise the page"));
    auto* note = log->findChild<TextArea*>(QStringLiteral("parent_note"));
    ASSERT_NE(note, nullptr);
    note->setPlainText(QStringLiteral("Good focus."));

    room.findChild<QPushButton*>(QStringLiteral("endClass"))->click();
    QWidget* dialog = room.findChild<QWidget*>(QStringLiteral("dialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<TextBlock*>(QStringLiteral("dialogText"))->text(),
              QStringLiteral("The class ends for both of you. The lesson log isn't saved yet: it stays open "
                             "after the class so you can save it."));
    dialog->findChild<QPushButton*>(QStringLiteral("dialogConfirm"))->click();
    ASSERT_TRUE(test::waitFor([&] { return room.status() == QStringLiteral("ended"); }));
    test::settle();

    // Comparing pointers shows that the form itself was kept, not a new one built with copied
    // text. The checks below then show that the typed homework and the range came through the end
    // of the class.
    ASSERT_EQ(room.lessonLog(), log);
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(log->text(QStringLiteral("homework")), QStringLiteral("Revise the page"));
    EXPECT_EQ(log->rangeStart(), QStringLiteral("2:253"));
    EXPECT_FALSE(log->findChild<QPushButton*>(QStringLiteral("fillFromPage")));
    log->findChild<QPushButton*>(QStringLiteral("saveLesson"))->click();
    ASSERT_TRUE(test::waitFor([&] { return member(*room.record(), "lesson").is_object(); }));
    test::settle();
    QStringList values;
    for (auto* value : room.endedSummary()->findChildren<TextBlock*>(QStringLiteral("lessonValue")))
        values << value->text();
    EXPECT_TRUE(values.contains(QStringLiteral("Revise the page"))) << values.join(", ").toStdString();
    EXPECT_EQ(room.lessonLog(), nullptr);
}

}  // namespace
}  // namespace tlv::call
