/*
 * Simulates a teacher's day of classes in memory and answers for it in JSON. A day holds classes,
 * and a class that was rung points by id to a call in one table shared by all teachers; the call
 * points back by class id. No timer runs: moveOn works out what the student and the clock have
 * done when a call is looked at, and updates the class too. The day must first be built through
 * today(), after which a class can be started, acted on and logged. Methods that use shared state
 * lock _mutex once on entry, and the helpers they call expect it to be held.
 */
#include "demo_classes.h"

#include "demo_quran.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace demo {
namespace {

using namespace std::chrono_literals;

// The offset is added to the time before it is formatted as UTC, so it stands in for a time zone
// in whole hours. 22:30 with an offset of 5 gives 03:30, with no sign that the date has changed.
std::string hhmm(std::chrono::system_clock::time_point at, int offsetHours = 0) {
    return utcText(at + std::chrono::hours(offsetHours), "%H:%M");
}

std::string iso(std::chrono::system_clock::time_point at) {
    return utcText(at, "%Y-%m-%dT%H:%M:%SZ");
}

Json error(const std::string& detail) {
    return {{"detail", detail}};
}

// A missing key and a value that is not an integer, such as "5" in quotes, both give `otherwise`.
// Callers pass -1, which lies outside their ranges, so one range check catches all these cases.
int intIn(const Json& body, const char* key, int otherwise) {
    const auto it = body.find(key);
    return it != body.end() && it->is_number_integer() ? it->get<int>() : otherwise;
}

}  // namespace

// An unknown kind gives an empty string, and act uses that as its test of whether a kind is valid.
// A new kind therefore has to be added to this table before it can be noted.
std::string mistakeLabel(const std::string& kind) {
    static const std::map<std::string, std::string> labels = {{"makharij", "Makharij (pronunciation)"},
                                                              {"madd", "Madd (lengthening)"},
                                                              {"ghunna", "Ghunna (nasal sound)"},
                                                              {"waqf", "Waqf (stopping)"},
                                                              {"memory", "Memory slip"},
                                                              {"other", "Other"}};
    const auto it = labels.find(kind);
    return it == labels.end() ? std::string() : it->second;
}

// moveOn reads the timings each time it runs, so a change also reaches calls that are already
// ringing or live.
void ClassDay::setTimings(const CallTimings& timings) {
    std::lock_guard lock(_mutex);
    _timings = timings;
}

// Read only while a day is being built. A day that exists keeps its classes until restartDay drops
// it.
void ClassDay::setBusyDay(bool on) {
    std::lock_guard lock(_mutex);
    _busyDay = on;
}

void ClassDay::setStudentAnswers(StudentAnswers answers) {
    std::lock_guard lock(_mutex);
    _answers = answers;
}

// Moves the start of the live part back, so the call seems to have lasted longer. Adding 2040
// seconds to a call live for 11 minutes brings it to 45. The next moveOn may then end it for
// running over. A call that was not answered, or an unknown id, is left alone.
void ClassDay::runLonger(int callId, int seconds) {
    std::lock_guard lock(_mutex);
    const auto it = _calls.find(callId);
    if (it == _calls.end() || !it->second.liveSince) return;
    *it->second.liveSince -= std::chrono::seconds(seconds);
}

// Drops the day but not its calls, which stay in _calls. The next today() builds the classes anew
// around the current time; until then start finds no day and answers 404.
void ClassDay::restartDay(const std::string& teacher) {
    std::lock_guard lock(_mutex);
    _days.erase(teacher);
}

