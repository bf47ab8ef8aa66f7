#pragma once

// A plain pause that lets no events in. Tests put a fake in place that only
// advances their fake clock.
class Sleeper
{
public:
    virtual ~Sleeper() = default;
    virtual void sleepMs(int ms) = 0;

    static Sleeper &get();
    // nullptr restores the real sleep.
    static void set(Sleeper *sleeper);
};
