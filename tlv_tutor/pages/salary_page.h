#pragma once

#include "base/json.h"

#include <QWidget>

namespace tlv {
class Session;
}

namespace tlv::tutor {

// "My salary": this month's running estimate above the payslips and any advance still to repay.
// The two sections load on their own, so one can fail while the other shows.
class SalaryPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSectionGap = 18;

    explicit SalaryPage(Session& session, QWidget* parent = nullptr);

    // From "/api/teach/salary/live/": the estimate hero, or the notice that pay isn't set up.
    static QWidget* estimate(const Json& answer);
    // From "/api/teach/salary/": the payslips panel.
    static QWidget* payslips(const Json& answer);
    // "Advance to repay: GBP 150.50", or "" when nothing is left to repay.
    static QString advanceText(const Json& answer);
};

}  // namespace tlv::tutor
