/*
 * Tests the lesson form from its rules up to its exchanges with a server. The first tests call the
 * pure functions that choose the course and parts, build the body to send, detect unsaved changes
 * and sort out error messages. The `LessonLogAt` tests then drive the real widgets against the
 * demo academy, where a choice changes the form's state and the state decides which fields are
 * shown and what is sent. The last tests use a small server whose answers they set, to cover
 * refusals and malformed options. The form loads its options asynchronously, so tests wait for
 * them before touching a field.
 */
#include "call/lesson_log/lesson_log.h"

#include "academy/api.h"
#include "call/lesson_log/ayah_picker.h"
#include "call/lesson_log/lesson_rules.h"
#include "http_server.h"
#include "json_literal.h"
#include "signed_in.h"
#include "wait.h"
#include "widgets/dropdown.h"
#include "widgets/field_frame.h"
#include "widgets/text_area.h"
#include "widgets/text_block.h"
#include "widgets/text_field.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv::call {
namespace {

// Three surahs, as the options list them.
const Json kSurahs = j(R"([{"n":1,"name":"Al-Fatiha","ayahs":7},{"n":2,"name":"Al-Baqarah","ayahs":286},
                          {"n":3,"name":"Al-Imran","ayahs":200}])");

// A course picked by hand wins. Next, a lesson logged without a course stays without one, and only
// then does the options' default apply. A default given as text is not taken for a number.
TEST(LessonRules, TheCourseChosen) {
    const Json options = j(R"({"default_course":5})");
    EXPECT_EQ(lesson::chosenCourse(std::nullopt, false, options), 5);
    EXPECT_EQ(lesson::chosenCourse(std::nullopt, true, options), std::nullopt);  // logged without a course
    EXPECT_EQ(lesson::chosenCourse(7, false, options), 7);
    EXPECT_EQ(lesson::chosenCourse(std::nullopt, false, j(R"({"default_course":"5"})")), std::nullopt);
}

TEST(LessonRules, TheParts) {
    const QStringList all = lesson::allParts();
    EXPECT_EQ(all.size(), 7);
    // The course's own fields come first, then the options' default fields, then all seven parts.
    // Null, a missing key or a wrong type moves on to the next source, but an empty list is a
    // valid answer and means no parts.
    const struct {
        const char* course;
        const char* options;
        QStringList parts;
    } cases[] = {
        {R"({"fields":["sabaq","pages"]})", R"({"default_fields":["book"]})", {"sabaq", "pages"}},
        {R"({"fields":null})", R"({"default_fields":["book"]})", {"book"}},
        {R"({})", R"({})", all},
        {R"({"fields":"sabaq"})", R"({"default_fields":7})", all},  // wrong types fall back
        {R"({"fields":[]})", R"({"default_fields":["book"]})", {}},
    };
    for (const auto& c : cases) {
        const Json course = j(c.course);
        EXPECT_EQ(lesson::parts(&course, j(c.options)), c.parts) << c.course << c.options;
    }
    // No course at all, and options that are an array where an object is expected, still give the
    // full set.
    EXPECT_EQ(lesson::parts(nullptr, j("[]")), all);
    const Json options =
        j(R"({"courses":[{"id":4},{"id":5,"name":"Hifz","mine":true},{"id":5,"name":"later"}]})");
    // Two rows have the id 5 and the first one wins. Its label gets the star from "mine". The
    // assertion guards the dereference below.
    ASSERT_NE(lesson::courseRow(options, 5), nullptr);
    EXPECT_EQ(lesson::courseLabel(*lesson::courseRow(options, 5)), QStringLiteral("Hifz ★"));
    EXPECT_EQ(lesson::courseRow(options, 6), nullptr);
    EXPECT_EQ(lesson::courseRow(options, std::nullopt), nullptr);
}

