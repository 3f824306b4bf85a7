/*
 * Builds titles, tile lines, unread counts and message labels from the chat JSON, as free
 * functions that keep no state between calls. The total and the notifications both count through
 * unreadCount, so they agree on what a negative or absent count means. newMessages compares two
 * snapshots of the contacts, so its caller has to keep the earlier one. unsentRest and
 * holdsMessage settle what happens when a send's answer crosses with further typing or with a
 * poll.
 */
#include "messages/message_rules.h"

#include "base/dates.h"

#include <algorithm>

#include <QHash>
#include <QLocale>

namespace tlv::messages {

Open Open::officeOf(const Json& mine) {
    return {true, officeTitle(mine), QStringLiteral("/api/chat/mine/")};
}

// The path, not the name, tells conversations apart in MessagesPage::showThread: id 7 gives
// "/api/chat/t/7/", and a person who is renamed keeps the same thread.
Open Open::person(const QString& name, long long id) {
    return {false, name, QStringLiteral("/api/chat/t/%1/").arg(id)};
}

QString officeTitle(const Json& mine) {
    const auto academy = textField(mine, "academy");
    return (academy ? *academy : QStringLiteral("The")) + QStringLiteral(" office");
}

QString officeLine(const Json& mine) {
    return isTrue(mine, "office_online") ? QStringLiteral("Online now")
                                         : QStringLiteral("The office replies as soon as they can");
}

QString personLine(const Json& person) {
    const auto last = textField(person, "last");
    if (last && !last->isEmpty()) return *last;
    return plainText(member(person, "role_label")) + QStringLiteral(" · ") +
           plainText(member(person, "about"));
}

// A negative count passes through as it was sent; unreadCount is the one that clamps.
long long unreadOf(const Json& item) {
    return integerOf(member(item, "unread")).value_or(0);
}

QString peopleHeading(const QString& role) {
    return role == QStringLiteral("teacher") ? QStringLiteral("Your students and their parents")
                                             : QStringLiteral("Your teachers");
}

// An empty array is not the same as no answer: once it is in Contacts the people count as known,
// and somebody listed later with 2 unread is taken as risen from 0.
Json peopleListed(const Json& partners) {
    const Json& people = member(partners, "people");
    return isTrue(partners, "on") && people.is_array() ? people : Json::array();
}

namespace {

// Clamped per conversation, so -2 beside 5 totals 5 and not 3, and a change from -2 to 0 is no
// rise.
long long unreadCount(const Json& item) {
    return std::max(0LL, unreadOf(item));
}

const QString kNewMessage = QStringLiteral("New message");

// The office's newest message from someone else, as a line of text.
QString newestFromOthers(const Json& mine) {
    const Json& messages = member(mine, "messages");
    if (!messages.is_array()) return kNewMessage;
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if (!it->is_object() || isTrue(*it, "mine")) continue;
        // The newest message from the other side decides alone: when it has neither text nor
        // attachment the general wording is used, and no older message is looked at.
        const auto body = textField(*it, "body");
        if (body && !body->trimmed().isEmpty()) return *body;
        const QString attachment = attachmentLabel(*it);
        return attachment.isEmpty() ? kNewMessage : attachment;
    }
    return kNewMessage;
}

}  // namespace

long long unreadTotal(const Contacts& contacts) {
    long long total = contacts.mine ? unreadCount(*contacts.mine) : 0;
    if (contacts.people && contacts.people->is_array())
        for (const Json& person : *contacts.people) total += unreadCount(person);
    return total;
}

QList<NewMessage> newMessages(const Contacts& before, const Contacts& now) {
    QList<NewMessage> news;
    // A rise from 2 to 5 makes one entry with the newest text, not three; a fall, as after
    // reading, makes none.
    if (before.mine && now.mine && unreadCount(*now.mine) > unreadCount(*before.mine))
        news << NewMessage{Open::officeOf(*now.mine), officeTitle(*now.mine), newestFromOthers(*now.mine)};
    if (!before.people || !now.people || !now.people->is_array()) return news;
    // People are known by their conversation: a name may be shared, or change.
    QHash<long long, long long> was;
    if (before.people->is_array())
        for (const Json& person : *before.people)
            if (const auto id = integerOf(member(person, "conversation"))) was[*id] = unreadCount(person);
    for (const Json& person : *now.people) {
        const auto id = integerOf(member(person, "conversation"));
        // Somebody absent from the earlier list counts from 0, so a new conversation with 1 unread
        // is reported and one with 0 is not.
        if (!id || unreadCount(person) <= was.value(*id, 0)) continue;
        const QString name = plainText(member(person, "name"));
        const auto last = textField(person, "last");
        news << NewMessage{Open::person(name, *id), name,
                           last && !last->trimmed().isEmpty() ? *last : kNewMessage};
    }
    return news;
}

