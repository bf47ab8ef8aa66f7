// The PC-timed run of the single-switch sequence window as the user starts
// it: the window shown, PC Control ticked, Run clicked, the unit switched over
// the simulated HID bus with no latency, and the window's own event pump
// (which repaints the highlighted row of the table) at every pump of the run.
// How late each row's command goes out is read from the times at which the
// unit received the switch commands: the time from one switch to the next
// beyond the dwell less 3 ms (the highlight, its pump and the exchange are in
// it for every dwell). One run of several cycles per dwell: 10 ms (a single
// sleep; 20 cycles of 10 rows), 50 ms (10 of 10), 500 ms (6 of 5) and 5 s (2
// of 3); the whole takes under a minute (52 s). The
// run sleeps with the least timer slack (1 ns) while it lasts.
// Goals: the median lateness of a 500 ms and of a 5 s dwell at most 3 times
// that of the 10 ms dwell (every slice ends at its place on the clock and the
// pumps run inside the slices; between a row's deadline and the next row's
// command only the short look at the user's input), the first row of a
// cycle (the median over the cycles from the second on) within 1 ms of its
// deadline beyond the 10 ms dwell's median (the next cycle's count is shown
// after that row's switch), and no gap
// longer than 11 ms between two pumps that no switch lies between.

#include "app/App.h"
#include "devicelink/USB_Control.h"
#include "host/WindowHost.h"
#include "model/LinkModes.h"
#include "platform/EventPump.h"
#include "sequence/SequenceForm1.h"
#include "sim/FakeHidBackend.h"
#include "sim/SimUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <vector>

namespace {

int64_t nowNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

struct DwellCase
{
    int64_t dwell;
    int steps;
    int cycles;
};

// Median and worst lateness of one dwell's rows, and the median of the rows
// that begin a cycle (the second on), in ms.
struct DwellTiming
{
    double median = 0, worst = 0, cycleFirst = 0;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Counts the paints of the table, so that the figures say the pump repainted.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(o, e);
    }
};

// The unit holds the steps, which the window reads when it opens.
void storeSequence(SimUnit &unit, const DwellCase &c)
{
    auto l = unit.lock();
    unit.sequence = SimSequence();
    unit.sequence.noOfSteps = c.steps;
    unit.sequence.cycles = c.cycles;
    for (int i = 0; i < c.steps; ++i)
        unit.sequence.steps[i] = SimSequenceStep{1 + i % 4, int(c.dwell), 1};
}

std::vector<int64_t> switchTimes(SimUnit &unit)
{
    auto l = unit.lock();
    std::vector<int64_t> out;
    for (const SimRecord &r : unit.log)
        if (r.transport == SimTransport::Hid && r.bytes.size() > 1 && uint8_t(r.bytes[1]) >= 1 && uint8_t(r.bytes[1]) <= 4)
            out.push_back(r.atNs);
    return out;
}

void BM_PcRunTiming(benchmark::State &state)
{
    FakeHidBackend hid;
    SimUnit unit;
    unit.master().modelName = QStringLiteral("USB-1SP4T-A63");
    hid.plug(unit);
    App::instance().reset();
    WindowHost::get().state().TransportMode = TransportModes::Usb;
    if (WindowHost::get().USB_Main().Connect(unit.master().serialNumber) != 1) {
        state.SkipWithError("no unit");
        return;
    }
    // 2 s, 5 s, 15 s and 30 s of dwell.
    const DwellCase cases[] = {{10, 10, 20}, {50, 10, 10}, {500, 5, 6}, {5000, 3, 2}};
    long slackDuringRun = -1;
    double longestGap = 0;
    std::vector<double> sliceGaps;
    std::vector<DwellTiming> timing;
    int paints = 0, pumps = 0;
    bool ran = true;
    for (auto _ : state) {
        timing.clear();
        for (const DwellCase &c : cases) {
            storeSequence(unit, c);
            auto w = std::make_unique<SequenceForm1>(WindowHost::get());
            w->show();
            QApplication::setActiveWindow(w.get());
            QCoreApplication::processEvents();
            PaintCounter counter;
            auto *grid = w->findChild<QTableWidget *>(QStringLiteral("Grid2"));
            if (grid)
                grid->viewport()->installEventFilter(&counter);
            w->findChild<QCheckBox *>(QStringLiteral("Check2"))->setCheckState(Qt::Checked);
            w->findChild<QCheckBox *>(QStringLiteral("Check1"))->setCheckState(Qt::Unchecked);
            w->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QString::number(c.cycles));
            unit.clearLog();
            std::vector<int64_t> pumpTimes;
            EventPump::setHook([&] {
                pumpTimes.push_back(nowNs());
                slackDuringRun = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
                QCoreApplication::processEvents(); // what the run's pump does without a hook
            });
            w->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
            EventPump::setHook(nullptr);
            paints += counter.paints;
            pumps += int(pumpTimes.size());

            const std::vector<int64_t> switched = switchTimes(unit);
            if (switched.size() != size_t(c.steps * c.cycles))
                ran = false;
            std::vector<double> late, cycleFirst;
            for (size_t i = 1; i < switched.size(); ++i) {
                late.push_back(double(switched[i] - switched[i - 1]) / 1e6 - double(c.dwell - 3));
                if (i % size_t(c.steps) == 0)
                    cycleFirst.push_back(late.back());
            }
            timing.push_back({median(late), late.empty() ? 0 : *std::max_element(late.begin(), late.end()),
                              median(cycleFirst)});
            // Two pumps with no switch between them: inside one row's wait.
            if (c.dwell > 13) {
                size_t s = 0;
                for (size_t i = 1; i < pumpTimes.size(); ++i) {
                    while (s < switched.size() && switched[s] < pumpTimes[i - 1])
                        ++s;
                    if (s < switched.size() && switched[s] < pumpTimes[i])
                        continue;
                    const double gap = double(pumpTimes[i] - pumpTimes[i - 1]) / 1e6;
                    sliceGaps.push_back(gap);
                    longestGap = std::max(longestGap, gap);
                }
            }
            if (grid)
                grid->viewport()->removeEventFilter(&counter);
            w.reset();
            unit.clearLog();
        }
    }
    App::instance().reset();
    if (!ran) {
        state.SkipWithError("a run did not switch every row");
        return;
    }
    for (size_t i = 0; i < timing.size(); ++i) {
        const std::string d = std::to_string(cases[i].dwell);
        state.counters["late_ms_" + d] = timing[i].median;
        state.counters["worst_late_ms_" + d] = timing[i].worst;
        state.counters["cycle_first_late_beyond_10_ms_" + d] = timing[i].cycleFirst - timing[0].median;
        if (i > 0)
            state.counters["late_beyond_10_ms_" + d] = timing[i].median - timing[0].median;
    }
    const double base = std::max(timing[0].median, 1e-6);
    state.counters["ratio_500_to_10"] = timing[2].median / base;
    state.counters["ratio_5000_to_10"] = timing[3].median / base;
    state.counters["longest_slice_gap_ms"] = longestGap;
    std::sort(sliceGaps.begin(), sliceGaps.end());
    state.counters["median_slice_gap_ms"] = sliceGaps.empty() ? 0 : sliceGaps[sliceGaps.size() / 2];
    state.counters["table_paints"] = paints;
    state.counters["pumps"] = pumps;
    state.counters["slack_in_run_ns"] = double(slackDuringRun);
    state.counters["slack_after_run_ns"] = double(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0));
}
BENCHMARK(BM_PcRunTiming)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
