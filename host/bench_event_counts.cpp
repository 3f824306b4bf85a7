/*
 * An application-wide event filter keeps two running totals, and a signal asks for them to be
 * saved. The handler only puts a byte into a socket pair. The notifier on the other end wakes the
 * event loop, which does the file work outside signal context.
 */
#include "bench_event_counts.h"

#include <QApplication>

#ifndef _WIN32
#include <csignal>

#include <QEvent>
#include <QSaveFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace tlv {

#ifdef _WIN32

void countEventsWhenAsked(QApplication&) {}

#else

namespace {

int signalled[2] = {-1, -1};  // written by the signal handler, read on the UI thread

void onSignal(int) {
    const char byte = 1;
    // The result can be ignored when the buffer is full: the unread bytes already guarantee a
    // wake-up.
    [[maybe_unused]] const auto written = ::write(signalled[1], &byte, 1);
}

class EventCounter : public QObject {
public:
    EventCounter(QString file, QObject* parent) : QObject(parent), _file(std::move(file)) {
        auto* notifier = new QSocketNotifier(signalled[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char drained[16];
            // The socket is nonblocking, so this ends once it is empty; three quick signals may
            // give one write.
            while (::read(signalled[0], drained, sizeof drained) > 0) {
            }
            write();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) ++_paints;
        if (event->type() == QEvent::Timer) ++_timers;
        return false;
    }

private:
    void write() const {
        // commit() renames a temporary file into place, so readers never see half a line.
        QSaveFile out(_file);
        if (!out.open(QIODevice::WriteOnly)) return;
        out.write(QStringLiteral("paints=%1 timers=%2\n").arg(_paints).arg(_timers).toUtf8());
        out.commit();
    }

    QString _file;
    qint64 _paints = 0;
    qint64 _timers = 0;
};

}  // namespace

void countEventsWhenAsked(QApplication& app) {
    const QString file = qEnvironmentVariable("TLV_BENCH_EVENT_COUNTS");
    if (file.isEmpty()) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalled) != 0) return;
    // The constructor's notifier needs signalled[0], so this follows socketpair().
    app.installEventFilter(new EventCounter(file, &app));
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
}

#endif

}  // namespace tlv
