#pragma once

class QApplication;

namespace tlv {

// For bench/idle: with TLV_BENCH_EVENT_COUNTS=<file> in the environment, counts the paint events
// widgets receive and the timer events objects receive, and each time the process gets SIGUSR1
// writes "paints=<n> timers=<n>" (counted since the start) to the file. Without the variable, or
// on Windows, it does nothing.
void countEventsWhenAsked(QApplication& app);

}  // namespace tlv
