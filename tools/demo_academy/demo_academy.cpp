/*
 * Serves a demo academy over loopback HTTP. The constructor registers the routes on one httplib
 * server, start() binds it and runs it on a thread of its own, and stop() ends both. A request
 * first passes the pre-routing handler, which marks record answers for odd data and may delay
 * account answers; an academy route then finds its academy from the Host header and, where it
 * needs one, the session from X-Session-Token. Handlers run on the server's threads, so sessions,
 * the lookup code and the request counts are guarded by _mutex, while the demo switches are
 * atomics. _mutex is not recursive: code that holds it must not call a helper that locks it again.
 */
#include "demo_academy.h"

#include "demo_http.h"
#include "demo_odd_data.h"
#include "demo_quran.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace demo {
namespace {

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string randomToken() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    // Both ends are inclusive and sizeof counts the closing NUL: 37 - 2 = 35, the index of the
    // last character, '9'.
    std::uniform_int_distribution<int> pick(0, int(sizeof(kAlphabet)) - 2);
    std::string token(32, ' ');
    for (char& c : token) c = kAlphabet[pick(source)];
    return token;
}

// The steps open to a client that is not signed in. When a password was accepted and a code is
// still due, the extra entry marked is_pending tells the client to ask for that code.
Json flows(bool pendingCode) {
    Json list = Json::array({{{"id", "login"}}, {{"id", "signup"}}});
    if (pendingCode)
        list.push_back(
            {{"id", "mfa_authenticate"}, {"is_pending", true}, {"types", {"recovery_codes", "totp"}}});
    return list;
}

// The status is repeated inside the body, so callers must send 400 as the HTTP status too; `param`
// names the form field the message belongs to.
Json fieldError(const std::string& message, const std::string& code, const std::string& param) {
    return {{"status", 400},
            {"errors", Json::array({{{"message", message}, {"code", code}, {"param", param}}})}};
}

long long nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The body of a completed sign-in. `token` should come from newSession, since later requests are
// recognised only by tokens held in _sessions. With a code, a second entry joins the password in
// the list of methods used.
Json signedIn(const Account& account, const std::string& token, bool withCode) {
    Json methods = Json::array({{{"method", "password"}, {"at", nowSeconds()}, {"email", account.email}}});
    if (withCode) methods.push_back({{"method", "mfa"}, {"at", nowSeconds()}, {"type", "totp"}});
    return {{"status", 200},
            {"data",
             {{"user",
               {{"id", account.id},
                {"display", account.fullName},
                {"has_usable_password", true},
                {"email", account.email}}},
              {"methods", methods}}},
            {"meta", {{"is_authenticated", true}, {"session_token", token}}}};
}

// A missing key and a value of another type both give an empty string, so a login with "email": 5
// gets the same "required" error as one with no email.
std::string textIn(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

DemoAcademy::DemoAcademy() : _server(std::make_unique<httplib::Server>()) {
    // The logger runs after the handler has returned, so it can take _mutex even where the handler
    // held it. The _requestLog callback is called with _mutex held: it must not call requestsTo,
    // activeSessions or other methods that lock, or it would deadlock.
    _server->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        std::lock_guard lock(_mutex);
        ++_answered[request.path];
        if (_requestLog)
            _requestLog(request.method + " " + request.path + " " + std::to_string(response.status));
    });
    // Answers are compressed after the handlers run, so the odd data goes in as they reply.
    _server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        // rfind with position 0 can match only at the start, which makes it a prefix test that
        // does not search the rest of the path.
        const bool record = request.path.rfind("/api/teach/", 0) == 0 ||
                            request.path.rfind("/api/office/", 0) == 0 ||
                            request.path.rfind("/api/chat/", 0) == 0;
        // Assigned on every request, true or false, so that the mark left by a record request does
        // not carry over to a later account or call request.
        tlOddAnswer = _oddData && record;
        // The delay comes before routing, so refusals wait as long as successes do. /api/me/ is
        // not in this group and answers at once.
        const bool account =
            request.path.rfind("/_allauth/", 0) == 0 || request.path == "/api/academy/verify-code/";
        if (account && _slowAccounts > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(_slowAccounts.load()));
        // Unhandled lets httplib go on to the matching route; Handled would end the request here
        // with an empty answer.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // httplib tries handlers of a method in the order they were added, so if two patterns overlap
    // the one registered first wins.
    routeLookup();
    routeAccounts();
    routeAdmin();
    routeMedia();
    routeDownloads();
    routeRedirects();
    routeClasses();
    routeRecords();
    routePay();
    routeStanding();
    routeOffice();
    routeChat();
}