TEST(LessonRules, TheAyahAPickerReportsForANewSurah) {
    // 2:200, then Al-Fatiha (7 ayahs), then Al-Baqarah again.
    QString value = QStringLiteral("2:200");
    // Al-Fatiha has 7 ayahs, so 200 does not fit and the ayah goes back to 1. Returning to
    // Al-Baqarah then gives 2:1, because the earlier 200 is not remembered. In the 3:150 case
    // below, 150 fits within 286 and is kept.
    value = lesson::withSurah(value, 1, kSurahs);
    EXPECT_EQ(value, QStringLiteral("1:1"));
    value = lesson::withSurah(value, 2, kSurahs);
    EXPECT_EQ(value, QStringLiteral("2:1"));
    EXPECT_EQ(lesson::withSurah(QStringLiteral("3:150"), 2, kSurahs), QStringLiteral("2:150"));
    EXPECT_EQ(lesson::withSurah(QString(), 3, kSurahs), QStringLiteral("3:1"));
    EXPECT_EQ(lesson::withSurah(QStringLiteral("2:x"), 3, kSurahs), QStringLiteral("3:1"));
    // A surah that is not in the list has no ayahs, which leaves a picker's ayah list empty.
    EXPECT_EQ(lesson::ayahCount(kSurahs, 4), 0);
}

TEST(LessonRules, TheBody) {
    lesson::FormState state;
    // The texts are a list of pairs, and the body starts with them in this same order.
    state.texts = {{"homework", "Revise"}, {"sabaq", ""}, {"pages", ""}};
    state.course = 5;
    state.rangeStart = "2:1";
    state.rangeEnd = "2:5";
    state.parts = {"pages"};
    state.mushafPage = 42;
    // The dumped text is compared, so the order of the keys matters too. The empty "pages" is
    // filled from page 42, as a string, because "pages" is among the parts. What is not chosen
    // goes out as an empty text, not as null.
    EXPECT_EQ(lesson::body(state).dump(),
              R"({"homework":"Revise","sabaq":"","pages":"42","course":5,"book":"","sabaq_from":"2:1",)"
              R"("sabaq_to":"2:5","sabaq_juz":""})");

    // A whole juz with none chosen; "pages" neither shown nor among the parts.
    state.texts = {};
    // The range 2:1 to 2:5 is still in the state, yet both ends are sent empty: a whole juz takes
    // its place even before a juz is picked.
    state.wholeJuz = true;
    state.parts = {"sabaq"};
    EXPECT_EQ(lesson::body(state).dump(),
              R"({"course":5,"book":"","sabaq_from":"","sabaq_to":"","sabaq_juz":""})");
    state.juz = 30;
    EXPECT_EQ(lesson::body(state)["sabaq_juz"], 30);
    // Pages typed are sent as typed; the page number only fills an empty field of a shown part.
    state.texts = {{"pages", "41-42"}};
    state.parts = {"pages"};
    EXPECT_EQ(lesson::body(state)["pages"], "41-42");
    state.texts = {{"pages", ""}};
    // With "pages" no longer among the parts, the empty text stays empty although the page number
    // 42 is still set.
    state.parts = {};
    EXPECT_EQ(lesson::body(state)["pages"], "");
}

TEST(LessonRules, WhatIsNotSavedYet) {
    // The logged lesson is the fallback for comparing a text that the saved form does not have. A
    // null there counts as an empty text.
    const Json logged = j(R"({"homework":"Revise","remarks":null})");
    lesson::FormState saved;
    saved.course = 5;
    saved.rangeStart = "2:1";
    saved.texts = {{"homework", "Revise"}};
    // Applies one change to a copy of the saved form, so each row below differs from it in that
    // respect alone.
    const auto with = [&](const std::function<void(lesson::FormState&)>& change) {
        lesson::FormState form = saved;
        change(form);
        return form;
    };
    // "remarks" is not in the saved form, so it is compared with the logged null: empty is no
    // change, "Well done" is one. The other rows differ from the saved form itself.
    const struct {
        const char* what;
        lesson::FormState form;
        bool unsaved;
    } cases[] = {
        {"as saved", saved, false},
        {"a field made since, as logged", with([](auto& f) {
             f.texts.push_back({"remarks", ""});
         }),
         false},
        {"a field made since, typed in", with([](auto& f) {
             f.texts.push_back({"remarks", "Well done"});
         }),
         true},
        {"a text changed", with([](auto& f) { f.texts[0].second = "Revise twice"; }), true},
        {"another course", with([](auto& f) { f.course = 6; }), true},
        {"another book", with([](auto& f) { f.book = 2; }), true},
        {"another range", with([](auto& f) { f.rangeEnd = "2:5"; }), true},
        {"a whole juz", with([](auto& f) { f.wholeJuz = true; }), true},
        {"a juz", with([](auto& f) { f.juz = 3; }), true},
    };
    for (const auto& c : cases) EXPECT_EQ(lesson::unsaved(c.form, saved, logged), c.unsaved) << c.what;
}

