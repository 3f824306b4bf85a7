#pragma once

#include <chrono>
#include <functional>

#include <QDateTime>
#include <QObject>
#include <QPointer>

class QTimer;

namespace tlv {

// A periodic tick owned by a QObject: it stops with its owner. Made by a Clock.
class Ticker : public QObject {
    Q_OBJECT

public:
    std::chrono::milliseconds period() const { return _period; }
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;

signals:
    void ticked();

protected:
    Ticker(std::chrono::milliseconds period, QObject* owner) : QObject(owner), _period(period) {}

private:
    std::chrono::milliseconds _period;
};

// The one source of time: the current instant and periodic ticks. Pages take a Clock so that tests
// move time on instead of waiting for it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // A ticker firing every `period` once started; it goes with `owner`.
    virtual Ticker* ticker(std::chrono::milliseconds period, QObject* owner) = 0;

    // The wall clock and Qt's timers.
    static Clock& system();
};

}  // namespace tlv
