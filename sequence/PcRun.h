#pragma once

#include <cstdint>
#include <vector>

// The PC-timed run of a step table: the PC switches the unit at every row and
// times the dwell itself, from the switch: each row waits its dwell less 3 ms,
// beyond 10 ms as the remainder first and then 10 ms slices, each of which
// pumps events and checks the stop flag first and then sleeps to its end. The
// remainder and every slice end at their place on the monotonic clock (the
// switch plus the remainder plus 10 ms per slice), so the lateness of one
// wake-up does not add up over the slices. At the deadline the user's input
// is looked at once more, so that a Stop clicked during the last sleep ends
// the run before the next row's switch; the repaints were done by the pumps
// before, so that look is short. A row is highlighted after its switch (a
// later cycle's count is shown there too) and its events (the repaint of the
// highlight, a Stop) are pumped inside its dwell: nothing but that look runs
// between a row's deadline and the next row's command.
class PcRun
{
public:
    // What the run asks of its window.
    class Hooks
    {
    public:
        virtual ~Hooks() = default;
        // Shows the number of the cycle about to start.
        virtual void showCycle(int32_t cycle) = 0;
        // Makes the row the table's current row (just after its switch).
        virtual void highlight(int row) = 0;
        // Switches the unit to the row's ports; may set the stop flag (a cell the
        // model's command does not take).
        virtual void switchRow(int row) = 0;
        // The row's dwell in milliseconds, read when the run reaches the row.
        virtual int64_t dwellMs(int row) = 0;
    };

    struct Settings
    {
        int32_t cycles = 1;
        bool continuous = false;
        int direction = 0; // 0 forward, 1 reverse, 2 both ways
        int steps = 0;     // rows 1..steps
    };

    // The rows of one cycle, in the order they play: both ways with 1..4 gives 1, 2, 3, 4, 3, 2.
    static std::vector<int> forwardPass(int direction, int steps);
    static std::vector<int> reversePass(int direction, int steps);

    // Waits one row's dwell from now; false when the stop flag was found set
    // at a slice's pump or at the look at the deadline.
    static bool wait(int64_t dwellMs, const bool &stopFlag);
    // The same, timed from `startNs` on the monotonic clock (Clock::get().nowNs()).
    static bool waitFrom(int64_t startNs, int64_t dwellMs, const bool &stopFlag);

    // The cycle count wraps after this many cycles.
    static constexpr int32_t kCycleWrap = 1000000000;

    PcRun(Hooks &hooks, bool &stopFlag) : hooks_(hooks), stop_(stopFlag) {}
    // Plays cycles until the stop flag is set (by Stop, a rejected cell, or
    // after the last cycle); clears it first.
    void run(const Settings &s);

private:
    // `cycleToShow`: the count of the cycle this row begins, 0 for none.
    bool playRow(int row, int32_t cycleToShow);
    Hooks &hooks_;
    bool &stop_;
};
