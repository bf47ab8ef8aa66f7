#include "sequence/PcRun.h"

#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/Sleeper.h"

#include <utility>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {
// While a run lasts the thread sleeps with the least timer slack it can have
// (1 ns), so that each sleep ends as close to its time as the system allows;
// the thread's own slack comes back when the run ends, however it ends.
class LeastTimerSlack
{
public:
    LeastTimerSlack()
    {
#ifdef __linux__
        saved_ = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        if (saved_ > 0)
            prctl(PR_SET_TIMERSLACK, 1L, 0, 0, 0);
#endif
    }
    ~LeastTimerSlack()
    {
#ifdef __linux__
        if (saved_ > 0)
            prctl(PR_SET_TIMERSLACK, saved_, 0, 0, 0);
#endif
    }
    LeastTimerSlack(const LeastTimerSlack &) = delete;
    LeastTimerSlack &operator=(const LeastTimerSlack &) = delete;

private:
    long saved_ = -1;
};
} // namespace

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

bool PcRun::wait(int64_t dwellMs, const bool &stopFlag) { return waitFrom(Clock::get().nowNs(), dwellMs, stopFlag); }

bool PcRun::waitFrom(int64_t startNs, int64_t dwellMs, const bool &stopFlag)
{
    // 64-bit throughout: a dwell of 65535 s is 65,535,000 ms.
    const int64_t ms = dwellMs - 3;
    if (ms > 10) {
        // Each slice ends at its place on the monotonic clock, counted from
        // the start of the wait: a late wake-up or a long pump shortens the
        // next slice instead of pushing every later one back, so the wait as
        // a whole is late by about one wake-up, however long it is.
        //
        // Within a slice the user acts first and the sleep to the slice's end
        // comes after: whatever the pump runs (a repaint, the accessibility
        // bridge) falls inside the slice, and the last slice ends on the
        // wait's deadline. A Stop taken at a slice's pump ends the wait there.
        constexpr int64_t kSliceNs = int64_t(10) * 1000000;
        int64_t deadline = startNs + (ms % 10) * 1000000;
        Sleeper::get().sleepUntilNs(deadline);
        for (int64_t slice = ms / 10; slice > 0; --slice) {
            EventPump::pumpWithUserInput();
            if (stopFlag)
                return false;
            deadline += kSliceNs;
            Sleeper::get().sleepUntilNs(deadline);
        }
    } else if (ms > 1) {
        Sleeper::get().sleepUntilNs(startNs + ms * 1000000);
    } else {
        return true; // nothing slept: the row's own pump was the last look
    }
    // A Stop clicked during the last sleep is still in the window system's
    // queue: it is taken here, at the deadline, and ends the run before the
    // next row's switch. What was to repaint was repainted by the pump before
    // the sleep, so this look takes little more than the click itself, and
    // the next row's command follows it at once.
    EventPump::pumpWithUserInput();
    return !stopFlag;
}

bool PcRun::playRow(int row, int32_t cycleToShow)
{
    // The command goes out first and the dwell is timed from it; the row is
    // highlighted after it (and the count of the cycle it begins shown), and
    // the user acts inside the dwell: the highlighted row and the count are
    // painted and a Stop is taken here, before the row's sleep. So nothing
    // but the look at the deadline runs between one row's deadline and the
    // next row's command, not even the repaint of a highlight that the
    // exchange's own start would otherwise let in.
    hooks_.switchRow(row);
    const int64_t switched = Clock::get().nowNs();
    if (cycleToShow > 0)
        hooks_.showCycle(cycleToShow);
    hooks_.highlight(row);
    EventPump::pumpWithUserInput();
    if (!waitFrom(switched, hooks_.dwellMs(row), stop_))
        return false;
    return !stop_;
}

void PcRun::run(const Settings &s)
{
    std::vector<int> rows = forwardPass(s.direction, s.steps);
    const std::vector<int> reverse = reversePass(s.direction, s.steps);
    rows.insert(rows.end(), reverse.begin(), reverse.end());
    const LeastTimerSlack slack;
    int32_t cycle = 0;
    stop_ = false;
    // Before the first row nothing is timed yet: the count is shown here.
    // A later cycle's count is shown after its first row's switch, inside
    // that row's dwell, so the cycle's first command follows the deadline of
    // the cycle before as every other row's does.
    hooks_.showCycle(cycle + 1);
    EventPump::pumpWithUserInput();
    int32_t countToShow = 0;
    while (!stop_) {
        for (int row : rows)
            if (!playRow(row, std::exchange(countToShow, 0)))
                return;
        ++cycle;
        if (cycle > kCycleWrap)
            cycle = 0;
        if (!s.continuous && cycle >= s.cycles)
            stop_ = true;
        else
            countToShow = cycle + 1;
        if (rows.empty()) {
            // No row pumps: the count is shown here, and Stop still gets through.
            if (countToShow > 0)
                hooks_.showCycle(std::exchange(countToShow, 0));
            EventPump::pumpWithUserInput();
        }
    }
    // After the last row's wait no command follows.
    EventPump::pumpWithUserInput();
}
