// The teacher's chat: the office, and the students and parents the academy pairs them with.
#include "demo_chat.h"

#include "demo_academy.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace demo {

using namespace std::chrono_literals;

namespace {

// Signs the seeded office messages, the ones the office writes unprompted and its answers to the
// teacher, so all of them appear under one sender.
constexpr const char* kOfficeSender = "Fatima from the office";

// The POST handler for the office walks this list with chat.officeReplies modulo its size: with
// three entries, the teacher's fourth message draws the first answer again.
const std::vector<std::string>& officeAnswers() {
    static const std::vector<std::string> answers = {
        "Thank you, we have your message. I'll look into it and get back to you today, in sha Allah.",
        "JazakAllahu khayran for letting us know. It's noted on your file.",
        "Received. The coordinator will call you about it after Asr.",
    };
    return answers;
}

// Counts code points rather than bytes, so the chat limit treats all scripts alike. A flower emoji
// takes four bytes, three of which match the 10xxxxxx pattern of a continuation, and so counts as
// one. Empty text gives 0.
std::size_t characters(const std::string& text) {
    // UTF-8: every byte that does not continue a character starts one.
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Builds a message written to the teacher. readAt stays empty because it belongs to the teacher's
// own messages; `read` feeds the flag that unreadIn looks at. The id stays 0 until number,
// writeUnprompted or catchUp assigns one.
ChatMessage from(const std::string& sender, ChatTime at, std::string body, bool read,
                 Json attachment = nullptr) {
    ChatMessage message;
    message.sender = sender;
    message.at = at;
    message.body = std::move(body);
    message.attachment = std::move(attachment);
    message.readByTeacher = read;
    return message;
}

// Builds a message the teacher wrote. readAt may lie in the future: send sets it a moment ahead,
// and messageJson shows the message as merely sent until then. Without a value it stays that way
// until an answer arrives and catchUp fills it in.
ChatMessage own(const std::string& teacher, ChatTime at, std::string body, std::optional<ChatTime> readAt) {
    ChatMessage message;
    message.mine = true;
    message.sender = teacher;
    message.at = at;
    message.body = std::move(body);
    message.readAt = readAt;
    return message;
}

// Hands out ids in list order from the one counter that the office and the conversations share, so
// an id is unique within a teacher's chat. Seeding gives the office 1 to 3, and the first
// conversation goes on with 4.
void number(TeacherChat& chat, std::vector<ChatMessage>& messages) {
    for (ChatMessage& message : messages) message.id = chat.nextId++;
}

// The one-line text for the partner list. Written words win over an attachment, and a message with
// neither gives an empty string.
std::string preview(const ChatMessage& message) {
    if (!message.body.empty()) return message.body;
    if (message.attachment.is_object()) {
        // The voice flag has to be tested before the name: a voice note carries a null name, and
        // value() with a string default throws on a null that is present, since the default covers
        // a missing key only.
        if (message.attachment.value("voice", false)) return "Voice note";
        return message.attachment.value("name", std::string("File"));
    }
    return {};
}

// Who writes by themselves, in turn, and what; a partner without a conversation is passed over.
struct Unprompted {
    const char* sender;  // null: the office
    const char* body;
};
// The position in the list is the turn order. The names must equal ChatPartner::name exactly,
// because writeUnprompted finds the partner by comparing them.
const std::vector<Unprompted>& unpromptedMessages() {
    static const std::vector<Unprompted> messages = {
        {nullptr, "Please note: Friday's classes start 30 minutes later this week because of Jumu'ah."},
        {"Maryam Siddiqui", "Ustadha, can we go over the qalqalah letters again next class?"},
        {"Yusuf Ali", "I revised Surah Al-Qalam twice today, it's getting smoother."},
        {nullptr, "Monthly reports are due on the 28th. Thank you for keeping the lesson logs up to date."},
        {"Sadia Siddiqui", "Maryam has a school trip on Tuesday; could her class be on Wednesday instead?"},
        {"Maryam Siddiqui", "I listened to the recording you sent, JazakAllahu khayran 🌸"},
    };
    return messages;
}

// Takes one turn of the list and appends its message as unread. `at` is the moment the turn fell
// due, which can be well before the request that brings it to light.
void writeUnprompted(TeacherChat& chat, ChatTime at) {
    // The counter moves on before the partner is looked up, so a turn that is passed over is used
    // up as well and counts towards kMostUnprompted. With six entries, a counter of 7 picks index
    // 1, Maryam Siddiqui.
    const Unprompted& next = unpromptedMessages()[chat.unprompted++ % unpromptedMessages().size()];
    std::vector<ChatMessage>* messages = &chat.office;
    std::string sender = kOfficeSender;
    if (next.sender) {
        const auto partner = std::find_if(chat.partners.begin(), chat.partners.end(),
                                          [&](const ChatPartner& p) { return p.name == next.sender; });
        if (partner == chat.partners.end() || !partner->conversation) return;
        messages = &chat.conversations[*partner->conversation];
        sender = next.sender;
    }
    ChatMessage message = from(sender, at, next.body, false);
    message.id = chat.nextId++;
    messages->push_back(std::move(message));
}

// The teacher's own messages are left out explicitly, so the count depends on what others wrote
// and not on the default of readByTeacher.
int unreadIn(const std::vector<ChatMessage>& messages) {
    return int(std::count_if(messages.begin(), messages.end(), [](const ChatMessage& message) {
        return !message.mine && !message.readByTeacher;
    }));
}

// Sets the flag on the teacher's own messages too, which changes no count because unreadIn skips
// them.
void markRead(std::vector<ChatMessage>& messages) {
    for (ChatMessage& message : messages) message.readByTeacher = true;
}

}  // namespace

// Times are set relative to the moment of the call, so the conversation looks recent whenever the
// demo is started. Ids are given in the order the lists are numbered, the office first.
TeacherChat seededChat(const std::string& teacherName, bool withPeople) {
    const ChatTime now = std::chrono::system_clock::now();
    // The part before the first space greets the teacher. A name without a space is used whole,
    // because find then returns npos and substr takes everything.
    const std::string first = teacherName.substr(0, teacherName.find(' '));
    TeacherChat chat;
    chat.office = {
        from(kOfficeSender, now - 74h,
             "Assalamu alaikum " + first + ", next month's timetable is now on your Timetable page.", true),
        own(teacherName, now - 73h, "Wa alaikum assalam, thank you. I'll check it today.", now - 72h),
        from(kOfficeSender, now - 2h,
             "A reminder for everyone: please fill in the lesson log after every class, with the pages "
             "covered.",
             false),
    };
    number(chat, chat.office);
    // Without people the partner list stays empty, which the partners route reports as "on":
    // false.
    if (!withPeople) return chat;

    // The order matters: the conversations below pick their partner by index (0, 1 and 4), so an
    // entry inserted earlier in the list would shift them to the wrong person. The membership
    // objects are what a client sends back to open a chat, and they are compared as a whole.
    chat.partners = {
        {"Maryam Siddiqui",
         "Student",
         "Tajweed, Saturdays and Tuesdays",
         true,
         {{"kind", "student"}, {"id", 416}},
         std::nullopt,
         {"Okay ustadha, I'll practise it tonight.", "JazakAllahu khayran!"}},
        {"Sadia Siddiqui",
         "Parent",
         "Maryam Siddiqui's mother",
         false,
         {{"kind", "parent"}, {"id", 52}},
         std::nullopt,
         {}},
        {"Ibrahim Okafor",
         "Student",
         "Noorani Qaida",
         false,
         {{"kind", "student"}, {"id", 413}},
         std::nullopt,
         {}},
        {"Chinwe Okafor",
         "Parent",
         "Ibrahim Okafor's mother",
         true,
         {{"kind", "parent"}, {"id", 57}},
         std::nullopt,
         {"Thank you for telling me. We'll make sure he is ready on time next week."}},
        {"Yusuf Ali", "Student", "Hifz, Juz 29", false, {{"kind", "student"}, {"id", 411}}, std::nullopt, {}},
        {"Zainab Rahimi",
         "Student",
         "Nazra, Surah Al-Baqarah",
         false,
         {{"kind", "student"}, {"id", 414}},
         std::nullopt,
         {}},
    };
    // Numbers the messages, then links both sides: the partner gets the conversation id and the
    // map gets the list under that same id. The partner must already be in chat.partners.
    auto conversation = [&chat](std::size_t partner, int id, std::vector<ChatMessage> messages) {
        number(chat, messages);
        chat.partners[partner].conversation = id;
        chat.conversations[id] = std::move(messages);
    };
    // Leaves two unread messages. The last has no body and a null file name, so the partner list
    // shows it as "Voice note".
    conversation(0, 31,
                 {own(teacherName, now - 26h,
                      "Please revise the rules of noon sakinah before Tuesday's class.", now - 25h),
                  from("Maryam Siddiqui", now - 50min,
                       "I recorded my recitation of Surah Al-Mulk, can you listen?", false),
                  from("Maryam Siddiqui", now - 49min, "", false, {{"voice", true}, {"name", nullptr}})});
    conversation(
        1, 32,
        {from("Sadia Siddiqui", now - 6 * 24h,
              "Assalamu alaikum. Here is Maryam's school timetable, so we can find a second weekday.", true,
              {{"voice", false}, {"name", "Maryam - school timetable.pdf"}}),
         own(teacherName, now - 6 * 24h + 2h, "Thank you! Wednesday after Maghrib would suit me.",
             now - 5 * 24h)});
    // The teacher's reply has no read time, so its tick stays "sent". Yusuf is offline, and send
    // queues no answer from an offline partner that could turn it to "read".
    conversation(4, 33,
                 {from("Yusuf Ali", now - 3 * 24h, "Ustadha, I finished memorising Surah Al-Qalam!", true),
                  own(teacherName, now - 3 * 24h + 1h,
                      "MashaAllah, well done Yusuf. We'll test it on Monday.", std::nullopt)});
    return chat;
}

// Nothing here runs on a timer: chatOf calls this at the start of a request, and it replays
// whatever should have happened by `now`, with the times at which it fell due.
void catchUp(TeacherChat& chat, ChatTime now, std::chrono::milliseconds unprompted) {
    // Moves the waiting messages to the front and the due ones to the back, keeping the order
    // within both groups, so answers appear in the order they were queued. One due exactly at
    // `now` counts as ready.
    const auto ready = std::stable_partition(chat.due.begin(), chat.due.end(),
                                             [now](const DueMessage& due) { return due.due > now; });
    for (auto it = ready; it != chat.due.end(); ++it) {
        auto& messages = it->conversation ? chat.conversations[*it->conversation] : chat.office;
        // Someone who answers has read everything before.
        for (ChatMessage& message : messages) {
            // Read times earlier than the answer are kept. With reading after 3 s and answering
            // after 5 s nothing changes; if the answer came after 1 s, the read time would be
            // pulled back from 3 s to 1 s, so no one answers a message they have yet to read.
            if (message.mine && (!message.readAt || *message.readAt > it->due)) message.readAt = it->due;
        }
        ChatMessage message = it->message;
        // The id is taken on delivery and not when the answer was queued, so ids follow the order
        // in which messages appear. The time set by send is likewise replaced by the due time.
        message.id = chat.nextId++;
        message.at = it->due;
        messages.push_back(std::move(message));
    }
    chat.due.erase(ready, chat.due.end());

    if (unprompted <= 0ms) return;
    // The first call merely starts the clock, so the first unprompted message comes one full
    // interval later.
    if (!chat.nextUnprompted) chat.nextUnprompted = now + unprompted;
    // One pass may cover several intervals. With an interval of 10 s first seen at 0, a request at
    // 35 s writes messages dated 10, 20 and 30 s and leaves 40 s as the next turn. The cap bounds
    // the loop after a long pause.
    while (*chat.nextUnprompted <= now && chat.unprompted < kMostUnprompted) {
        writeUnprompted(chat, *chat.nextUnprompted);
        *chat.nextUnprompted += unprompted;
    }
}

Json messageJson(const ChatMessage& message, ChatTime now) {
    Json json = {
        {"id", message.id},         {"mine", message.mine}, {"at", utcText(message.at, "%Y-%m-%dT%H:%M:%SZ")},
        {"sender", message.sender}, {"body", message.body}, {"attachment", message.attachment}};
    // Messages from others carry a null tick. For the teacher's own, a read time still ahead of
    // `now` counts as "sent", which is how the tick changes between two requests without anything
    // being stored.
    json["tick"] =
        message.mine ? Json(message.readAt && *message.readAt <= now ? "read" : "sent") : Json(nullptr);
    return json;
}

// The checks go from coarse to fine and stop at the first failure: missing or null, not a string,
// blank, too long. get_ref below relies on the string check before it.
std::optional<Json> bodyErrors(const Json& body) {
    const auto field = body.find("body");
    if (field == body.end() || field->is_null()) return Json{{"body", {"This field is required."}}};
    if (!field->is_string()) return Json{{"body", {"Not a valid string."}}};
    const std::string& text = field->get_ref<const std::string&>();
    if (trimmed(text).empty()) return Json{{"body", {"This field may not be blank."}}};
    // The limit applies to the text as it arrived, before send trims it: 1999 letters followed by
    // two spaces count as 2001 and are refused.
    if (characters(text) > kChatBodyLimit)
        return Json{
            {"body",
             {"Ensure this field has no more than " + std::to_string(kChatBodyLimit) + " characters."}}};
    return std::nullopt;
}

// The chat is const, so the conversation is looked up with find, which cannot create an entry the
// way operator[] would.
Json partnerJson(const ChatPartner& partner, const TeacherChat& chat) {
    Json json = {{"name", partner.name}};
    const auto messages =
        partner.conversation ? chat.conversations.find(*partner.conversation) : chat.conversations.end();
    // Covers three cases: no conversation, an id without a list, and a conversation just opened
    // and still empty. In all of them "last" is left out and unread is 0, and back() is not
    // reached.
    const bool hasMessages = messages != chat.conversations.end() && !messages->second.empty();
    if (hasMessages) json["last"] = preview(messages->second.back());
    json["role_label"] = partner.roleLabel;
    json["about"] = partner.about;
    json["unread"] = hasMessages ? unreadIn(messages->second) : 0;
    json["online"] = partner.online;
    json["conversation"] = partner.conversation ? Json(*partner.conversation) : Json(nullptr);
    json["membership"] = partner.membership;
    return json;
}

void DemoAcademy::routeChat() {
    // The caller holds _mutex. A teacher's chat is made on first use.
    auto chatOf = [this](const httplib::Request& request, const Account& teacher) -> TeacherChat& {
        const AcademyInfo& academy = *academyOf(request);
        // The academy is part of the key, so one e-mail address used at two academies has two
        // separate chats. try_emplace leaves an existing chat untouched and reports whether the
        // entry is new.
        const auto [it, added] = _chats.try_emplace(academy.hostLabel + "/" + teacher.email);
        // Al-Huda has not paired its new teacher with anyone yet.
        if (added) it->second = seededChat(teacher.fullName, academy.hostLabel != "huda");
        // Catching up before the handler does its work means that lists, counts and ticks already
        // include whatever fell due since the last request.
        catchUp(it->second, std::chrono::system_clock::now(), _chatPace.unprompted);
        return it->second;
    };
    auto list = [](const std::vector<ChatMessage>& messages) {
        const ChatTime now = std::chrono::system_clock::now();
        Json json = Json::array();
        for (const ChatMessage& message : messages) json.push_back(messageJson(message, now));
        return json;
    };
    // Stores what the teacher wrote; the other side reads it and, when it answers, answers later.
    auto send = [this](const httplib::Request& request, httplib::Response& response, const Account& teacher,
                       TeacherChat& chat, std::optional<int> conversation,
                       const std::optional<std::string>& answer, const std::string& answerer) {
        const auto body = objectBody(request);
        if (!body) return reply(response, 400, {{"detail", "JSON parse error."}});
        if (const auto errors = bodyErrors(*body)) return reply(response, 400, *errors);
        // One reading of the clock serves the sent time, the read time and the due time, so their
        // distances are exactly those of _chatPace.
        const ChatTime now = std::chrono::system_clock::now();
        // The other side reads it a moment later, whether or not it answers.
        ChatMessage message =
            own(teacher.fullName, now, trimmed(body->at("body").get<std::string>()), now + _chatPace.read);
        // The id is taken after validation, so a refused message leaves no gap in the numbering.
        message.id = chat.nextId++;
        auto& messages = conversation ? chat.conversations[*conversation] : chat.office;
        messages.push_back(message);
        if (answer)
            chat.due.push_back({now + _chatPace.answer, conversation, from(answerer, now, *answer, false)});
        reply(response, 201, messageJson(message, now));
    };

    _server->Get("/api/chat/mine/",
                 [this, chatOf, list](const httplib::Request& request, httplib::Response& response) {
                     const Account* teacher = teacherOf(request, response);
                     if (!teacher) return;
                     std::lock_guard lock(_mutex);
                     TeacherChat& chat = chatOf(request, *teacher);
                     // Marking comes before counting, so a request with read=1 already gets an
                     // unread count of 0 in the same answer.
                     if (request.get_param_value("read") == "1") markRead(chat.office);
                     Json answer = Json::object();
                     answer["academy"] = academyOf(request)->name;
                     // Al-Huda's office keeps short hours.
                     answer["office_online"] = academyOf(request)->hostLabel != "huda";
                     answer["unread"] = unreadIn(chat.office);
                     answer["messages"] = list(chat.office);
                     reply(response, 200, answer);
                 });

    _server->Post("/api/chat/mine/", [this, chatOf, send](const httplib::Request& request,
                                                          httplib::Response& response) {
        const Account* teacher = teacherOf(request, response);
        if (!teacher) return;
        std::lock_guard lock(_mutex);
        TeacherChat& chat = chatOf(request, *teacher);
        const std::string& answer = officeAnswers()[chat.officeReplies++ % officeAnswers().size()];
        send(request, response, *teacher, chat, std::nullopt, answer, kOfficeSender);
    });

    _server->Get("/api/chat/partners/",
                 [this, chatOf](const httplib::Request& request, httplib::Response& response) {
                     const Account* teacher = teacherOf(request, response);
                     if (!teacher) return;
                     std::lock_guard lock(_mutex);
                     const TeacherChat& chat = chatOf(request, *teacher);
                     Json people = Json::array();
                     for (const ChatPartner& partner : chat.partners)
                         people.push_back(partnerJson(partner, chat));
                     reply(response, 200, {{"on", !chat.partners.empty()}, {"people", people}});
                 });

    _server->Post("/api/chat/with/",
                  [this, chatOf](const httplib::Request& request, httplib::Response& response) {
                      const Account* teacher = teacherOf(request, response);
                      if (!teacher) return;
                      const auto body = objectBody(request);
                      if (!body) return reply(response, 400, {{"detail", "JSON parse error."}});
                      std::lock_guard lock(_mutex);
                      TeacherChat& chat = chatOf(request, *teacher);
                      // A missing membership becomes null, which equals none of the seeded objects
                      // and so ends in the 404 below.
                      const Json membership = body->value("membership", Json());
                      for (ChatPartner& partner : chat.partners) {
                          if (partner.membership != membership) continue;
                          // Opening a chat twice is harmless to the data: the second request finds
                          // the id already set and returns it again.
                          if (!partner.conversation) {
                              // Ids of new conversations follow the seeded ones.
                              partner.conversation = 40 + int(chat.conversations.size());
                              // Creating the empty list also enlarges the map, which is what makes
                              // the next id differ: after the three seeded conversations the first
                              // new one is 43 and the next 44.
                              chat.conversations[*partner.conversation];
                          }
                          return reply(response, 201, {{"id", *partner.conversation}});
                      }
                      reply(response, 404, {{"detail", "Not found."}});
                  });

    // A handler for one of the teacher's conversations, named by the path; 404 for any other.
    using ConversationHandler = std::function<void(const httplib::Request&, httplib::Response&,
                                                   const Account&, TeacherChat&, ChatPartner&)>;
    // Wraps a handler with what the conversation routes share: teacher check, lock, caught-up chat
    // and lookup of the id. The handler runs with _mutex held and must not lock it again.
    auto inConversation = [this, chatOf](ConversationHandler handler) {
        return [this, chatOf, handler](const httplib::Request& request, httplib::Response& response) {
            const Account* teacher = teacherOf(request, response);
            if (!teacher) return;
            std::lock_guard lock(_mutex);
            TeacherChat& chat = chatOf(request, *teacher);
            const int id = std::atoi(request.matches[1].str().c_str());
            for (ChatPartner& partner : chat.partners) {
                // A partner without a conversation compares unequal to any id, so handlers may
                // dereference partner.conversation freely. The search covers this teacher's
                // partners alone.
                if (partner.conversation == id) return handler(request, response, *teacher, chat, partner);
            }
            reply(response, 404, {{"detail", "Not found."}});
        };
    };

    _server->Get(R"(/api/chat/t/(\d+)/)",
                 inConversation([list](const httplib::Request&, httplib::Response& response, const Account&,
                                       TeacherChat& chat, ChatPartner& partner) {
                     reply(response, 200, {{"messages", list(chat.conversations[*partner.conversation])}});
                 }));

    _server->Post(R"(/api/chat/t/(\d+)/)",
                  inConversation([send](const httplib::Request& request, httplib::Response& response,
                                        const Account& teacher, TeacherChat& chat, ChatPartner& partner) {
                      // Someone online answers, once per thing they have to say; the others only read.
                      std::optional<std::string> answer;
                      // Replies are taken from the front and removed. Maryam Siddiqui has two, so
                      // her third message from the teacher is read but gets no answer.
                      if (partner.online && !partner.replies.empty()) {
                          answer = partner.replies.front();
                          partner.replies.erase(partner.replies.begin());
                      }
                      send(request, response, teacher, chat, partner.conversation, answer, partner.name);
                  }));

    _server->Post(R"(/api/chat/t/(\d+)/read/)",
                  inConversation([](const httplib::Request&, httplib::Response& response, const Account&,
                                    TeacherChat& chat, ChatPartner& partner) {
                      markRead(chat.conversations[*partner.conversation]);
                      reply(response, 200, {{"ok", true}});
                  }));
}

}  // namespace demo