// For messages from A, A, the teacher and A again, the results are true, false, false, true.
bool showsSender(const Json& messages, std::size_t index) {
    if (!messages.is_array() || index >= messages.size()) return false;
    const Json& message = messages[index];
    if (isTrue(message, "mine")) return false;
    if (index == 0) return true;
    const Json& before = messages[index - 1];
    // An own message has no sender of its own: the next message from the other side names its sender.
    if (isTrue(before, "mine")) return true;
    return member(before, "sender") != member(message, "sender");
}

// The voice flag is tested before the name, so a recording that has a file name still reads "Voice
// note". newestFromOthers takes the empty result to mean there is nothing to name.
QString attachmentLabel(const Json& message) {
    const Json& attachment = member(message, "attachment");
    if (!attachment.is_object()) return {};
    if (isTrue(attachment, "voice")) return QStringLiteral("Voice note");
    const auto name = textField(attachment, "name");
    return name && !name->isEmpty() ? *name : QStringLiteral("File");
}

QString messageTime(const Json& message, const QTimeZone& zone) {
    const auto at = textField(message, "at");
    if (!at) return {};
    const QDateTime time = parseIsoDateTime(*at);
    if (!time.isValid()) return {};
    // The locale is fixed, so month names stay English on any system. Converting to the zone comes
    // before formatting because it can move the day: 23:30 UTC on 5 March reads "6 Mar, 00:30" one
    // hour east.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(time.toTimeZone(zone), QStringLiteral("d MMM, HH:mm"));
}

// The result is always a tail of `now`, and Thread::removeSent relies on that to cut the
// difference in length from the front. With "  hi there" in the composer and "hi " sent, the match
// starts at 2, ends at 4, the space is skipped, and "there" stays.
QString unsentRest(const QString& now, const QString& sent) {
    const QString message = sent.trimmed();
    qsizetype start = 0;
    while (start < now.size() && now[start].isSpace()) ++start;
    // Every text starts with an empty one, so without the first test a blank `sent` would strip
    // leading white space from `now`.
    if (message.isEmpty() || !QStringView(now).sliced(start).startsWith(message)) return now;
    qsizetype rest = start + message.size();
    while (rest < now.size() && now[rest].isSpace()) ++rest;
    return now.sliced(rest);
}

bool holdsMessage(const Json& messages, const Json& message) {
    if (!messages.is_array() || !message.is_object()) return false;
    const Json& id = member(message, "id");
    // From the newest: a message just sent is near the end.
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if (!it->is_object()) continue;
        const Json& heldId = member(*it, "id");
        // Two ids settle the matter alone: the same words sent twice in one minute are still two
        // messages. The fields below are compared only when at least one side has no id.
        if (!id.is_null() && !heldId.is_null()) {
            if (heldId == id) return true;
            continue;
        }
        bool same = true;
        for (const char* key : {"mine", "at", "sender", "body", "attachment"})
            same = same && member(*it, key) == member(message, key);
        if (same) return true;
    }
    return false;
}

Tick tickOf(const Json& message) {
    if (!isTrue(message, "mine")) return Tick::none;
    const Json& tick = member(message, "tick");
    if (tick.is_null()) return Tick::none;
    // is_string comes first because get_ref throws on a value of another type. Any other non-null
    // tick, whatever its type, counts as Tick::other.
    return tick.is_string() && tick.get_ref<const std::string&>() == "sent" ? Tick::sent : Tick::other;
}

// Unlike tickOf, this does not look at whose message it is.
bool tickRead(const Json& message) {
    const Json& tick = member(message, "tick");
    return tick.is_string() && tick.get_ref<const std::string&>() == "read";
}

}  // namespace tlv::messages