DemoAcademy::~DemoAcademy() {
    // The thread must be joined before the members go: handlers use them through `this`, and
    // destroying a joinable std::thread ends the program.
    stop();
}

int DemoAcademy::start(int port) {
    // Stopping waits for every open connection to fall idle for this long; a client's next request
    // after it opens a new one.
    _server->set_keep_alive_timeout(kIdleConnectionSeconds);
    // Binding happens on the caller's thread, before serving starts, so a port in use is reported
    // as an exception here and a free port picked for 0 is known at once.
    const int bound = port == 0 ? _server->bind_to_any_port("127.0.0.1")
                                : (_server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) throw std::runtime_error("cannot bind 127.0.0.1:" + std::to_string(port));
    // Set before the thread starts, because academyOf and the origin methods read _port without a
    // lock.
    _port = bound;
    // The wait that follows makes sure the server is running when start() returns. A stop()
    // straight afterwards then has a running server to end, and its join can finish.
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return _port;
}

void DemoAcademy::stop() {
    // Not joinable before start() and after an earlier stop(), so repeated calls do nothing, the
    // destructor's included.
    if (_thread.joinable()) {
        // Must come before the join, which waits for listen_after_bind to return. Do not call
        // stop() from a handler: the server waits for its handlers to finish, so the two would
        // wait for each other.
        _server->stop();
        _thread.join();
    }
}

std::string DemoAcademy::lookupOrigin() const {
    // No academy has this host, so academyOf gives null for it and the academy routes answer 404
    // here. The port is right only after start().
    return "http://127.0.0.1:" + std::to_string(_port);
}

std::string DemoAcademy::academyOrigin(const std::string& hostLabel) const {
    // Must keep the same form that academyOf compares with the Host header, or the academy could
    // not be reached at its own address.
    return "http://" + hostLabel + ".localhost:" + std::to_string(_port);
}

int DemoAcademy::activeSessions(const std::string& email) const {
    std::lock_guard lock(_mutex);
    // Sessions store the account's own email, which accountOf matched against a lower-case string,
    // so only the argument needs lowering. The academy is not part of the comparison.
    return int(std::count_if(_sessions.begin(), _sessions.end(),
                             [&](const auto& entry) { return entry.second.email == lower(email); }));
}

int DemoAcademy::expireSessions(const std::string& email) {
    std::lock_guard lock(_mutex);
    int ended = 0;
    for (auto it = _sessions.begin(); it != _sessions.end();) {
        if (it->second.email == lower(email)) {
            // The token is copied before the erase, which destroys the entry that `it` points to;
            // erase then returns the next entry to look at.
            _endedTokens.insert(it->first);
            it = _sessions.erase(it);
            ++ended;
        } else {
            ++it;
        }
    }
    return ended;
}

int DemoAcademy::requestsTo(const std::string& path) const {
    std::lock_guard lock(_mutex);
    // find leaves the map unchanged, while operator[] would add an entry for each path asked about
    // and cannot be used in a const method.
    const auto it = _answered.find(path);
    return it == _answered.end() ? 0 : it->second;
}

std::string DemoAcademy::lastLookupCode() const {
    std::lock_guard lock(_mutex);
    return _lastLookupCode;
}

const AcademyInfo* DemoAcademy::academyOf(const httplib::Request& request) const {
    // Browsers and clients may send the host in any case, so it is lowered; host labels in the
    // data must therefore be lower case. The port is part of the match: label "huda" on port 8080
    // needs exactly "huda.localhost:8080".
    const std::string host = lower(request.get_header_value("Host"));
    for (const AcademyInfo& academy : demoAcademies()) {
        if (host == academy.hostLabel + ".localhost:" + std::to_string(_port)) return &academy;
    }
    return nullptr;
}

