#pragma once

#include "base/json.h"

#include <QWidget>

namespace tlv {
class Session;
}

namespace tlv::tutor {

// "Complaints and warnings": what the office has filed about the teacher's work, above the
// warnings that count against their leave. Each section loads on its own.
class ComplaintsPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSectionGap = 16;
    static constexpr int kDefaultValidDays = 90;

    explicit ComplaintsPage(Session& session, QWidget* parent = nullptr);

    // From "/api/teach/complaints/": the "Complaints about me" panel.
    static QWidget* complaints(const Json& answer);
    // From "/api/teach/warnings/": the "My warnings" panel.
    static QWidget* warnings(const Json& answer);
    // A warning row's title and its line of dates and reason.
    static QString warningTitle(const Json& warning);
    static QString warningLine(const Json& warning);
};

}  // namespace tlv::tutor
