/*
 * Takes the lock in the constructor, with QLockFile on Windows and flock elsewhere, and separates
 * a lock held by another from a file that can't be used.
 */
#include "desktop/start_lock.h"

#include <thread>

#ifndef Q_OS_WIN
#include <cerrno>

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace tlv {

#ifdef Q_OS_WIN

StartLock::StartLock(const QString& path, std::chrono::milliseconds limit)
    : _lock(path), _held(_lock.tryLock(int(limit.count()))) {
    _busy = !_held && _lock.error() == QLockFile::LockFailedError;
}

StartLock::~StartLock() = default;

bool StartLock::held() const {
    return _held;
}

#else

namespace {
constexpr std::chrono::milliseconds kRetryEvery{10};
}

StartLock::StartLock(const QString& path, std::chrono::milliseconds limit) {
    // Without O_CLOEXEC a program started from here would inherit the descriptor and keep the lock
    // after this process ends.
    _fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_fd < 0) return;
    const auto until = std::chrono::steady_clock::now() + limit;
    while (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        // The deadline is tested after a failed try, so a limit of zero still makes one attempt.
        if ((error != EWOULDBLOCK && error != EINTR) || std::chrono::steady_clock::now() >= until) {
            _busy = error == EWOULDBLOCK;
            ::close(_fd);
            _fd = -1;
            return;
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
}

// Closing the file releases the lock; the file stays for the next start.
StartLock::~StartLock() {
    if (_fd >= 0) ::close(_fd);
}

bool StartLock::held() const {
    return _fd >= 0;
}

#endif

}  // namespace tlv