TEST(LessonRules, AWholeJuzOnlyWhenOneIsLogged) {
    // Null, an empty text and a missing key all mean a range or nothing logged. A juz given as
    // text counts as much as a number, and a lesson that is null is accepted.
    const struct {
        const char* lesson;
        bool whole;
    } cases[] = {
        {R"({"sabaq_juz":3})", true},
        {R"({"sabaq_juz":null})", false},
        {R"({"sabaq_juz":""})", false},
        {R"({})", false},
        {"null", false},
        {R"({"sabaq_juz":"3"})", true},
    };
    for (const auto& c : cases) EXPECT_EQ(lesson::wholeJuzLogged(j(c.lesson)), c.whole) << c.lesson;
}

TEST(LessonRules, ErrorsOfARefusedSave) {
    // The names of the fields on screen. Only a message for one of these makes the general message
    // unnecessary.
    const QSet<QString> shown = {"sabaq_from", "homework", "parent_note"};
    // Several messages for a field are joined with a space, and a value that is not text is turned
    // into text. "n" is not on screen but its message is kept.
    const auto errors = lesson::errorsOf(
        j(R"({"sabaq_from":["The start comes after the end.","Swap From and To."],"homework":"Required.","n":3})"),
        "general", shown);
    EXPECT_EQ(errors.value("sabaq_from"), QStringLiteral("The start comes after the end. Swap From and To."));
    EXPECT_EQ(errors.value("homework"), QStringLiteral("Required."));
    EXPECT_EQ(errors.value("n"), QStringLiteral("3"));
    // The empty key holds the general message. It is absent here because "sabaq_from" and
    // "homework" are on screen and can show their own.
    EXPECT_FALSE(errors.contains(QString()));
    // Nothing for a field on screen: the general message says it failed.
    EXPECT_EQ(lesson::errorsOf(j("{}"), "general", shown), (QMap<QString, QString>{{QString(), "general"}}));
    EXPECT_EQ(lesson::errorsOf(j("[1]"), "general", shown), (QMap<QString, QString>{{QString(), "general"}}));
    // "course" is not among the shown names, so its message would be seen nowhere and the general
    // one is added.
    EXPECT_EQ(
        lesson::errorsOf(j(R"({"course":["Choose a course."]})"), "Choose a course.", shown).value(QString()),
        QStringLiteral("Choose a course."));
}

TEST(AyahPicker, ShowsTheValueAndReportsChoices) {
    QStringList reported;
    AyahPicker picker(QStringLiteral("From"), QStringLiteral("2:200"), kSurahs,
                      [&](const QString& key) { reported << key; });
    EXPECT_EQ(picker.surahList()->currentText(), QStringLiteral("2. Al-Baqarah"));
    EXPECT_EQ(picker.ayahList()->count(), 286);
    EXPECT_EQ(picker.ayahList()->currentText(), QStringLiteral("200"));
    // The signals are sent without changing the lists, and the picker only reports. Entry 0 is
    // Al-Fatiha, where 200 does not fit, hence 1:1. The picker still stands at Al-Baqarah for the
    // second signal, and entry 9 is the tenth ayah, hence 2:10.
    emit picker.surahList()->activated(0);
    emit picker.ayahList()->activated(9);
    EXPECT_EQ(reported, QStringList({"1:1", "2:10"}));

    // With no value there is no surah selected, and so no ayahs to offer. The handler may be empty
    // as long as nothing is chosen.
    AyahPicker empty(QStringLiteral("To"), QString(), kSurahs, {});
    EXPECT_EQ(empty.surahList()->currentIndex(), -1);
    EXPECT_EQ(empty.ayahList()->count(), 0);
    EXPECT_FALSE(empty.ayahList()->isEnabled());
    // A well-formed key whose surah is not among the three known ones also leaves the ayah list
    // empty.
    AyahPicker unknown(QStringLiteral("To"), QStringLiteral("200:1"), kSurahs, {});
    EXPECT_EQ(unknown.ayahList()->count(), 0);
}