const Account* DemoAcademy::accountOf(const AcademyInfo& academy, const std::string& email) const {
    for (const Account& account : academy.accounts) {
        // Only the input is lowered, so an account whose email in the data has capitals would not
        // be found.
        if (account.email == lower(email)) return &account;
    }
    return nullptr;
}

// Takes _mutex itself, so the caller must have released it. Returns the token the client has to
// send back as X-Session-Token.
std::string DemoAcademy::newSession(const std::string& email, bool pendingCode) {
    std::lock_guard lock(_mutex);
    std::string token = randomToken();
    _sessions[token] = {email, pendingCode};
    return token;
}

std::optional<DemoAcademy::ServerSession> DemoAcademy::sessionOf(const httplib::Request& request) const {
    std::lock_guard lock(_mutex);
    const auto it = _sessions.find(request.get_header_value("X-Session-Token"));
    if (it == _sessions.end()) return std::nullopt;
    // Returned as a copy, so the handler can go on using it after the lock is released, even if
    // expireSessions erases the entry meanwhile. A request without the header gives an empty
    // token, which matches none of the 32-character ones.
    return it->second;
}

void DemoAcademy::routeLookup() {
    _server->Get("/api/academy/verify-code/", [this](const httplib::Request& request,
                                                     httplib::Response& response) {
        const std::string code = trimmed(request.get_param_value("code"));
        {
            std::lock_guard lock(_mutex);
            // Kept before trimming and checking, so lastLookupCode shows what really arrived, even
            // for a code that is then refused.
            _lastLookupCode = request.get_param_value("code");
        }
        if (code.empty()) return reply(response, 400, {{"code", {"This field is required."}}});
        for (const AcademyInfo& academy : demoAcademies()) {
            // Case is ignored on both sides, so "ab12" finds an academy whose code is "AB12".
            if (lower(academy.code) != lower(code)) continue;
            // The logo and the colour are sent as null when the academy has none, so both keys are
            // present in each successful answer.
            return reply(response, 200,
                         {{"name", academy.name},
                          {"login_url", academyOrigin(academy.hostLabel) + "/accounts/login/"},
                          {"logo", academy.logo ? Json(*academy.logo) : Json(nullptr)},
                          {"brand_color", academy.brandColor ? Json(*academy.brandColor) : Json(nullptr)}});
        }
        reply(response, 404, {{"detail", "No academy uses that code."}});
    });
}

