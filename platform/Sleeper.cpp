#include "platform/Sleeper.h"

#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {
class RealSleeper : public Sleeper
{
public:
    void sleepMs(int ms) override
    {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    // The time left on the clock in place, to the nanosecond: on the system
    // clock this ends at the deadline itself; on a fake clock it sleeps what
    // the fake says is left.
    void sleepUntilNs(int64_t deadlineNs) override
    {
        const int64_t left = deadlineNs - Clock::get().nowNs();
        if (left > 0)
            std::this_thread::sleep_for(std::chrono::nanoseconds(left));
    }
};
Sleeper *&current()
{
    static Sleeper *s = nullptr;
    return s;
}
} // namespace

void Sleeper::sleepUntilNs(int64_t deadlineNs)
{
    const int64_t left = deadlineNs - Clock::get().nowNs();
    if (left > 0)
        sleepMs(int(std::min<int64_t>((left + 999999) / 1000000, INT32_MAX)));
}

Sleeper &Sleeper::get()
{
    static RealSleeper real;
    return current() ? *current() : real;
}

void Sleeper::set(Sleeper *sleeper) { current() = sleeper; }
