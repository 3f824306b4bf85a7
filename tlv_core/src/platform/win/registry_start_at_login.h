#pragma once

#include "platform/start_at_login.h"

namespace tlv {

// Start at login on Windows: the current user's "Run" value and its startup-approval record.
class RegistryStartAtLogin : public StartAtLogin {
public:
    RegistryStartAtLogin(QString appName, QString executable);

    bool isEnabled() override;
    bool setEnabled(bool on) override;
    // The registered command: the executable's full path, quoted, and "--background".
    QString command() const;

private:
    QString _appName;
    QString _executable;
};

}  // namespace tlv
