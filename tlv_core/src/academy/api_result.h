#pragma once

#include "base/json.h"

#include <QString>

namespace tlv {

// The outcome of one academy request: the HTTP status (0 when no answer arrived) and the decoded
// JSON body (null when the body was empty or not JSON).
class ApiResult {
public:
    static const QString kDefaultFallback;
    static const QString kConnectionText;

    ApiResult() = default;
    ApiResult(int status, Json body) : _status(status), _body(std::move(body)) {}

    int status() const { return _status; }
    const Json& body() const { return _body; }
    bool ok() const { return _status >= 200 && _status <= 299; }

    // The body when it is an object, else an empty object.
    const Json& map() const;

    // The one-line text a screen shows for a failed request.
    QString error(const QString& fallback = kDefaultFallback) const;

private:
    int _status = 0;
    Json _body;
};

}  // namespace tlv