void DemoAcademy::routeAccounts() {
    const std::string auth = "/_allauth/app/v1/auth";

    _server->Post(auth + "/login", [this](const httplib::Request& request, httplib::Response& response) {
        const AcademyInfo* academy = academyOf(request);
        if (!academy) return reply(response, 404, {{"detail", "Not found."}});
        // A client that sends a token with its login is told about that token first: 410 when it
        // is no longer known, so it can be dropped, and 409 when it is live, a session still
        // waiting for its code included.
        if (request.has_header("X-Session-Token")) {
            if (!sessionOf(request))
                return reply(response, 410,
                             {{"status", 410},
                              {"data", {{"flows", flows(false)}}},
                              {"meta", {{"is_authenticated", nullptr}}}});
            return reply(response, 409,
                         {{"status", 409},
                          {"errors", {{{"message", "You are already signed in."}, {"code", "conflict"}}}}});
        }
        // A body that cannot be used counts as an empty object and ends in the "required" answer
        // for the email.
        const Json body = objectBody(request).value_or(Json::object());
        const std::string email = trimmed(textIn(body, "email"));
        // Unlike the email, the password is not trimmed: spaces are part of it.
        const std::string password = textIn(body, "password");
        if (email.empty())
            return reply(response, 400, fieldError("This field is required.", "required", "email"));
        if (password.empty())
            return reply(response, 400, fieldError("This field is required.", "required", "password"));

        const Account* account = accountOf(*academy, email);
        // An unknown email and a wrong password get the same answer, so the reply does not tell
        // which of them was wrong.
        if (!account || account->password != password)
            return reply(response, 400,
                         fieldError("The email address and/or password you specified are not correct.",
                                    "email_password_mismatch", "password"));
        // The password is right but a code is still due. The client gets a 401 with the token of a
        // pending session, which the two-step route below accepts and /api/me/ refuses.
        if (account->twoStepCode) {
            const std::string pending = newSession(account->email, true);
            return reply(response, 401,
                         {{"status", 401},
                          {"data", {{"flows", flows(true)}}},
                          {"meta", {{"is_authenticated", false}, {"session_token", pending}}}});
        }
        reply(response, 200, signedIn(*account, newSession(account->email, false), false));
    });

    _server->Post(
        auth + "/2fa/authenticate", [this](const httplib::Request& request, httplib::Response& response) {
            const AcademyInfo* academy = academyOf(request);
            if (!academy) return reply(response, 404, {{"detail", "Not found."}});
            const auto session = sessionOf(request);
            if (!session)
                return reply(response, 410,
                             {{"status", 410},
                              {"data", {{"flows", flows(false)}}},
                              {"meta", {{"is_authenticated", nullptr}}}});
            // The account is looked up at the academy of this host, so a pending token sent to an
            // academy without that email ends in the 409 below.
            const Account* account = accountOf(*academy, session->email);
            if (!session->pendingCode || !account)
                return reply(
                    response, 409,
                    {{"status", 409},
                     {"errors", {{{"message", "No sign-in is waiting for a code."}, {"code", "conflict"}}}}});

            const Json body = objectBody(request).value_or(Json::object());
            const std::string code = textIn(body, "code");
            if (code.empty())
                return reply(response, 400, fieldError("This field is required.", "required", "code"));
            // Either the two-step code or the recovery code will do, and neither is used up. A
            // wrong code leaves the pending session in place, so the client can try again with the
            // same token.
            if (code != account->twoStepCode && code != account->recoveryCode)
                return reply(response, 400, fieldError("Incorrect code.", "incorrect_code", "code"));

            // The pending token stops working; the signed-in session gets a new one.
            {
                // The lock lives only in this block, because newSession below takes _mutex again.
                std::lock_guard lock(_mutex);
                const std::string old = request.get_header_value("X-Session-Token");
                _sessions.erase(old);
                _endedTokens.insert(old);
            }
            reply(response, 200, signedIn(*account, newSession(account->email, false), true));
        });

    _server->Delete(auth + "/session", [this](const httplib::Request& request, httplib::Response& response) {
        if (!academyOf(request)) return reply(response, 404, {{"detail", "Not found."}});
        const std::string token = request.get_header_value("X-Session-Token");
        std::lock_guard lock(_mutex);
        // One erase both checks and removes, under a single lock: of two sign-outs with the same
        // token, one gets the 401 and the other the 410.
        if (_sessions.erase(token) == 0)
            return reply(response, 410,
                         {{"status", 410},
                          {"data", {{"flows", flows(false)}}},
                          {"meta", {{"is_authenticated", nullptr}}}});
        _endedTokens.insert(token);
        // A successful sign-out answers 401: the session is no longer authenticated.
        reply(
            response, 401,
            {{"status", 401}, {"data", {{"flows", flows(false)}}}, {"meta", {{"is_authenticated", false}}}});
    });

    _server->Get("/api/me/", [this](const httplib::Request& request, httplib::Response& response) {
        const AcademyInfo* academy = academyOf(request);
        if (!academy) return reply(response, 404, {{"detail", "Not found."}});
        const auto session = sessionOf(request);
        // A session still waiting for its code counts as not signed in, and so does one whose
        // email has no account at this academy.
        const Account* account =
            session && !session->pendingCode ? accountOf(*academy, session->email) : nullptr;
        if (!account) return reply(response, 401, {{"detail", kNotSignedIn}});
        reply(response, 200,
              {{"id", account->id},
               {"email", account->email},
               {"full_name", account->fullName},
               {"role", account->role},
               {"role_label", account->roleLabel},
               {"academy", academy->name}});
    });
}

void DemoAcademy::routeMedia() {
    // Academy images, by plain file name only.
    _server->Get(R"(/media/([a-z0-9-]+\.png))", [this](const httplib::Request& request,
                                                       httplib::Response& response) {
        if (!academyOf(request)) return reply(response, 404, {{"detail", "Not found."}});
        // The route's pattern allows no slash and no dot except the one before "png", so the name
        // cannot lead out of DEMO_MEDIA_DIR. Binary mode keeps Windows from translating line
        // endings inside the image.
        std::ifstream file(std::string(DEMO_MEDIA_DIR) + "/" + request.matches[1].str(), std::ios::binary);
        if (!file) return reply(response, 404, {{"detail", "Not found."}});
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        response.set_content(bytes, "image/png");
    });
}

