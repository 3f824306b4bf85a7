#include "main.h"

#include "academy/api.h"
#include "academy/session.h"
#include "base/build_settings.h"
#include "desktop/desktop.h"
#include "desktop/first_frame.h"
#include "desktop/single_instance.h"
#include "desktop/update_banner.h"
#include "desktop/updater.h"
#include "messages/message_watch.h"
#include "platform/platform_services.h"
#include "platform/preferences_store.h"
#include "shell/app_shell.h"
#include "sign_in/auth_gate.h"
#include "style/theme.h"
#include "teacher_nav.h"
#include "teacher_session.h"
#include "today/today_page.h"
#include "widgets/scroll_area.h"

#include <optional>

#include <QApplication>
#include <QVBoxLayout>

namespace tlv::tutor {

TeacherApp::TeacherApp(Session& session, Updater& updater, Desktop& desktop, QWidget* parent)
    : QWidget(parent) {
    setWindowTitle(kWindowTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* gate = new AuthGate(session, kGateTitle, kGateTagline, [&session, &updater, &desktop] {
        // Today's classes and their reminders live as long as the signed-in shell, whatever page is
        // shown and in the tray too.
        auto* schedule = new TodaySchedule(session, desktop);
        // So are the unread messages, and the news of new ones.
        auto* watch = new messages::MessageWatch(session);
        auto* shell = new AppShell(session, updater, teacherEntries(session, desktop, schedule, watch));
        schedule->setParent(shell);
        tellOfMessages(*shell, *watch, desktop);
        return shell;
    });
    gate->setBannerFiller([&updater](QVBoxLayout* strip) { strip->addWidget(new UpdateBanner(updater)); });
    layout->addWidget(gate);
}

int appMain(QApplication& app, const QStringList& arguments) {
    const PlatformServices& services = platformServices();
    // Settings and the signed-in token have nowhere to live without these.
    if (!services.preferences || !services.secrets) {
        qCritical("Tilavo Teacher cannot start: the host registered no preferences or secure store");
        return 1;
    }
    // One running copy per user session: a later start hands over its arguments and ends here.
    std::optional<SingleInstance> instance;
    if (!services.instanceKey.isEmpty()) {
        instance.emplace(services.instanceKey);
        if (!instance->claim(arguments)) return 0;
    }
    Api::setAppId(kAppId);
    if (services.awaitFontSetUp) services.awaitFontSetUp();
    TLV::applyTheme(app);
    // Before any screen: a screen reader reading a scroll area must find the app's safe interface.
    installAccessibleScrollAreas();

    // A first start stores a new install identifier: the disk can wait until the window is seen.
    services.preferences->holdWrites();
    Session session(teacherSessionConfig(buildSettings()), *services.preferences, *services.secrets);
    // Before the window: without a stored academy this finishes at once and the gate builds the
    // academy-code screen straight away; otherwise the gate shows its progress indicator until the
    // stored session has been restored.
    session.restore(&session, {});
    TeacherApp window(session, Updater::instance(), Desktop::instance());
    Desktop::instance().init(&window, arguments.contains(QStringLiteral("--background")));
    if (instance) Desktop::instance().followOtherStarts(*instance);
    afterFirstFrame(&window, &window, [&services, &instance] {
        services.preferences->releaseWrites();
        // Later starts wait for this; the network is loaded for it, not before the first frame.
        if (instance) instance->listen();
        Updater::instance().start();
    });
    return app.exec();
}

}  // namespace tlv::tutor
