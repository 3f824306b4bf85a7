#pragma once

#include "base/json.h"

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

// The Messages page's rules as plain functions of what the academy sends.
namespace tlv::messages {

// One conversation: the office's, or the one with a person.
struct Open {
    bool office = false;
    QString name;  // the title above the thread; also marks the contact as selected
    QString path;  // "/api/chat/mine/" or "/api/chat/t/<id>/"

    static Open officeOf(const Json& mine);
    static Open person(const QString& name, long long id);
};

// "<academy> office", or "The office" when the summary names no academy.
QString officeTitle(const Json& mine);
// The office tile's second line.
QString officeLine(const Json& mine);
// A person tile's second line: the last message, else "<role_label> · <about>".
QString personLine(const Json& person);
// The count on a tile; 0 when absent or not a number.
long long unreadOf(const Json& item);
// The contact column's heading over the people.
QString peopleHeading(const QString& role);

// What the contact polls last said: the office summary and the people listed; none of either while
// no answer for it has come.
struct Contacts {
    std::optional<Json> mine;
    std::optional<Json> people;
};
// The people a partners answer lists: its "people" while "on" is exactly true, else none.
Json peopleListed(const Json& partners);
// The unread messages of all conversations, the office's and each person's (below 0 counts 0).
long long unreadTotal(const Contacts& contacts);

// A conversation with more unread messages than before, as a desktop notification tells of it.
struct NewMessage {
    Open open;
    QString title;  // the office's title or the person's name
    QString body;   // the newest message, or "New message" when it shows no text
};
// The conversations whose unread count went up from `before` to `now`, the office first, then the
// people in order. Nothing is new where `before` knew nothing yet (the counts found at sign-in), nor
// for a person without a conversation to open.
QList<NewMessage> newMessages(const Contacts& before, const Contacts& now);

// Whether message `index` carries its sender's name: others' messages, when the one before is not
// from the same sender (or is the teacher's own).
bool showsSender(const Json& messages, std::size_t index);
// What an attachment row says: "Voice note", the file's name, or "File"; empty when there is none.
QString attachmentLabel(const Json& message);
// When a message was sent, "5 Mar, 14:07" in `zone`; empty when "at" is missing or not a time.
QString messageTime(const Json& message, const QTimeZone& zone = QTimeZone::systemTimeZone());

// What stays in the composer once `sent` (its text when it was sent) has been stored, when it now
// holds `now`: what was typed after it, without the white space between. A composer that no longer
// begins with what was sent was edited meanwhile and keeps everything.
QString unsentRest(const QString& now, const QString& sent);
// Whether `messages` already holds `message`, as a poll answered before the send's own answer may:
// the same "id" when both carry one, else the same side, time, sender, text and attachment (the tick
// may have moved on).
bool holdsMessage(const Json& messages, const Json& message);

// How a tick looks: none (not the teacher's message, or no tick), sent, or any later state.
enum class Tick { none, sent, other };
Tick tickOf(const Json& message);
bool tickRead(const Json& message);

}  // namespace tlv::messages