// Returns the teacher's day, building it on first use; the caller holds _mutex. newTeacher matters
// on that first request only: it leaves the day empty, and later calls return the same day
// whatever they pass.
ClassDay::Day& ClassDay::dayOf(const std::string& teacher, bool newTeacher) {
    const auto found = _days.find(teacher);
    if (found != _days.end()) return found->second;
    Day& day = _days[teacher];
    if (newTeacher) return day;

    // The day is placed around the moment it is first asked for, to the minute.
    const auto now = std::chrono::time_point_cast<std::chrono::minutes>(Clock::now());
    // The day is already in the map at this point, so size() is at least 1 and the first day built
    // gets base 7001. Its class under way then has id 7004.
    const int base = 7001 + 100 * int(_days.size() - 1);
    // The rows are in order of start time, not of id, and the calls below are attached by position
    // (0, 2 and 4), so moving a row means changing those indices. The class 3 minutes ahead can be
    // started at once, while the one 40 minutes ahead opens half an hour later.
    day.classes = {
        {base + 6, now - 5h, 45, "held", "Aisha Noor", 417, "Nazra", "Nazra", false, "Asia/Karachi", 5,
         std::nullopt, std::nullopt},
        {base, now - 3h - 30min, 45, "missed", "Omar Farouk", 411, "Hifz revision", "Hifz", false,
         "Africa/Lagos", 1, std::nullopt, std::nullopt},
        {base + 1, now - 2h, 45, "held", "Hafsa Begum", 412, "Tajweed", "Tajweed", true, "Europe/London", 0,
         std::nullopt, std::nullopt},
        {base + 2, now - 1h, 30, "cancelled", "Ibrahim Okafor", 413, "Noorani Qaida", "Qaida", false,
         "Africa/Lagos", 1, std::nullopt, std::nullopt},
        {base + 3, now - 12min, 45, "in_class", "Zainab Rahimi", 414, "Nazra", "Nazra", true, "Asia/Kabul", 4,
         std::nullopt, std::nullopt},
        {base + 4, now + 3min, 30, "scheduled", "Yusuf Ali", 415, "Hifz", "Hifz", true, "America/Toronto", -5,
         2, std::nullopt},
        {base + 5, now + 40min, 45, "scheduled", "Maryam Siddiqui", 416, "Tajweed", "Tajweed", false,
         "America/Toronto", -5, std::nullopt, std::nullopt},
    };

    // The morning class: held, its lesson logged, two mistakes noted.
    Call logged{_nextCall++, teacher, base + 6, "ended"};
    // Rung at the start of the class, answered two minutes later and ended at 4 h 13 min ago,
    // which makes 45 minutes live, the planned length.
    logged.ringStart = now - 5h;
    logged.liveSince = now - 5h + 2min;
    logged.endedAt = now - 4h - 13min;
    // Has to be set by hand for a call created as ended: moveOn gives the class "held" or "missed"
    // by this flag and would otherwise turn the class into a missed one.
    logged.answered = true;
    logged.page = 3;
    logged.mistakes = {{_nextMistake++, 2, 14, "madd"}, {_nextMistake++, 2, 17, "makharij"}};
    // A lesson that is not null is what today() reports as logged.
    logged.lesson = {{"course", "Nazra"},
                     {"sabaq", "Al-Baqarah 2:1-2:20"},
                     {"sabqi", "Al-Fatiha"},
                     {"manzil", ""},
                     {"homework", "Read 2:21-2:29 twice with the teacher's recording."},
                     {"remarks", "Careful with the long vowels; much better than last week."},
                     {"pages", 2}};
    // The link is needed in both directions: today and start go from class to call by callId, and
    // classOf goes back by classId.
    day.classes[0].callId = logged.id;
    _calls.emplace(logged.id, logged);

    // The held class was answered and is over; its lesson is not logged yet.
    Call held{_nextCall++, teacher, base + 1, "ended"};
    held.ringStart = now - 2h;
    held.liveSince = now - 2h + 1min;
    held.endedAt = now - 1h - 15min;
    held.answered = true;
    held.page = 50;
    day.classes[2].callId = held.id;
    _calls.emplace(held.id, held);

    // The class under way: live for eleven minutes, with a mistake noted already.
    Call live{_nextCall++, teacher, base + 3, "live"};
    // With 11 of the 45 minutes gone, the call has 34 minutes and the overtime left before moveOn
    // ends it.
    live.ringStart = now - 12min;
    live.liveSince = now - 11min;
    live.answered = true;
    live.page = 42;
    live.mistakes.push_back({_nextMistake++, 2, 255, "makharij"});
    day.classes[4].callId = live.id;
    _calls.emplace(live.id, live);

    if (_busyDay) {
        // Every half hour from early morning to late evening that the seven leave free.
        static const std::array<const char*, 8> kStudents = {
            "Bilal Hussain", "Khadija Yusuf", "Hamza Qureshi",  "Safiya Bello",
            "Idris Mahmoud", "Ruqayyah Khan", "Musa Abdullahi", "Layla Haddad"};
        static const std::array<const char*, 4> kCourses = {"Nazra", "Hifz", "Tajweed", "Qaida"};
        // Compares start times only. Exactly 30 minutes apart counts as free, so neighbouring
        // slots do not block each other, while the slot at `now` is taken by the class that began
        // 12 minutes ago.
        const auto taken = [&day](Clock::time_point at) {
            return std::any_of(day.classes.begin(), day.classes.end(), [at](const Class& item) {
                return std::chrono::abs(item.startsAt - at) < 30min;
            });
        };
        const auto from = now - 6h;
        // Stops at 30 classes, seven of them from above, or after 48 slots, which is a full day.
        // Skipped slots still use up their number, so ids have gaps; the highest possible is base
        // + 54, below the step of 100 between days.
        for (int slot = 0; day.classes.size() < 30 && slot < 48; ++slot) {
            const auto at = from + slot * 30min;
            if (taken(at)) continue;
            const auto i = std::size_t(slot);
            const char* course = kCourses[i % kCourses.size()];
            // Slots already past are "held" without a call, and today() counts a held class
            // without a call as logged.
            day.classes.push_back({base + 7 + slot, at, 30, at < now ? "held" : "scheduled",
                                   kStudents[i % kStudents.size()], 420 + int(i % kStudents.size()), course,
                                   course, slot % 3 == 0, "Europe/London", 0, std::nullopt, std::nullopt});
        }
        // Sorting has to come last, because the calls above were attached by position in the
        // unsorted list.
        std::stable_sort(day.classes.begin(), day.classes.end(),
                         [](const Class& a, const Class& b) { return a.startsAt < b.startsAt; });
    }
    return day;
}

