/*
 * Builds the session settings for this app: the lookup origin comes from the build, and "teacher"
 * is the only role listed.
 */
#include "teacher_session.h"

namespace tlv::tutor {

Session::Config teacherSessionConfig(const BuildSettings& settings) {
    Session::Config config;
    config.lookupOrigin = settings.lookupOrigin;
    config.roles = {QStringLiteral("teacher")};
    config.appLabel = QStringLiteral("Teacher");
    return config;
}

}  // namespace tlv::tutor
