#pragma once

#include "qt_printers.h"

#include <chrono>
#include <functional>
#include <optional>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>

namespace tlv::test {

// Runs the event loop until `done` holds or the deadline passes; true when it held.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Turns a continuation-style call into a value: `call` receives a receiver and a sink to fill.
template <typename T, typename Call>
std::optional<T> await(Call call, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    QObject receiver;
    std::optional<T> value;
    call(&receiver, [&value](const T& v) { value = v; });
    waitFor([&] { return value.has_value(); }, limit);
    return value;
}

// The same for continuations without a value.
template <typename Call>
bool awaitDone(Call call, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    QObject receiver;
    bool finished = false;
    call(&receiver, [&finished] { finished = true; });
    return waitFor([&] { return finished; }, limit);
}

// Lets queued work (deleteLater, zero timers, store answers) run.
void settle();

}  // namespace tlv::test
