// The PC-timed run on fake time: what it sleeps, where it pumps events and
// where it looks at the stop flag.
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/Sleeper.h"
#include "sequence/PcRun.h"
#include "sequence/SequenceCheck.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The run's directions as the window's direction boxes give them.
const int kForward = SequenceCheck::direction(false, false);
const int kReverse = SequenceCheck::direction(true, false);
const int kBothWays = SequenceCheck::direction(false, true);

// Records every sleep and pump as one trace: "s7" a sleep of 7 ms, "p" a pump.
// Its clock moves only as the run sleeps: each sleep ends at the place on the
// clock it asked for (noted in `deadlines`, ns from the trace's start) plus
// `lateNs`, the wake-up's lateness.
class Trace : public Clock, public Sleeper
{
public:
    explicit Trace(bool record = true) : record_(record)
    {
        Clock::set(this);
        Sleeper::set(this);
        EventPump::setHook([this] {
            if (record_)
                events.push_back("p");
            if (onPump)
                onPump(pumps++);
        });
    }
    ~Trace() override
    {
        Clock::set(nullptr);
        Sleeper::set(nullptr);
        EventPump::setHook(nullptr);
    }
    int64_t nowMs() override { return now / 1000000; }
    int64_t nowNs() override { return now; }
    void sleepMs(int ms) override { sleepUntilNs(now + int64_t(ms) * 1000000); }
    void sleepUntilNs(int64_t deadline) override
    {
        if (record_) {
            events.push_back("s" + std::to_string((deadline - now) / 1000000));
            deadlines.push_back(deadline - kStart);
        }
        now = std::max(now, deadline) + lateNs;
        if (onSleep)
            onSleep();
    }
    static constexpr int64_t kStart = int64_t(1000) * 1000000000;
    int64_t now = kStart;
    int64_t lateNs = 0;
    std::vector<std::string> events;
    std::vector<int64_t> deadlines;
    std::function<void(int)> onPump;
    std::function<void()> onSleep; // after each sleep (a click that arrives while the run sleeps)
    int pumps = 0;

private:
    bool record_;
};

constexpr int64_t kMs = 1000000;

std::vector<std::string> waitTrace(int64_t dwell)
{
    Trace t;
    bool stop = false;
    EXPECT_TRUE(PcRun::wait(dwell, stop));
    return t.events;
}

TEST(PcRunWait, SlicesAsTheDwellAsks)
{
    // 500 ms: 7, then 49 slices of 10, each pumping before its sleep, and a
    // look at the user's input at the deadline.
    std::vector<std::string> expect{"s7"};
    for (int i = 0; i < 49; ++i) {
        expect.push_back("p");
        expect.push_back("s10");
    }
    expect.push_back("p");
    EXPECT_EQ(waitTrace(500), expect);
    EXPECT_EQ(waitTrace(13), (std::vector<std::string>{"s10", "p"})); // one piece, then the look
    EXPECT_EQ(waitTrace(5), (std::vector<std::string>{"s2", "p"}));
    for (int d : {4, 3, 2, 1, 0, -5})
        EXPECT_TRUE(waitTrace(d).empty()) << d << ": nothing slept, nothing to look at";
    // 2 s: 1997 ms.
    const auto two = waitTrace(2000);
    ASSERT_FALSE(two.empty());
    EXPECT_EQ(two.front(), "s7");
    EXPECT_EQ(std::count(two.begin(), two.end(), "s10"), 199);
    EXPECT_EQ(two.back(), "p");
    // 14 ms: 11 ms as the remainder 1 and one slice.
    EXPECT_EQ(waitTrace(14), (std::vector<std::string>{"s1", "p", "s10", "p"}));
}

TEST(PcRunWait, ALongDwellIsWaitedInFullWithoutOverflow)
{
    // 40000 ms (beyond 16 bits signed) and 65535 s: counted in 64 bits.
    auto t40 = waitTrace(40000);
    EXPECT_EQ(std::count(t40.begin(), t40.end(), "s10"), 3999);
    ASSERT_FALSE(t40.empty());
    EXPECT_EQ(t40.front(), "s7");
    Trace t(false);
    bool stop = false;
    EXPECT_TRUE(PcRun::wait(int64_t(65535) * 1000, stop));
    EXPECT_EQ(t.now - Trace::kStart, (int64_t(65535) * 1000 - 3) * kMs);
}

