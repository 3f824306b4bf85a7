// The Tilavo Teacher program: owns the process, creates the application object, registers the
// platform service implementations with the app module and hands over to its entry point.
#include "main.h"

#include "base/build_settings.h"
#include "bench_event_counts.h"
#include "bench_probe.h"
#include "call/room/media_module.h"
#include "net/network_module.h"
#include "platform/installed_version.h"
#include "platform/installer_trust.h"
#include "platform/platform_services.h"
#include "platform/screen_sources.h"
#include "platform/settings_preferences.h"
#include "platform/url_launcher.h"

#include <functional>

#include <QApplication>

#ifdef _WIN32
#include "platform/win/command_line.h"
#include "platform/win/registry_start_at_login.h"
#include "platform/win/session_identity.h"
#include "platform/win/win_download_marker.h"
#include "platform/win/win_installer_trust.h"
#include "platform/win/win_screen_sources.h"
#include "platform/win/win_secure_store.h"
#include "platform/win/win_stay_awake.h"
#include "win/com_apartment.h"
#include "win/console.h"
#include "win/theme_event_filter.h"

#include <windows.h>
#else
#include "platform/keychain_secure_store.h"
#include "platform/linux/dbus_notifier.h"
#include "platform/linux/dbus_stay_awake.h"
#include "platform/linux/font_config_warm_up.h"
#include "platform/linux/x11_screen_sources.h"
#include "platform/linux/xdg_autostart.h"
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    tlv::win::attachConsoleForDiagnostics();
    // Before Qt, which initialises OLE on this thread for drag and drop; released after it.
    const tlv::win::ComApartment comApartment;
#else
    // Alongside the application object's start and the app's own; the app waits before its first font.
    tlv::FontConfigWarmUp fontConfig;
#endif
    QApplication app(argc, argv);
    // Loaded on first use: by the first request, or to listen for later starts once the window is on screen.
    tlv::net::NetworkModuleClient network(QApplication::applicationDirPath() +
                                          QStringLiteral("/" TLV_NETWORK_MODULE_FILE));
    tlv::net::registerNetwork(&network);
    QApplication::setOrganizationName(QStringLiteral("Tilavo"));
    QApplication::setApplicationName(QStringLiteral("Tilavo Teacher"));

    const QString appName = QStringLiteral("Tilavo Teacher");
    tlv::SettingsPreferences preferences;
    tlv::DesktopUrlLauncher urls;
#ifdef _WIN32
    tlv::WinSecureStore secrets;
    tlv::RegistryStartAtLogin startAtLogin(appName, QApplication::applicationFilePath());
    tlv::WinInstallerTrust installerTrust(tlv::buildSettings().installerPublisher,
                                          tlv::buildSettings().installerIssuer);
    tlv::Notifier* notifier = nullptr;  // the tray icon's messages
    tlv::WinDownloadMarker downloadMarker;
    tlv::DownloadMarker* marker = &downloadMarker;
    // Named pipes are seen machine-wide: the name carries the user and the session.
    const QString instanceKey =
        QStringLiteral("tilavo-teacher-") + QString::fromStdWString(tlv::win::userSessionKey());
#else
    tlv::KeychainSecureStore secrets;
    tlv::XdgAutostart startAtLogin(appName, QApplication::applicationFilePath());
    tlv::NoInstallerTrust installerTrust;
    tlv::DBusNotifier dbusNotifier(appName);
    tlv::Notifier* notifier = &dbusNotifier;
    tlv::DownloadMarker* marker = nullptr;
    // The socket lives in the user's own runtime folder.
    const QString instanceKey = QStringLiteral("tilavo-teacher");
#endif
    // The class's audio and video: the system's default devices, and the screens it can share.
    tlv::call::MediaDevices devices;
#ifdef _WIN32
    tlv::WinScreenSources screenSources;
    devices.screen = &tlv::WinScreenSources::captureElement;
#else
    tlv::X11ScreenSources screenSources;
    devices.screen = &tlv::X11ScreenSources::captureElement;
#endif
    if (tlv::buildSettings().demoMedia) devices = tlv::call::demoDevices(devices.screen);
    // Loaded when a class first goes live (a start and the tray don't need it); beside the program.
    tlv::call::MediaModuleClient roomClient(
        QApplication::applicationDirPath() + QStringLiteral("/" TLV_MEDIA_MODULE_FILE), devices);

#ifdef _WIN32
    std::function<void()> awaitFontSetUp;
#else
    std::function<void()> awaitFontSetUp = [&fontConfig] { fontConfig.wait(); };
#endif
#ifdef _WIN32
    tlv::WinStayAwake stayAwake;
#else
    tlv::DBusStayAwake stayAwake(appName);
#endif
    tlv::registerPlatformServices({&preferences, &secrets, &urls, notifier, &startAtLogin, &installerTrust,
                                   tlv::installedProductVersion(), marker, instanceKey, &roomClient,
                                   &screenSources, awaitFontSetUp, &stayAwake});

#ifdef _WIN32
    tlv::ThemeEventFilter themeFilter;
    app.installEventFilter(&themeFilter);
    app.installNativeEventFilter(&themeFilter);
    // argv is in the ANSI code page, which cannot hold every name; the command line itself is UTF-16.
    QStringList arguments;
    const std::vector<std::string> utf8 = tlv::win::utf8Arguments(GetCommandLineW());
    for (size_t i = 1; i < utf8.size(); ++i) arguments << QString::fromUtf8(utf8[i]);
#else
    const QStringList arguments = QApplication::arguments().mid(1);
#endif
    tlv::reportFirstFrameWhenAsked(app);
    tlv::countEventsWhenAsked(app);
    // The module gets the arguments without the program's name.
    return tlv::tutor::appMain(app, arguments);
}
