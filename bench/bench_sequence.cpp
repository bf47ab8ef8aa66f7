// The PC-timed run with the real sleep: how much later each row's wait ends
// than the dwell less 3 ms asks for, and the stretches between event pumps.
// One run plays a 10 ms dwell (a single sleep), 50 ms, 500 ms and 5 s, one
// cycle each, the unit switched over the simulated HID bus with no latency;
// the rows per dwell are few enough that the whole run takes under a minute
// (47 s). The run sleeps with the least timer slack (1 ns) while it lasts.
// Goals: the median lateness of a 500 ms and of a 5 s dwell at most 3 times
// that of the 10 ms dwell (each slice ends at its place on the clock, so a
// long dwell is late by about one wake-up, not by one per slice), and no gap
// longer than 11 ms between two pumps of one row's wait. Across a row the gap
// is longer by design: the remainder sleep and the first slice run back to
// back without a pump between them.

#include "devicelink/USB_Control.h"
#include "platform/EventPump.h"
#include "sequence/PcRun.h"
#include "sim/FakeHidBackend.h"
#include "sim/SimUnit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <sys/prctl.h>
#include <chrono>
#include <string>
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

struct DwellCase
{
    int64_t dwell;
    int steps;
};

// Median and worst lateness of one dwell's rows, in ms.
struct DwellTiming
{
    double median = 0, worst = 0;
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
    // 2 s, 5 s, 15 s and 25 s of dwell.
    const DwellCase cases[] = {{10, 200}, {50, 100}, {500, 30}, {5000, 5}};
    long slackDuringRun = -1;
    std::vector<double> sliceGaps;
    double longestGap = 0;
    std::vector<DwellTiming> timing;
    for (auto _ : state) {
        timing.clear();
        for (const DwellCase &c : cases) {
            TimedRows rows(usb, c.dwell);
            Clock::time_point lastPump = Clock::now();
            bool lastInWait = false;
            int lastRow = -1;
            EventPump::setHook([&] {
                const auto now = Clock::now();
                const double gap = msBetween(lastPump, now);
                // Two pumps of the same wait: the gap between two 10 ms slices.
                if (rows.waiting && lastInWait && lastRow == rows.row) {
                    sliceGaps.push_back(gap);
                    longestGap = std::max(longestGap, gap);
                }
                slackDuringRun = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
                lastInWait = rows.waiting;
                lastRow = rows.row;
                lastPump = now;
            });
            bool stop = false;
            PcRun run(rows, stop);
            run.run({1, false, 0, c.steps});
            rows.endWait(); // the last row's wait ends with the run
            EventPump::setHook(nullptr);
            std::vector<double> &late = rows.overshoot;
            std::sort(late.begin(), late.end());
            timing.push_back({late.empty() ? 0 : late[late.size() / 2], late.empty() ? 0 : late.back()});
            unit.clearLog();
        }
    }
    for (size_t i = 0; i < timing.size(); ++i) {
        const std::string d = std::to_string(cases[i].dwell);
        state.counters["late_ms_" + d] = timing[i].median;
        state.counters["worst_late_ms_" + d] = timing[i].worst;
    }
    const double base = std::max(timing[0].median, 1e-6);
    state.counters["ratio_500_to_10"] = timing[2].median / base;
    state.counters["ratio_5000_to_10"] = timing[3].median / base;
    state.counters["longest_slice_gap_ms"] = longestGap;
    std::sort(sliceGaps.begin(), sliceGaps.end());
    state.counters["median_slice_gap_ms"] = sliceGaps.empty() ? 0 : sliceGaps[sliceGaps.size() / 2];
    state.counters["slack_in_run_ns"] = double(slackDuringRun);
    state.counters["slack_after_run_ns"] = double(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0));
}
BENCHMARK(BM_PcRunTiming)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
