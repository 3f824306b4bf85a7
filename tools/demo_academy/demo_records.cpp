// The teacher's records at an academy: students, timetable, reports, pay, standing and the office.
#include "demo_academy.h"
#include "demo_http.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace demo {

using namespace std::chrono_literals;

namespace {

constexpr std::chrono::hours kDay{24};
// Sets each warning's end date and, divided by kDay, the valid_days count sent to the app, so the
// two cannot drift apart.
constexpr std::chrono::hours kWarningLasts = 90 * kDay;

// Bilal joined Al-Huda this month: nothing is on his record yet and his pay is not set up.
bool isNewTeacher(const Account& teacher) {
    // Exact match, letter case included. The handlers test this right after teacherOf() to choose
    // between an empty answer and the sample records.
    return teacher.email == "bilal@huda.example";
}

// "November 2026" for the month `back` whole months before the current one.
std::string monthLabel(int back) {
    // Indexed by tm_mon, which counts from 0 for January, so the order of the names matters.
    static constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                            "May",       "June",     "July",     "August",
                                                            "September", "October",  "November", "December"};
    const std::tm now = utcTime(std::chrono::system_clock::now());
    // May go below zero here; the loop below brings it back into 0 to 11. It wraps in that
    // direction alone, so `back` must not be negative.
    int month = now.tm_mon - back;
    int year = now.tm_year + 1900;
    // One turn for each year crossed. In January 2026, back = 1 gives -1, then 11 and 2025:
    // "December 2025". With back = 14 it takes two turns, -14 to -2 to 10, and gives "November
    // 2024".
    while (month < 0) {
        month += 12;
        --year;
    }
    return std::string(kMonths[std::size_t(month)]) + " " + std::to_string(year);
}

// One weekly class. Weekdays count from 0 for Monday, which makes Friday 4. `minutes` is a Json so
// that a caller can send 45 or "45", and the app meets both forms.
Json slot(int weekday, const char* start, Json minutes, const char* student, const char* course) {
    return {{"teacher_weekday", weekday},
            {"teacher_start", start},
            {"minutes", std::move(minutes)},
            {"student", student},
            {"course", course}};
}

// The one list behind both the choices offered to the app and the check on a posted type, so a
// type added here is offered and accepted together.
const std::vector<std::pair<std::string, std::string>>& requestTypes() {
    static const std::vector<std::pair<std::string, std::string>> types = {{"leave", "Leave"},
                                                                           {"advance", "Salary advance"},
                                                                           {"letter", "Experience letter"},
                                                                           {"hours", "Change of hours"}};
    return types;
}

// Gives a pointer into the static list, which stays valid until the program ends, or null for a
// value that is not offered.
const std::pair<std::string, std::string>* requestType(const std::string& value) {
    for (const auto& type : requestTypes()) {
        if (type.first == value) return &type;
    }
    return nullptr;
}

Json requestTypesJson() {
    Json list = Json::array();
    for (const auto& [value, label] : requestTypes()) list.push_back({{"value", value}, {"label", label}});
    return list;
}

// Used for the list and for the answer to a new request, so both show a request in the same shape.
// Some keys are left out rather than sent as null, as noted below.
Json requestJson(const OfficeRequest& request) {
    Json object = Json::object();
    object["kind"] = "request";
    object["request_type"] = request.type;
    // The label needs both a known type and typeListed. Without either the key is absent, and the
    // app has just the raw type to go by.
    if (const auto* type = requestType(request.type); type && request.typeListed)
        object["request_type_label"] = type->second;
    object["status"] = request.status;
    object["status_label"] = request.statusLabel;
    object["text"] = request.text;
    object["created_at"] = request.createdAt;
    // Three outcomes: no key when replyGiven is false, null when it is true but there is no reply,
    // otherwise the text, which may be empty.
    if (request.replyGiven) object["reply"] = request.reply ? Json(*request.reply) : Json(nullptr);
    // Unlike the reply, this key is present in every answer, as null until the office has
    // answered.
    object["answered_at"] = request.answeredAt ? Json(*request.answeredAt) : Json(nullptr);
    return object;
}

