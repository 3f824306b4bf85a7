// For bench/idle: signs a teacher in at the demo academy the way the app does, through its own
// session, preferences and credential store, so that the app then starts signed in.
// Usage: TLV_DEMO_ACADEMY=<origin> idle_sign_in CODE EMAIL PASSWORD
#include "academy/session.h"
#include "academy/sign_in_result.h"
#include "base/build_settings.h"
#include "net/qt_network.h"
#include "platform/keychain_secure_store.h"
#include "platform/settings_preferences.h"
#include "teacher_session.h"

#include <cstdio>

#include <QCoreApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto network = tlv::net::makeQtNetwork();
    tlv::net::registerNetwork(network.get());
    // Where the app keeps its preferences.
    QCoreApplication::setOrganizationName(QStringLiteral("Tilavo"));
    QCoreApplication::setApplicationName(QStringLiteral("Tilavo Teacher"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: idle_sign_in CODE EMAIL PASSWORD\n");
        return 2;
    }
    tlv::SettingsPreferences preferences;
    tlv::KeychainSecureStore secrets;
    tlv::Session session(tlv::tutor::teacherSessionConfig(tlv::buildSettings()), preferences, secrets);
    const auto fail = [](const QString& why) {
        std::fprintf(stderr, "idle_sign_in: %s\n", qPrintable(why));
        QCoreApplication::exit(1);
    };
    session.restore(&app, [&] {
        session.chooseAcademy(arguments[1], &app, [&](const std::optional<QString>& error) {
            if (error) return fail(*error);
            session.signIn(arguments[2], arguments[3], true, &app, [&](const tlv::SignInResult& result) {
                if (result.step != tlv::SignInStep::done) return fail(result.message);
                // The token is stored in the background: done once it reads back.
                const QString key = tlv::Session::kTokenKeyPrefix + session.academy()->origin;
                secrets.read(key, &app, [&](const tlv::SecureStore::ReadResult& stored) {
                    if (!stored.value || stored.value->isEmpty())
                        return fail(QStringLiteral("token not stored"));
                    QCoreApplication::exit(0);
                });
            });
        });
    });
    QTimer::singleShot(std::chrono::seconds(30), &app, [&] { fail(QStringLiteral("no answer in 30 s")); });
    return QCoreApplication::exec();
}