// The lesson log of the demo academy's live class.
class LessonLogAt : public ::testing::Test {
protected:
    void SetUp() override {
        // Zero means that no live call was found. A fatal failure in SetUp keeps the test's body
        // from running with it.
        callId = test::demoLiveCall(*teacher.session);
        ASSERT_NE(callId, 0);
    }

    // Makes a fresh form and returns once its options have arrived. A null lesson means nothing
    // has been logged yet. A second call in the same test destroys the earlier form, so widget
    // pointers taken from that one must not be used afterwards.
    LessonLog* open(Json loggedLesson = nullptr,
                    std::optional<std::pair<QString, QString>> range = std::nullopt) {
        LessonLog::Config config;
        config.callId = callId;
        config.studentId = 414;
        config.loggedLesson = std::move(loggedLesson);
        config.mushafPage = 42;
        config.pageRange = std::move(range);
        config.onSaved = [this](const Json& call) { saved.push_back(call); };
        log = std::make_unique<LessonLog>(*teacher.session, config);
        log->resize(520, 1400);
        log->show();
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(test::waitFor([&] { return log->options().has_value(); }));
        test::settle();
        return log.get();
    }
    // Several widgets may carry the same name, so the first visible one is taken. Visibility is
    // judged relative to the form, and null means that the field is not on it, which some tests
    // expect.
    template <typename T>
    T* shown(const char* name) const {
        for (T* widget : log->findChildren<T*>(QString::fromLatin1(name)))
            if (widget->isVisibleTo(log.get())) return widget;
        return nullptr;
    }
    // Null when the field is not shown, so a test can check for a field's absence without touching
    // its edit.
    QLineEdit* line(const char* key) const {
        auto* field = shown<TextField>(key);
        return field ? field->edit() : nullptr;
    }
    // Items carry numbers as long long and texts as strings.
    void choose(Dropdown* list, long long value) { choose(list, QVariant::fromValue(value)); }
    void choose(Dropdown* list, const QString& value) { choose(list, QVariant(value)); }
    // The other overloads wrap their value and end here. The type inside the variant matters to
    // `findData`, which is why whole numbers are passed as long long. The form may rearrange
    // itself after a choice, so tests look their widgets up again afterwards.
    void choose(Dropdown* list, const QVariant& value) {
        ASSERT_NE(list, nullptr);
        const int index = list->findData(value);
        ASSERT_GE(index, 0) << value.toString().toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
        test::settle();
    }
    // The tests rely on the order of this list: the first picker is From, the second is To.
    QList<AyahPicker*> pickers() const {
        QList<AyahPicker*> found;
        for (auto* picker : log->findChildren<AyahPicker*>())
            if (picker->isVisibleTo(log.get())) found << picker;
        return found;
    }

    // Members are destroyed in reverse order, so the form goes before the session it was made
    // with.
    test::SignedIn teacher;
    long long callId = 0;
    std::unique_ptr<LessonLog> log;
    std::vector<Json> saved;
};

