/*
 * Connects the installer trust interface to the Win32 helpers, giving them paths with native
 * separators as wide strings. A held file is represented by an object, and destroying that object
 * ends the hold.
 */
#include "platform/win/win_installer_trust.h"

#include "platform/win/downloaded_files.h"
#include "platform/win/installer_trust.h"

#include <QDir>

namespace tlv {
namespace {

class WinFileHold : public FileHold {
public:
    explicit WinFileHold(void* handle) : _handle(handle) {}
    ~WinFileHold() override { win::releaseHold(_handle); }
    // Two copies would release the same handle twice, so the object cannot be copied.
    WinFileHold(const WinFileHold&) = delete;
    WinFileHold& operator=(const WinFileHold&) = delete;

private:
    void* _handle;
};

}  // namespace

bool WinInstallerTrust::trusted(const QString& path) {
    return win::installerTrusted(QDir::toNativeSeparators(path).toStdWString(),
                                 {_publisher.toStdWString(), _issuer.toStdWString()});
}

std::unique_ptr<FileHold> WinInstallerTrust::hold(const QString& path) {
    void* handle = win::holdAgainstChanges(QDir::toNativeSeparators(path).toStdWString());
    // Null tells the caller that the file is not held.
    if (!handle) return nullptr;
    return std::make_unique<WinFileHold>(handle);
}

bool WinInstallerTrust::keepPrivate(const QString& folder) {
    return win::keepToCurrentUser(QDir::toNativeSeparators(folder).toStdWString());
}

}  // namespace tlv
