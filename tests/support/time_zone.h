#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace tlv::test {

// Runs what follows in a fixed time zone, whatever the machine's, and gives the machine's back
// after: a test of local times then means the same everywhere. The zone the app's tests use is
// kZone, five hours behind UTC in December, so that a time in UTC, in the academy's "+05:00" and
// on the screen are three different things.
class InTimeZone {
public:
    static constexpr const char* kZone = "America/New_York";

    explicit InTimeZone(const char* zone = kZone) {
        if (const char* before = std::getenv("TZ")) _before = before;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~InTimeZone() {
        if (_before)
            setenv("TZ", _before->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    InTimeZone(const InTimeZone&) = delete;
    InTimeZone& operator=(const InTimeZone&) = delete;

private:
    std::optional<std::string> _before;
};

}  // namespace tlv::test