// What a Noor teacher has asked the office for so far, newest first.
std::vector<OfficeRequest> seededRequests() {
    // Nothing sorts this list later, so the entries must be written newest first. The times become
    // fixed text when the list is made, so they age while the demo runs instead of moving with the
    // clock.
    return {
        {"leave", true, "pending", "Pending", "Leave on the 24th for a family wedding.", isoAgo(20h), true,
         std::nullopt, std::nullopt},
        {"hours", true, "review", "Under review",
         "Could my Tuesday classes start an hour later from next month?", isoAgo(4 * kDay + 2h), true,
         "We are checking the timetable with the students' families.", std::nullopt},
        {"advance", true, "approved", "Approved",
         "Could I have an advance on my salary this month? My laptop needs repairing.", isoAgo(41 * kDay),
         true, "Approved. It will be repaid over three months.", isoAgo(39 * kDay)},
        {"letter", true, "rejected", "Declined", "An experience letter for my visa application, please.",
         isoAgo(63 * kDay), false, std::nullopt, isoAgo(60 * kDay)},
        // A type the office has since stopped offering, so it carries no label.
        {"equipment", false, "done", "Done", "My headset has stopped working. Can the academy replace it?",
         isoAgo(95 * kDay), true, "A new headset was posted to you today.", isoAgo(93 * kDay)},
    };
}

// The class-rule documents Noor keeps; the holiday timetable is listed but its file was lost.
const char* ruleTitle(const std::string& id) {
    // The ids are compared as the text found in the url, so "011" is not "11". They must match the
    // ids that the class-rules list gives out; a null here becomes a 404.
    if (id == "11") return "Class etiquette";
    if (id == "12") return "Camera and dress code";
    if (id == "13") return "Tajweed marking guide";
    return nullptr;
}

// Parentheses delimit a PDF string and a backslash starts an escape, so an unescaped one would end
// or change the text. "A (b)" becomes "A \(b\)"; other bytes pass unchanged.
std::string pdfText(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// A one-page PDF showing `title` over `subtitle`, with a cross-reference table viewers can trust.
std::string onePagePdf(const std::string& title, const std::string& subtitle) {
    // The page's drawing commands. Each BT starts again from the page origin at the bottom left,
    // so both positions are absolute: the title at height 760 and the subtitle 30 points below it.
    const std::string content = "BT /F1 24 Tf 72 760 Td (" + pdfText(title) +
                                ") Tj ET\nBT /F1 12 Tf 72 730 Td (" + pdfText(subtitle) + ") Tj ET";
    // Position gives the object number: the first entry is object 1. References such as "5 0 R"
    // are written by hand, so reordering or inserting an entry means renumbering them.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    // The second line is a PDF comment made of bytes above 127, the usual sign to other programs
    // that the file is binary.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it is the byte where "N 0 obj" begins. The two
        // header lines are 9 and 6 bytes long, which puts object 1 at offset 15.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // The xref table starts here; startxref at the end of the file repeats this number so that a
    // viewer can find the table.
    const std::size_t table = pdf.size();
    // The count is one more than the objects, since entry 0 is the head of the free list. Five
    // objects give "0 6".
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[32];
        // A table entry must be exactly 20 bytes, as viewers jump to it by number. Ten digits, a
        // space, five digits, a space, "n", a space and the newline make 20; object 1 reads
        // "0000000015 00000 n ".
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    // Size counts entry 0 as well, so it must equal the number in the xref line. Root names object
    // 1, the catalog.
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(table) + "\n%%EOF\n";
    return pdf;
}

}  // namespace

// The gate that the handlers here pass first. On null the response has already been filled in, so
// the caller must return without replying again. A non-null result also means that
// academyOf(request) found an academy, which lets handlers use that pointer without a further
// test.
const Account* DemoAcademy::teacherOf(const httplib::Request& request, httplib::Response& response) {
    const AcademyInfo* academy = academyOf(request);
    const auto session = sessionOf(request);
    // A session still waiting for its code counts as not signed in. The account is looked up
    // within the request's own academy, by the email in the session.
    const Account* account =
        academy && session && !session->pendingCode ? accountOf(*academy, session->email) : nullptr;
    // An unknown academy, no session, a pending code and an unknown account all end in the same
    // 401.
    if (!account) {
        reply(response, 401, {{"detail", kNotSignedIn}});
        return nullptr;
    }
    // Signed in, but not as a teacher: refused, and the session stays valid.
    if (account->role != "teacher") {
        reply(response, 403, {{"detail", kNotPermitted}});
        return nullptr;
    }
    return account;
}

