#include "bench_probe.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#ifdef _WIN32
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>
#else
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>
#endif

namespace tlv {
namespace {

#ifdef _WIN32

double millisecondsSinceStart() {
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1;
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const auto ticks = [](const FILETIME& time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    // Both in 100 ns units of the same wall clock.
    return static_cast<double>(ticks(now) - ticks(created)) / 10'000.0;
}

long long peakResidentKilobytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    return static_cast<long long>(counters.PeakWorkingSetSize / 1024);
}

#else

// The kernel keeps a process's start (field 22 of /proc/self/stat) in clock ticks since boot, taken
// from the same clock as CLOCK_BOOTTIME (both count time spent suspended and follow time
// namespaces), so the two subtract without wall-clock steps or the whole-second boot time of
// /proc/stat getting in. The start is rounded down to a whole tick (10 ms), so half a tick is added
// back: the result is within half a tick of the truth. The start is taken at fork, just before exec.
std::optional<double> startSecondsSinceBoot() {
    std::ifstream file("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name (field 2) is in parentheses and may itself hold spaces and parentheses.
    const auto nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    for (int number = 3; number <= 22; ++number) {
        if (!(fields >> field)) return std::nullopt;
    }
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0) return std::nullopt;
    try {
        return (static_cast<double>(std::stoull(field)) + 0.5) / static_cast<double>(ticksPerSecond);
    } catch (...) {
        return std::nullopt;
    }
}

// When the program was started by bench/exec_clock: the CLOCK_BOOTTIME nanoseconds it read just
// before exec.
std::optional<double> execSecondsSinceBoot() {
    const char* value = std::getenv("TLV_BENCH_EXEC_NS");
    if (!value) return std::nullopt;
    try {
        return static_cast<double>(std::stoll(value)) / 1e9;
    } catch (...) {
        return std::nullopt;
    }
}

double millisecondsSinceStart() {
    auto start = execSecondsSinceBoot();
    if (!start) start = startSecondsSinceBoot();
    timespec now{};
    if (!start || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double nowSeconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    return (nowSeconds - *start) * 1000.0;
}

long long peakResidentKilobytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return -1;
    return usage.ru_maxrss;  // kilobytes on Linux
}

#endif

// Watches every widget: the first to paint inside a shown top-level window marks the frame.
class FirstFrameProbe : public QObject {
public:
    explicit FirstFrameProbe(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->isVisible()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Painting and putting the frame on screen finish within this turn of the event loop.
            QTimer::singleShot(0, this, [] {
                std::printf("first-frame-ms=%.1f max-rss-kb=%lld\n", millisecondsSinceStart(),
                            peakResidentKilobytes());
                std::fflush(stdout);
                // Not quit(): that asks the windows to close first, and the app's window refuses.
                QCoreApplication::exit(0);
            });
        }
        return false;
    }
};

}  // namespace

void reportFirstFrameWhenAsked(QApplication& app) {
    if (qEnvironmentVariable("TLV_BENCH_FIRST_FRAME") != QLatin1String("1")) return;
    app.installEventFilter(new FirstFrameProbe(&app));
}

}  // namespace tlv
