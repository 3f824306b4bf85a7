#include "platform/win/win_installer_trust.h"

#include "platform/win/installer_trust.h"

#include <QDir>

namespace tlv {

bool WinInstallerTrust::trusted(const QString& path) {
    return win::installerTrusted(QDir::toNativeSeparators(path).toStdWString(), _publisher.toStdWString());
}

}  // namespace tlv