// A call knows its class id but not its day, so all days are searched. The result is null when the
// class is gone, which moveOn and record both allow for. The pointer refers into a day's vector
// and is meant for use under the lock.
ClassDay::Class* ClassDay::classOf(const Call& call) {
    for (auto& [teacher, day] : _days)
        for (Class& item : day.classes)
            if (item.id == call.classId) return &item;
    return nullptr;
}

// A call of another teacher is treated like one that doesn't exist, so callers answer 404 for
// both. moveOn runs before the call is handed out, so the status a caller tests is current.
ClassDay::Call* ClassDay::callOf(const std::string& teacher, int callId) {
    const auto it = _calls.find(callId);
    if (it == _calls.end() || it->second.teacher != teacher) return nullptr;
    moveOn(it->second);
    return &it->second;
}

// What the simulated student and the clock have done since the call was last looked at.
void ClassDay::moveOn(Call& call) {
    const auto now = Clock::now();
    // A late look can pass through several stages at once: a call that was ringing can become live
    // here and be ended by the check further down in the same run.
    if (call.status == "ringing") {
        const auto ringing = now - call.ringStart;
        if (_answers == StudentAnswers::answers && ringing >= _timings.answerAfter) {
            call.status = "live";
            // The live part starts when the student would have answered, not when that was
            // noticed. If answering takes 4 s and the first look comes after 10 s, the elapsed
            // time is already 6 s.
            call.liveSince =
                call.ringStart + std::chrono::duration_cast<Clock::duration>(_timings.answerAfter);
            call.answered = true;
        } else if (_answers == StudentAnswers::declines && ringing >= _timings.answerAfter) {
            call.status = "declined";
        } else if (_answers == StudentAnswers::ignores && ringing >= _timings.missAfter) {
            call.status = "missed";
        }
    }
    Class* item = classOf(call);
    // Without its class the planned length is unknown, so such a call does not end by the clock. A
    // missed or declined call isn't touched either and waits for the teacher to ring again or end
    // it.
    if (call.status == "live" && item) {
        const auto planned = std::chrono::minutes(item->minutes);
        if (now - *call.liveSince >= planned + _timings.overtime) {
            call.status = "ended";
            // The end is dated to the planned minutes plus overtime after the answer. With 45
            // minutes and an overtime of 5, a look after 70 minutes still records 50.
            call.endedAt = *call.liveSince + planned + _timings.overtime;
        }
    }
    // This also covers calls ended through act, which runs moveOn afterwards. Ending a call that
    // nobody answered makes the class "missed". Repeating it on an ended call gives the same
    // result.
    if (item && call.status == "ended") item->status = call.answered ? "held" : "missed";
}

