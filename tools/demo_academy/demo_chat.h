#pragma once

#include "demo_http.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace demo {

using ChatTime = std::chrono::system_clock::time_point;

struct ChatMessage {
    int id = 0;
    bool mine = false;  // sent by the teacher
    ChatTime at;
    std::string sender;
    std::string body;
    Json attachment;  // null, or {"voice", "name"}
    // Own messages: when the other side reads them (none: not yet). Others': read by the teacher.
    std::optional<ChatTime> readAt;
    bool readByTeacher = true;
};

// One student or parent the teacher may write to.
struct ChatPartner {
    std::string name;
    std::string roleLabel;
    std::string about;
    bool online = false;
    Json membership;                   // what the academy knows the pairing by; sent back to open a chat
    std::optional<int> conversation;   // none until someone writes
    std::vector<std::string> replies;  // what an online partner answers, in turn
};

// A message that appears by itself later: the office's or an online partner's answer.
struct DueMessage {
    ChatTime due;
    std::optional<int> conversation;  // none: the office's conversation
    ChatMessage message;
};

// One teacher's chat at one academy, made on first use and kept while the demo runs.
struct TeacherChat {
    std::vector<ChatMessage> office;
    std::vector<ChatPartner> partners;
    std::map<int, std::vector<ChatMessage>> conversations;
    std::vector<DueMessage> due;
    int nextId = 1;
    std::size_t officeReplies = 0;
    std::optional<ChatTime> nextUnprompted;  // when someone next writes by themselves
    std::size_t unprompted = 0;              // how many have
};

// How long the simulated people take: to read what the teacher wrote, and to answer it.
struct ChatPace {
    std::chrono::milliseconds read{3000};
    std::chrono::milliseconds answer{5000};
    // How often the office or a student or parent writes without being written to; zero: never.
    std::chrono::milliseconds unprompted{0};
};

// Enough for a long demo; the chat does not grow for ever.
inline constexpr std::size_t kMostUnprompted = 60;

inline constexpr std::size_t kChatBodyLimit = 2000;  // characters

// The chat a teacher starts with: an office conversation, and for `withPeople` students and parents.
TeacherChat seededChat(const std::string& teacherName, bool withPeople);

// Lets time pass: messages that are due appear, own messages turn read when their time comes, and
// every `unprompted` (when not zero) someone writes by themselves.
void catchUp(TeacherChat& chat, ChatTime now, std::chrono::milliseconds unprompted = {});

// A message as the academy sends it; `mine` messages carry their tick.
Json messageJson(const ChatMessage& message, ChatTime now);
// The field errors of a message body, or nothing when it can be sent.
std::optional<Json> bodyErrors(const Json& body);
// The partners answer's entry for one person.
Json partnerJson(const ChatPartner& partner, const TeacherChat& chat);

}  // namespace demo