// Used both in the manifest and for the download route, so the two agree. The constructor reads
// it, so a DemoAcademy must not be created while another source file's globals are being
// initialised.
const std::string DemoAcademy::kInstallerName = "TilavoTeacher-Setup-1.1.0.exe";

std::size_t DemoAcademy::installerSize() {
    // 3,145,728 bytes, announced as the length before the first piece is sent.
    return 3 * 1024 * 1024;
}

void DemoAcademy::routeDownloads() {
    // The maker's download location: the update manifest and the installers it names.
    _server->Get("/media/downloads/latest.json", [](const httplib::Request&, httplib::Response& response) {
        reply(response, 200,
              {{"version", "1.1.0+12"},
               {"apps", {{"teacher", kInstallerName}, {"student", "TilavoStudent-Setup-1.1.0.exe"}}},
               {"notes",
                "Class reminders now name the student, and the Mushaf opens at the page you last taught. "
                "Messages load faster on slow connections."}});
    });
    _server->Get(
        "/media/downloads/" + kInstallerName, [this](const httplib::Request&, httplib::Response& response) {
            const std::size_t size = installerSize();
            // Read once per download, so changing the switch affects only later ones. _holdAt is
            // read again for each piece instead, which lets a held download be released while it
            // runs.
            const bool broken = _brokenDownloads;
            // Streamed in pieces, slowly enough for the progress bar to be seen.
            response.set_content_provider(
                size, "application/octet-stream",
                [this, size, broken](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    // Returning false drops the connection after 1,572,864 of the announced bytes,
                    // so the client sees a body that is too short.
                    if (broken && offset >= size / 2) return false;
                    // Without this a held download would go on being asked for data while stop()
                    // waits for it.
                    if (!_server->is_running()) return false;
                    // A share of 0.5 holds at byte 1,572,864. A share of 1 gives the full size,
                    // and the `hold < size` test below then switches holding off.
                    const auto hold = std::size_t(double(size) * _holdAt);
                    if (offset >= hold && hold < size) {
                        // Nothing is written, so the next call comes with the same offset; the
                        // sleep keeps that from becoming a busy loop.
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        return true;  // asked again shortly
                    }
                    std::size_t room = std::min<std::size_t>(length, 96 * 1024);
                    // Shortens the last piece to end exactly at the hold point. With a share of
                    // 0.1 the hold is at 314,572: three full pieces reach 294,912, and the fourth
                    // is cut to 19,660 bytes.
                    if (offset < hold) room = std::min(room, hold - offset);
                    std::string piece(room, '\0');
                    // Each byte depends only on its position in the file, so the content is the
                    // same however it is cut into pieces: byte 0 is 0, byte 9 is 279 % 251 = 28.
                    for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = char((offset + i) * 31 % 251);
                    // The whole file takes 32 pieces of 96 KiB, so about two seconds at this pace.
                    std::this_thread::sleep_for(std::chrono::milliseconds(60));
                    return sink.write(piece.data(), piece.size());
                });
        });
}

void DemoAcademy::routeRedirects() {
    // Academy addresses that moved to another origin: a client that followed them would carry its
    // headers, the session token included, to a host that is not the academy.
    _server->Get("/api/demo/moved/", [this](const httplib::Request& request, httplib::Response& response) {
        if (!academyOf(request)) return reply(response, 404, {{"detail", "Not found."}});
        response.set_redirect(lookupOrigin() + "/demo/moved-here/", 302);
    });
    _server->Get("/api/demo/moved-to-silence/",
                 [this](const httplib::Request& request, httplib::Response& response) {
                     if (!academyOf(request)) return reply(response, 404, {{"detail", "Not found."}});
                     response.set_redirect(lookupOrigin() + "/demo/silence/", 302);
                 });
    // Counts arrivals, and separately those that brought a session token. A client that does not
    // follow the redirects leaves both counters at 0.
    auto target = [this](const httplib::Request& request, httplib::Response& response) {
        ++_redirectTargetHits;
        if (request.has_header("X-Session-Token")) ++_tokensAtRedirectTarget;
        reply(response, 401, {{"detail", kNotSignedIn}});
    };
    _server->Get("/demo/moved-here/", target);
    // `target` is copied into the handler because the local one is gone when routeRedirects
    // returns. It runs after the wait, so a hit here is counted only when the silence ends.
    _server->Get("/demo/silence/",
                 [this, target](const httplib::Request& request, httplib::Response& response) {
                     // Answers only after two minutes (or when the server stops).
                     const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
                     // Sleeps in short steps so that stop() is held up by about 50 ms, not by the
                     // rest of the two minutes.
                     while (_server->is_running() && std::chrono::steady_clock::now() < until)
                         std::this_thread::sleep_for(std::chrono::milliseconds(50));
                     target(request, response);
                 });
}

