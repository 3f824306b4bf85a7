#pragma once

#include "desktop/desktop.h"
#include "desktop/updater.h"
#include "platform/linux/xdg_autostart.h"

#include <QTemporaryDir>

namespace tlv::test {

// What the teacher's shell needs besides the session: a desktop that starts nothing at login
// (its autostart folder is a scratch one) and an updater that checks nothing.
struct ShellParts {
    explicit ShellParts(PreferencesStore& preferences)
        : desktop(Desktop::Services{&preferences, nullptr, &startAtLogin, false, [] {}}) {}

    QTemporaryDir config;
    XdgAutostart startAtLogin{QStringLiteral("Tilavo Teacher"), QStringLiteral("/usr/bin/TilavoTeacher"),
                              config.path()};
    Desktop desktop;
    Updater updater{Updater::Config{}};
};

}  // namespace tlv::test
