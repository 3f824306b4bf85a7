#pragma once

#include "base/json.h"
#include "fake_clock.h"
#include "http_server.h"
#include "signed_in.h"
#include "wait.h"

#include <condition_variable>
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
            const std::string key = request.method + " " + request.path;
            std::unique_lock lock(_mutex);
            const auto it = _answers.find(key);
            if (it == _answers.end()) {
                response.status = 404;
                return;
            }
            // The answer as it stood when the request came, however late it leaves.
            const auto [status, body] = it->second;
            if (_toHold[key] > 0) {
                --_toHold[key];
                const int releases = _releases[key];
                ++_waiting[key];
                _released.wait(lock, [&] { return _stopping || _releases[key] != releases; });
                --_waiting[key];
            }
            response.status = status;
            response.set_content(body.dump(), "application/json");
        };
        server.routes().Get(R"(/api/chat/.*)", handler);
        server.routes().Post(R"(/api/chat/.*)", handler);
        server.start();
        teacher = std::make_unique<tlv::test::RestoredSession>(server.origin());
    }

    // The handlers read the answers kept here: the server stops before they go.
    void TearDown() override {
        releaseAll();
        server.stop();
    }

    void answer(const std::string& request, int status, const Json& body) {
        std::lock_guard lock(_mutex);
        _answers[request] = {status, body};
    }

    // Holds back the answer to the next request for `request` (as "GET /api/chat/t/17/") until
    // `release`: what a slow line does to one request while the others go through.
    void holdNext(const std::string& request) {
        std::lock_guard lock(_mutex);
        ++_toHold[request];
    }
    void release(const std::string& request) {
        {
            std::lock_guard lock(_mutex);
            ++_releases[request];
        }
        _released.notify_all();
    }
    void releaseAll() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _released.notify_all();
    }
    // Waits until `n` answers to `request` are held back; false when they were not by then.
    bool holding(const std::string& request, int n) {
        return tlv::test::waitFor([&] {
            std::lock_guard lock(_mutex);
            return _waiting[request] >= n;
        });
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
    std::map<std::string, int> _toHold;    // requests still to hold back
    std::map<std::string, int> _waiting;   // requests held back now
    std::map<std::string, int> _releases;  // a held request goes when this changes
    bool _stopping = false;
    std::condition_variable _released;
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