TEST_F(LessonLogAt, TheDefaultCourseAndItsParts) {
    open();
    // Nothing is logged, so the course comes from the options' default.
    EXPECT_EQ(log->chosenCourse(), 5);
    EXPECT_EQ(shown<Dropdown>("course")->currentText(), QStringLiteral("Hifz ★"));
    EXPECT_EQ(log->parts(), QStringList({"book", "sabaq", "sabqi_manzil", "pages"}));
    // The parts decide which fields exist: "sabqi_juz" comes with "sabqi_manzil", and
    // "tajweed_rule" is missing along with its part.
    EXPECT_NE(line("sabqi_juz"), nullptr);
    EXPECT_EQ(line("tajweed_rule"), nullptr);
    EXPECT_EQ(shown<FieldFrame>("parent_note")->label(),
              QStringLiteral("Special note for the parent and office (required)"));

    // A call whose lesson has no course: no default.
    open(j(R"({"course_id":null,"homework":"Read 2:1-5","sabaq_juz":3})"));
    // A logged lesson with a null course keeps having none, where an unlogged one would get course
    // 5.
    EXPECT_EQ(log->chosenCourse(), std::nullopt);
    EXPECT_EQ(log->parts().size(), 4);  // the options' default fields
    EXPECT_EQ(line("homework")->text(), QStringLiteral("Read 2:1-5"));
    EXPECT_TRUE(shown<QCheckBox>("wholeJuz")->isChecked());
    EXPECT_EQ(shown<Dropdown>("juz")->currentText(), QStringLiteral("Juz 3"));
}

// A lesson logged as a range has "sabaq_juz" null: the form shows the range, and saving keeps it.
TEST_F(LessonLogAt, ANullJuzIsARange) {
    open(j(R"({"course_id":5,"sabaq_from":"2:1","sabaq_to":"2:5","sabaq_juz":null})"));
    ASSERT_NE(shown<QCheckBox>("wholeJuz"), nullptr);
    EXPECT_FALSE(shown<QCheckBox>("wholeJuz")->isChecked());
    // Two pickers, From and To, are on the form only while the lesson is a range.
    EXPECT_EQ(pickers().size(), 2);
    const Json body = log->body();
    EXPECT_EQ(body["sabaq_from"], "2:1");
    EXPECT_EQ(body["sabaq_to"], "2:5");
    EXPECT_EQ(body["sabaq_juz"], "");
}

TEST_F(LessonLogAt, AChangeOfCourseKeepsWhatWasTyped) {
    open();
    // The book and its lesson are set first so that the change of course has something to clear or
    // keep.
    choose(shown<Dropdown>("book"), 52);
    choose(shown<Dropdown>("bookLesson"), QStringLiteral("Juz 29 review"));
    line("sabqi_juz")->setText(QStringLiteral("Juz 29"));
    line("homework")->setText(QStringLiteral("Listen to 2:255 ten times"));
    // Tajweed has no fields of its own: the options' defaults.
    choose(shown<Dropdown>("course"), 6);
    EXPECT_EQ(log->parts(), QStringList({"book", "sabaq", "tajweed_rule", "pages"}));
    EXPECT_EQ(shown<Dropdown>("book")->currentIndex(), -1);  // the book is cleared
    EXPECT_EQ(line("sabqi_juz"), nullptr);
    EXPECT_EQ(line("homework")->text(), QStringLiteral("Listen to 2:255 ten times"));
    // A field that disappears with its part does not lose its text. The book's id is cleared on
    // the change, while the name of the book's lesson is still sent.
    const Json body = log->body();
    EXPECT_EQ(body["sabqi_juz"], "Juz 29");  // no longer shown, still sent
    EXPECT_EQ(body["book_lesson"], "Juz 29 review");
    EXPECT_EQ(body["course"], 6);
    EXPECT_EQ(body["book"], "");
    // Nobody typed this: the form was opened at page 42 and "pages" is a part of this course too.
    EXPECT_EQ(body["pages"], "42");
    // Back to Hifz: the revision fields come back as they were.
    choose(shown<Dropdown>("course"), 5);
    EXPECT_EQ(line("sabqi_juz")->text(), QStringLiteral("Juz 29"));
}

