#pragma once

#include "base/json.h"

#include <functional>

#include <QWidget>

namespace tlv {
class Session;
}

namespace tlv::tutor {

// "Monthly reports": one row per student of the reported month. Reports are written on the
// academy's web site, so each row only links there.
class ReportsPage : public QWidget {
    Q_OBJECT

public:
    explicit ReportsPage(Session& session, QWidget* parent = nullptr);

    // The panel from the answer of "/api/teach/reports/"; every row's button calls `openReports`.
    static QWidget* build(const Json& answer, const std::function<void()>& openReports);
};

}  // namespace tlv::tutor
