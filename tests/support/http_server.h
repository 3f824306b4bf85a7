#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace tlv::test {

// cpp-httplib serving on a free loopback port in this process, recording what it receives.
class HttpServer {
public:
    struct Received {
        std::string method;
        std::string path;
        std::string target;  // the path with its query, as sent
        httplib::Headers headers;
        std::string body;
    };

    HttpServer();
    ~HttpServer();

    httplib::Server& routes() { return _server; }
    void start();
    // Stops serving once the requests under way are answered; for fixtures whose handlers use
    // members that go before the server does.
    void stop();
    // Answers "/api/me/" with a teacher, so a restored session at this server is signed in.
    void answerMeAsTeacher();
    int port() const { return _port; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(_port); }

    // What has been received, once at least `expected` requests have been (or after two seconds):
    // the log entry of a request is written just after its answer is sent.
    std::vector<Received> received(std::size_t expected) const;

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::vector<Received> _received;
};

}  // namespace tlv::test
