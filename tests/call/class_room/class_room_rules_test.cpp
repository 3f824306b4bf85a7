/*
 * Checks the rules that turn a call record into what the teacher reads: labels, notices, time
 * flags, mistake and lesson lines, and news of the student. Many tests run a table of cases, with
 * records written as JSON text and read by j(). The ClassClock test instead sets several times on
 * one object and reads back its texts, colours and bar. Elapsed time is in seconds and the class
 * length in minutes; the last five minutes change what is shown, and the end changes it again.
 * Extreme numbers must give bounded results.
 */
#include "call/class_room/class_room_rules.h"

#include "call/class_room/class_clock.h"
#include "json_literal.h"

#include <limits>

#include <gtest/gtest.h>

namespace tlv::call {
namespace {

// Both kMost * 60 and -kLeast overflow a long long, so these values show whether the rules bound a
// number before calculating with it.
constexpr long long kMost = std::numeric_limits<long long>::max();
constexpr long long kLeast = std::numeric_limits<long long>::min();

TEST(ClassRoomRules, Clock) {
    // Minutes don't roll over into hours: 3725 seconds are 62 * 60 + 5, so 62:05. A negative time
    // is its size with a sign in front, so -65 gives -1:05.
    const struct {
        long long seconds;
        const char* text;
    } cases[] = {{0, "0:00"},
                 {5, "0:05"},
                 {125, "2:05"},
                 {1500, "25:00"},
                 {3600, "60:00"},
                 {3725, "62:05"},
                 {-65, "-1:05"},
                 // What a server sends beyond any class stops at the clock's limit.
                 {kMost, "100000:00"},
                 {kLeast, "-100000:00"}};
    for (const auto& c : cases) EXPECT_EQ(_clock(c.seconds).toStdString(), c.text);
}

TEST(ClassRoomRules, StatusLabelCountsTheRings) {
    // The count shows from the second ring on. In the live case the record's own status_label is
    // used and its rings of 3 are ignored.
    const struct {
        const char* record;
        const char* label;
    } cases[] = {
        {R"({"status":"ringing","rings":0})", "Ringing"},
        {R"({"status":"ringing","rings":1})", "Ringing"},
        {R"({"status":"ringing","rings":2})", "Ringing (2)"},
        {R"({"status":"live","status_label":"Live","rings":3})", "Live"},
        {R"({"status":"paused","status_label":"On hold"})", "On hold"},
    };
    for (const auto& c : cases) EXPECT_EQ(statusLabel(j(c.record)).toStdString(), c.label) << c.record;
}

TEST(ClassRoomRules, SubtitleWithTheRecordingLabel) {
    // The recording column holds JSON text, which is why the strings carry their own quotes. "off"
    // and null both add nothing to the subtitle.
    const struct {
        const char* recording;
        const char* subtitle;
    } cases[] = {
        {R"("on")", "Hifz · Call NQ-12 · Recording"},
        {R"("privacy")", "Hifz · Call NQ-12 · Not recorded: sisters' privacy"},
        {R"("no_consent")", "Hifz · Call NQ-12 · Not recorded: no family consent"},
        {R"("off")", "Hifz · Call NQ-12"},
        {"null", "Hifz · Call NQ-12"},
    };
    for (const auto& c : cases) {
        Json record = j(R"({"student":{"course":"Hifz"},"code":"NQ-12"})");
        // Parsed rather than assigned as text, since "null" would otherwise become a four-letter
        // string instead of a JSON null.
        record["recording"] = j(c.recording);
        EXPECT_EQ(subtitle(record).toStdString(), c.subtitle);
    }
    EXPECT_EQ(subtitle(j(R"({"student":{"course":"Hifz"},"code":4012})")).toStdString(), "Hifz · Call 4012");
}

TEST(ClassRoomRules, TimeFlagsOnlyWhileLive) {
    // A 30-minute class lasts 1800 seconds, so the five-minute flag comes on at 1500 and is still
    // off at 1499. It stays on once the time is up. Ringing and ended classes get neither flag,
    // even at 1800. With kLeast minutes the class counts as over at 0 seconds.
    const struct {
        const char* status;
        long long minutes;
        long long elapsed;
        bool fiveMinutes;
        bool timeUp;
    } cases[] = {
        {"live", 30, 1499, false, false},
        {"live", 30, 1500, true, false},
        {"live", 30, 1800, true, true},
        {"live", 30, 1900, true, true},
        {"ringing", 30, 1800, false, false},
        {"ended", 30, 1800, false, false},
        // Extreme numbers from a server count as very long or very short, never wrap around.
        {"live", kMost, 1800, false, false},
        {"live", 30, kLeast, false, false},
        {"live", kLeast, 0, true, true},
        {"live", 30, kMost, true, true},
    };
    for (const auto& c : cases) {
        const TimeFlags flags = timeFlags(QString::fromLatin1(c.status), c.minutes, c.elapsed);
        EXPECT_EQ(flags.fiveMinutes, c.fiveMinutes) << c.status << c.minutes << " " << c.elapsed;
        EXPECT_EQ(flags.timeUp, c.timeUp) << c.status << c.minutes << " " << c.elapsed;
    }
    EXPECT_EQ(statusTone(QStringLiteral("live")), Tone::green);
    EXPECT_EQ(statusTone(QStringLiteral("ringing")), Tone::amber);
    EXPECT_EQ(statusTone(QStringLiteral("ended")), Tone::grey);
    EXPECT_EQ(statusTone(QStringLiteral("missed")), Tone::red);
}

TEST(ClassRoomRules, NoticesInOrder) {
    const QString name = QStringLiteral("Yusuf Ali");
    // When both flags are set only the time-up notice shows, and a dropped notice comes after it.
    // An empty delivered list and a missing one give the same text, which falls back on the
    // student's name.
    const struct {
        const char* record;
        TimeFlags flags;
        QStringList texts;
    } cases[] = {
        {R"({"status":"ringing","ring":{"delivered":["his phone","his computer"]}})",
         {},
         {"Ringing on his phone, his computer."}},
        {R"({"status":"ringing","ring":{"delivered":[]}})", {}, {"Ringing Yusuf Ali's phone and computer…"}},
        {R"({"status":"ringing"})", {}, {"Ringing Yusuf Ali's phone and computer…"}},
        {R"({"status":"missed"})",
         {},
         {"No answer. Ring again, or end the class so the office can follow up."}},
        {R"({"status":"declined"})", {}, {"The call was declined."}},
        {R"({"status":"live"})",
         {true, false},
         {"5 minutes left. Start wrapping up: set the homework and save the lesson."}},
        {R"({"status":"live"})", {true, true}, {"The class time is up. End the class when you're ready."}},
        {R"({"status":"live","dropped":{"who":"student"}})",
         {},
         {"Yusuf Ali left the class. Waiting for them to come back."}},
        {R"({"status":"live","dropped":{"who":"teacher"}})",
         {true, true},
         {"The class time is up. End the class when you're ready.",
          "The teacher left the class. Waiting for them to come back."}},
    };
    for (const auto& c : cases) {
        QStringList texts;
        for (const LiveNotice& notice : liveNotices(j(c.record), name, c.flags)) texts << notice.text;
        EXPECT_EQ(texts, c.texts) << c.record;
    }
    // The dropped notice has no icon; the others do.
    const auto notices = liveNotices(j(R"({"status":"missed","dropped":{"who":"student"}})"), name, {});
    // Must be fatal, as the lines below index both notices: the missed one first, then the dropped
    // one.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_TRUE(notices[0].icon.has_value());
    EXPECT_FALSE(notices[1].icon.has_value());
}

TEST(ClassRoomRules, MistakesAndLessonInTheSummary) {
    const Json one = j(R"({"mistakes":[{"id":1,"surah":2,"ayah":255,"kind_label":"Madd"}]})");
    EXPECT_EQ(mistakesLine(mistakesOf(one)).toStdString(), "1 mistake noted: 2:255 Madd");
    // The last two entries are left out: one has a text id and no kind_label, the other isn't an
    // object. The line counts what is kept, 2 and not 4. Two mistakes on the same verse stay
    // separate.
    const Json two = j(R"({"mistakes":[{"id":1,"surah":2,"ayah":255,"kind_label":"Madd"},
                                      {"id":2,"surah":2,"ayah":255,"kind_label":"Other"},
                                      {"id":"x","surah":1,"ayah":1}, 7]})");
    EXPECT_EQ(mistakesLine(mistakesOf(two)).toStdString(), "2 mistakes noted: 2:255 Madd, 2:255 Other");
    EXPECT_EQ(mistakesLine({}), QString());
    EXPECT_TRUE(mistakesOf(j(R"({"mistakes":null})")).isEmpty());

