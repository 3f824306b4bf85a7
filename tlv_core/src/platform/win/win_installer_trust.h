#pragma once

#include "platform/installer_trust.h"

namespace tlv {

// An installer is trusted when Windows verifies its signature chain and the signer is the expected
// publisher. It is held open against writers from before that check until it has started.
class WinInstallerTrust : public InstallerTrust {
public:
    explicit WinInstallerTrust(QString expectedPublisher) : _publisher(std::move(expectedPublisher)) {}
    bool trusted(const QString& path) override;
    std::unique_ptr<FileHold> hold(const QString& path) override;

private:
    QString _publisher;
};

}  // namespace tlv
