#pragma once

#include "platform/installer_trust.h"

namespace tlv {

// An installer is trusted when Windows verifies its signature chain and the signer is the expected
// publisher, certified by the expected issuer. It is held open against writers from before that check until
// it has started, in a folder whose only access rule is this user's.
class WinInstallerTrust : public InstallerTrust {
public:
    WinInstallerTrust(QString expectedPublisher, QString expectedIssuer)
        : _publisher(std::move(expectedPublisher)), _issuer(std::move(expectedIssuer)) {}
    bool trusted(const QString& path) override;
    std::unique_ptr<FileHold> hold(const QString& path) override;
    bool keepPrivate(const QString& folder) override;

private:
    QString _publisher;
    QString _issuer;
};

}  // namespace tlv
