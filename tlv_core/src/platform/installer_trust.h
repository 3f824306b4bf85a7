#pragma once

#include <memory>

#include <QFile>
#include <QString>

namespace tlv {

// Keeps a file from being changed or replaced for as long as it lives.
class FileHold {
public:
    virtual ~FileHold() = default;
};

// Decides whether a downloaded installer may be started: it must carry a valid code signature of
// the expected publisher.
class InstallerTrust {
public:
    virtual ~InstallerTrust() = default;
    virtual bool trusted(const QString& path) = 0;
    // Taken before the check and kept until the installer has started, so that what was checked is
    // what runs. Nothing when the file cannot be held; a system without such locks holds nothing.
    virtual std::unique_ptr<FileHold> hold(const QString& path) {
        (void)path;
        return std::make_unique<FileHold>();
    }
    // Makes the folder an installer is written to reachable by this user only; false when it
    // cannot, and then nothing is downloaded there.
    virtual bool keepPrivate(const QString& folder) {
        return QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

// Where the system has no code-signing trust mechanism nothing downloaded is ever started.
class NoInstallerTrust : public InstallerTrust {
public:
    bool trusted(const QString&) override { return false; }
};

}  // namespace tlv
