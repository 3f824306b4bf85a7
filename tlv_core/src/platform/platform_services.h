#pragma once

#include <QString>

namespace tlv {

class InstallerTrust;
class Notifier;
class PreferencesStore;
class SecureStore;
class StartAtLogin;
class UrlLauncher;

// The platform service implementations the host registers with the app module at start (tests
// register fakes). The app reaches the operating system only through these.
struct PlatformServices {
    PreferencesStore* preferences = nullptr;
    SecureStore* secrets = nullptr;
    UrlLauncher* urls = nullptr;
    Notifier* notifier = nullptr;  // none: the tray icon's messages
    StartAtLogin* startAtLogin = nullptr;
    InstallerTrust* installerTrust = nullptr;
    QString productVersion{};  // the installed product version, e.g. "1.0.2+3"; empty: the build's
};

void registerPlatformServices(const PlatformServices& services);
const PlatformServices& platformServices();

}  // namespace tlv