// Registers the read-only record pages. The handlers capture `this`, so the academy must outlive
// the serving of requests. Times are worked out anew for each request, so "25 minutes ago" stays
// true however long the demo runs.
void DemoAcademy::routeRecords() {
    _server->Get("/api/teach/students/",
                 [this](const httplib::Request& request, httplib::Response& response) {
                     const Account* teacher = teacherOf(request, response);
                     if (!teacher) return;
                     if (isNewTeacher(*teacher)) return reply(response, 200, {{"students", Json::array()}});
                     // The values vary in form on purpose of coverage: classes_a_week is a number
                     // for five students and the text "3" for one, and last_seen is null for one
                     // of them. Keep that mix when editing the sample.
                     reply(response, 200,
                           {{"students",
                             {{{"name", "Yusuf Ali"},
                               {"online", true},
                               {"course", "Hifz"},
                               {"classes_a_week", 5},
                               {"parent", "Ali Hassan"},
                               {"country", "United Kingdom"},
                               {"last_seen", isoAgo(0s)}},
                              {{"name", "Maryam Siddiqui"},
                               {"online", false},
                               {"course", "Tajweed"},
                               {"classes_a_week", "3"},
                               {"parent", "Sana Siddiqui"},
                               {"country", "Canada"},
                               {"last_seen", isoAgo(25min)}},
                              {{"name", "Ibrahim Okafor"},
                               {"online", false},
                               {"course", "Noorani Qaida"},
                               {"classes_a_week", 2},
                               {"parent", "Ngozi Okafor"},
                               {"country", "Nigeria"},
                               {"last_seen", nullptr}},
                              {{"name", "Zainab Rahimi"},
                               {"online", false},
                               {"course", "Nazra"},
                               {"classes_a_week", 4},
                               {"parent", "Farid Rahimi"},
                               {"country", "Germany"},
                               {"last_seen", isoAgo(5h)}},
                              {{"name", "Omar Farouk"},
                               {"online", true},
                               {"course", "Hifz revision"},
                               {"classes_a_week", 6},
                               {"parent", "Amal Farouk"},
                               {"country", "United States"},
                               {"last_seen", isoAgo(2min)}},
                              {{"name", "Hafsa Begum"},
                               {"online", false},
                               {"course", "Tajweed"},
                               {"classes_a_week", 3},
                               {"parent", "Rukhsana Begum"},
                               {"country", "Australia"},
                               {"last_seen", isoAgo(72h)}}}}});
                 });
    _server->Get("/api/teach/manual/", [this](const httplib::Request& request, httplib::Response& response) {
        // The account itself is not needed, since the manual is the same for the academy's
        // teachers; the call is here for its refusal of other callers.
        if (!teacherOf(request, response)) return;
        // Al-Huda has not written a manual: the app shows its own.
        if (academyOf(request)->hostLabel == "huda") return reply(response, 200, Json::object());
        // The blocks are spaced in different ways: a heading with a line directly under it, a line
        // break inside a paragraph, and two blank lines in a row. Evening out the newlines would
        // lose those cases.
        reply(response, 200,
              {{"manual",
                "## Welcome to Noor\n\n"
                "Our teachers hold every class through the app, so that families see the lesson log the same "
                "day.\n\n"
                "## Punctuality\nThis line of a heading block is not shown.\n\n"
                "Open the app ten minutes before your first class.\nIf you will be late, message the office "
                "first.\n\n\n"
                "## Families\n\n"
                "Speak to parents through Messages only. Never share your own phone number or social "
                "accounts."}});
    });
    _server->Get("/api/teach/calls/", [this](const httplib::Request& request, httplib::Response& response) {
        const Account* teacher = teacherOf(request, response);
        if (!teacher) return;
        if (isNewTeacher(*teacher)) return reply(response, 200, {{"calls", Json::array()}});
        // The two durations are Json because they may be a number, text or null, as the sample
        // calls below show.
        auto call = [](const char* student, std::chrono::seconds ago, const char* code, const char* status,
                       const char* label, Json minutes, Json planned) {
            return Json{{"student", student},
                        {"at", isoAgo(ago)},
                        {"code", code},
                        {"status", status},
                        {"status_label", label},
                        {"minutes", std::move(minutes)},
                        {"planned_minutes", std::move(planned)}};
        };
        // Listed newest first by hand. A missed call has null minutes, while a declined one still
        // carries 4; one answered call sends both durations as text.
        reply(response, 200,
              {{"calls",
                Json::array({call("Yusuf Ali", 3h, "K7Q-214", "ended", "Answered", 42, 45),
                             call("Maryam Siddiqui", 26h, "K7Q-209", "missed", "No answer", nullptr, 30),
                             call("Omar Farouk", 27h, "K7Q-208", "ended", "Answered", "30", "30"),
                             call("Zainab Rahimi", 50h, "K7Q-201", "declined", "Declined by student", 4, 45),
                             call("Hafsa Begum", 75h, "K7Q-197", "ended", "Answered", 44, 45)})}});
    });
    _server->Get("/api/teach/timetable/", [this](const httplib::Request& request,
                                                 httplib::Response& response) {
        const Account* teacher = teacherOf(request, response);
        if (!teacher) return;
        // The empty answer keeps the nested `taught` totals at zero, so their shape is the same as
        // in a full answer. It has no off_days key.
        if (isNewTeacher(*teacher))
            return reply(
                response, 200,
                {{"classes", Json::array()},
                 {"taught",
                  {{"week", {{"classes", 0}, {"minutes", 0}}}, {"month", {{"classes", 0}, {"minutes", 0}}}}},
                 {"classes_a_week", 0}});
        // Kept in the order the office entered them, not by time; Friday is the weekly day off, but
        // Omar's revision class stays on it.
        const Json classes = Json::array({
            slot(0, "17:30", 30, "Omar Farouk", "Hifz revision"),
            slot(0, "16:00", 45, "Yusuf Ali", "Hifz"),
            slot(0, "18:15", "45", "Maryam Siddiqui", "Tajweed"),
            slot(1, "19:00", 45, "Zainab Rahimi", "Nazra"),
            slot(1, "16:30", 30, "Ibrahim Okafor", "Noorani Qaida"),
            slot(2, "18:00", "45", "Hafsa Begum", "Tajweed"),
            slot(2, "16:00", 45, "Yusuf Ali", "Hifz"),
            slot(2, "17:00", 30, "Omar Farouk", "Hifz revision"),
            slot(3, "17:30", 45, "Zainab Rahimi", "Nazra"),
            slot(3, "16:00", "45", "Maryam Siddiqui", "Tajweed"),
            slot(5, "11:00", 30, "Ibrahim Okafor", "Noorani Qaida"),
            slot(4, "10:00", 30, "Omar Farouk", "Hifz revision"),
        });
        // The figures are written by hand, not added up from `classes`. classes_a_week has to be
        // kept equal to the number of slots above, 12, and the week's class count is sent as text
        // while the month's is a number.
        reply(response, 200,
              {{"classes", classes},
               {"taught",
                {{"week", {{"classes", "6"}, {"minutes", 330}}},
                 {"month", {{"classes", 24}, {"minutes", 1440}}}}},
               {"off_days", Json::array({4})},
               {"classes_a_week", 12}});
    });
    _server->Get("/api/teach/reports/", [this](const httplib::Request& request, httplib::Response& response) {
        const Account* teacher = teacherOf(request, response);
        if (!teacher) return;
        if (isNewTeacher(*teacher)) return reply(response, 200, {{"items", Json::array()}});
        // No comment yet is sometimes an absent field and sometimes an empty one.
        auto item = [](const char* student, std::optional<Json> qcComment, const char* status,
                       const char* label) {
            Json object = Json::object();
            object["student"] = {{"name", student}};
            // An empty optional leaves the key out, whereas an optional holding a null Json writes
            // null. Passing std::nullopt and Json(nullptr) therefore gives two different answers.
            if (qcComment) object["qc_comment"] = *qcComment;
            object["status"] = status;
            object["status_label"] = label;
            return object;
        };
        // Covers the comment field as absent, as text, as an empty string and as null. The reports
        // are for the month before the current one, hence monthLabel(1).
        reply(response, 200,
              {{"items", Json::array({item("Yusuf Ali", std::nullopt, "to_write", "To write"),
                                      item("Hafsa Begum", Json("Please add the Tajweed rules you covered."),
                                           "returned", "Returned by QC"),
                                      item("Maryam Siddiqui", Json(""), "to_write", "To write"),
                                      item("Zainab Rahimi", Json(nullptr), "submitted", "Waiting for QC"),
                                      item("Omar Farouk", Json("Clear and complete. Thank you."), "sent",
                                           "Sent to family")})},
               {"month_label", monthLabel(1)}});
    });
}

