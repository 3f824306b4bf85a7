#include "http_server.h"

#include <chrono>

namespace tlv::test {

HttpServer::HttpServer() {
    // Every request is recorded once its body has been read and its handler has run, before the
    // answer is written: a client that has its answer finds its request recorded. (The logger runs
    // only after the answer has gone, so a test could read the record before it was made.)
    _server.set_post_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(_mutex);
        _received.push_back({request.method, request.path, request.target, request.headers, request.body});
    });
}

HttpServer::~HttpServer() {
    stop();
}

void HttpServer::stop() {
    if (_thread.joinable()) {
        _server.stop();
        _thread.join();
    }
}

void HttpServer::answerMeAsTeacher() {
    _server.Get("/api/me/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"full_name":"Amina Rahman","email":"amina@noor.example","role":"teacher"})",
                             "application/json");
    });
}

void HttpServer::start() {
    // Stopping waits for every open connection to fall idle for this long (5 s by default, which
    // most tests then spent at their end); a client's next request after it opens a new one.
    _server.set_keep_alive_timeout(1);
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::vector<HttpServer::Received> HttpServer::received(std::size_t expected) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        {
            std::lock_guard lock(_mutex);
            if (_received.size() >= expected || std::chrono::steady_clock::now() > deadline) return _received;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace tlv::test
