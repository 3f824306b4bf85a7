#include "messages/message_rules.h"

#include "json_literal.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace tlv::messages {
namespace {

TEST(MessageRules, OfficeTitleAndLine) {
    const struct {
        const char* mine;
        const char* title;
        const char* line;
    } cases[] = {
        {R"({"academy":"Noor Academy","office_online":true})", "Noor Academy office", "Online now"},
        {R"({"academy":"Noor Academy","office_online":"true"})", "Noor Academy office",
         "The office replies as soon as they can"},
        {R"({})", "The office", "The office replies as soon as they can"},
        {R"({"academy":null,"office_online":1})", "The office", "The office replies as soon as they can"},
        {R"([])", "The office", "The office replies as soon as they can"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(officeTitle(j(c.mine)), QString::fromUtf8(c.title)) << c.mine;
        EXPECT_EQ(officeLine(j(c.mine)), QString::fromUtf8(c.line)) << c.mine;
    }
    const Open office = Open::officeOf(j(R"({"academy":"Noor"})"));
    EXPECT_TRUE(office.office);
    EXPECT_EQ(office.name, QStringLiteral("Noor office"));
    EXPECT_EQ(office.path, QStringLiteral("/api/chat/mine/"));
    const Open person = Open::person(QStringLiteral("Yusuf Ali"), 17);
    EXPECT_FALSE(person.office);
    EXPECT_EQ(person.path, QStringLiteral("/api/chat/t/17/"));
}

TEST(MessageRules, PersonLineAndUnread) {
    const struct {
        const char* person;
        const char* line;
        long long unread;
    } cases[] = {
        {R"({"last":"See you on Tuesday","role_label":"Parent","about":"Maryam's mother","unread":3})",
         "See you on Tuesday", 3},
        {R"({"last":"","role_label":"Parent","about":"Maryam's mother"})", "Parent · Maryam's mother", 0},
        {R"({"role_label":"Student","about":"Hifz","unread":"2"})", "Student · Hifz", 0},
        {R"({"last":null,"role_label":"Student"})", "Student · ", 0},
        {R"({"last":5,"unread":2.5})", " · ", 0},
        {R"({"unread":-1})", " · ", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(personLine(j(c.person)), QString::fromUtf8(c.line)) << c.person;
        EXPECT_EQ(unreadOf(j(c.person)), c.unread) << c.person;
    }
    EXPECT_EQ(peopleHeading(QStringLiteral("teacher")), QStringLiteral("Your students and their parents"));
    EXPECT_EQ(peopleHeading(QStringLiteral("parent")), QStringLiteral("Your teachers"));
    EXPECT_EQ(peopleHeading(QStringLiteral("Teacher")), QStringLiteral("Your teachers"));
}

TEST(MessageRules, SenderLines) {
    // Maryam twice, then the teacher, then Maryam again, then her mother, then a message without sender.
    const Json messages = j(R"([
        {"sender":"Maryam","body":"a"},
        {"sender":"Maryam","body":"b"},
        {"mine":true,"sender":"Amina","body":"c"},
        {"sender":"Maryam","body":"d"},
        {"sender":"Sadia","body":"e"},
        {"body":"f"},
        {"body":"g"},
        "not a message",
        {"sender":"Sadia"}])");
    const std::vector<bool> shows = {true, false, false, true, true, true, false, false, true};
    for (std::size_t i = 0; i < shows.size(); ++i) EXPECT_EQ(showsSender(messages, i), shows[i]) << i;
    EXPECT_FALSE(showsSender(messages, 9));
    EXPECT_FALSE(showsSender(j("{}"), 0));
}

TEST(MessageRules, AttachmentLabels) {
    const struct {
        const char* message;
        const char* label;
    } cases[] = {
        {R"({"attachment":{"voice":true}})", "Voice note"},
        {R"({"attachment":{"voice":true,"name":"note.ogg"}})", "Voice note"},
        {R"({"attachment":{"voice":false,"name":"Timetable.pdf"}})", "Timetable.pdf"},
        {R"({"attachment":{"voice":"true","name":"a.pdf"}})", "a.pdf"},
        {R"({"attachment":{}})", "File"},
        {R"({"attachment":{"name":""}})", "File"},
        {R"({"attachment":{"name":7}})", "File"},
        {R"({"attachment":null})", ""},
        {R"({"attachment":"a.pdf"})", ""},
        {R"({"attachment":[{"name":"a.pdf"}]})", ""},
        {R"({})", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(attachmentLabel(j(c.message)), QString::fromUtf8(c.label)) << c.message;
}

TEST(MessageRules, TimesInTheLocalZone) {
    const QTimeZone karachi("Asia/Karachi");
    const struct {
        const char* message;
        const char* time;
    } cases[] = {
        {R"({"at":"2026-03-05T09:07:00Z"})", "5 Mar, 14:07"},
        {R"({"at":"2026-12-16T23:30:00+00:00"})", "17 Dec, 04:30"},
        {R"({"at":"2026-03-05T14:07:00+05:00"})", "5 Mar, 14:07"},
        {R"({"at":"2026-03-05T09:07:00.123456Z"})", "5 Mar, 14:07"},
        {R"({})", ""},
        {R"({"at":null})", ""},
        {R"({"at":"yesterday"})", ""},
        {R"({"at":1741165620})", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageTime(j(c.message), karachi), QString::fromUtf8(c.time)) << c.message;
}

TEST(MessageRules, Ticks) {
    const struct {
        const char* message;
        Tick tick;
        bool read;
    } cases[] = {
        {R"({"mine":true,"tick":"sent"})", Tick::sent, false},
        {R"({"mine":true,"tick":"read"})", Tick::other, true},
        {R"({"mine":true,"tick":"delivered"})", Tick::other, false},
        {R"({"mine":true,"tick":3})", Tick::other, false},
        {R"({"mine":true,"tick":null})", Tick::none, false},
        {R"({"mine":true})", Tick::none, false},
        {R"({"mine":false,"tick":"read"})", Tick::none, true},
        {R"({"tick":"sent"})", Tick::none, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tickOf(j(c.message)), c.tick) << c.message;
        EXPECT_EQ(tickRead(j(c.message)), c.read) << c.message;
    }
}

TEST(MessageRules, WhatStaysInTheComposerOnceSent) {
    const struct {
        const char* now;
        const char* sent;
        const char* rest;
    } cases[] = {
        {"See you on Tuesday", "See you on Tuesday", ""},
        {"  See you on Tuesday\n", "  See you on Tuesday\n", ""},
        {"See you on Tuesday", "  See you on Tuesday\n", ""},  // only white space went
        {"See you on Tuesday\nBring the Mushaf", "See you on Tuesday", "Bring the Mushaf"},
        {"See you on Tuesday  Bring", " See you on Tuesday ", "Bring"},
        {"See you on Tuesday!", "See you on Tuesday", "!"},
        {"", "See you on Tuesday", ""},                                          // cleared meanwhile
        {"See you on Wednesday", "See you on Tuesday", "See you on Wednesday"},  // edited: all stays
        {"Oh, see you on Tuesday", "See you on Tuesday", "Oh, see you on Tuesday"},
        {"Salam", "", "Salam"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unsentRest(QString::fromUtf8(c.now), QString::fromUtf8(c.sent)), QString::fromUtf8(c.rest))
            << c.now << " after " << c.sent;
}

TEST(MessageRules, AListHoldsAMessage) {
    const Json list = j(R"([
        {"mine":false,"at":"2026-12-16T10:00:00Z","sender":"Maryam Siddiqui","body":"Salam"},
        {"mine":true,"at":"2026-12-16T10:01:00Z","sender":"Amina Rahman","body":"See you","tick":"read"},
        {"id":7,"mine":true,"at":"2026-12-16T10:02:00Z","body":"Bring the Mushaf"},
        "not a message"])");
    const struct {
        const char* message;
        bool held;
    } cases[] = {
        {R"({"mine":true,"at":"2026-12-16T10:01:00Z","sender":"Amina Rahman","body":"See you","tick":"sent"})",
         true},  // the tick has moved on since
        {R"({"mine":true,"at":"2026-12-16T10:03:00Z","sender":"Amina Rahman","body":"See you"})", false},
        {R"({"mine":true,"at":"2026-12-16T10:01:00Z","sender":"Amina Rahman","body":"See you!"})", false},
        {R"({"mine":true,"at":"2026-12-16T10:01:00Z","body":"See you"})", false},
        {R"({"id":7,"mine":true,"at":"2026-12-16T10:02:01Z","body":"Bring the Mushaf"})", true},
        {R"({"id":8,"mine":true,"at":"2026-12-16T10:02:00Z","body":"Bring the Mushaf"})", false},
        {R"({"id":8,"mine":false,"at":"2026-12-16T10:00:00Z","sender":"Maryam Siddiqui","body":"Salam"})",
         true},  // only one of them has an id: the rest decides
        {R"("not a message")", false},
        {R"({})", false},
    };
    for (const auto& c : cases) EXPECT_EQ(holdsMessage(list, j(c.message)), c.held) << c.message;
    EXPECT_FALSE(holdsMessage(j(R"({"messages":[]})"), j(R"({"body":"Salam"})")));
}

// A summary written out: "-" for an answer not come yet.
std::optional<Json> known(const char* text) {
    return std::string_view(text) == "-" ? std::nullopt : std::optional<Json>(j(text));
}

TEST(MessageRules, UnreadInAll) {
    const struct {
        const char* mine;
        const char* partners;
        long long total;
    } cases[] = {
        {R"({"unread":2})", R"({"on":true,"people":[{"unread":3},{"unread":1},{}]})", 6},
        {R"({"unread":2})", R"({"on":false,"people":[{"unread":3}]})", 2},
        {R"({"unread":2})", R"({"on":"true","people":[{"unread":3}]})", 2},
        {R"({})", R"({"on":true,"people":[{"unread":-4},{"unread":"2"},{"unread":1}]})", 1},
        {R"({"unread":-1})", R"({"on":true,"people":{"unread":3}})", 0},
        {"-", R"({"on":true,"people":[{"unread":3}]})", 3},
        {R"({"unread":5})", "-", 5},
        {"-", "-", 0},
    };
    for (const auto& c : cases) {
        const auto partners = known(c.partners);
        const Contacts contacts{known(c.mine),
                                partners ? std::optional<Json>(peopleListed(*partners)) : std::nullopt};
        EXPECT_EQ(unreadTotal(contacts), c.total) << c.mine << " " << c.partners;
    }
}

TEST(MessageRules, NewMessagesAreThoseWhoseCountWentUp) {
    const char* office = R"({"academy":"Noor","unread":1,"messages":[
        {"mine":false,"body":"Your payslip is ready"},{"mine":true,"body":"Thanks"}]})";
    const char* maryam = R"([{"name":"Maryam","last":"I recorded it","unread":2,"conversation":17},
                             {"name":"Chinwe","last":"","unread":0,"conversation":null}])";
    const struct {
        const char* mineBefore;
        const char* peopleBefore;
        const char* mineNow;
        const char* peopleNow;
        QStringList news;  // "title | body | path"
    } cases[] = {
        // Counts found at sign-in are not news.
        {"-", "-", office, maryam, {}},
        {R"({"unread":0})",
         "[]",
         office,
         maryam,
         {"Noor office | Your payslip is ready | /api/chat/mine/",
          "Maryam | I recorded it | /api/chat/t/17/"}},
        // The same counts, or fewer, are nothing new.
        {office, maryam, office, maryam, {}},
        {R"({"unread":3})", R"([{"name":"Maryam","unread":5,"conversation":17}])", office, maryam, {}},
        // One more: told once, with the newest line.
        {office,
         R"([{"name":"Maryam","unread":1,"conversation":17}])",
         office,
         maryam,
         {"Maryam | I recorded it | /api/chat/t/17/"}},
        // Known by the conversation, whatever the name; a person without one cannot be opened.
        {office,
         R"([{"name":"Maryam S.","unread":2,"conversation":17}])",
         office,
         R"([{"name":"Maryam","unread":2,"conversation":17},{"name":"Chinwe","unread":4}])",
         {}},
        // Only the side that is known before can bring news.
        {"-", R"([])", office, maryam, {"Maryam | I recorded it | /api/chat/t/17/"}},
        {R"({"unread":0})", "-", office, maryam, {"Noor office | Your payslip is ready | /api/chat/mine/"}},
        // Without text: the attachment, else "New message".
        {R"({})",
         "[]",
         R"({"unread":1,"messages":[{"mine":false,"body":"","attachment":{"voice":true}}]})",
         R"([{"name":"Yusuf","last":"  ","unread":1,"conversation":3}])",
         {"The office | Voice note | /api/chat/mine/", "Yusuf | New message | /api/chat/t/3/"}},
        {R"({})",
         "[]",
         R"({"unread":1,"messages":"odd"})",
         R"({"people":[]})",
         {"The office | New message | /api/chat/mine/"}},
    };
    for (const auto& c : cases) {
        QStringList news;
        for (const NewMessage& message : newMessages({known(c.mineBefore), known(c.peopleBefore)},
                                                     {known(c.mineNow), known(c.peopleNow)}))
            news << message.title + " | " + message.body + " | " + message.open.path;
        EXPECT_EQ(news, c.news) << c.mineBefore << " " << c.peopleBefore << " → " << c.mineNow << " "
                                << c.peopleNow;
    }
}

}  // namespace
}  // namespace tlv::messages