TEST_F(LessonLogAt, TheRangeFromPickersAndFromThePage) {
    open(nullptr, std::pair{QStringLiteral("2:142"), QStringLiteral("2:145")});
    ASSERT_EQ(pickers().size(), 2);
    // From 2:200, choosing Al-Fatiha gives 1:1, as it has only 7 ayahs, and going back to
    // Al-Baqarah gives 2:1. The ayah list is refilled for each surah.
    choose(pickers()[0]->surahList(), 2);
    choose(pickers()[0]->ayahList(), 200);
    EXPECT_EQ(log->rangeStart(), QStringLiteral("2:200"));
    choose(pickers()[0]->surahList(), 1);
    EXPECT_EQ(log->rangeStart(), QStringLiteral("1:1"));
    EXPECT_EQ(pickers()[0]->ayahList()->count(), 7);
    choose(pickers()[0]->surahList(), 2);
    EXPECT_EQ(log->rangeStart(), QStringLiteral("2:1"));

    // The button replaces both ends at once, whatever the pickers held, and the pickers then show
    // the new range.
    shown<QPushButton>("fillFromPage")->click();
    test::settle();
    EXPECT_EQ(log->rangeStart(), QStringLiteral("2:142"));
    EXPECT_EQ(log->rangeEnd(), QStringLiteral("2:145"));
    EXPECT_EQ(pickers()[1]->ayahList()->currentText(), QStringLiteral("145"));
    // Without a page range there is nothing to fill from, so the button leaves the form.
    log->setPageRange(std::nullopt);
    test::settle();
    EXPECT_EQ(shown<QPushButton>("fillFromPage"), nullptr);

    // A whole juz instead.
    shown<QCheckBox>("wholeJuz")->click();
    test::settle();
    // The pickers make way for the juz list. Until a juz is picked, the range and the juz are both
    // sent empty.
    EXPECT_TRUE(pickers().isEmpty());
    EXPECT_EQ(log->body()["sabaq_from"], "");
    EXPECT_EQ(log->body()["sabaq_juz"], "");
    choose(shown<Dropdown>("juz"), 30);
    EXPECT_EQ(log->body()["sabaq_juz"], 30);
}

TEST_F(LessonLogAt, ARefusedSaveShowsItsMessagesThenASaveSucceeds) {
    open(nullptr, std::pair{QStringLiteral("2:250"), QStringLiteral("2:257")});
    // From after To, no homework.
    choose(pickers()[0]->surahList(), 2);
    // The surah is chosen before the ayah, since the ayah list only has entries for the surah
    // chosen. From ends up at 2:257 and To at 2:250.
    choose(pickers()[0]->ayahList(), 257);
    choose(pickers()[1]->surahList(), 2);
    choose(pickers()[1]->ayahList(), 250);
    shown<TextArea>("parent_note")->setPlainText(QStringLiteral("Doing well."));
    line("sabqi_juz")->setText(QStringLiteral("Juz 2"));
    shown<QPushButton>("saveLesson")->click();
    // The answer cannot have been handled yet, so this shows that the click alone starts the save.
    EXPECT_TRUE(log->saving());
    test::settle();
    ASSERT_TRUE(test::waitFor([&] { return !log->saving(); }));
    test::settle();
    EXPECT_EQ(shown<TextBlock>("sabaqFromError")->text(),
              QStringLiteral("The start comes after the end. Swap From and To."));
    EXPECT_EQ(shown<FieldFrame>("homework")->error(), QStringLiteral("This field is required."));
    // The refusal has messages for fields on screen, so no general message appears beside them.
    EXPECT_EQ(shown<TextBlock>("lessonError"), nullptr);
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(line("sabqi_juz")->text(), QStringLiteral("Juz 2"));  // kept

    // Filling from the page gives 2:250 to 2:257, which puts the range in order. With the homework
    // typed as well, the second save has nothing left to refuse.
    shown<QPushButton>("fillFromPage")->click();
    test::settle();
    line("homework")->setText(QStringLiteral("Revise 2:250-2:257"));
    shown<QPushButton>("saveLesson")->click();
    ASSERT_TRUE(test::waitFor([&] { return !saved.empty(); }));
    test::settle();
    EXPECT_EQ(shown<TextBlock>("lessonSaved")->text(), QStringLiteral("Lesson saved"));
    EXPECT_EQ(shown<FieldFrame>("homework")->error(), QString());
    // The saved call comes back under the server's names: what was typed in "sabqi_juz" is "sabqi"
    // here, and the course is "course_id".
    const Json& lesson = saved.front()["lesson"];
    EXPECT_EQ(lesson["sabaq_from"], "2:250");
    EXPECT_EQ(lesson["sabqi"], "Juz 2");
    EXPECT_EQ(lesson["pages"], "42");
    EXPECT_EQ(lesson["course_id"], 5);
}