namespace {

// Valid for the rest of the day; the academy signs one per handing out.
std::string roomToken(const VideoService& service) {
    // The signed expiry is in seconds since the epoch, four hours from now. A new token is made
    // for each answer that carries one, so the time starts afresh with every look at the call.
    const auto expiry = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch() + std::chrono::hours(4))
                            .count();
    return signedRoomToken(service.secret, expiry);
}

// The academy's relay for the teacher's app, over UDP and TCP; none when it runs no relay.
Json iceServers(const VideoService& service) {
    if (!service.turn) return nullptr;
    const auto expiry = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch() + std::chrono::hours(4))
                            .count();
    // The credential is derived from the relay's secret and the same four-hour expiry. The client
    // gets the derived name and credential, while the secret itself stays here.
    const TurnCredential credential = turnCredential(service.turn->secret, expiry, "teacher");
    // Two addresses share one credential, so they form one server entry. Json::array keeps the
    // result a list although it has a single element.
    return Json::array(
        {{{"urls", {service.turn->url + "?transport=udp", service.turn->url + "?transport=tcp"}},
          {"username", credential.username},
          {"credential", credential.credential}}});
}

}  // namespace

// Without a service, live calls report "not_configured" and rooms() returns an empty list.
void ClassDay::setVideoService(std::optional<VideoService> service) {
    const std::lock_guard lock(_mutex);
    _video = std::move(service);
}

// Until this is called for a live call, record sends a null video, so the teacher isn't given the
// address of a room that is not prepared yet.
void ClassDay::markRoomReady(int callId) {
    const std::lock_guard lock(_mutex);
    _readyRooms.insert(callId);
}

// Under the lock.
const PrivateRoom& ClassDay::roomOf(int callId) {
    // The room is made on first request and kept, so rooms() and record() give the same address
    // for a call, whichever of them asks first.
    auto it = _roomOfCall.find(callId);
    if (it == _roomOfCall.end()) it = _roomOfCall.emplace(callId, newPrivateRoom()).first;
    return it->second;
}

// Lists the rooms of live calls across all teachers, including those not yet marked ready, so that
// they can be prepared. Asking for a room here is enough to create it.
Json ClassDay::rooms() {
    const std::lock_guard lock(_mutex);
    Json out = Json::array();
    if (!_video) return out;
    for (auto& [id, call] : _calls) {
        // Needed before the status test: a call that has just been answered would be left out
        // otherwise, and one that has run out its time would still be listed.
        moveOn(call);
        if (call.status != "live") continue;
        out.push_back({{"call", id}, {"url", roomUrl(*_video, roomOf(id))}, {"token", roomToken(*_video)}});
    }
    return out;
}

