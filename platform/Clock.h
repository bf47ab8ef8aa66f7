#pragma once

#include <cstdint>

// Monotonic time in milliseconds. Tests put a fake clock in place where they
// would otherwise have to wait.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual int64_t nowMs() = 0;
    // The same monotonic time in nanoseconds, for waits that end at a place on
    // the clock (Sleeper::sleepUntilNs). A clock that counts whole
    // milliseconds gives nowMs() in nanoseconds.
    virtual int64_t nowNs() { return nowMs() * 1000000; }

    static Clock &get();
    // nullptr restores the monotonic system clock.
    static void set(Clock *clock);
};
