#pragma once

#include "platform/Clock.h"
#include "platform/Sleeper.h"

// A fake clock and sleeper pair: time moves only when something sleeps or a
// fake device waits. Installs itself while it lives.
class FakeTime : public Clock, public Sleeper
{
public:
    FakeTime() { Clock::set(this); Sleeper::set(this); }
    ~FakeTime() override { Clock::set(nullptr); Sleeper::set(nullptr); }
    int64_t nowMs() override { return now_; }
    void sleepMs(int ms) override { if (ms > 0) now_ += ms; }
    void advance(int64_t ms) { now_ += ms; }

private:
    int64_t now_ = 1000000;
};
