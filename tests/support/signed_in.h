#pragma once

#include "demo_academy.h"
#include "platform/memory_stores.h"
#include "session.h"

#include <memory>

namespace tlv::test {

// A session signed in at an in-process demo academy, for screens that need a teacher.
struct SignedIn {
    explicit SignedIn(const char* email = "amina@noor.example");

    QString academyOrigin() const { return QString::fromStdString(server.academyOrigin("noor")); }

    demo::DemoAcademy server;
    MemoryPreferences preferences;
    MemorySecureStore secrets;
    std::unique_ptr<Session> session;
};

}  // namespace tlv::test