// Pay answers: the running estimate for the current month and the list of past payslips. Amounts
// appear as text in some places and as numbers in others, so a reader has to take both.
void DemoAcademy::routePay() {
    _server->Get("/api/teach/salary/live/",
                 [this](const httplib::Request& request, httplib::Response& response) {
                     const Account* teacher = teacherOf(request, response);
                     if (!teacher) return;
                     if (isNewTeacher(*teacher)) return reply(response, 200, {{"has_pay", false}});
                     // Yusuf's net is not worked out until his tax code is on file, so only the total shows.
                     const bool noNet = teacher->email == "yusuf@noor.example";
                     // Without a net, `net` is null and `total` is the number 1320; otherwise both
                     // are text. The day in `month` is fixed as 01, so a date in November 2026
                     // gives "2026-11-01".
                     reply(response, 200,
                           {{"has_pay", true},
                            {"estimate",
                             {{"currency", "GBP"},
                              {"net", noNet ? Json(nullptr) : Json("1184.50")},
                              {"total", noNet ? Json(1320) : Json("1250.00")},
                              {"classes", 38},
                              {"hours", "28.5"}}},
                            {"month", utcText(std::chrono::system_clock::now(), "%Y-%m-01")}});
                 });
    _server->Get("/api/teach/salary/", [this](const httplib::Request& request, httplib::Response& response) {
        const Account* teacher = teacherOf(request, response);
        if (!teacher) return;
        // has an empty list but still names a currency and a zero advance, so the keys match those
        // of a full answer.
        if (isNewTeacher(*teacher))
            return reply(response, 200,
                         {{"salaries", Json::array()}, {"advance_left", "0.00"}, {"currency", "USD"}});
        // `back` counts whole months before the current one and becomes the slip's label, so the
        // labels move on with the calendar while the amounts stay.
        auto payslip = [](int back, Json net, const char* status, const char* label) {
            return Json{{"label", monthLabel(back)},
                        {"currency", "GBP"},
                        {"net", std::move(net)},
                        {"status", status},
                        {"status_label", label}};
        };
        // Slips run from last month backwards. The middle one sends its net as the number 1187.5,
        // the others as text with two decimals.
        reply(response, 200,
              {{"salaries",
                Json::array({payslip(1, "1210.00", "approved", "Approved"),
                             payslip(2, 1187.5, "paid", "Paid"), payslip(3, "1242.00", "paid", "Paid")})},
               {"advance_left", "150.50"},
               {"currency", "GBP"}});
    });
}