    // The empty sabqi, the null manzil and the unknown extra give no block. The number 3 is turned
    // into text.
    const auto blocks = lessonBlocks(j(R"({"sabaq":"2:1-2:10","sabqi":"","manzil":null,"homework":"Revise",
                                           "remarks":"Good","pages":3,"extra":"no"})"));
    QStringList labels;
    for (const auto& [label, value] : blocks) labels << label + u'=' + value;
    EXPECT_EQ(labels, QStringList({"Sabaq=2:1-2:10", "Homework=Revise", "Remarks=Good", "Pages=3"}));
}

TEST(ClassRoomRules, WellFormedRecords) {
    const char* good = R"({"id":9,"status":"live","status_label":"Live","minutes":30,
        "student":{"id":1,"name":"Yusuf","course":"Hifz"},"page":12,"script":"madani"})";
    EXPECT_TRUE(wellFormed(j(good)));
    // What a record needs depends on its status. A ringing one passes without id and status_label
    // but not without rings, a live one is refused without id or page, and an ended one passes
    // without page and script. A wrong kind is refused too, such as minutes given as the text
    // "30".
    const struct {
        const char* record;
        bool ok;
    } cases[] = {
        {R"({"status":"ringing","rings":1,"minutes":30,"student":{"id":1,"name":"Y","course":"H"},"page":1,"script":"madani"})",
         true},
        {R"({"status":"ringing","minutes":30,"student":{"id":1,"name":"Y","course":"H"},"page":1,"script":"madani"})",
         false},
        {R"({"id":9,"status":"ended","status_label":"Ended","minutes":30,"student":{"id":1,"name":"Y","course":"H"}})",
         true},
        {R"({"id":9,"status":"live","status_label":"Live","minutes":"30","student":{"id":1,"name":"Y","course":"H"},"page":1,"script":"m"})",
         false},
        {R"({"id":9,"status":"live","status_label":"Live","minutes":30,"student":"Yusuf","page":1,"script":"m"})",
         false},
        {R"({"id":9,"status":"live","status_label":"Live","minutes":30,"student":{"id":1,"name":"Y","course":"H"},"script":"m"})",
         false},
        {R"({"status":"live","status_label":"Live","minutes":30,"student":{"id":1,"name":"Y","course":"H"},"page":1,"script":"m"})",
         false},
        {R"([1,2])", false},
        {R"({})", false},
    };
    for (const auto& c : cases) EXPECT_EQ(wellFormed(j(c.record)), c.ok) << c.record;
}

