#include "platform/EventPump.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <vector>

namespace {
struct PumpState
{
    std::function<void()> hook;
    int waits = 0;          // Wait scopes open
    int telnetWaits = 0;    // of them, Telnet ones
    int exchanges = 0;      // links' busy guards that own their link
    struct Pump
    {
        bool holds;    // the user's input is held in this pump
        int loopLevel; // the event loops running when it began
    };
    std::vector<Pump> held; // the pumps under way, innermost last
    bool heldInput = false; // a held pump ran since the outermost wait began
    std::vector<std::function<void()>> afterWaits;
    EventPump::InputHolder *holder = nullptr;
};

PumpState &state()
{
    static PumpState s;
    return s;
}

// Once the outermost wait is over, what the held pumps held becomes due. The
// holder gives it back where the event loop is about to sleep, which every
// pass of the loop reaches before it sleeps: a wait always ends inside a pass
// (a handler, a timer, the code before the loop starts), so no wake-up is
// needed for it.
void afterWait()
{
    PumpState &s = state();
    if (s.waits != 0 || !s.held.empty())
        return;
    if (s.heldInput) {
        s.heldInput = false;
        if (s.holder)
            s.holder->waitsEnded();
    }
    while (!s.afterWaits.empty() && s.waits == 0 && s.held.empty()) {
        const std::function<void()> work = std::move(s.afterWaits.front());
        s.afterWaits.erase(s.afterWaits.begin());
        work();
    }
}

class PumpScope
{
public:
    explicit PumpScope(bool holds)
    {
        PumpState &s = state();
        s.held.push_back({holds, QThread::currentThread()->loopLevel()});
        if (holds)
            s.heldInput = true;
    }
    ~PumpScope()
    {
        state().held.pop_back();
        afterWait();
    }
    PumpScope(const PumpScope &) = delete;
    PumpScope &operator=(const PumpScope &) = delete;
};

void runHook()
{
    // Copy so the hook may replace itself while it runs.
    auto h = state().hook;
    h();
}
} // namespace

void EventPump::pump()
{
    PumpScope scope(true);
    if (state().hook)
        runHook();
    else
        pumpHeld();
}

void EventPump::pumpHeld()
{
    if (!QCoreApplication::instance())
        return;
    // With a holder the input arrives and is taken there, with the control it
    // was aimed at; without one it stays in the window system's queue.
    QCoreApplication::processEvents(state().holder ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void EventPump::pumpWithUserInput()
{
    // What an exchange before this pump took from the window system is the
    // user's too: it acts here, before what comes next.
    if (PumpState &s = state(); s.holder && s.waits == 0 && s.held.empty())
        s.holder->userActsNow();
    PumpScope scope(false);
    if (state().hook)
        runHook();
    else if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// An exchange that blocks without pumping (a USB report's read) leaves the
// user's input in the window system's queue, where the control it goes to
// is only picked when it is delivered: after the handler has rebuilt the
// panels, or inside the box it opens, which drops it. So the outermost wait
// takes what is queued, with the controls it was aimed at, as it begins
// (what came before the exchange) and before it ends (what came during it).
static void takeQueuedInput()
{
    const PumpState &s = state();
    if (!s.holder || !s.held.empty() || s.waits != 1)
        return;
    // Not a pump of the wait's own: a test's hook does not run here.
    PumpScope scope(true);
    EventPump::pumpHeld();
}

EventPump::Wait::Wait(WaitKind kind) : kind_(kind)
{
    PumpState &s = state();
    ++s.waits;
    if (kind_ == Telnet)
        ++s.telnetWaits;
    takeQueuedInput();
}

EventPump::Wait::~Wait()
{
    takeQueuedInput();
    PumpState &s = state();
    --s.waits;
    if (kind_ == Telnet)
        --s.telnetWaits;
    afterWait();
}

EventPump::LinkBusy::LinkBusy(bool &busy, WaitKind kind) : busy_(busy), owner_(!busy)
{
    if (!owner_)
        return;
    busy_ = true;
    ++state().exchanges;
    wait_ = std::make_unique<Wait>(kind);
}

EventPump::LinkBusy::~LinkBusy()
{
    if (!owner_)
        return;
    busy_ = false;
    --state().exchanges;
    wait_.reset(); // the outermost wait's end may run what waited for it: the link is free by then
}

bool EventPump::exchangeUnderWay() { return state().exchanges > 0; }

bool EventPump::deferWhileExchange(QObject *owner, std::function<void()> handler)
{
    if (!exchangeUnderWay())
        return false;
    QPointer<QObject> alive(owner);
    whenWaitsEnd([alive, handler = std::move(handler)] {
        if (alive)
            handler();
    });
    return true;
}

bool EventPump::waiting()
{
    const PumpState &s = state();
    return s.waits > 0 || !s.held.empty();
}

bool EventPump::holdsInput()
{
    const PumpState &s = state();
    // A message box that a handler opens inside the pump runs an event loop
    // of its own, and takes its own input there.
    return !s.held.empty() && s.held.back().holds && QThread::currentThread()->loopLevel() == s.held.back().loopLevel;
}

bool EventPump::tickMayRun(TickRule rule)
{
    const PumpState &s = state();
    if (!waiting())
        return true;
    // A Telnet wait blocks on its own line only: a tick over another line
    // may run beside it, but never inside any other kind of exchange.
    return rule == BesideTelnet && s.waits > 0 && s.waits == s.telnetWaits;
}

void EventPump::whenWaitsEnd(std::function<void()> work)
{
    if (!waiting()) {
        work();
        return;
    }
    state().afterWaits.push_back(std::move(work));
}

void EventPump::setHook(std::function<void()> h) { state().hook = std::move(h); }

void EventPump::setInputHolder(InputHolder *holder) { state().holder = holder; }