// A save, refused or not, leaves the form standing: the teacher typing in Remarks keeps the field,
// the focus and the caret while it is on its way and when it answers.
TEST_F(LessonLogAt, TypingGoesOnThroughASave) {
    open();
    // A widget only has the keyboard focus while its window is active, so the focus checks below
    // would fail without this.
    log->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(log.get()));
    // The pointer is kept on purpose. Finding the same address after each save proves that the
    // field was not made anew, which would lose the caret and the focus.
    TextArea* remarks = shown<TextArea>("remarks");
    ASSERT_NE(remarks, nullptr);
    remarks->edit()->setFocus();
    QTest::keyClicks(remarks->edit(), QStringLiteral("Good"));

    // Refused: no homework.
    shown<QPushButton>("saveLesson")->click();
    // Typed while the save is still on its way, so an answer that wrote old texts back into the
    // form would lose these letters.
    QTest::keyClicks(remarks->edit(), QStringLiteral(" focus"));
    ASSERT_TRUE(test::waitFor([&] { return !log->saving(); }));
    test::settle();
    EXPECT_EQ(shown<TextArea>("remarks"), remarks);
    EXPECT_TRUE(remarks->edit()->hasFocus());
    QTest::keyClicks(remarks->edit(), QStringLiteral(" today"));
    // The three pieces typed before, during and after the refused save add up in order, so the
    // caret stayed at the end.
    EXPECT_EQ(log->text(QStringLiteral("remarks")), QStringLiteral("Good focus today"));
    EXPECT_EQ(shown<FieldFrame>("homework")->error(), QStringLiteral("This field is required."));

    // Saved.
    line("homework")->setText(QStringLiteral("Revise the page"));
    shown<TextArea>("parent_note")->setPlainText(QStringLiteral("Doing well."));
    remarks->edit()->setFocus();
    shown<QPushButton>("saveLesson")->click();
    ASSERT_TRUE(test::waitFor([&] { return !saved.empty(); }));
    test::settle();
    EXPECT_EQ(shown<TextArea>("remarks"), remarks);
    EXPECT_TRUE(remarks->edit()->hasFocus());
    QTest::keyClicks(remarks->edit(), QStringLiteral("."));
    EXPECT_EQ(remarks->toPlainText(), QStringLiteral("Good focus today."));
    EXPECT_EQ(shown<TextBlock>("lessonSaved")->text(), QStringLiteral("Lesson saved"));
    EXPECT_EQ(shown<FieldFrame>("homework")->error(), QString());
    // The button is usable again after the save, so the lesson can be corrected and saved once
    // more.
    EXPECT_FALSE(shown<QPushButton>("saveLesson")->isHidden());
    EXPECT_TRUE(shown<QPushButton>("saveLesson")->isEnabled());
}

// An academy whose lesson options and saves answer as each test says.
class LessonServer : public test::HttpServer {
public:
    // The handlers read the members when a request comes in, so a test can set its answers after
    // the server has started. It has to do so before making the form, which asks for the options.
    LessonServer() {
        answerMeAsTeacher();
        routes().Get("/api/teach/lesson-options/", [this](const httplib::Request&, httplib::Response& r) {
            r.status = optionsStatus;
            r.set_content(options, "application/json");
        });
        routes().Post("/api/calls/9/lesson/", [this](const httplib::Request&, httplib::Response& r) {
            r.status = saveStatus;
            r.set_content(saveBody, "application/json");
        });
        start();
    }
    // By default the options are usable and a save is refused with an empty body, so a test sets
    // only the answer it is about.
    int optionsStatus = 200;
    std::string options = R"({"courses":[{"id":1,"name":"Nazra"}],"default_course":1})";
    int saveStatus = 400;
    std::string saveBody = "{}";
};

