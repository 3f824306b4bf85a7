/*
 * Checks how a teacher's weekly timetable is drawn from the academy's JSON answer. The static
 * helpers for taught time, slots and days off are tested on literals first, then build() is given
 * whole answers, both well-formed and malformed, and its widget tree is searched by type and
 * object name. The last test signs in and lets a real page load its week, so it has to wait for
 * the layout before measuring columns.
 */
#include "pages/timetable_page.h"

#include "json_literal.h"
#include "qt_printers.h"
#include "signed_in.h"
#include "wait.h"
#include "widgets/tag.h"
#include "widgets/text_block.h"

#include <gtest/gtest.h>

namespace tlv::tutor {
namespace {

QStringList tagLabels(QWidget& widget) {
    QStringList labels;
    for (auto* tag : widget.findChildren<Tag*>()) labels << tag->label();
    return labels;
}

// The object name filter matters: a column also holds other text blocks, such as its dayName and
// weeklyOff.
QStringList chipTimes(QWidget& column) {
    QStringList times;
    for (auto* time : column.findChildren<TextBlock*>(QStringLiteral("slotTime"))) times << time->text();
    return times;
}

TEST(TimetablePage, TaughtTime) {
    const struct {
        const char* minutes;
        const char* shown;
    } cases[] = {
        {"0", "0h 0m"},    {"125", "2h 5m"}, {"330", "5h 30m"},      {R"("90")", "1h 30m"}, {"60.0", "1h 0m"},
        {"null", "0h 0m"}, {"{}", "0h 0m"},  {R"("soon")", "0h 0m"}, {"12.5", "0h 0m"},     {"-20", "0h 0m"},
    };
    // Whole, non-negative minutes count, even as text or as 60.0; the rest read as zero. 125 is 2
    // x 60 + 5, so "2h 5m", while 12.5 is not rounded and -20 is not shown as negative.
    for (const auto& c : cases)
        EXPECT_EQ(TimetablePage::taughtTime(j(c.minutes)), QString::fromUtf8(c.shown)) << c.minutes;
}

TEST(TimetablePage, SlotsOfADayAreOrderedByTheirStartAsText) {
    const Json answer = j(R"({"classes":[
        {"teacher_weekday":2,"teacher_start":"18:00","student":"C"},
        {"teacher_weekday":2,"teacher_start":"09:30","student":"A"},
        {"teacher_weekday":3,"teacher_start":"08:00","student":"other day"},
        {"teacher_weekday":"2","teacher_start":"07:00","student":"weekday as text"},
        "not a slot",
        {"teacher_weekday":2,"teacher_start":"10:00","student":"B"}],
        "off_days":[4, "5", 6.5]})");
    QStringList students;
    // The slots are pointers into the answer, so it is a named variable that outlives the loop.
    // Weekday "2" as text is no match for 2, which keeps the 07:00 class out of the list.
    for (const Json* slot : TimetablePage::slotsOn(answer, 2))
        students << toQString((*slot)["student"].get<std::string>());
    EXPECT_EQ(students, QStringList({"A", "B", "C"}));
    EXPECT_TRUE(TimetablePage::isDayOff(answer, 4));
    EXPECT_FALSE(TimetablePage::isDayOff(answer, 5));  // not an index
    EXPECT_FALSE(TimetablePage::isDayOff(j(R"({"classes":[]})"), 4));
}

TEST(TimetablePage, ADayOffStillShowsItsClasses) {
    std::unique_ptr<QWidget> week(TimetablePage::build(j(R"({
        "classes":[{"teacher_weekday":4,"teacher_start":"10:00","minutes":"30","student":"Omar","course":"Hifz"}],
        "taught":{"week":{"classes":"6","minutes":330},"month":{"classes":24,"minutes":1440}},
        "off_days":[4],"classes_a_week":12})")));
    const auto days = week->findChildren<DayColumn*>();
    ASSERT_EQ(days.size(), 7);
    EXPECT_EQ(days[0]->findChild<TextBlock*>(QStringLiteral("dayName"))->text(), QStringLiteral("Monday"));
    EXPECT_EQ(days[6]->findChild<TextBlock*>(QStringLiteral("dayName"))->text(), QStringLiteral("Sunday"));
    // Weekdays count from zero at Monday, so off day 4 is Friday, the fifth column.
    EXPECT_TRUE(days[4]->isOff());
    EXPECT_NE(days[4]->findChild<TextBlock*>(QStringLiteral("weeklyOff")), nullptr);
    EXPECT_EQ(chipTimes(*days[4]), QStringList({"10:00 · 30m"}));
    EXPECT_EQ(days[3]->findChild<TextBlock*>(QStringLiteral("weeklyOff")), nullptr);
    // Classes "6" sent as text still counts, and 330 minutes read 5h 30m. The month's 1440 minutes
    // appear in no tag.
    EXPECT_EQ(tagLabels(*week),
              QStringList({"12 classes a week", "This week 6 taught · 5h 30m", "This month 24 taught"}));
    EXPECT_EQ(week->findChildren<Tag*>()[2]->tone(), Tone::violet);
}

TEST(TimetablePage, UnexpectedAnswersAreShownSafely) {
    for (const char* answer :
         {R"({})", R"([])", R"({"classes":"none","taught":5,"off_days":"4"})",
          R"({"classes":[null,1,{"teacher_weekday":9}],"taught":{"week":[],"month":"x"}})",
          R"({"classes":[{"teacher_weekday":1,"teacher_start":{},"minutes":[],"student":7}]})"}) {
        std::unique_ptr<QWidget> week(TimetablePage::build(j(answer)));
        // Each answer, whatever its shape, keeps the full frame of seven columns and three tags;
        // bad entries must not remove any of it.
        EXPECT_EQ(week->findChildren<DayColumn*>().size(), 7) << answer;
        EXPECT_EQ(week->findChildren<Tag*>().size(), 3) << answer;
    }
}

TEST(TimetablePage, ShowsTheDemoTeachersWeek) {
    test::SignedIn teacher;
    TimetablePage page(*teacher.session);
    page.resize(1200, 800);
    page.show();
    // Loaded and laid out: the columns stand side by side.
    ASSERT_TRUE(test::waitFor([&] {
        const auto days = page.findChildren<DayColumn*>();
        // QRect::right() is the last pixel inside: a column 100 wide at 0 ends at 99. The gap
        // check below therefore takes off one more: 110 - 99 - 1 = 10.
        return days.size() == 7 && days[1]->x() > days[0]->geometry().right();
    }));
    const auto days = page.findChildren<DayColumn*>();
    int classes = 0;
    for (auto* day : days) classes += int(chipTimes(*day).size());
    EXPECT_EQ(classes, 12);
    const QStringList monday = chipTimes(*days[0]);
    // Each text begins with a zero-padded time, so sorting as text is sorting by time.
    EXPECT_TRUE(std::is_sorted(monday.begin(), monday.end())) << monday.join(", ").toStdString();
    EXPECT_TRUE(days[4]->isOff());
    EXPECT_TRUE(chipTimes(*days[6]).isEmpty());
    // Equal columns, 10 apart, filling the width.
    EXPECT_EQ(days[1]->x() - days[0]->geometry().right() - 1, 10);
    // One pixel of difference is allowed, since the width may not divide evenly by seven.
    EXPECT_LE(std::abs(days[0]->width() - days[6]->width()), 1);
    EXPECT_GE(days[0]->height(), DayColumn::kMinHeight);
}

}  // namespace
}  // namespace tlv::tutor
