#pragma once

#include "academy/session.h"
#include "demo_academy.h"
#include "desktop/updater.h"
#include "platform/memory_stores.h"

#include <memory>

namespace tlv::test {

// A session signed in at an in-process demo academy, for screens that need a teacher.
struct SignedIn {
    // A teacher of the academy with code `academyCode` ("DEMO": Noor, "HUDA": Al-Huda).
    explicit SignedIn(const char* email = "amina@noor.example", const char* academyCode = "DEMO");

    QString academyOrigin() const { return session->academy() ? session->academy()->origin : QString(); }

    demo::DemoAcademy server;
    MemoryPreferences preferences;
    MemorySecureStore secrets;
    std::unique_ptr<Session> session;
};

// The call of the class the demo academy's teacher is holding now (0 when none is found).
long long demoLiveCall(Session& session);

// An updater reading the demo academy's download location, installed version 1.0.2+3, that starts
// nothing and ends nothing unless the test says so.
Updater::Config demoDownloads(const demo::DemoAcademy& server, InstallerTrust& trust, const QString& tempDir);

// A session restored from a stored academy at `origin` and a stored token, as at the start of a run;
// the academy's "/api/me/" decides who is signed in.
struct RestoredSession {
    explicit RestoredSession(const std::string& origin);

    MemoryPreferences preferences;
    MemorySecureStore secrets;
    std::unique_ptr<Session> session;
};

}  // namespace tlv::test