// Call 9's lesson log, signed in at a lesson server.
struct LogAt {
    // The session is declared before the form and is therefore ready when the form is built with
    // it. `config()` is static because it is called while the object is still under construction.
    explicit LogAt(const LessonServer& server) : teacher(server.origin()), log(*teacher.session, config()) {
        log.resize(480, 1200);
        log.show();
    }
    static LessonLog::Config config() {
        LessonLog::Config config;
        config.callId = 9;
        return config;
    }
    test::RestoredSession teacher;
    LessonLog log;
};

TEST(LessonLogAnswers, RefusalsWithoutFieldMessagesShowTheGeneralMessage) {
    // An empty object and a page that is not JSON leave nothing to quote, so the fallback text is
    // shown. A "detail" is shown as it is. The message about the course is shown as the general
    // one too.
    const struct {
        int status;
        const char* body;
        QString shown;
    } cases[] = {
        {400, "{}", ApiResult::kDefaultFallback},
        {500, "<html>oops</html>", ApiResult::kDefaultFallback},
        {403, R"({"detail":"You don't teach this student."})",
         QStringLiteral("You don't teach this student.")},
        {400, R"({"course":["Choose a course."]})", QStringLiteral("Choose a course.")},
    };
    for (const auto& c : cases) {
        // Each case gets its own server and form, so no message or text is carried over from the
        // case before.
        LessonServer server;
        server.saveStatus = c.status;
        server.saveBody = c.body;
        LogAt at(server);
        LessonLog& log = at.log;
        ASSERT_TRUE(test::waitFor([&] { return log.options().has_value(); }));
        log.setText(QStringLiteral("homework"), QStringLiteral("Typed"));
        log.save();
        ASSERT_TRUE(test::waitFor([&] { return !log.saving(); })) << c.body;
        test::settle();
        auto* message = log.findChild<TextBlock*>(QStringLiteral("lessonError"));
        ASSERT_NE(message, nullptr) << c.body;
        EXPECT_EQ(message->text(), c.shown) << c.body;
        // What was typed has to survive a refusal, and no note may claim that the lesson was
        // saved.
        EXPECT_EQ(log.text(QStringLiteral("homework")), QStringLiteral("Typed"));
        EXPECT_TRUE(log.savedNote().isEmpty());
    }
}

TEST(LessonLogAnswers, OptionsThatCannotBeUsed) {
    // Only the failed request counts as not loaded. An answer with status 200 is accepted even
    // when its values have the wrong types, and the form has to stand up with whatever can still
    // be read.
    const struct {
        int status;
        const char* body;
        bool loaded;
    } cases[] = {
        {500, R"({"courses":[]})", false},
        {200, R"({"courses":"x","default_course":"5","default_fields":{},"surahs":3,"rules":[]})", true},
        {200,
         R"({"courses":[7,{"id":"x"},{"id":2,"name":null,"books":[1,{"id":null}],"fields":[3,"pages"]}],)"
         R"("default_course":2,"surahs":[{"n":"1"},{"n":2,"name":"B","ayahs":"many"}]})",
         true},
    };
    for (const auto& c : cases) {
        LessonServer server;
        server.optionsStatus = c.status;
        server.options = c.body;
        LogAt at(server);
        LessonLog& log = at.log;
        // The result is not checked here, because a failed load is expected to run the full 500ms
        // without options. A good answer ends the wait early, so its 10s is only an upper limit.
        test::waitFor([&] { return log.options().has_value(); }, c.loaded ? 10s : 500ms);
        test::settle();
        EXPECT_EQ(log.options().has_value(), c.loaded) << c.body;
        // The loading text is there exactly as long as there are no options, so a failed load
        // keeps showing it.
        EXPECT_EQ(log.findChild<TextBlock*>(QStringLiteral("lessonLoading")) != nullptr, !c.loaded) << c.body;
        if (c.loaded) {
            EXPECT_NE(log.findChild<QPushButton*>(QStringLiteral("saveLesson")), nullptr) << c.body;
        }
    }
}

}  // namespace
}  // namespace tlv::call
