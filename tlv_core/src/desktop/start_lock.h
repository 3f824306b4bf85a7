#pragma once

#include <chrono>

#include <QString>

#ifdef Q_OS_WIN
#include <optional>

#include <QLockFile>
#endif

namespace tlv {

// An exclusive lock on a file, held from construction (if it could be taken within `limit`) until
// destruction, and released by the system if the process dies. On Linux it writes nothing to the
// file, so taking it never waits for the disk.
class StartLock {
public:
    StartLock(const QString& path, std::chrono::milliseconds limit);
    ~StartLock();
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

    bool held() const;
    // Not held because another process holds it (not because the file could not be used).
    bool busy() const { return _busy; }

private:
#ifdef Q_OS_WIN
    QLockFile _lock;
    bool _held = false;
#else
    int _fd = -1;
#endif
    bool _busy = false;
};

}  // namespace tlv
