#pragma once

// Small helpers shared by the demo academy's route files; not part of the server's interface.

#include "base/json_depth.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace demo {

using Json = nlohmann::ordered_json;

inline constexpr const char* kNotSignedIn = "Authentication credentials were not provided or are invalid.";
inline constexpr const char* kNotPermitted = "You do not have permission to perform this action.";

// Set for the request being handled on this thread when its answer is to carry odd data.
inline thread_local bool tlOddAnswer = false;
Json oddly(const Json& answer);

inline void reply(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content((tlOddAnswer && status == 200 ? oddly(body) : body).dump(), "application/json");
}

inline std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// The JSON object of a request body, or nothing when it is not an object.
inline std::optional<Json> objectBody(const httplib::Request& request) {
    // Far deeper than any request of the app: refused before parsing.
    if (!tlv::jsonNestsWithin(request.body, 64)) return std::nullopt;
    Json body = Json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return std::nullopt;
    return body;
}

inline std::tm utcTime(std::chrono::system_clock::time_point at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return utc;
}

inline std::string utcText(std::chrono::system_clock::time_point at, const char* format) {
    const std::tm utc = utcTime(at);
    char text[32];
    std::strftime(text, sizeof text, format, &utc);
    return text;
}

// An ISO 8601 UTC time `ago` before now; a negative `ago` lies ahead.
inline std::string isoAgo(std::chrono::seconds ago) {
    return utcText(std::chrono::system_clock::now() - ago, "%Y-%m-%dT%H:%M:%SZ");
}

// The UTC date (YYYY-MM-DD) `ago` before now.
inline std::string isoDateAgo(std::chrono::seconds ago) {
    return utcText(std::chrono::system_clock::now() - ago, "%Y-%m-%d");
}

}  // namespace demo
