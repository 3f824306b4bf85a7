#pragma once

#include <thread>

namespace tlv {

// Loads the system's font configuration (its files and font caches: about 6 ms on our machines) on a
// thread of its own while the application object starts, instead of on the UI thread when the first
// screen's text needs it. The library keeps one configuration per process, so the toolkit's own font
// set-up later finds it loaded.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Returns once the configuration is loaded. Call it before the first use of fonts: two threads
    // that both find no configuration would each load one.
    void wait();

private:
    std::thread _thread;
};

}  // namespace tlv
