#pragma once

#include "call/room/media_devices.h"

// A poor network for one participant inside the test's network namespace (with_janus.sh).
namespace tlv::test {

// The participant's media uses UDP ports of its own (`use`); what it sends from them and receives
// on them meets the loss and rate limits set here, everyone else's does not, and signalling is left
// alone. Loss is
// nftables dropping a random share of the packets; a rate is a shaper (HTB) on the loopback device,
// which every packet between the namespace's addresses leaves through, with a queue of about
// `kQueueDelay` (this kernel has no netem). Everything set is undone when it goes.
class ShapedLink {
public:
    struct Shape {
        double lossOut = 0;  // share of the participant's packets dropped, 0–1
        double lossIn = 0;   // share of the packets to it dropped
        int rateOut = 0;     // bits per second it can send at most; 0: no limit
        int rateIn = 0;      // bits per second it can receive at most; 0: no limit
    };
    // What a full queue holds, at the limited rate: packets beyond it are dropped.
    static constexpr int kQueueDelayMs = 200;

    ShapedLink() = default;
    ShapedLink(const ShapedLink&) = delete;
    ShapedLink& operator=(const ShapedLink&) = delete;
    ~ShapedLink();

    // The participant's ports: 64 of them, aligned so that one mask matches them all.
    static constexpr int kFirstPort = 30720;
    static constexpr int kLastPort = 30783;
    // `devices` with their media on the participant's ports.
    static call::MediaDevices use(call::MediaDevices devices);
    // Replaces what was set before; false when something was refused.
    bool shape(const Shape& shape);
    // A clean link again.
    bool clear();

private:
    bool _table = false;  // the loss rules
    bool _queue = false;  // the shaper
};

}  // namespace tlv::test
