#pragma once

namespace tlv {

class PreferencesStore;
class SecureStore;
class UrlLauncher;

// The platform service implementations the host registers with the app module at start (tests
// register fakes). The app reaches the operating system only through these.
struct PlatformServices {
    PreferencesStore* preferences = nullptr;
    SecureStore* secrets = nullptr;
    UrlLauncher* urls = nullptr;
};

void registerPlatformServices(const PlatformServices& services);
const PlatformServices& platformServices();

}  // namespace tlv