// Turns a call into the JSON that the call routes send. It expects the lock and a call that is
// already moved on, and it may create the call's room as a side effect.
Json ClassDay::record(Call& call) {
    const Class* item = classOf(call);
    const auto now = Clock::now();
    Json video = nullptr;
    // The video value has three forms for the client: null while the call is not live or its room
    // is not ready, "not_configured" without a service, and "ready" with address and token.
    if (call.status == "live" && !_video) video = {{"state", "not_configured"}};
    if (call.status == "live" && _video && _readyRooms.count(call.id)) {
        video = {
            {"state", "ready"}, {"url", roomUrl(*_video, roomOf(call.id))}, {"token", roomToken(*_video)}};
        if (_video->turn) video["ice_servers"] = iceServers(*_video);
    }
    Json elapsed = nullptr;
    // Null until the student has answered, then counting up, and fixed once endedAt is set. The
    // morning class gives 2700 seconds.
    if (call.liveSince) {
        const auto until = call.endedAt.value_or(now);
        elapsed = std::chrono::duration_cast<std::chrono::seconds>(until - *call.liveSince).count();
    }
    // The student's connection drops for a moment now and then, and comes back.
    Json dropped = nullptr;
    // The connection is lost at the end of each period: with a drop every 60 s lasting 5 s,
    // seconds 55 to 59 are dropped and the call starts out connected. The test for a positive
    // period also prevents a division by zero.
    if (call.status == "live" && _timings.dropEvery.count() > 0) {
        const auto into =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - *call.liveSince) % _timings.dropEvery;
        if (into >= _timings.dropEvery - _timings.dropFor) dropped = {{"who", "student"}};
    }
    Json mistakes = Json::array();
    for (const Mistake& m : call.mistakes)
        mistakes.push_back({{"id", m.id},
                            {"surah", m.surah},
                            {"ayah", m.ayah},
                            {"kind", m.kind},
                            {"kind_label", mistakeLabel(m.kind)}});
    static const std::map<std::string, std::string> labels = {{"ringing", "Ringing"},
                                                              {"live", "Live"},
                                                              {"missed", "Missed"},
                                                              {"declined", "Declined"},
                                                              {"ended", "Ended"}};
    const std::string first = item ? item->student.substr(0, item->student.find(' ')) : "the student";
    char code[16];
    // The code is derived from the id and so stays the same between requests: call 3 gives
    // NQ-0021. The remainder keeps it to four digits, which fits the buffer.
    std::snprintf(code, sizeof code, "NQ-%04d", call.id * 7 % 10000);
    // When the class cannot be found the answer keeps its shape, with 30 minutes, student id 0 and
    // empty names.
    return {
        {"id", call.id},
        {"status", call.status},
        {"status_label", labels.count(call.status) ? labels.at(call.status) : call.status},
        {"rings", call.rings},
        {"minutes", item ? item->minutes : 30},
        {"elapsed_seconds", elapsed},
        {"student",
         {{"id", item ? item->studentId : 0},
          {"name", item ? item->student : ""},
          {"course", item ? item->course : ""}}},
        {"code", code},
        {"recording", "on"},
        {"video", video},
        {"camera_off", false},
        {"ring", call.status == "ringing" ? Json{{"delivered", {first + "'s phone", first + "'s computer"}}}
                                          : Json(nullptr)},
        {"dropped", dropped},
        {"guard", {{"enabled", true}}},
        {"page", call.page},
        {"script", call.script},
        {"mistakes", mistakes},
        {"lesson", call.lesson},
        {"outcome", call.outcome},
        {"answered_at", call.answered && call.liveSince ? Json(iso(*call.liveSince)) : Json(nullptr)}};
}

// The time zone is passed through unchanged; "time" is in UTC and "family_time" adds the class's
// own offset.
Json ClassDay::today(const std::string& teacher, bool newTeacher, const std::string& timezone) {
    std::lock_guard lock(_mutex);
    Day& day = dayOf(teacher, newTeacher);
    Json classes = Json::array();
    for (Class& item : day.classes) {
        Json callJson = nullptr;
        if (item.callId) {
            Call& call = _calls.at(*item.callId);
            // Must come before item.status is read below, because moving the call on can change
            // the status of this very class from "in_class" to "held" or "missed".
            moveOn(call);
            callJson = {{"id", call.id}, {"status", call.status}, {"answered", call.answered}};
        }
        static const std::map<std::string, std::string> labels = {{"scheduled", "Scheduled"},
                                                                  {"held", "Held"},
                                                                  {"cancelled", "Cancelled"},
                                                                  {"missed", "Missed"},
                                                                  {"in_class", "In class"}};
        // True when there is no call or when the call has a lesson. The value is sent for held
        // classes only; the others get null.
        const bool logged = !(item.callId && _calls.at(*item.callId).lesson.is_null());
        classes.push_back(
            {{"id", item.id},
             {"starts_at", iso(item.startsAt)},
             {"minutes", item.minutes},
             {"time", hhmm(item.startsAt)},
             {"family_time", hhmm(item.startsAt, item.familyOffsetHours)},
             {"family_tz", item.familyTz},
             {"kind_label", item.kind},
             {"status", item.status},
             {"status_label", labels.count(item.status) ? labels.at(item.status) : item.status},
             {"student", {{"name", item.student}, {"course", item.course}, {"online", item.online}}},
             {"call", callJson},
             {"asked_to_call", item.askedToCall ? Json{{"times", *item.askedToCall}} : Json(nullptr)},
             {"lesson_logged", item.status == "held" ? Json(logged) : Json(nullptr)}});
    }
    return {{"classes", classes}, {"teacher", {{"timezone", timezone}}}};
}

