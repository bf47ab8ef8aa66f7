#pragma once

#include <cstdint>

// A plain pause that lets no events in. Tests put a fake in place that only
// advances their fake clock.
class Sleeper
{
public:
    virtual ~Sleeper() = default;
    virtual void sleepMs(int ms) = 0;
    // Sleeps until the monotonic clock in place (Clock::get().nowNs()) reaches
    // `deadlineNs`; at once when it has passed. So a wait cut into slices that
    // each end at their place on the clock is late by one wake-up, however
    // many slices it has. A sleeper that only knows sleepMs() sleeps the time
    // left in whole milliseconds, rounded up.
    virtual void sleepUntilNs(int64_t deadlineNs);

    static Sleeper &get();
    // nullptr restores the real sleep.
    static void set(Sleeper *sleeper);
};
