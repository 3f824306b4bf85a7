// What scripts/windows-trial does inside Windows (Wine) around the installed app:
//   trial_helper sign-in CODE EMAIL PASSWORD
//       signs in with the app's own session code, as the sign-in screen does, and keeps the session
//       where the app keeps it (this user's preferences and Credential Manager): the next start of
//       the app is signed in. The academy-code lookup goes where the build's settings say
//       (TLV_DEMO_ACADEMY in a test build).
//   trial_helper start-at-login on|off PROGRAM
//       turns "Start with Windows" on or off for PROGRAM as the app's settings do (the desktop
//       service and the registry entry the program registers).
//   trial_helper state
//       one line per running TilavoTeacher.exe: "pid=N window=visible|hidden|none tray=shown|none",
//       the tray icon as the shell's notification area holds it.
//   trial_helper close      asks the app's window to close, as its title bar's close button does
//   trial_helper end        ends every running TilavoTeacher.exe
//   trial_helper grab FILE  saves the app's window (else the whole screen) as a PNG picture
#include "academy/session.h"
#include "base/build_settings.h"
#include "desktop/desktop.h"
#include "net/network_module.h"
#include "platform/settings_preferences.h"
#include "platform/win/registry_start_at_login.h"
#include "platform/win/win_secure_store.h"
#include "teacher_session.h"

#include <cstdio>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

namespace {

using namespace std::chrono_literals;

constexpr auto kSignInLimit = 60s;
const std::wstring kProgramFile = L"TilavoTeacher.exe";
const std::wstring kWindowTitle = L"Tilavo Teacher";
// Qt's tray icon lives on a hidden window of its own, with this title, as icon 0 of that window.
const std::wstring kTrayWindowTitle = L"QTrayIconMessageWindow";
constexpr UINT kQtTrayIconId = 0;

int fail(const QString& text) {
    std::fprintf(stderr, "trial_helper: %s\n", qPrintable(text));
    return 1;
}

int signIn(QGuiApplication& app, const QString& code, const QString& email, const QString& password) {
    // The network module of this build, loaded as the program loads its own.
    tlv::net::NetworkModuleClient network(QStringLiteral(TLV_NETWORK_MODULE_PATH));
    tlv::net::registerNetwork(&network);
    tlv::Api::setAppId(tlv::tutor::kAppId);
    tlv::SettingsPreferences preferences;
    tlv::WinSecureStore secrets;
    tlv::Session session(tlv::tutor::teacherSessionConfig(tlv::buildSettings()), preferences, secrets);
    int result = -1;
    auto finish = [&app, &result](int exitCode) {
        result = exitCode;
        app.quit();
    };
    QTimer::singleShot(kSignInLimit, &app,
                       [&] { finish(fail(QStringLiteral("no answer from the academy"))); });
    session.restore(&session, [&] {
        session.chooseAcademy(code, &session, [&](const std::optional<QString>& error) {
            if (error) return finish(fail(*error));
            session.signIn(email, password, true, &session, [&](const tlv::SignInResult& signedIn) {
                if (signedIn.step != tlv::SignInStep::done)
                    return finish(fail(QStringLiteral("not signed in: ") + signedIn.message));
                std::printf("signed in at %s as %s\n", qPrintable(session.academy()->origin),
                            qPrintable(session.name()));
                finish(0);
            });
        });
    });
    if (result == -1) app.exec();
    return result;
}

int startAtLogin(bool on, const QString& program) {
    // As the program registers itself: under the app's name, with its own path.
    tlv::RegistryStartAtLogin registration(QString::fromStdWString(kWindowTitle), program);
    tlv::Desktop::Services services;
    services.startAtLogin = &registration;
    tlv::Desktop desktop(services);
    if (!desktop.setStartsWithWindows(on)) return fail(QStringLiteral("the setting was refused"));
    return desktop.startsWithWindows() == on ? 0 : fail(QStringLiteral("the setting did not hold"));
}

std::wstring imageOf(DWORD pid) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return {};
    wchar_t path[MAX_PATH * 2];
    DWORD size = MAX_PATH * 2;
    const bool ok = QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    return ok ? std::wstring(path, size) : std::wstring();
}

