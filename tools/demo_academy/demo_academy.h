#pragma once

#include "demo_chat.h"
#include "demo_classes.h"
#include "demo_data.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace demo {

// One of a teacher's requests to the office, as the office has left it.
struct OfficeRequest {
    std::string type;
    bool typeListed = true;  // older requests may carry a type the office no longer offers
    std::string status;
    std::string statusLabel;
    std::string text;
    std::string createdAt;
    bool replyGiven = true;  // some answers carry no reply field at all
    std::optional<std::string> reply;
    std::optional<std::string> answeredAt;
};

// A believable academy over real HTTP: the maker's academy-code lookup plus each academy's account
// and record endpoints, on one loopback port. Academies answer only on their own host name
// (<label>.localhost:<port>), as a real deployment with one origin per academy would.
class DemoAcademy {
public:
    static constexpr int kIdleConnectionSeconds = 1;

    DemoAcademy();
    ~DemoAcademy();
    DemoAcademy(const DemoAcademy&) = delete;
    DemoAcademy& operator=(const DemoAcademy&) = delete;

    // Binds to 127.0.0.1 on `port` (0 picks a free one) and serves on a thread of its own.
    // Returns the bound port; throws std::runtime_error when the port cannot be bound.
    int start(int port = 0);
    void stop();

    int port() const { return _port; }
    std::string lookupOrigin() const;                               // http://127.0.0.1:<port>
    std::string academyOrigin(const std::string& hostLabel) const;  // http://<label>.localhost:<port>

    // Live session tokens of an account (signed in or waiting for the two-step code).
    int activeSessions(const std::string& email) const;
    // Ends every session of an account, as an expiry on the server would. Returns how many ended.
    int expireSessions(const std::string& email);
    // The installer download: whole, or cut short after half of its announced length.
    void setBrokenDownloads(bool broken) { _brokenDownloads = broken; }
    // Holds every installer download once this share of it has been sent, until set back to 1.
    void holdDownloadsAt(double share) { _holdAt = share; }
    // Answers the academy lookup and the account requests only after this long (0: at once), so
    // that their busy states can be looked at.
    void setSlowAccounts(std::chrono::milliseconds delay) { _slowAccounts = int(delay.count()); }
    // Today's classes and their calls, for tests and the tour to steer the simulated student.
    ClassDay& classes() { return _classes; }
    // How long the chat's simulated office, students and parents take to read and to answer.
    void setChatPace(ChatPace pace) {
        std::lock_guard lock(_mutex);
        _chatPace = pace;
    }
    // Every record answer filled with the hardest well-typed data (see demo_odd_data.h).
    void setOddData(bool on) { _oddData = on; }
    // Requests that arrived at the redirect targets on the lookup origin, and with a session token.
    int redirectTargetHits() const { return _redirectTargetHits; }
    int tokensSeenAtRedirectTarget() const { return _tokensAtRedirectTarget; }
    static const std::string kInstallerName;
    static std::size_t installerSize();

    // How many requests for `path` (without query) have been answered so far.
    int requestsTo(const std::string& path) const;
    // Told of every answered request ("GET /api/me/ 200"), on the server's threads.
    void setRequestLog(std::function<void(const std::string&)> log) {
        std::lock_guard lock(_mutex);
        _requestLog = std::move(log);
    }
    // The last code the lookup received, after URL decoding.
    std::string lastLookupCode() const;

private:
    struct ServerSession {
        std::string email;
        bool pendingCode = false;
    };

    void routeLookup();
    void routeAccounts();
    void routeAdmin();
    void routeMedia();
    void routeDownloads();
    void routeRedirects();
    void routeClasses();
    void routeRecords();
    void routePay();
    void routeStanding();
    void routeOffice();
    void routeChat();
    // The signed-in teacher of a request at an academy, or nothing after answering 401.
    const Account* teacherOf(const httplib::Request& request, httplib::Response& response);

    const AcademyInfo* academyOf(const httplib::Request& request) const;
    const Account* accountOf(const AcademyInfo& academy, const std::string& email) const;
    std::string newSession(const std::string& email, bool pendingCode);
    std::optional<ServerSession> sessionOf(const httplib::Request& request) const;

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;

    mutable std::mutex _mutex;
    std::map<std::string, ServerSession> _sessions;  // token -> session
    std::set<std::string> _endedTokens;
    std::string _lastLookupCode;
    std::map<std::string, int> _answered;  // path -> requests answered
    std::function<void(const std::string&)> _requestLog;
    // Each teacher's requests to the office, newest first, by "<host label>/<email>".
    std::map<std::string, std::vector<OfficeRequest>> _officeRequests;
    // Each teacher's chat, by "<host label>/<email>".
    std::map<std::string, TeacherChat> _chats;
    ChatPace _chatPace;
    std::atomic<bool> _brokenDownloads = false;
    std::atomic<double> _holdAt = 1.0;
    ClassDay _classes;
    std::atomic<bool> _oddData = false;
    std::atomic<int> _slowAccounts = 0;
    std::atomic<int> _redirectTargetHits = 0;
    std::atomic<int> _tokensAtRedirectTarget = 0;
};

}  // namespace demo
