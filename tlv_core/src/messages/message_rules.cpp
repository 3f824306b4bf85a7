#include "messages/message_rules.h"

#include "base/dates.h"

#include <QLocale>

namespace tlv::messages {

Open Open::officeOf(const Json& mine) {
    return {true, officeTitle(mine), QStringLiteral("/api/chat/mine/")};
}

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

long long unreadOf(const Json& item) {
    return integerOf(member(item, "unread")).value_or(0);
}

QString peopleHeading(const QString& role) {
    return role == QStringLiteral("teacher") ? QStringLiteral("Your students and their parents")
                                             : QStringLiteral("Your teachers");
}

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
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(time.toTimeZone(zone), QStringLiteral("d MMM, HH:mm"));
}

QString unsentRest(const QString& now, const QString& sent) {
    const QString message = sent.trimmed();
    qsizetype start = 0;
    while (start < now.size() && now[start].isSpace()) ++start;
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
    return tick.is_string() && tick.get_ref<const std::string&>() == "sent" ? Tick::sent : Tick::other;
}

bool tickRead(const Json& message) {
    const Json& tick = member(message, "tick");
    return tick.is_string() && tick.get_ref<const std::string&>() == "read";
}

}  // namespace tlv::messages