bool isAppProcess(DWORD pid) {
    const std::wstring image = imageOf(pid);
    return image.size() > kProgramFile.size() &&
           image.compare(image.size() - kProgramFile.size(), kProgramFile.size(), kProgramFile) == 0 &&
           image[image.size() - kProgramFile.size() - 1] == L'\\';
}

struct AppProcess {
    DWORD pid = 0;
    HWND window = nullptr;  // the app's own top-level window, if made
    HWND trayWindow = nullptr;
};

std::wstring titleOf(HWND window) {
    wchar_t title[256];
    const int length = GetWindowTextW(window, title, 256);
    return std::wstring(title, length > 0 ? length : 0);
}

std::vector<AppProcess> appProcesses() {
    std::vector<AppProcess> found;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& processes = *reinterpret_cast<std::vector<AppProcess>*>(data);
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            if (!isAppProcess(pid)) return TRUE;
            AppProcess* process = nullptr;
            for (AppProcess& known : processes)
                if (known.pid == pid) process = &known;
            if (!process) process = &processes.emplace_back(AppProcess{pid});
            const std::wstring title = titleOf(window);
            if (title == kWindowTitle && (!process->window || IsWindowVisible(window)))
                process->window = window;
            if (title == kTrayWindowTitle) process->trayWindow = window;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The notification area answers a change to an icon it holds, and refuses one to an icon it does not:
// an empty change asks whether it holds the icon without changing it.
bool trayHoldsIcon(HWND owner) {
    if (!owner) return false;
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = owner;
    icon.uID = kQtTrayIconId;
    icon.uFlags = 0;
    return Shell_NotifyIconW(NIM_MODIFY, &icon);
}

int state() {
    for (const AppProcess& process : appProcesses()) {
        const char* window = !process.window                   ? "none"
                             : IsWindowVisible(process.window) ? "visible"
                                                               : "hidden";
        std::printf("pid=%lu window=%s tray=%s\n", process.pid, window,
                    trayHoldsIcon(process.trayWindow) ? "shown" : "none");
    }
    return 0;
}

int closeWindow() {
    int asked = 0;
    for (const AppProcess& process : appProcesses())
        if (process.window && IsWindowVisible(process.window) && PostMessageW(process.window, WM_CLOSE, 0, 0))
            ++asked;
    return asked ? 0 : fail(QStringLiteral("no window of the app to close"));
}

int endAll() {
    for (const AppProcess& process : appProcesses()) {
        const HANDLE handle = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process.pid);
        if (!handle) return fail(QStringLiteral("cannot end process %1").arg(process.pid));
        TerminateProcess(handle, 0);
        WaitForSingleObject(handle, 10000);
        CloseHandle(handle);
    }
    return 0;
}

int grab(const QString& file) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return fail(QStringLiteral("no screen"));
    // The app's window as the teacher sees it, without what lies around it; else the whole screen.
    QRect area;
    for (const AppProcess& process : appProcesses()) {
        RECT client;
        POINT origin{0, 0};
        if (process.window && IsWindowVisible(process.window) && GetClientRect(process.window, &client) &&
            ClientToScreen(process.window, &origin))
            area = QRect(origin.x, origin.y, client.right - client.left, client.bottom - client.top);
    }
    const QPixmap picture = area.isEmpty()
                                ? screen->grabWindow(0)
                                : screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (picture.isNull() || !picture.save(file, "PNG")) return fail(QStringLiteral("could not save ") + file);
    std::printf("%dx%d\n", picture.width(), picture.height());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments().mid(1);
    const QString command = arguments.value(0);
    if (command == QLatin1String("sign-in") && arguments.size() == 4)
        return signIn(app, arguments[1], arguments[2], arguments[3]);
    if (command == QLatin1String("start-at-login") && arguments.size() == 3 &&
        (arguments[1] == QLatin1String("on") || arguments[1] == QLatin1String("off")))
        return startAtLogin(arguments[1] == QLatin1String("on"), arguments[2]);
    if (command == QLatin1String("state") && arguments.size() == 1) return state();
    if (command == QLatin1String("close") && arguments.size() == 1) return closeWindow();
    if (command == QLatin1String("end") && arguments.size() == 1) return endAll();
    if (command == QLatin1String("grab") && arguments.size() == 2) return grab(arguments[1]);
    return fail(QStringLiteral(
        "usage: trial_helper sign-in CODE EMAIL PASSWORD | start-at-login on|off PROGRAM | state | close | "
        "end | grab FILE"));
}
