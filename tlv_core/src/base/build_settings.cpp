/*
 * Builds the program's settings once, from the macros of build_config.h, and hands out the same
 * read-only object on every later call. When TLV_DEV_OVERRIDES is non-zero, the environment as it
 * stands at the first call can replace the hosts, so changing it afterwards has no effect.
 */
#include "base/build_settings.h"

#include "build_config.h"

#include <QtGlobal>

namespace tlv {

BuildSettings demoSettings(const BuildSettings& compiled, const QString& origin) {
    // Starting from a copy keeps the version, publisher and issuer as compiled.
    BuildSettings settings = compiled;
    settings.lookupOrigin = origin;
    settings.quranOrigin = origin;
    // The path is appended as it stands, so `origin` must not end in a slash.
    settings.updateBase = origin + QStringLiteral("/media/downloads");
    return settings;
}

const BuildSettings& buildSettings() {
    static const BuildSettings settings = [] {
        const BuildSettings compiled{.lookupOrigin = QStringLiteral(TLV_LOOKUP_ORIGIN),
                                     .quranOrigin = QStringLiteral(TLV_QURAN_ORIGIN),
                                     .updateBase = QStringLiteral(TLV_UPDATE_BASE),
                                     .installerPublisher = QStringLiteral(TLV_INSTALLER_PUBLISHER),
                                     .version = QStringLiteral(TLV_VERSION),
                                     .installerIssuer = QStringLiteral(TLV_INSTALLER_ISSUER)};
        if (TLV_DEV_OVERRIDES) {
            const QString demo = qEnvironmentVariable("TLV_DEMO_ACADEMY");
            if (!demo.isEmpty()) {
                BuildSettings demoBuild = demoSettings(compiled, demo);
                // Read only when a demo academy is set; otherwise the flag stays false.
                demoBuild.demoMedia = qEnvironmentVariable("TLV_DEMO_MEDIA") == QLatin1String("1");
                return demoBuild;
            }
        }
        return compiled;
    }();
    return settings;
}

}  // namespace tlv