// Complaints and warnings on the teacher's record. Both are sample lists with ages counted back
// from the moment of the request.
void DemoAcademy::routeStanding() {
    _server->Get("/api/teach/complaints/", [this](const httplib::Request& request,
                                                  httplib::Response& response) {
        const Account* teacher = teacherOf(request, response);
        if (!teacher) return;
        // A teacher with no complaints gets no list at all.
        if (isNewTeacher(*teacher)) return reply(response, 200, Json::object());
        // The three entries differ in their optional keys: the first has neither kind_label nor
        // resolution, the second has an empty resolution, and the third has both filled in.
        reply(response, 200,
              {{"complaints",
                Json::array(
                    {Json{{"subject", "Homework not set"},
                          {"status", "open"},
                          {"status_label", "Open"},
                          {"message", "Ibrahim's mother says no homework has been set for two weeks."},
                          {"created_at", isoAgo(2 * kDay + 5h)}},
                     Json{{"subject", "Camera switched off"},
                          {"kind_label", "Conduct"},
                          {"status", "review"},
                          {"status_label", "Under review"},
                          {"message", "A family says the camera was off for most of Thursday's class."},
                          {"resolution", ""},
                          {"created_at", isoAgo(9 * kDay + 3h)}},
                     Json{{"subject", "Class started late"},
                          {"kind_label", "Punctuality"},
                          {"status", "resolved"},
                          {"status_label", "Resolved"},
                          {"message", "The class on Monday began fifteen minutes after the set time."},
                          {"resolution",
                           "The teacher's connection had failed; the missed time was made up the next day."},
                          {"created_at", isoAgo(24 * kDay)}}})}});
    });
    _server->Get("/api/teach/warnings/", [this](const httplib::Request& request,
                                                httplib::Response& response) {
        const Account* teacher = teacherOf(request, response);
        if (!teacher) return;
        if (isNewTeacher(*teacher)) return reply(response, 200, {{"warnings", Json::array()}});
        // `active` is passed in and not worked out from `on`, so the two must be kept in step:
        // true for an age under 90 days, false beyond it.
        auto warning = [](bool active, const char* type, Json points, Json month,
                          std::optional<std::string> kind, std::chrono::hours on,
                          std::optional<std::string> reason) {
            Json object = Json::object();
            object["active"] = active;
            object["type"] = type;
            object["points"] = std::move(points);
            object["month"] = std::move(month);
            // The kind and, further down, the reason are left out when not given, while points and
            // month are sent as null.
            if (kind) object["kind_label"] = *kind;
            object["on"] = isoAgo(on);
            // isoAgo() counts back from now, so a negative age lies in the future. Given 10 days
            // ago: 10 - 90 = -80, an end 80 days ahead. Given 120 days ago: 30, an end 30 days
            // past.
            object["until"] = isoAgo(on - kWarningLasts);  // ahead of now while the warning is active
            if (reason) object["reason"] = *reason;
            return object;
        };
        reply(
            response, 200,
            {{"warnings",
              Json::array({warning(true, "leave", "2", monthLabel(1), "Unplanned leave", 10 * kDay,
                                   "Two classes missed without notice."),
                           warning(true, "letter", nullptr, nullptr, "Late to class", 34 * kDay,
                                   "Three classes started more than 5 minutes late."),
                           warning(false, "letter", nullptr, nullptr, std::nullopt, 120 * kDay, std::nullopt),
                           warning(false, "leave", 1, monthLabel(5), "Unplanned leave", 150 * kDay,
                                   "A class day missed without notice.")})},
             {"valid_days", kWarningLasts / kDay}});
    });
}