// A wake-up late by 0.3 ms each time, and one pump that takes 25 ms: every
// slice still asks for its own place on the clock, the start plus the
// remainder plus 10 ms per slice, so the wait ends late by one wake-up
// (today's lateness), not by one per slice.
TEST(PcRunWait, EachSliceEndsAtItsPlaceOnTheClockHoweverLateTheWakeUps_Deviation)
{
    struct Case
    {
        int64_t dwell;
        int slowPump; // the pump that takes 25 ms, -1 none
    };
    for (const Case &c : {Case{500, -1}, Case{5000, -1}, Case{500, 3}, Case{14, -1}}) {
        SCOPED_TRACE(testing::Message() << c.dwell << " ms, slow pump " << c.slowPump);
        Trace t;
        t.lateNs = 300000;
        t.onPump = [&](int n) {
            if (n == c.slowPump)
                t.now += 25 * kMs;
        };
        bool stop = false;
        EXPECT_TRUE(PcRun::wait(c.dwell, stop));
        const int64_t ms = c.dwell - 3;
        std::vector<int64_t> expect{(ms % 10) * kMs};
        for (int64_t k = 1; k <= ms / 10; ++k)
            expect.push_back((ms % 10 + 10 * k) * kMs);
        EXPECT_EQ(t.deadlines, expect);
        EXPECT_EQ(t.now - Trace::kStart, ms * kMs + t.lateNs) << "late by one wake-up";
    }
}

TEST(PcRunWait, StopEndsTheWaitAfterTheSliceInProgress)
{
    Trace t;
    bool stop = false;
    t.onPump = [&](int n) {
        if (n == 2)
            stop = true;
    };
    EXPECT_FALSE(PcRun::wait(500, stop));
    EXPECT_EQ(t.events, (std::vector<std::string>{"s7", "p", "s10", "p", "s10", "p"}));
}

// Steps of 10 ms, 100 ms, 500 ms, 1 s and 2 s, three cycles, in a window
// whose work takes time: the highlight and the cycle's count take 0.5 ms
// each and leave a repaint that the next pump does in 4 ms; a pump with
// nothing to repaint (the look at the deadline) takes 0.2 ms. Each row's wait ends on
// its deadline, the switch plus the dwell less 3 ms, and the next row's
// command follows the look at once, the first of a cycle as every other: the
// row is highlighted and a later cycle's count shown after its switch.
// Between two cycles nothing pumps but that look: a pump of its own before
// and after each cycle, with the count's repaint in it, would put every
// cycle's first command late by the repaint.
TEST(PcRunWait, EveryRowsCommandFollowsItsDeadlineTheCyclesFirstIncluded_Deviation)
{
    constexpr int64_t kLook = 200000; // 0.2 ms
    Trace t(false);
    bool repaint = false;
    t.onPump = [&](int) {
        t.now += kLook + (repaint ? 4 * kMs : 0);
        repaint = false;
    };
    struct Timed : PcRun::Hooks
    {
        Trace &t;
        bool &repaint;
        std::vector<int64_t> dwells{10, 100, 500, 1000, 2000, 10};
        std::vector<int64_t> switched, dwellOf;
        std::vector<std::string> order;
        Timed(Trace &trace, bool &r) : t(trace), repaint(r) {}
        void work(const std::string &what)
        {
            order.push_back(what);
            t.now += kMs / 2;
            repaint = true;
        }
        void showCycle(int32_t c) override { work("c" + std::to_string(c)); }
        void highlight(int row) override { work("h" + std::to_string(row)); }
        void switchRow(int row) override
        {
            order.push_back("w" + std::to_string(row));
            switched.push_back(t.now);
            dwellOf.push_back(dwells[size_t(row - 1)]);
        }
        int64_t dwellMs(int row) override { return dwells[size_t(row - 1)]; }
    } rows(t, repaint);
    bool stop = false;
    PcRun run(rows, stop);
    run.run({3, false, 0, int(rows.dwells.size())});
    ASSERT_EQ(rows.switched.size(), 3 * rows.dwells.size());
    for (size_t i = 0; i + 1 < rows.switched.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i + 1 << ", " << rows.dwellOf[i] << " ms");
        EXPECT_EQ(rows.switched[i + 1] - rows.switched[i], (rows.dwellOf[i] - 3) * kMs + kLook)
            << "the next command goes out on the deadline, after the look";
    }
    const std::vector<std::string> aroundCycle2(rows.order.begin() + 11, rows.order.begin() + 15);
    EXPECT_EQ(aroundCycle2, (std::vector<std::string>{"w6", "h6", "w1", "c2"}))
        << "the next cycle's count comes after its first row's switch";
    EXPECT_EQ(std::vector<std::string>(rows.order.begin(), rows.order.begin() + 5),
              (std::vector<std::string>{"c1", "w1", "h1", "w2", "h2"}))
        << "the first count before the run, each row highlighted after its switch";
}

