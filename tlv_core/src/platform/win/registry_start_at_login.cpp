#include "platform/win/registry_start_at_login.h"

#include "platform/win/startup_registry.h"

#include <QDir>

namespace tlv {

RegistryStartAtLogin::RegistryStartAtLogin(QString appName, QString executable)
    : _appName(std::move(appName)), _executable(std::move(executable)) {}

QString RegistryStartAtLogin::command() const {
    // Quoted, so that a path with spaces can never be read as another program.
    return u'"' + QDir::toNativeSeparators(_executable) + QStringLiteral("\" --background");
}

bool RegistryStartAtLogin::isEnabled() {
    return win::startupEnabled(_appName.toStdWString(), command().toStdWString());
}

bool RegistryStartAtLogin::setEnabled(bool on) {
    return on ? win::enableStartup(_appName.toStdWString(), command().toStdWString())
              : win::disableStartup(_appName.toStdWString());
}

}  // namespace tlv
