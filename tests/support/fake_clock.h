#pragma once

#include "base/clock.h"

#include <QList>
#include <QPointer>

namespace tlv::test {

// A clock that stands still until the test moves it; its tickers fire as it passes their times.
class FakeClock : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 12, 16), QTime(15, 0)));

    QDateTime now() const override { return _now; }
    Ticker* ticker(std::chrono::milliseconds period, QObject* owner) override;

    void set(const QDateTime& now);
    // Moves time on, firing every due tick in order, and lets the event loop run after each.
    void advance(std::chrono::milliseconds by);

    // How many tickers are running.
    int activeTickers() const;

private:
    class FakeTicker;
    QDateTime _now;
    QList<QPointer<FakeTicker>> _tickers;
};

}  // namespace tlv::test
