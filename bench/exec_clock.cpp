// Runs a program in its own place (same process, by exec) and tells it when: the program's first-frame
// probe counts from here when TLV_BENCH_EXEC_NS is set, instead of from the system's record of the
// process's start, which is kept in whole 10 ms ticks.
// Usage: exec_clock PROGRAM [ARGUMENT...]
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: exec_clock PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const long long nanoseconds = static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
    setenv("TLV_BENCH_EXEC_NS", std::to_string(nanoseconds).c_str(), 1);
    execv(argv[1], argv + 1);
    std::perror("exec_clock");
    return 127;
}
