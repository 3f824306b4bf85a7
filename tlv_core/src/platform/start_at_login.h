#pragma once

#include <QString>

namespace tlv {

// The registration that starts the app when the user signs in, for one app name and command.
class StartAtLogin {
public:
    virtual ~StartAtLogin() = default;
    virtual bool isEnabled() = 0;
    // Registers (true) or removes (false) the entry; false when the system refused.
    virtual bool setEnabled(bool on) = 0;
};

}  // namespace tlv
