#pragma once

#include <cstdint>

// Monotonic time in milliseconds. Tests put a fake clock in place where they
// would otherwise have to wait.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual int64_t nowMs() = 0;

    static Clock &get();
    // nullptr restores the monotonic system clock.
    static void set(Clock *clock);
};