// Reads no shared state and so takes no lock. The month is the current one in UTC, while the
// figures are fixed, with zeros for a new teacher. tm_mon counts from 0 and indexes the names
// directly.
Json ClassDay::summary(bool newTeacher) {
    static constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                            "May",       "June",     "July",     "August",
                                                            "September", "October",  "November", "December"};
    const std::tm now = utcTime(Clock::now());
    if (newTeacher)
        return {{"month_label", kMonths[std::size_t(now.tm_mon)]},
                {"month", {{"held", 0}, {"minutes", 0}, {"left", 0}}},
                {"reports", {{"to_write", 0}}}};
    return {{"month_label", kMonths[std::size_t(now.tm_mon)]},
            {"month", {{"held", 18}, {"minutes", 1125}, {"left", 9}}},
            {"reports", {{"to_write", 2}}}};
}

// Rings the student for a class. It does not build the day, so a teacher whose day has not been
// asked for yet gets 404.
ClassDay::Answer ClassDay::start(const std::string& teacher, int classId) {
    std::lock_guard lock(_mutex);
    const auto found = _days.find(teacher);
    if (found == _days.end()) return {404, error("Not found.")};
    for (Class& item : found->second.classes) {
        if (item.id != classId) continue;
        if (item.callId) {
            Call& running = _calls.at(*item.callId);
            moveOn(running);
            // Starting again returns the call there is with 200 instead of ringing twice, and this
            // includes a missed or declined one, which is rung again through act. For an ended
            // call, moveOn has set the class to "held" or "missed", so the check below refuses it.
            if (running.status != "ended") return {200, record(running)};
        }
        const auto now = Clock::now();
        // The first moment counts and the last does not: a 30-minute class at 12:00 can be started
        // from 11:50 until just before 12:30.
        const bool open =
            now >= item.startsAt - 10min && now < item.startsAt + std::chrono::minutes(item.minutes);
        if (item.status != "scheduled" || !open)
            return {400,
                    error("This class can't be started now. Classes open 10 minutes before they begin.")};
        Call call{_nextCall++, teacher, classId, "ringing"};
        call.ringStart = now;
        call.page = 1;
        item.callId = call.id;
        // The class counts as under way from the first ring, before anyone has answered.
        item.status = "in_class";
        _calls.emplace(call.id, call);
        return {201, record(_calls.at(call.id))};
    }
    return {404, error("Not found.")};
}

// Looking at a call is what moves it on, so a client that polls here sees the ringing turn into
// live, declined or missed.
ClassDay::Answer ClassDay::call(const std::string& teacher, int callId) {
    std::lock_guard lock(_mutex);
    Call* call = callOf(teacher, callId);
    if (!call) return {404, error("Not found.")};
    return {200, record(*call)};
}

// callOf has already moved the call on, so the checks see its current status. Refused actions
// return early with an error; the accepted ones other than the heartbeat fall through to the
// shared moveOn and record at the end.
ClassDay::Answer ClassDay::act(const std::string& teacher, int callId, const std::string& action,
                               const Json& body) {
    std::lock_guard lock(_mutex);
    Call* call = callOf(teacher, callId);
    if (!call) return {404, error("Not found.")};
    const auto now = Clock::now();
    if (action == "heartbeat") return {200, {{"ok", true}}};
    if (action == "end") {
        // Ringing, missed and declined calls can be ended as well; the class then becomes "missed"
        // because no one answered.
        if (call->status == "ended") return {400, error("This class has already ended.")};
        call->status = "ended";
        call->endedAt = now;
    } else if (action == "declined") {
        // Here the status becomes "ended" and the refusal is kept in outcome. A status of
        // "declined" means something else: the student turned the ringing call down. As this call
        // was answered, its class counts as held.
        if (call->status != "live") return {400, error("Only a live class can end as declined.")};
        call->status = "ended";
        call->outcome = "declined";
        call->endedAt = now;
    } else if (action == "ring") {
        if (call->status != "missed" && call->status != "declined")
            return {400, error("Ring again only when the student missed or declined the call.")};
        call->status = "ringing";
        // Restarting the ring time makes the student's delay count anew; with the old time the
        // call would be answered, declined or missed at once.
        call->ringStart = now;
        ++call->rings;
    } else if (action == "page") {
        const int page = intIn(body, "page", -1);
        if (page < 1 || page > 604) return {400, {{"page", {"Choose a page from 1 to 604."}}}};
        call->page = page;
        const auto script = body.find("script");
        // The script is optional, and without it the call keeps the one it has.
        if (script != body.end()) {
            if (!script->is_string() || (*script != "madani" && *script != "indopak"))
                return {400, {{"script", {"Choose madani or indopak."}}}};
            call->script = script->get<std::string>();
        }
    } else if (action == "mistake") {
        const int surah = intIn(body, "surah", -1);
        const int ayah = intIn(body, "ayah", -1);
        const auto kind = body.find("kind");
        if (surah < 1 || surah > 114 || ayah < 1) return {400, {{"ayah", {"That ayah doesn't exist."}}}};
        // The type is tested before get<std::string>(), which throws on anything but a string.
        if (kind == body.end() || !kind->is_string() || mistakeLabel(kind->get<std::string>()).empty())
            return {400, {{"kind", {"Choose a kind of mistake."}}}};
        // Mistake ids come from one counter for all calls, which lets removeMistake find one
        // without being told the call.
        call->mistakes.push_back({_nextMistake++, surah, ayah, kind->get<std::string>()});
    } else {
        return {404, error("Not found.")};
    }
    // After "end" or "declined" this is the step that carries the result over to the class.
    moveOn(*call);
    return {200, record(*call)};
}

