/*
 * Supplies the process-wide clock: a steady_clock wrapper, or whatever set() installed through one
 * static pointer.
 */
#include "platform/Clock.h"

#include <chrono>

namespace {
class SteadyClock : public Clock
{
public:
    int64_t nowMs() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    int64_t nowNs() override
    {
        using namespace std::chrono;
        return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    }
};
Clock *&current()
{
    static Clock *c = nullptr;
    return c;
}
} // namespace

Clock &Clock::get()
{
    static SteadyClock real;
    // The installed clock is not owned and must outlive its installation.
    return current() ? *current() : real;
}

void Clock::set(Clock *clock) { current() = clock; }
