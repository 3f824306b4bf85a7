#pragma once

#include "base/json.h"

#include <QWidget>

namespace tlv {
class Session;
}

namespace tlv::tutor {

// "Call history": every call with its student, time, code, outcome and length.
class CallsPage : public QWidget {
    Q_OBJECT

public:
    explicit CallsPage(Session& session, QWidget* parent = nullptr);

    // The list itself, from the answer of "/api/teach/calls/".
    static QWidget* callList(const Json& answer);
    // "Tue 4 Mar 2025, 14:30" in local time; "" when `at` is not a date-time.
    static QString callTime(const Json& at);
    // "42 of 45 min", or "–" when the call has no length.
    static QString callLength(const Json& call);
};

}  // namespace tlv::tutor
