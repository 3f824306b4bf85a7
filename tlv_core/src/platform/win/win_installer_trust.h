#pragma once

#include "platform/installer_trust.h"

namespace tlv {

// An installer is trusted when Windows verifies its signature chain and the signer is the expected
// publisher.
class WinInstallerTrust : public InstallerTrust {
public:
    explicit WinInstallerTrust(QString expectedPublisher) : _publisher(std::move(expectedPublisher)) {}
    bool trusted(const QString& path) override;

private:
    QString _publisher;
};

}  // namespace tlv
