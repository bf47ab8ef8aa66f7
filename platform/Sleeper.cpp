#include "platform/Sleeper.h"

#include <chrono>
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
};
Sleeper *&current()
{
    static Sleeper *s = nullptr;
    return s;
}
} // namespace

Sleeper &Sleeper::get()
{
    static RealSleeper real;
    return current() ? *current() : real;
}

void Sleeper::set(Sleeper *sleeper) { current() = sleeper; }