TEST(ClassClock, ColoursAndBarTowardsTheEnd) {
    // One clock serves the whole test, so a later setTime() must also replace the colours left by
    // an earlier one.
    ClassClock clock;
    // After 600 of 1800 seconds, 1200 are left, which is 20:00.
    clock.setTime(600, 30);
    EXPECT_EQ(clock.clockText(), QStringLiteral("10:00"));
    EXPECT_EQ(clock.endText(), QStringLiteral("  / 30:00"));
    EXPECT_EQ(clock.leftText(), QStringLiteral("20:00 left"));
    EXPECT_EQ(clock.clockColor(), colors::gold);
    EXPECT_EQ(clock.barColor(), colors::gold);
    EXPECT_EQ(clock.leftColor(), colors::onNavy);

    // The last five minutes begin here, with 1500 / 1800 = 5/6 of the bar filled. The bar and the
    // time left change colour now, while the clock text stays gold until the time is up.
    clock.setTime(1500, 30);
    EXPECT_EQ(clock.clockText(), QStringLiteral("25:00"));
    EXPECT_DOUBLE_EQ(clock.fraction(), 5.0 / 6.0);
    EXPECT_EQ(clock.barColor(), colors::orange);
    EXPECT_EQ(clock.leftText(), QStringLiteral("5:00 left"));
    EXPECT_EQ(clock.leftColor(), colors::lightAmber);
    EXPECT_EQ(clock.clockColor(), colors::gold);

    clock.setTime(1800, 30);
    EXPECT_EQ(clock.leftText(), QStringLiteral("Time is up"));
    EXPECT_EQ(clock.clockColor(), colors::coral);
    EXPECT_EQ(clock.barColor(), colors::coral);
    // 1900 / 1800 is more than 1, so the fraction is held at 1.
    clock.setTime(1900, 30);
    EXPECT_DOUBLE_EQ(clock.fraction(), 1.0);
    EXPECT_EQ(clock.leftText(), QStringLiteral("Time is up"));

    // Extreme numbers stop at the clock's limit.
    clock.setTime(0, kMost);
    EXPECT_EQ(clock.endText(), QStringLiteral("  / 100000:00"));
    EXPECT_EQ(clock.leftText(), QStringLiteral("100000:00 left"));
    EXPECT_EQ(clock.barColor(), colors::gold);
    // At the other end a negative time keeps its sign in the text, while the bar is held at 0.
    clock.setTime(kLeast, 30);
    EXPECT_EQ(clock.clockText(), QStringLiteral("-100000:00"));
    EXPECT_DOUBLE_EQ(clock.fraction(), 0.0);
    EXPECT_EQ(clock.barColor(), colors::gold);
}