// Requests to the office, which a teacher can add to, and the class-rule documents. The request
// lists live in _officeRequests and are shared by the GET and POST handlers, so both reach them
// through requestsOf while holding _mutex.
void DemoAcademy::routeOffice() {
    // The caller holds _mutex. A teacher's list is made on first use.
    auto requestsOf = [this](const httplib::Request& request,
                             const Account& teacher) -> std::vector<OfficeRequest>& {
        // The academy is part of the key, so the same email at two academies has two lists.
        // try_emplace leaves an existing list alone and reports through `added` whether it has
        // just made one.
        const auto [it, added] =
            _officeRequests.try_emplace(academyOf(request)->hostLabel + "/" + teacher.email);
        // Seeding happens once per list, so requests sent later are not overwritten. A new
        // teacher's list stays empty until the first request is sent.
        if (added && !isNewTeacher(teacher)) it->second = seededRequests();
        // A reference into the shared map, to be used only while the caller still holds the lock.
        return it->second;
    };

    // requestsOf is captured by copy because it is a local of routeOffice(), which has returned by
    // the time a request arrives.
    _server->Get("/api/office/teach/requests/",
                 [this, requestsOf](const httplib::Request& request, httplib::Response& response) {
                     const Account* teacher = teacherOf(request, response);
                     if (!teacher) return;
                     Json list = Json::array();
                     {
                         // Held just while the requests are turned into Json; the reply is then
                         // built from that copy without the lock. The sign-in check comes before
                         // it.
                         std::lock_guard lock(_mutex);
                         for (const OfficeRequest& sent : requestsOf(request, *teacher))
                             list.push_back(requestJson(sent));
                     }
                     reply(response, 200, {{"requests", list}, {"types", requestTypesJson()}});
                 });

    _server->Post("/api/office/teach/requests/", [this, requestsOf](const httplib::Request& request,
                                                                    httplib::Response& response) {
        const Account* teacher = teacherOf(request, response);
        if (!teacher) return;
        // Without a usable body there are no fields to check, so this 400 comes alone, ahead of
        // the field errors.
        const auto body = objectBody(request);
        if (!body) return reply(response, 400, {{"detail", "JSON parse error."}});

        // Field errors are gathered together, as the academy's server reports them.
        Json errors = Json::object();
        std::string type;
        // A missing field and an explicit null get the same message.
        const auto typeField = body->find("request_type");
        if (typeField == body->end() || typeField->is_null()) {
            errors["request_type"] = Json::array({"This field may not be null."});
        } else {
            // A value that is not text is turned into its JSON form so that the message can quote
            // it: 7 gives "\"7\" is not a valid choice."
            type = typeField->is_string() ? typeField->get<std::string>() : typeField->dump();
            if (!requestType(type))
                errors["request_type"] = Json::array({"\"" + type + "\" is not a valid choice."});
        }
        const auto textField = body->find("text");
        // Text of another JSON type counts as empty and so gets the same error as a missing field.
        const std::string text = textField != body->end() && textField->is_string()
                                     ? textField->get<std::string>()
                                     : std::string();
        // Trimming is for the test alone: a text of spaces is refused, but an accepted one is
        // stored with its spaces as sent.
        if (trimmed(text).empty()) errors["text"] = Json::array({"Please tell the office what you need."});
        // Has to come after both checks. An empty object {} then returns an error for request_type
        // and one for text in the same answer.
        if (!errors.empty()) return reply(response, 400, errors);

        // Noor's teachers are still repaying the advance approved last month.
        if (type == "advance" && !isNewTeacher(*teacher))
            return reply(response, 400,
                         {{"detail",
                           "You still have a salary advance to repay. Ask the office before requesting "
                           "another."}});

        // typeListed is true because the type passed the check above. The reply is given but
        // empty, so the answer carries "reply": "" where the seeded pending request carries null.
        const OfficeRequest created{type,       true, "pending",     "Pending",   text,
                                    isoAgo(0s), true, std::string(), std::nullopt};
        {
            // Covers both finding the list and inserting into it, so two requests sent at once
            // cannot disturb each other.
            std::lock_guard lock(_mutex);
            auto& list = requestsOf(request, *teacher);
            // The front keeps the list newest first. If this is the teacher's first use of the
            // list, it is seeded before the insert, so the new request stands above the five
            // samples.
            list.insert(list.begin(), created);
        }
        // Answers from the local copy, so the shared list is not touched after the lock is
        // released.
        reply(response, 201, requestJson(created));
    });

    // Answers with a bare array, unlike the other lists here, which sit under a key of an object.
    // An academy without rules gets [].
    _server->Get(
        "/api/office/class-rules/", [this](const httplib::Request& request, httplib::Response& response) {
            if (!teacherOf(request, response)) return;
            // Al-Huda has not put up its class rules yet.
            if (academyOf(request)->hostLabel != "noor") return reply(response, 200, Json::array());
            auto document = [](int id, const char* title, const char* fileName, std::chrono::hours ago) {
                Json object = Json::object();
                object["id"] = id;
                object["title"] = title;
                // A null fileName leaves the key out, as for document 13, which has just its
                // title.
                if (fileName) object["file_name"] = fileName;
                object["uploaded_at"] = isoAgo(ago);
                // Must match the media route below, which takes the id back out of this path.
                object["url"] = "/media/class-rules/" + std::to_string(id) + "/";
                return object;
            };
            // Document 14 is listed with a url like the others, but ruleTitle() does not know its
            // id, so opening it gives a 404.
            reply(response, 200,
                  Json::array({document(11, "Class etiquette", "Class etiquette.pdf", 200 * kDay),
                               // Uploaded from a folder, so the name keeps its folders.
                               document(12, "Camera and dress code",
                                        "policies/2026/Camera and dress code.pdf", 75 * kDay),
                               document(13, "Tajweed marking guide", nullptr, 30 * kDay),
                               document(14, "Holiday timetable", "Holiday timetable.pdf", 6 * kDay)}));
        });

    // The group takes digits alone, and its text goes to ruleTitle() as it stands, with no
    // conversion to a number that could overflow.
    _server->Get(
        R"(/media/class-rules/(\d+)/)", [this](const httplib::Request& request, httplib::Response& response) {
            if (!teacherOf(request, response)) return;
            const AcademyInfo* academy = academyOf(request);
            // Another academy's teacher gets null here whatever the id, and so the same 404 as for
            // an unknown document.
            const char* title = academy->hostLabel == "noor" ? ruleTitle(request.matches[1].str()) : nullptr;
            if (!title) return reply(response, 404, {{"detail", "Not found."}});
            // The PDF is built afresh for each request from the title and the academy's name; no
            // file is read.
            response.set_content(onePagePdf(title, academy->name + " - for teachers"), "application/pdf");
        });
}

}  // namespace demo
