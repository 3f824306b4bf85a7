#pragma once

#include <QString>

namespace tlv {

// The hosts fixed when the app is built, besides the academy that the lookup names.
struct BuildSettings {
    QString lookupOrigin;        // the academy-code lookup service
    QString quranOrigin;         // the Quran text service
    QString updateBase;          // where "latest.json" and the installers are
    QString installerPublisher;  // the signer an installer must carry
    QString version;             // e.g. "1.0.2+3"
    QString installerIssuer;     // who issued that signer's certificate
    // The class's video uses test pictures and sound and the demo's private network (TLV_DEMO_MEDIA).
    bool demoMedia = false;
};

// The compiled-in settings. Development builds point every host at a running demo academy when
// TLV_DEMO_ACADEMY names its origin.
const BuildSettings& buildSettings();

// The settings with every host served by the demo academy at `origin`.
BuildSettings demoSettings(const BuildSettings& compiled, const QString& origin);

}  // namespace tlv
