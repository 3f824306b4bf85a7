/*
 * Runs tickers on a time that moves only when told to. A ticker keeps the time of its next tick,
 * and advance() steps from one due time to the next, so a slot that asks for now() gets the time
 * of its own tick. The clock holds tickers by QPointer, because their owners may delete them at
 * any point.
 */
#include "fake_clock.h"

#include "wait.h"

#include <algorithm>

namespace tlv::test {

class FakeClock::FakeTicker : public Ticker {
public:
    FakeTicker(FakeClock& clock, std::chrono::milliseconds period, QObject* owner)
        : Ticker(period, owner), _clock(clock) {}
    void start() override {
        _active = true;
        _due = _clock.now().addMSecs(period().count());
    }
    void stop() override { _active = false; }
    bool active() const override { return _active; }

    QDateTime due() const { return _due; }
    void fire() {
        // The next time is counted from the last due time, so ticks keep their spacing, and it is
        // set before the signal, so a slot may stop or restart the ticker.
        _due = _due.addMSecs(period().count());
        emit ticked();
    }

private:
    FakeClock& _clock;
    bool _active = false;
    QDateTime _due;
};

FakeClock::FakeClock(QDateTime start) : _now(std::move(start)) {}

Ticker* FakeClock::ticker(std::chrono::milliseconds period, QObject* owner) {
    auto* ticker = new FakeTicker(*this, period, owner);
    _tickers << ticker;
    return ticker;
}

void FakeClock::set(const QDateTime& now) {
    // Fires nothing; a tick that has become due waits for the next advance().
    _now = now;
}

void FakeClock::advance(std::chrono::milliseconds by) {
    const QDateTime end = _now.addMSecs(by.count());
    for (;;) {
        FakeTicker* next = nullptr;
        // The search starts afresh after each tick, since slots may start, stop or delete tickers.
        // Of two due together, the one made first fires first. A period must be above zero, or its
        // due time would never pass the end.
        for (const QPointer<FakeTicker>& ticker : _tickers)
            if (ticker && ticker->active() && ticker->due() <= end && (!next || ticker->due() < next->due()))
                next = ticker;
        if (!next) break;
        _now = next->due();
        next->fire();
        settle();
    }
    _now = end;
    settle();
}

int FakeClock::activeTickers() const {
    return int(std::count_if(_tickers.begin(), _tickers.end(),
                             [](const QPointer<FakeTicker>& t) { return t && t->active(); }));
}

}  // namespace tlv::test
