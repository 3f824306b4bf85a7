// The Tilavo Teacher program: owns the process, creates the application object, registers the
// platform service implementations with the app module and hands over to its entry point.
#include "main.h"

#include "platform/keychain_secure_store.h"
#include "platform/platform_services.h"
#include "platform/settings_preferences.h"
#include "platform/url_launcher.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tilavo"));
    QApplication::setApplicationName(QStringLiteral("Tilavo Teacher"));

    tlv::SettingsPreferences preferences;
    tlv::KeychainSecureStore secrets;
    tlv::DesktopUrlLauncher urls;
    tlv::registerPlatformServices({&preferences, &secrets, &urls});

    return tlv::tutor::appMain(app, QApplication::arguments());
}
