// The PC-timed run with the real sleep: how much longer each row waits than
// the dwell less 3 ms asks for, and the stretches between event pumps. 100
// steps x 2 cycles per dwell, the unit switched over the simulated HID bus
// with no latency. The run sleeps with the least timer slack (1 ns) while it
// lasts. Goals: a median overshoot of at most 0.1 ms per 10 ms slice, and no
// gap longer than 11 ms between two pumps of one row's wait. Across a row
// the gap is longer by design: the remainder sleep and the first slice run
// back to back without a pump between them.

#include "devicelink/USB_Control.h"
#include "platform/EventPump.h"
#include "sequence/PcRun.h"
#include "sim/FakeHidBackend.h"
#include "sim/SimUnit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <sys/prctl.h>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Rows that switch a unit over USB and time the waits between them.
struct TimedRows : PcRun::Hooks
{
    USB_Control &usb;
    int64_t dwell;
    std::vector<double> overshoot; // ms beyond dwell - 3, one per row
    Clock::time_point waitStart{};
    bool waiting = false;
    int row = 0;

    TimedRows(USB_Control &u, int64_t d) : usb(u), dwell(d) {}
    void showCycle(int32_t) override { endWait(); }
    void highlight(int) override { endWait(); }
    void switchRow(int r) override
    {
        row = r;
        usb.Set_SP4T_COM_To(int16_t(1 + r % 4));
        waitStart = Clock::now();
        waiting = true;
    }
    int64_t dwellMs(int) override { return dwell; }
    void endWait()
    {
        if (!waiting)
            return;
        waiting = false;
        overshoot.push_back(msBetween(waitStart, Clock::now()) - double(dwell - 3));
    }
};

void BM_PcRunTiming(benchmark::State &state)
{
    FakeHidBackend hid;
    SimUnit unit;
    unit.master().modelName = QStringLiteral("USB-1SP4T-A63");
    hid.plug(unit);
    USB_Control usb;
    if (usb.Connect() != 1) {
        state.SkipWithError("no unit");
        return;
    }
    const int64_t dwell = state.range(0);
    long slackDuringRun = -1;
    std::vector<double> overshoot, sliceGaps;
    double longestGap = 0;
    for (auto _ : state) {
        TimedRows rows(usb, dwell);
        Clock::time_point lastPump = Clock::now();
        bool lastInWait = false;
        int lastRow = -1;
        EventPump::setHook([&] {
            const auto now = Clock::now();
            const double gap = msBetween(lastPump, now);
            longestGap = std::max(longestGap, gap);
            // Two pumps of the same wait: the gap between two 10 ms slices.
            if (rows.waiting && lastInWait && lastRow == rows.row)
                sliceGaps.push_back(gap);
            slackDuringRun = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
            lastInWait = rows.waiting;
            lastRow = rows.row;
            lastPump = now;
        });
        bool stop = false;
        PcRun run(rows, stop);
        run.run({2, false, 0, 100});
        rows.endWait(); // the last row's wait ends with the run
        EventPump::setHook(nullptr);
        overshoot.insert(overshoot.end(), rows.overshoot.begin(), rows.overshoot.end());
        unit.clearLog();
    }
    std::sort(overshoot.begin(), overshoot.end());
    const double median = overshoot.empty() ? 0 : overshoot[overshoot.size() / 2];
    const double slices = std::max<double>(1, double((dwell - 3) / 10));
    state.counters["rows"] = double(overshoot.size());
    state.counters["median_over_ms"] = median;
    state.counters["worst_over_ms"] = overshoot.empty() ? 0 : overshoot.back();
    state.counters["median_over_per_slice_ms"] = median / slices;
    state.counters["longest_pump_gap_ms"] = longestGap;
    std::sort(sliceGaps.begin(), sliceGaps.end());
    state.counters["median_slice_gap_ms"] = sliceGaps.empty() ? 0 : sliceGaps[sliceGaps.size() / 2];
    state.counters["longest_slice_gap_ms"] = sliceGaps.empty() ? 0 : sliceGaps.back();
    state.counters["slack_in_run_ns"] = double(slackDuringRun);
    state.counters["slack_after_run_ns"] = double(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0));
}
BENCHMARK(BM_PcRunTiming)
    ->Arg(10)
    ->Arg(50)
    ->Arg(500)
    ->ArgName("dwell_ms")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
