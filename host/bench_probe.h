#pragma once

class QApplication;

namespace tlv {

// For bench/startup: with TLV_BENCH_FIRST_FRAME=1 in the environment, once a window of `app` has
// painted its first frame, prints "first-frame-ms=<ms since the process started> max-rss-kb=<peak resident
// memory>" on standard output and leaves the event loop. Without the variable it does nothing.
void reportFirstFrameWhenAsked(QApplication& app);

}  // namespace tlv
