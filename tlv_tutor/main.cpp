#include "main.h"

#include "api.h"
#include "build_settings.h"
#include "platform/platform_services.h"
#include "session.h"
#include "sign_in/auth_gate.h"
#include "signed_in_placeholder.h"
#include "teacher_session.h"
#include "theme.h"

#include <QApplication>
#include <QVBoxLayout>

namespace tlv::tutor {

TeacherApp::TeacherApp(Session& session, QWidget* parent) : QWidget(parent) {
    setWindowTitle(kWindowTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AuthGate(session, kGateTitle, kGateTagline,
                                   [&session] { return new SignedInPlaceholder(session); }));
}

int appMain(QApplication& app, const QStringList& arguments) {
    Q_UNUSED(arguments);
    Api::setAppId(kAppId);
    TLV::applyTheme(app);

    const PlatformServices& services = platformServices();
    Session session(teacherSessionConfig(buildSettings()), *services.preferences, *services.secrets);
    // The gate shows its progress indicator until the stored session has been restored.
    session.restore(&session, {});

    TeacherApp window(session);
    window.resize(1280, 720);
    window.setMinimumSize(720, 560);
    window.show();
    return app.exec();
}

}  // namespace tlv::tutor
