#pragma once

#include "platform/start_at_login.h"

namespace tlv {

// Start at login on Linux desktops: an autostart entry "<name>.desktop" in $XDG_CONFIG_HOME/autostart
// (~/.config/autostart) whose Exec is the executable's full path and "--background".
class XdgAutostart : public StartAtLogin {
public:
    XdgAutostart(QString appName, QString executable, QString configHome = {});

    bool isEnabled() override;
    bool setEnabled(bool on) override;

    QString entryPath() const;
    QString execLine() const;

private:
    QString _appName;
    QString _executable;
    QString _configHome;
};

}  // namespace tlv
