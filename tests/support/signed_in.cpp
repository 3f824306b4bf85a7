/*
 * Prepares sessions for tests, either by a full sign-in at an in-process demo server or from a
 * stored academy and token. Both constructors wait for each asynchronous step before going on, and
 * a step that fails its check is recorded as a test failure. The remaining functions point an
 * updater at the demo server and look up the class in progress through the session's API.
 */
#include "signed_in.h"

#include "academy/api.h"
#include "wait.h"

#include <gtest/gtest.h>

namespace tlv::test {

SignedIn::SignedIn(const char* email, const char* academyCode) {
    server.start();
    Session::Config config;
    config.lookupOrigin = QString::fromStdString(server.lookupOrigin());
    session = std::make_unique<Session>(config, preferences, secrets);
    // EXPECT rather than ASSERT, because a fatal GoogleTest assertion cannot be used in a
    // constructor; a failure is recorded and the next steps still run.
    EXPECT_TRUE(awaitDone([&](QObject* r, auto done) { session->restore(r, done); }));
    EXPECT_TRUE(await<std::optional<QString>>([&](QObject* r, auto done) {
                    session->chooseAcademy(QString::fromUtf8(academyCode), r, done);
                }).has_value());
    const auto result = await<SignInResult>([&](QObject* r, auto done) {
        session->signIn(QString::fromUtf8(email), QStringLiteral("bismillah"), true, r, done);
    });
    EXPECT_TRUE(result && result->step == SignInStep::done);
}

Updater::Config demoDownloads(const demo::DemoAcademy& server, InstallerTrust& trust,
                              const QString& tempDir) {
    Updater::Config config;
    config.base = QString::fromStdString(server.lookupOrigin()) + QStringLiteral("/media/downloads");
    config.productVersion = QStringLiteral("1.0.2+3");
    config.trust = &trust;
    config.tempDir = tempDir;
    config.startProcess = [](const QString&, const QStringList&) { return true; };
    config.endProcess = [] {};
    return config;
}

long long demoLiveCall(Session& session) {
    const auto today = await<Json>([&](QObject* receiver, auto sink) {
        session.api()->get(QStringLiteral("/api/teach/today/"), receiver,
                           [sink](const ApiResult& result) { sink(result.map()); });
    });
    if (!today) return 0;
    for (const Json* item : objectsIn(*today, "classes"))
        if (plainText(member(*item, "status")) == QStringLiteral("in_class"))
            return integerOf(member(member(*item, "call"), "id")).value_or(0);
    return 0;
}

RestoredSession::RestoredSession(const std::string& origin) {
    const Academy stored{QStringLiteral("Test academy"), QString::fromStdString(origin), {}, {}};
    preferences.entries[QStringLiteral("tlv_academy")] = toQString(stored.toJson().dump());
    // The token's key ends in the academy's origin, so it must be built from the same value as the
    // stored academy.
    secrets.entries[QStringLiteral("tlv_token_") + stored.origin] = QStringLiteral("token");
    session = std::make_unique<Session>(Session::Config{}, preferences, secrets);
    EXPECT_TRUE(awaitDone([&](QObject* r, auto done) { session->restore(r, done); }));
}

}  // namespace tlv::test
