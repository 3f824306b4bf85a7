#pragma once

#include <QString>

namespace tlv {

// Decides whether a downloaded installer may be started: it must carry a valid code signature of
// the expected publisher.
class InstallerTrust {
public:
    virtual ~InstallerTrust() = default;
    virtual bool trusted(const QString& path) = 0;
};

// Where the system has no code-signing trust mechanism nothing downloaded is ever started.
class NoInstallerTrust : public InstallerTrust {
public:
    bool trusted(const QString&) override { return false; }
};

}  // namespace tlv
