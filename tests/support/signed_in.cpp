#include "signed_in.h"

#include "wait.h"

#include <gtest/gtest.h>

namespace tlv::test {

SignedIn::SignedIn(const char* email) {
    server.start();
    Session::Config config;
    config.lookupOrigin = QString::fromStdString(server.lookupOrigin());
    session = std::make_unique<Session>(config, preferences, secrets);
    EXPECT_TRUE(awaitDone([&](QObject* r, auto done) { session->restore(r, done); }));
    EXPECT_TRUE(await<std::optional<QString>>([&](QObject* r, auto done) {
                    session->chooseAcademy(QStringLiteral("DEMO"), r, done);
                }).has_value());
    const auto result = await<SignInResult>([&](QObject* r, auto done) {
        session->signIn(QString::fromUtf8(email), QStringLiteral("bismillah"), true, r, done);
    });
    EXPECT_TRUE(result && result->step == SignInStep::done);
}

}  // namespace tlv::test
