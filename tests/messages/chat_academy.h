#pragma once

#include "base/json.h"
#include "fake_clock.h"
#include "http_server.h"
#include "signed_in.h"
#include "wait.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

namespace tlv::messages::test {

// An academy whose chat answers the test sets: "GET /api/chat/mine/" and the like map to a status
// and a body; anything not set answers 404.
class ChatAcademy : public ::testing::Test {
protected:
    void SetUp() override {
        server.answerMeAsTeacher();
        const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(_mutex);
            const auto it = _answers.find(request.method + " " + request.path);
            if (it == _answers.end()) {
                response.status = 404;
                return;
            }
            response.status = it->second.first;
            response.set_content(it->second.second.dump(), "application/json");
        };
        server.routes().Get(R"(/api/chat/.*)", handler);
        server.routes().Post(R"(/api/chat/.*)", handler);
        server.start();
        teacher = std::make_unique<tlv::test::RestoredSession>(server.origin());
    }

    // The handlers read the answers kept here: the server stops before they go.
    void TearDown() override { server.stop(); }

    void answer(const std::string& request, int status, const Json& body) {
        std::lock_guard lock(_mutex);
        _answers[request] = {status, body};
    }

    // How many requests for `target` (path and query) have been answered.
    int count(const std::string& method, const std::string& target) const {
        int n = 0;
        for (const auto& received : server.received(0))
            n += received.method == method && received.target == target;
        return n;
    }
    // Waits until `target` has been asked `n` times; false when it was not by then.
    bool asked(const std::string& method, const std::string& target, int n) const {
        return tlv::test::waitFor([&] { return count(method, target) >= n; }, std::chrono::seconds(5));
    }
    // The body of the last request for `target`.
    std::string lastBody(const std::string& method, const std::string& target) const {
        std::string body;
        for (const auto& received : server.received(0))
            if (received.method == method && received.target == target) body = received.body;
        return body;
    }

    Session& session() { return *teacher->session; }

    tlv::test::HttpServer server;
    std::unique_ptr<tlv::test::RestoredSession> teacher;
    tlv::test::FakeClock clock;

private:
    std::mutex _mutex;
    std::map<std::string, std::pair<int, Json>> _answers;
};

// `count` messages, alternating between Maryam and the teacher, a minute apart.
inline Json someMessages(int count, int from = 0) {
    Json list = Json::array();
    for (int i = from; i < from + count; ++i) {
        const bool mine = i % 3 == 2;
        list.push_back(
            {{"mine", mine},
             {"at", "2026-12-16T10:" + std::string(i % 60 < 10 ? "0" : "") + std::to_string(i % 60) + ":00Z"},
             {"sender", mine ? "Amina Rahman" : "Maryam Siddiqui"},
             {"body", "Message " + std::to_string(i)},
             {"attachment", nullptr},
             {"tick", mine ? Json("sent") : Json(nullptr)}});
    }
    return list;
}

}  // namespace tlv::messages::test