// Fixed choices for the lesson form, the same for every teacher, so no lock is needed. The
// required parent note announced here is enforced by saveLesson, and the two have to change
// together.
Json ClassDay::lessonOptions() {
    Json qaidaLessons = Json::array();
    for (int i = 1; i <= 17; ++i) qaidaLessons.push_back("Lesson " + std::to_string(i));
    return {
        {"courses",
         {{{"id", 5},
           {"name", "Hifz"},
           {"mine", true},
           {"fields", {"book", "sabaq", "sabqi_manzil", "pages"}},
           {"books",
            {{{"id", 51}, {"name", "Mushaf (Madani)"}, {"lessons", nullptr}},
             {{"id", 52}, {"name", "Hifz revision plan"}, {"lessons", {"Juz 30 review", "Juz 29 review"}}}}}},
          {{"id", 6},
           {"name", "Tajweed"},
           {"mine", false},
           {"fields", nullptr},
           {"books",
            {{{"id", 61},
              {"name", "Tajweed rules"},
              {"lessons", {"Noon saakin", "Meem saakin", "Qalqalah", "Madd"}}}}}},
          {{"id", 7},
           {"name", "Noorani Qaida"},
           {"mine", true},
           {"fields", nullptr},
           {"books", {{{"id", 71}, {"name", "Noorani Qaida"}, {"lessons", qaidaLessons}}}}},
          {{"id", 8},
           {"name", "Nazra"},
           {"mine", false},
           {"fields", {"sabaq", "pages", "new_words", "reflection"}},
           {"books", nullptr}}}},
        {"default_course", 5},
        {"default_fields", {"book", "sabaq", "tajweed_rule", "pages"}},
        {"surahs", surahList()},
        {"rules", {{"parent_note_required", true}}}};
}

