#pragma once

#include "demo_http.h"
#include "demo_video.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace demo {

// How the simulated student and the call behave over time.
struct CallTimings {
    std::chrono::milliseconds answerAfter{std::chrono::seconds(6)};  // ringing until the student answers
    std::chrono::milliseconds missAfter{std::chrono::seconds(30)};   // ringing unanswered until missed
    std::chrono::milliseconds dropEvery{std::chrono::seconds(90)};   // the student's connection drops...
    std::chrono::milliseconds dropFor{std::chrono::seconds(8)};      // ...for this long, then is back
    std::chrono::milliseconds overtime{std::chrono::minutes(15)};    // a live call ends by itself this late
};

// What the simulated student does when rung.
enum class StudentAnswers { answers, declines, ignores };

// A teacher's day of classes placed around the time it was first asked for, and the calls of the
// classes started from it, moving on by themselves as time passes. Thread-safe.
class ClassDay {
public:
    ClassDay() = default;

    void setTimings(const CallTimings& timings);
    void setStudentAnswers(StudentAnswers answers);
    // Days made from now on hold 30 classes: the usual seven and a full timetable around them.
    void setBusyDay(bool on);
    // Moves a live call's start back by `seconds`, as if it had been running that much longer.
    void runLonger(int callId, int seconds);
    // Starts a teacher's day afresh, around the next time it is asked for.
    void restartDay(const std::string& teacher);

    // "/api/teach/today/" and "/api/teach/summary/" of a teacher (`teacher` names them uniquely).
    Json today(const std::string& teacher, bool newTeacher, const std::string& timezone);
    Json summary(bool newTeacher);

    // Starts a class: the new (or running) call's record, or an error answer with its status.
    struct Answer {
        int status = 200;
        Json body;
    };
    Answer start(const std::string& teacher, int classId);
    Answer call(const std::string& teacher, int callId);
    Answer act(const std::string& teacher, int callId, const std::string& action, const Json& body);
    bool removeMistake(const std::string& teacher, int mistakeId);

    // Live calls get a room of this service (none: their video is "not_configured"). A call's
    // video is handed out once its room exists.
    void setVideoService(std::optional<VideoService> service);
    void markRoomReady(int callId);
    // The rooms live calls need, each with its url and a token, for whoever makes and joins them.
    Json rooms();

    // The lesson log's options for a student; the same courses for everyone here.
    static Json lessonOptions();
    // Saves a lesson on a call after checking it as the academy would: the updated call record,
    // or field messages (400).
    Answer saveLesson(const std::string& teacher, int callId, const Json& lesson);

private:
    using Clock = std::chrono::system_clock;

    struct Mistake {
        int id;
        int surah;
        int ayah;
        std::string kind;
    };
    struct Call {
        Call(int callId, std::string owner, int ofClass, std::string state)
            : id(callId), teacher(std::move(owner)), classId(ofClass), status(std::move(state)) {}
        int id;
        std::string teacher;
        int classId;
        std::string status;  // ringing, live, missed, declined, ended
        int rings = 1;
        Clock::time_point ringStart = {};
        std::optional<Clock::time_point> liveSince = std::nullopt;
        std::optional<Clock::time_point> endedAt = std::nullopt;
        bool answered = false;
        std::string outcome = {};
        int page = 1;
        std::string script = "madani";
        std::vector<Mistake> mistakes = {};
        Json lesson = nullptr;
    };
    struct Class {
        int id;
        Clock::time_point startsAt;
        int minutes;
        std::string status;
        std::string student;
        int studentId;
        std::string course;
        std::string kind;
        bool online;
        std::string familyTz;
        int familyOffsetHours;
        std::optional<int> askedToCall;
        std::optional<int> callId;
    };
    struct Day {
        std::vector<Class> classes;
    };

    Day& dayOf(const std::string& teacher, bool newTeacher);
    void moveOn(Call& call);
    Json record(Call& call);
    const PrivateRoom& roomOf(int callId);
    Class* classOf(const Call& call);
    Call* callOf(const std::string& teacher, int callId);

    std::mutex _mutex;
    CallTimings _timings;
    StudentAnswers _answers = StudentAnswers::answers;
    bool _busyDay = false;
    std::map<std::string, Day> _days;
    std::map<int, Call> _calls;
    int _nextCall = 880;
    std::optional<VideoService> _video;
    std::set<int> _readyRooms;
    std::map<int, PrivateRoom> _roomOfCall;  // made on first use
    int _nextMistake = 5000;
};

// The labels of the mistake kinds the Mushaf offers.
std::string mistakeLabel(const std::string& kind);

}  // namespace demo
