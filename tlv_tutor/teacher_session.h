#pragma once

#include "academy/session.h"
#include "base/build_settings.h"

namespace tlv::tutor {

// Every academy request of this app says it comes from the teacher app for Windows.
inline const QString kAppId = QStringLiteral("windows-teacher");

// Only teachers sign in to this app.
Session::Config teacherSessionConfig(const BuildSettings& settings);

}  // namespace tlv::tutor