namespace {

// An ayah key as a comparable pair; nothing when it is not one of the Quran's.
std::optional<std::pair<int, int>> ayahOf(const Json& value) {
    // Reads "surah:ayah" text such as "2:14". A value that isn't a string or has no colon gives
    // nothing.
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    const auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    // stoi throws when there is no number or it is too large for an int, and both count as an
    // invalid key.
    try {
        const int surah = std::stoi(text.substr(0, colon));
        const int ayah = std::stoi(text.substr(colon + 1));
        // The ayah is checked against the length of its own surah: "1:7" is accepted and "1:8" is
        // not, since Al-Fatiha has seven ayahs.
        for (const auto& s : quranData().surahs)
            if (s.number == surah && ayah >= 1 && ayah <= s.ayahs) return std::pair{surah, ayah};
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// A missing key and a value of another type both give an empty string, so a number sent as "pages"
// is stored as empty text.
std::string textOf(const Json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// Collects all field errors before answering, so the form can show them together, and stores
// nothing while there are any. A second save replaces the whole earlier lesson. The call's status
// is not checked.
ClassDay::Answer ClassDay::saveLesson(const std::string& teacher, int callId, const Json& lesson) {
    std::lock_guard lock(_mutex);
    Call* call = callOf(teacher, callId);
    if (!call) return {404, error("Not found.")};
    Json errors = Json::object();
    const std::string from = textOf(lesson, "sabaq_from");
    const std::string to = textOf(lesson, "sabaq_to");
    // The range may be left out, but giving one end makes both necessary.
    if (!from.empty() || !to.empty()) {
        // The ends are compared as pairs, surah first: 2:20 to 3:1 is in order, while 2:20 to 2:5
        // is refused.
        const auto start = ayahOf(lesson.value("sabaq_from", Json()));
        const auto end = ayahOf(lesson.value("sabaq_to", Json()));
        if (!start || !end)
            errors["sabaq_from"] = {"Choose both ends of the Sabaq."};
        else if (*start > *end)
            errors["sabaq_from"] = {"The start comes after the end.", "Swap From and To."};
    }
    // Trimmed for the test only, so spaces alone are refused while the text is stored as it was
    // sent.
    if (trimmed(textOf(lesson, "homework")).empty()) errors["homework"] = {"This field is required."};
    if (trimmed(textOf(lesson, "parent_note")).empty())
        errors["parent_note"] = {"This academy asks for a note to the parent after every class."};
    if (!errors.empty()) return {400, errors};

    const auto numberOrNull = [&](const char* key) {
        const auto it = lesson.find(key);
        return it != lesson.end() && it->is_number_integer() ? *it : Json(nullptr);
    };
    // What the summary shows: the teacher's words, else the range or juz they chose.
    std::string sabaq = textOf(lesson, "sabaq");
    const Json juz = numberOrNull("sabaq_juz");
    // The teacher's own words win, then the juz, then the range. Juz 30 with a range starting at
    // 78:1 is shown as "Juz 30"; without the juz it would be "78:1 to 78:40".
    if (sabaq.empty() && !juz.is_null()) sabaq = "Juz " + std::to_string(juz.get<int>());
    if (sabaq.empty() && !from.empty()) sabaq = from + " to " + to;
    // Once this is set, today() reports the class's lesson as logged. The sabqi and manzil texts
    // are stored under two names, so the short keys that the seeded lesson uses are present here
    // too.
    call->lesson = {{"course_id", numberOrNull("course")},
                    {"book_id", numberOrNull("book")},
                    {"sabaq_from", from.empty() ? Json(nullptr) : Json(from)},
                    {"sabaq_to", to.empty() ? Json(nullptr) : Json(to)},
                    {"sabaq", sabaq},
                    {"book_lesson", textOf(lesson, "book_lesson")},
                    {"sabqi_juz", textOf(lesson, "sabqi_juz")},
                    {"manzil_juz", textOf(lesson, "manzil_juz")},
                    {"sabqi", textOf(lesson, "sabqi_juz")},
                    {"manzil", textOf(lesson, "manzil_juz")},
                    {"tajweed_rule", textOf(lesson, "tajweed_rule")},
                    {"new_words", textOf(lesson, "new_words")},
                    {"reflection", textOf(lesson, "reflection")},
                    {"pages", textOf(lesson, "pages")},
                    {"homework", textOf(lesson, "homework")},
                    {"remarks", textOf(lesson, "remarks")},
                    {"parent_note", textOf(lesson, "parent_note")}};
    // Unlike the course and book ids, which are null when absent, this key is left out altogether
    // without a whole number.
    if (!juz.is_null()) call->lesson["sabaq_juz"] = juz;
    return {200, record(*call)};
}

// Searches all of the teacher's calls, ended ones included. A mistake noted by another teacher
// gives false, just as an unknown id does.
bool ClassDay::removeMistake(const std::string& teacher, int mistakeId) {
    std::lock_guard lock(_mutex);
    for (auto& [id, call] : _calls) {
        if (call.teacher != teacher) continue;
        const auto it = std::find_if(call.mistakes.begin(), call.mistakes.end(),
                                     [mistakeId](const Mistake& m) { return m.id == mistakeId; });
        if (it == call.mistakes.end()) continue;
        call.mistakes.erase(it);
        return true;
    }
    return false;
}

}  // namespace demo
