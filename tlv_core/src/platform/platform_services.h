#pragma once

#include <functional>

#include <QString>

namespace tlv::call {
class RoomClient;
}  // namespace tlv::call

namespace tlv {

class DownloadMarker;
class InstallerTrust;
class Notifier;
class PreferencesStore;
class ScreenSources;
class SecureStore;
class StayAwake;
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
    DownloadMarker* downloadMarker = nullptr;  // none: saved documents carry no mark
    // Names the one running copy of the app for this user and session; empty: no such check.
    QString instanceKey{};
    // The class's audio and video; none: the class room shows no video.
    call::RoomClient* roomClient = nullptr;
    ScreenSources* screenSources = nullptr;
    // Returns once the system's font set-up is done; none: there is nothing to wait for. A host that
    // loads it in the background while the app starts has the app wait here before its first font.
    std::function<void()> awaitFontSetUp{};
    // Keeps the computer awake while a class is live; none: nothing is held.
    StayAwake* stayAwake = nullptr;
};

void registerPlatformServices(const PlatformServices& services);
const PlatformServices& platformServices();

}  // namespace tlv
