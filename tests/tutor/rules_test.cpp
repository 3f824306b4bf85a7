/*
 * Checks the small functions that turn JSON values into the texts and tones of the record and
 * office pages. The tests mostly walk a table of cases, and each input is JSON source parsed by
 * j(): "null" is a JSON null, while a JSON string carries its own quotes. Inputs of an unexpected
 * type have a defined result too, which differs from function to function.
 */
#include "json_literal.h"
#include "office_pages/office_rules.h"
#include "pages/record_rules.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace tlv::tutor {
namespace {

TEST(RecordRules, Seen) {
    // The current time is passed in, so the results do not depend on the clock.
    const QDateTime now = QDateTime::fromString(QStringLiteral("2025-03-10T12:00:00Z"), Qt::ISODate);
    // Being online wins over whatever the date says. Below an hour minutes count, below a day
    // whole hours: 23 h 59 min reads "23 h", and exactly 24 h switches to the date. A time 30
    // seconds ahead gives 0 min, not a negative number.
    const struct {
        bool online;
        const char* lastSeen;  // JSON
        const char* text;
    } cases[] = {
        {true, R"("not even a date")", "Online now"},
        {false, "null", "Not seen yet"},
        {false, R"("2025-03-10T11:01:00Z")", "Seen 59 min ago"},
        {false, R"("2025-03-10T12:00:00Z")", "Seen 0 min ago"},
        {false, R"("2025-03-10T12:00:30Z")", "Seen 0 min ago"},
        {false, R"("2025-03-09T12:01:00Z")", "Seen 23 h ago"},
        {false, R"("2025-03-09T12:00:00Z")", "Seen 9 Mar"},
        {false, R"("2025-03-04T12:00:00+00:00")", "Seen 4 Mar"},
        {false, R"("2025-03-10 09:00:00Z")", "Seen 3 h ago"},
        {false, R"("yesterday")", "Not seen yet"},
        {false, "17", "Not seen yet"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(_seen(c.online, j(c.lastSeen), now).toStdString(), c.text) << c.lastSeen;
}

TEST(RecordRules, ToneFor) {
    // Statuses match exactly, so "Paid" is not "paid". Unknown ones, null and numbers fall back to
    // grey.
    const struct {
        const char* status;
        Tone tone;
    } cases[] = {
        {R"("paid")", Tone::green},    {R"("ended")", Tone::green},    {R"("to_write")", Tone::amber},
        {R"("ringing")", Tone::amber}, {R"("returned")", Tone::red},   {R"("declined")", Tone::red},
        {R"("review")", Tone::blue},   {R"("submitted")", Tone::blue}, {R"("Paid")", Tone::grey},
        {R"("open")", Tone::grey},     {"null", Tone::grey},           {"3", Tone::grey},
        {R"("pending")", Tone::amber}, {R"("draft")", Tone::amber},
    };
    for (const auto& c : cases) EXPECT_EQ(_toneFor(j(c.status)), c.tone) << c.status;
}

TEST(RecordRules, Money) {
    // Numbers and numeric strings are treated alike: whole amounts lose their decimals, others get
    // exactly two, so 1234567.891 becomes 1,234,567.89. Other strings pass through unchanged,
    // while objects and booleans give nothing.
    const struct {
        const char* value;
        const char* text;
    } cases[] = {
        {"null", ""},
        {"0", "0"},
        {"1250", "1,250"},
        {"1250.5", "1,250.50"},
        {R"("1250.00")", "1,250"},
        {"1234567.891", "1,234,567.89"},
        {"-42.1", "-42.10"},
        {R"("about 300")", "about 300"},
        {R"("")", ""},
        {R"({"amount":5})", ""},
        {"true", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(money(j(c.value)).toStdString(), c.text) << c.value;
}

TEST(RecordRules, MonthOf) {
    // In UTC the third case already falls on 1 April, yet it stays in March. A string that is no
    // valid date, such as one with month 13, comes back unchanged.
    const struct {
        const char* value;
        const char* text;
    } cases[] = {
        {"null", ""},
        {R"("2025-03-01")", "March 2025"},
        {R"("2025-03-31T23:30:00-05:00")", "March 2025"},  // the date as written
        {R"("2024-12-01T00:00:00Z")", "December 2024"},
        {R"("March")", "March"},
        {R"("2025-13-01")", "2025-13-01"},
    };
    for (const auto& c : cases) EXPECT_EQ(monthOf(j(c.value)).toStdString(), c.text) << c.value;
}

TEST(OfficeRules, ToneAndDay) {
    // Here the fallback is blue, not the grey of the record pages.
    const struct {
        const char* status;
        Tone tone;
    } tones[] = {
        {R"("resolved")", Tone::green}, {R"("done")", Tone::green},    {R"("declined")", Tone::red},
        {R"("review")", Tone::amber},   {R"("new")", Tone::amber},     {R"("to_write")", Tone::blue},
        {"null", Tone::blue},           {R"("Approved")", Tone::blue}, {R"("pending")", Tone::amber},
        {R"("open")", Tone::amber},     {R"("paid")", Tone::green},    {R"("rejected")", Tone::red},
    };
    for (const auto& c : tones) EXPECT_EQ(office::_tone(j(c.status)), c.tone) << c.status;
    // "review" is amber here and blue among the record pages.
    EXPECT_NE(office::_tone(j(R"("review")")), _toneFor(j(R"("review")")));

    // Unlike monthOf, this gives an empty text for a string it cannot read, and a number is not
    // taken for a date even when its digits look like one.
    EXPECT_EQ(office::_day(j(R"("2025-03-04T12:00:00Z")")), QStringLiteral("4 Mar 2025"));
    EXPECT_EQ(office::_day(j("null")), QString());
    EXPECT_EQ(office::_day(j(R"("soon")")), QString());
    EXPECT_EQ(office::_day(j("20250304")), QString());
}

}  // namespace
}  // namespace tlv::tutor
