/*
 * Takes the version from the running executable's version record on Windows, and from the build
 * settings when there is none or on other systems.
 */
#include "platform/installed_version.h"

#include "base/build_settings.h"

#ifdef _WIN32
#include "platform/win/utf.h"
#include "platform/win/version_info.h"
#endif

namespace tlv {

QString installedProductVersion() {
#ifdef _WIN32
    if (const auto version = win::productVersion(win::runningExecutablePath()))
        return QString::fromStdWString(*version);
#endif
    return buildSettings().version;
}

}  // namespace tlv
