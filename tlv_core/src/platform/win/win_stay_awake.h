#pragma once

#include "platform/stay_awake.h"
#include "platform/win/awake.h"

namespace tlv {

// The UI thread's execution state keeps the system and the display awake while held.
class WinStayAwake : public StayAwake {
public:
    void hold(const QString&) override { win::keepSystemAwake(true); }
    void release() override { win::keepSystemAwake(false); }
};

}  // namespace tlv