void DemoAcademy::routeClasses() {
    // A teacher's calls and classes are theirs alone, at their own academy.
    auto teacherKey = [this](const httplib::Request& request, const Account& teacher) {
        // Gives keys such as "huda/<email>", so the same email at two academies has separate
        // classes. An academy must be found here, so call this only after teacherOf has returned a
        // teacher.
        return academyOf(request)->hostLabel + "/" + teacher.email;
    };
    auto send = [](httplib::Response& response, const ClassDay::Answer& answer) {
        reply(response, answer.status, answer.body);
    };
    // [=, this] copies the helpers teacherKey and send into the handler, which outlives this
    // method's locals.
    _server->Get("/api/teach/today/", [=, this](const httplib::Request& request,
                                                httplib::Response& response) {
        const Account* teacher = teacherOf(request, response);
        // teacherOf has already written the refusal, so the handler must return without replying
        // again.
        if (!teacher) return;
        // One academy has a day and a time zone of its own; the others share the second set.
        const bool huda = academyOf(request)->hostLabel == "huda";
        reply(response, 200,
              _classes.today(teacherKey(request, *teacher), huda, huda ? "Asia/Karachi" : "Europe/London"));
    });
    _server->Get("/api/teach/summary/",
                 [=, this](const httplib::Request& request, httplib::Response& response) {
                     const Account* teacher = teacherOf(request, response);
                     if (!teacher) return;
                     // The summary depends on the academy alone, so its teachers see the same
                     // figures.
                     reply(response, 200, _classes.summary(academyOf(request)->hostLabel == "huda"));
                 });
    _server->Post(R"(/api/teach/sessions/(\d+)/start/)", [=, this](const httplib::Request& request,
                                                                   httplib::Response& response) {
        const Account* teacher = teacherOf(request, response);
        if (!teacher) return;
        send(response, _classes.start(teacherKey(request, *teacher), std::stoi(request.matches[1])));
    });
    _server->Get(
        R"(/api/calls/(\d+)/)", [=, this](const httplib::Request& request, httplib::Response& response) {
            const Account* teacher = teacherOf(request, response);
            if (!teacher) return;
            send(response, _classes.call(teacherKey(request, *teacher), std::stoi(request.matches[1])));
        });
    // The pattern lists the actions act can receive; another word matches no route here.
    _server->Post(R"(/api/calls/(\d+)/(end|declined|ring|page|mistake|heartbeat)/)",
                  [=, this](const httplib::Request& request, httplib::Response& response) {
                      const Account* teacher = teacherOf(request, response);
                      if (!teacher) return;
                      // An action may be posted without a body, so a missing one becomes an empty
                      // object. Saving a lesson below does need its body and answers 400 without
                      // it.
                      const Json body = objectBody(request).value_or(Json::object());
                      send(response, _classes.act(teacherKey(request, *teacher),
                                                  std::stoi(request.matches[1]), request.matches[2], body));
                  });
    _server->Get("/api/teach/lesson-options/",
                 [=, this](const httplib::Request& request, httplib::Response& response) {
                     if (!teacherOf(request, response)) return;
                     // The student is required but not passed on: the options are the same for
                     // each of them.
                     if (request.get_param_value("student").empty())
                         return reply(response, 400, {{"student", {"This field is required."}}});
                     reply(response, 200, ClassDay::lessonOptions());
                 });
    _server->Post(R"(/api/calls/(\d+)/lesson/)",
                  [=, this](const httplib::Request& request, httplib::Response& response) {
                      const Account* teacher = teacherOf(request, response);
                      if (!teacher) return;
                      const auto body = objectBody(request);
                      if (!body) return reply(response, 400, {{"detail", "JSON parse error."}});
                      send(response, _classes.saveLesson(teacherKey(request, *teacher),
                                                         std::stoi(request.matches[1]), *body));
                  });
    // The Quran text service, by Mushaf page (on the lookup origin, like the maker's other hosts).
    _server->Get(R"(/api/v4/verses/by_page/(\d+))",
                 [](const httplib::Request& request, httplib::Response& response) {
                     const int page = std::stoi(request.matches[1]);
                     // The Mushaf has 604 pages, so 0 and 605 are both refused.
                     if (page < 1 || page > 604) return reply(response, 404, {{"detail", "Not found."}});
                     reply(response, 200, versesByPage(page));
                 });
    _server->Delete(
        R"(/api/mistakes/(\d+)/)", [=, this](const httplib::Request& request, httplib::Response& response) {
            const Account* teacher = teacherOf(request, response);
            if (!teacher) return;
            if (!_classes.removeMistake(teacherKey(request, *teacher), std::stoi(request.matches[1])))
                return reply(response, 404, {{"detail", "Not found."}});
            // A 204 has no body, so the status is set directly and reply is not used.
            response.status = 204;
        });
}

