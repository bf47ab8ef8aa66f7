#include "sequence/PcRun.h"

#include "platform/EventPump.h"
#include "platform/Sleeper.h"

// The run's pumps are the one place where the user acts inside a wait: Stop
// must reach the run between its slices, and a close of the window reaches
// its close handler, which refuses it while the run lasts. Every other wait
// of the program holds the user's input (EventPump::pump()).

std::vector<int> PcRun::forwardPass(int direction, int steps)
{
    std::vector<int> rows;
    if (direction == 0 || direction == 2)
        for (int r = 1; r <= steps; ++r)
            rows.push_back(r);
    return rows;
}

std::vector<int> PcRun::reversePass(int direction, int steps)
{
    std::vector<int> rows;
    if (direction == 1)
        for (int r = steps; r >= 1; --r)
            rows.push_back(r);
    else if (direction == 2)
        for (int r = steps - 1; r >= 2; --r)
            rows.push_back(r);
    return rows;
}

bool PcRun::wait(int64_t dwellMs, const bool &stopFlag)
{
    // 64-bit throughout: a dwell of 65535 s is 65,535,000 ms.
    const int64_t ms = dwellMs - 3;
    if (ms > 10) {
        Sleeper::get().sleepMs(int(ms % 10));
        for (int64_t slice = ms / 10; slice > 0; --slice) {
            Sleeper::get().sleepMs(10);
            EventPump::pumpWithUserInput();
            if (stopFlag)
                return false;
        }
    } else if (ms > 1) {
        Sleeper::get().sleepMs(int(ms));
    }
    return true;
}

bool PcRun::playRow(int row)
{
    hooks_.highlight(row);
    EventPump::pumpWithUserInput();
    hooks_.switchRow(row);
    if (!wait(hooks_.dwellMs(row), stop_))
        return false;
    return !stop_;
}

void PcRun::run(const Settings &s)
{
    const std::vector<int> forward = forwardPass(s.direction, s.steps);
    const std::vector<int> reverse = reversePass(s.direction, s.steps);
    int32_t cycle = 0;
    stop_ = false;
    while (!stop_) {
        hooks_.showCycle(cycle + 1);
        EventPump::pumpWithUserInput();
        for (int row : forward)
            if (!playRow(row))
                return;
        for (int row : reverse)
            if (!playRow(row))
                return;
        ++cycle;
        if (cycle > kCycleWrap)
            cycle = 0;
        if (!s.continuous && cycle >= s.cycles)
            stop_ = true;
        EventPump::pumpWithUserInput();
    }
}
