/*
 * Pumps the Qt event loop from a test, until a condition holds or for five rounds.
 */
#include "wait.h"

#include <QThread>

namespace tlv::test {

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() alone doesn't carry out deleteLater() when no event loop is running
        // above it, so those events are sent here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!done()) QThread::msleep(1);
    }
    return true;
}

void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace tlv::test