// A table of rows with dwells; records what the run does per row.
struct Rows : PcRun::Hooks
{
    std::map<int, int64_t> dwell;
    std::vector<int> played;
    std::vector<int32_t> cycles;
    std::vector<std::string> *events = nullptr;
    std::function<void(int)> onSwitch;
    void showCycle(int32_t c) override { cycles.push_back(c); }
    void highlight(int row) override
    {
        if (events)
            events->push_back("h" + std::to_string(row));
    }
    void switchRow(int row) override
    {
        played.push_back(row);
        if (events)
            events->push_back("w" + std::to_string(row));
        if (onSwitch)
            onSwitch(row);
    }
    int64_t dwellMs(int row) override { return dwell.count(row) ? dwell[row] : 20; }
};

TEST(PcRunPasses, ByDirection)
{
    using V = std::vector<int>;
    EXPECT_EQ(PcRun::forwardPass(kBothWays, 4), (V{1, 2, 3, 4}));
    EXPECT_EQ(PcRun::reversePass(kBothWays, 4), (V{3, 2}));
    EXPECT_EQ(PcRun::reversePass(kBothWays, 3), (V{2}));
    EXPECT_EQ(PcRun::reversePass(kBothWays, 2), V{});
    EXPECT_EQ(PcRun::forwardPass(kReverse, 3), V{});
    EXPECT_EQ(PcRun::reversePass(kReverse, 3), (V{3, 2, 1}));
    EXPECT_EQ(PcRun::forwardPass(kForward, 2), (V{1, 2}));
    EXPECT_EQ(PcRun::reversePass(kForward, 2), V{});

    Trace t;
    Rows rows;
    bool stop = false;
    PcRun run(rows, stop);
    run.run({.cycles = 2, .continuous = false, .direction = kBothWays, .steps = 4});
    EXPECT_EQ(rows.played, (V{1, 2, 3, 4, 3, 2, 1, 2, 3, 4, 3, 2}));
    EXPECT_EQ(rows.cycles, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(stop);
}

TEST(PcRunStop, AtARowsPumpTheRowHasSwitchedAndBeginsItsWait)
{
    Trace t;
    Rows rows;
    rows.events = &t.events;
    bool stop = false;
    // Pump 0 is the first cycle's; pump 1 follows the switch and the highlight of row 1.
    t.onPump = [&](int n) {
        if (n == 1)
            stop = true;
    };
    rows.dwell[1] = 500;
    PcRun run(rows, stop);
    run.run({.cycles = 1, .continuous = true, .direction = kForward, .steps = 3});
    EXPECT_EQ(rows.played, std::vector<int>{1});
    // Row 1 switched and began its wait: the remainder, then the first slice's pump ended the run.
    EXPECT_EQ(t.events, (std::vector<std::string>{"p", "w1", "h1", "p", "s7", "p"}));
}

// A Stop clicked while a row sleeps its last piece (the last slice, or the
// one sleep of a row of 14 ms or less) stays in the window system's queue
// until the look at the row's deadline, which ends the run there: the next
// row does not switch.
struct LastSleepCase
{
    int64_t dwell;
    int sleeps; // the row's sleeps: the remainder and the slices
};

void stopClickedInSleep(const LastSleepCase &c, int sleepClickedIn)
{
    Trace t;
    Rows rows;
    bool stop = false;
    rows.dwell[1] = c.dwell;
    int sleeps = 0;
    int pumpsAfterClick = 0;
    rows.onSwitch = [&](int row) {
        if (row == 1)
            t.onSleep = [&] {
                if (++sleeps == sleepClickedIn)
                    t.onPump = [&](int) {
                        ++pumpsAfterClick;
                        stop = true; // the click, taken at this pump
                    };
            };
    };
    PcRun run(rows, stop);
    run.run({1, true, 0, 3});
    EXPECT_EQ(rows.played, std::vector<int>{1}) << "no further switch";
    EXPECT_EQ(pumpsAfterClick, 1) << "the run ended at the first pump after the click";
    if (sleepClickedIn == c.sleeps) {
        ASSERT_FALSE(t.deadlines.empty());
        EXPECT_EQ(t.deadlines.back(), (c.dwell - 3) * kMs) << "nothing slept after the row's deadline";
    }
    ASSERT_FALSE(t.events.empty());
    EXPECT_EQ(t.events.back(), "p") << "the run ended at a look";
}

TEST(PcRunStop, AStopInARowsLastSliceEndsTheRunBeforeTheNextRowsSwitch)
{
    for (const LastSleepCase &c : {LastSleepCase{500, 50}, LastSleepCase{14, 2}, LastSleepCase{5000, 500}}) {
        SCOPED_TRACE(testing::Message() << c.dwell << " ms");
        stopClickedInSleep(c, c.sleeps);
        stopClickedInSleep(c, c.sleeps - 1); // in the slice before: taken at the last slice's own pump
    }
}

// A row of 13 ms or less sleeps in one piece without a pump: a Stop clicked
// in it is taken at its deadline, so the next row does not switch.
TEST(PcRunStop, AStopWhileAShortRowSleepsEndsTheRunAtItsDeadline_Deviation)
{
    for (const LastSleepCase &c : {LastSleepCase{13, 1}, LastSleepCase{5, 1}}) {
        SCOPED_TRACE(testing::Message() << c.dwell << " ms");
        stopClickedInSleep(c, c.sleeps);
    }
}

TEST(PcRunStop, ARejectedCellEndsTheRunAfterItsWait)
{
    Trace t;
    Rows rows;
    bool stop = false;
    rows.onSwitch = [&](int row) {
        if (row == 2)
            stop = true;
    };
    PcRun run(rows, stop);
    run.run({.cycles = 5, .continuous = false, .direction = kForward, .steps = 4});
    EXPECT_EQ(rows.played, (std::vector<int>{1, 2}));
}

TEST(PcRunCycles, CountsEachCycle)
{
    Trace t;
    Rows rows;
    bool stop = false;
    PcRun run(rows, stop);
    run.run({.cycles = 3, .continuous = false, .direction = kForward, .steps = 1});
    EXPECT_EQ(rows.cycles, (std::vector<int32_t>{1, 2, 3}));
}

// The run sleeps with the least timer slack the thread can have, so that
// each 10 ms slice overshoots as little as the system allows, and gives the
// thread its own slack back when it ends, however it ends.
TEST(PcRunTimerSlack, TheRunSleepsWithTheLeastSlackAndRestoresTheThreads)
{
    const long original = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    ASSERT_EQ(prctl(PR_SET_TIMERSLACK, 37000L, 0, 0, 0), 0);
    for (const bool stopped : {false, true}) {
        Trace t;
        Rows rows;
        bool stop = false;
        std::vector<long> during;
        t.onPump = [&](int n) {
            during.push_back(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0));
            if (stopped && n == 2)
                stop = true;
        };
        rows.dwell[1] = 500;
        PcRun run(rows, stop);
        run.run({.cycles = 1, .continuous = false, .direction = kForward, .steps = 2});
        ASSERT_FALSE(during.empty());
        for (long slack : during)
            EXPECT_EQ(slack, 1) << (stopped ? "stopped" : "to the end");
        EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 37000L) << (stopped ? "stopped" : "to the end");
    }
    prctl(PR_SET_TIMERSLACK, original, 0, 0, 0);
}

} // namespace
