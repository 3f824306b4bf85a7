// The Tilavo Teacher program: owns the process, creates the application object, registers the
// platform service implementations with the app module and hands over to its entry point.
#include "main.h"

#include "build_settings.h"
#include "platform/installer_trust.h"
#include "platform/keychain_secure_store.h"
#include "platform/platform_services.h"
#include "platform/settings_preferences.h"
#include "platform/url_launcher.h"

#include <QApplication>

#ifdef _WIN32
#include "platform/win/registry_start_at_login.h"
#include "platform/win/win_installer_trust.h"
#else
#include "platform/linux/dbus_notifier.h"
#include "platform/linux/xdg_autostart.h"
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tilavo"));
    QApplication::setApplicationName(QStringLiteral("Tilavo Teacher"));

    const QString appName = QStringLiteral("Tilavo Teacher");
    tlv::SettingsPreferences preferences;
    tlv::KeychainSecureStore secrets;
    tlv::DesktopUrlLauncher urls;
#ifdef _WIN32
    tlv::RegistryStartAtLogin startAtLogin(appName, QApplication::applicationFilePath());
    tlv::WinInstallerTrust installerTrust(tlv::buildSettings().installerPublisher);
    tlv::Notifier* notifier = nullptr;  // the tray icon's messages
#else
    tlv::XdgAutostart startAtLogin(appName, QApplication::applicationFilePath());
    tlv::NoInstallerTrust installerTrust;
    tlv::DBusNotifier dbusNotifier(appName);
    tlv::Notifier* notifier = &dbusNotifier;
#endif
    tlv::registerPlatformServices({&preferences, &secrets, &urls, notifier, &startAtLogin, &installerTrust});

    return tlv::tutor::appMain(app, QApplication::arguments());
}
