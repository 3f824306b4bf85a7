#pragma once

#include <QUrl>

namespace tlv {

// Opens web addresses in the default browser and files with their associated program.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // False when the system could not hand the address to a program; the app does not wait beyond that.
    virtual bool open(const QUrl& url) = 0;
};

// The desktop's own handler (QDesktopServices).
class DesktopUrlLauncher : public UrlLauncher {
public:
    bool open(const QUrl& url) override;
};

}  // namespace tlv
