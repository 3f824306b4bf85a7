#pragma once

#include <QString>

namespace tlv {

// Keeps the computer and its screen from going to sleep while a class is live: a teacher reading
// the Mushaf page and listening does not touch the mouse for minutes.
class StayAwake {
public:
    virtual ~StayAwake() = default;
    // Until release(); `reason` is what the system may show for it. A second hold changes nothing.
    virtual void hold(const QString& reason) = 0;
    virtual void release() = 0;
};

}  // namespace tlv