TEST(ClassRoomRules, WhatTheTeacherIsToldOfTheStudent) {
    const Json ringing = j(R"({"status":"ringing"})");
    const Json live = j(R"({"status":"live","dropped":null})");
    const Json dropped = j(R"({"status":"live","dropped":{"who":"student"}})");
    const Json teacherDropped = j(R"({"status":"live","dropped":{"who":"teacher"}})");
    // Still names the dropped student, so the "ended" case shows that a finished class gives no
    // news even then.
    const Json ended = j(R"({"status":"ended","dropped":{"who":"student"}})");
    // The news comes from the change between two records, so the same state twice says nothing.
    // Going live from ringing or missed reads as joining, but going live from dropped reads as
    // coming back. The first record is compared with a null one and gives empty text, so opening a
    // class already live isn't announced as the student joining.
    const struct {
        const char* what;
        Json before;
        Json now;
        const char* news;
    } cases[] = {
        {"answered", ringing, live, "Yusuf joined the class"},
        {"rung again and answered", j(R"({"status":"missed"})"), live, "Yusuf joined the class"},
        {"still live", live, live, ""},
        {"dropped", live, dropped, "Yusuf left the class"},
        {"still away", dropped, dropped, ""},
        {"back", dropped, live, "Yusuf is back in the class"},
        {"the teacher dropped", live, teacherDropped, ""},
        {"ended", dropped, ended, ""},
        {"the first record", Json(), live, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(presenceNews(c.before, c.now, QStringLiteral("Yusuf")), QString::fromUtf8(c.news))
            << c.what;
}

}  // namespace
}  // namespace tlv::call
