/*
 * Supplies the real time through one shared clock, whose tickers pass on each QTimer timeout as
 * `ticked` from start() until stop().
 */
#include "base/clock.h"

#include <QTimer>

namespace tlv {
namespace {

class TimerTicker : public Ticker {
public:
    TimerTicker(std::chrono::milliseconds period, QObject* owner) : Ticker(period, owner), _timer(this) {
        _timer.setInterval(period);
        connect(&_timer, &QTimer::timeout, this, &Ticker::ticked);
    }
    // Calling this on a running ticker begins its period afresh.
    void start() override { _timer.start(); }
    void stop() override { _timer.stop(); }
    bool active() const override { return _timer.isActive(); }

private:
    QTimer _timer;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    Ticker* ticker(std::chrono::milliseconds period, QObject* owner) override {
        // The owner is the QObject parent and deletes the ticker; with a null owner the caller
        // must.
        return new TimerTicker(period, owner);
    }
};

}  // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

}  // namespace tlv