void DemoAcademy::routeAdmin() {
    // What the simulated student does when rung: "answers" (after a few seconds), "declines" or
    // "ignores" (the call is missed).
    // The room service's side of the demo: the rooms live calls need, and word that one exists.
    _server->Get("/demo/rooms", [this](const httplib::Request&, httplib::Response& response) {
        reply(response, 200, _classes.rooms());
    });
    _server->Post(R"(/demo/rooms/(\d+)/ready)",
                  [this](const httplib::Request& request, httplib::Response& response) {
                      _classes.markRoomReady(std::stoi(request.matches[1]));
                      reply(response, 200, {{"ready", true}});
                  });
    _server->Post("/demo/student", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string answers = request.get_param_value("answers");
        if (answers == "answers")
            _classes.setStudentAnswers(StudentAnswers::answers);
        else if (answers == "declines")
            _classes.setStudentAnswers(StudentAnswers::declines);
        else if (answers == "ignores")
            _classes.setStudentAnswers(StudentAnswers::ignores);
        else
            return reply(response, 400, {{"answers", {"Choose answers, declines or ignores."}}});
        reply(response, 200, {{"answers", answers}});
    });
    // Fills every record with the hardest well-typed data ("on=1"), or back to the usual ("on=0").
    _server->Post("/demo/odd-data", [this](const httplib::Request& request, httplib::Response& response) {
        // Anything other than "1" switches it off, a missing value included. The pre-routing
        // handler reads the switch, so it takes effect from the next record request.
        setOddData(request.get_param_value("on") == "1");
        reply(response, 200, {{"odd_data", bool(_oddData)}});
    });
    // Lets a developer break the update download: "broken" cuts it off halfway, "stall" stops
    // sending halfway and keeps the connection open, "ok" serves it whole again.
    _server->Post("/demo/downloads", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string mode = request.get_param_value("mode");
        // Checked before anything is set, so an unknown mode leaves the current one in force.
        if (mode != "broken" && mode != "stall" && mode != "ok")
            return reply(response, 400, {{"mode", {"Choose broken, stall or ok."}}});
        // Each mode sets both switches, so choosing one clears the other. Going from "stall" to
        // "ok" moves the hold point to the end, and downloads waiting there carry on.
        setBrokenDownloads(mode == "broken");
        holdDownloadsAt(mode == "stall" ? 0.5 : 1.0);
        reply(response, 200, {{"mode", mode}});
    });

    // Lets a developer watch the signed-out flow: ends every session of one account.
    _server->Post("/demo/expire-sessions",
                  [this](const httplib::Request& request, httplib::Response& response) {
                      const std::string email = request.get_param_value("email");
                      if (email.empty())
                          return reply(response, 400, {{"email", {"This field is required."}}});
                      // Sessions waiting for a code are ended and counted too; an email without
                      // sessions gives 0. The client notices at its next request, when its token
                      // is no longer found.
                      reply(response, 200, {{"ended", expireSessions(email)}});
                  });
}

}  // namespace demo
