#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <type_traits>

// Lets window events run in the middle of a long wait, one exchange at a time.
//
// pump() repaints, fires timers and delivers the program's own posted events,
// but holds the user's input (mouse, keys, the window system's close
// requests, a screen reader's button press): the input holder of the widget
// side takes it as it arrives, and hands it to what the user aimed at, in
// order, once the outermost wait has ended and its handler has returned.
// Without a holder (a program without windows) the input stays queued in the
// window system. So no handler ever runs inside another handler's exchange,
// and no window is closed under a wait of its own.
//
// A Wait marks a wait under way; a link's exchange is marked by a LinkBusy,
// the one busy guard of both transports, which opens one. A timer connected
// through onTick() skips its tick while a wait is under way, and while its
// own tick before is (a box that tick shows lets the timer fire again). A
// handler that something other than held input reaches from inside a link's
// exchange runs once it is over (deferWhileExchange()).
//
// A test can put its own hook in place of the pump to run code at exactly
// those points; pumpHeld() inside the hook lets the wait go on as it would.
class EventPump
{
public:
    enum WaitKind {
        Exchange, // any exchange with a unit
        Telnet,   // an exchange over a Telnet line
    };
    enum TickRule {
        SkipInWaits,  // the tick is skipped while any wait is under way
        BesideTelnet, // the tick may run while every wait under way is a Telnet one
    };

    // The pump of every wait: the user's input is held.
    static void pump();
    // The exception: a pump at which the user is meant to act (the PC-timed
    // run, whose Stop must get through; the main window's LED loop, which
    // only a click on its ON or OFF button ends). The user's input runs here.
    static void pumpWithUserInput();
    // What pump() does without a hook.
    static void pumpHeld();

    // Marks a wait under way for its lifetime.
    class Wait
    {
    public:
        explicit Wait(WaitKind kind = Exchange);
        ~Wait();
        Wait(const Wait &) = delete;
        Wait &operator=(const Wait &) = delete;

    private:
        WaitKind kind_;
    };

    // A link's busy guard for one exchange: marks the link busy through its
    // flag and the program as waiting on it. A guard taken while the link is
    // busy already owns nothing (false): the link refuses the exchange.
    class LinkBusy
    {
    public:
        explicit LinkBusy(bool &busy, WaitKind kind = Exchange);
        ~LinkBusy();
        LinkBusy(const LinkBusy &) = delete;
        LinkBusy &operator=(const LinkBusy &) = delete;
        explicit operator bool() const { return owner_; }

    private:
        bool &busy_;
        bool owner_;
        std::unique_ptr<Wait> wait_;
    };

    // True while a wait or a pump is under way.
    static bool waiting();
    // True while an exchange of a link is under way.
    static bool exchangeUnderWay();
    // True while a held pump is the innermost pump under way (the user's
    // input waits).
    static bool holdsInput();
    // Whether a tick by this rule may run now.
    static bool tickMayRun(TickRule rule = SkipInWaits);

    // Connects a timer's tick through the rule: the one place where a tick
    // that finds an exchange under way is skipped.
    template <class Context, class F>
    static QMetaObject::Connection onTick(QTimer *timer, Context *context, F f, TickRule rule = SkipInWaits)
    {
        auto underWay = std::make_shared<bool>(false);
        return QObject::connect(timer, &QTimer::timeout, context, [context, f, rule, underWay]() {
            if (*underWay || !tickMayRun(rule))
                return;
            struct Mark
            {
                std::shared_ptr<bool> b;
                ~Mark() { *b = false; }
            } mark{underWay};
            *underWay = true;
            if constexpr (std::is_member_function_pointer_v<F>)
                (context->*f)();
            else
                f();
        });
    }

    // A handler reached from inside a link's exchange by what the held input
    // does not hold (a screen reader's toggle of a list line: a click, a key
    // and a button's press wait for the exchange anyway) would find the link
    // busy, which is no missing unit and no failure: then `handler` runs once
    // the outermost wait has ended, if `owner` still lives, and this returns
    // true. Else it returns false and the caller goes on.
    static bool deferWhileExchange(QObject *owner, std::function<void()> handler);

    // Runs `work` now when no wait is under way, else once the outermost one
    // has ended (a window is never deleted under a wait of its own).
    static void whenWaitsEnd(std::function<void()> work);

    // nullptr restores pumpHeld().
    static void setHook(std::function<void()> hook);

    // What takes the user's input during a held pump (HeldInput).
    class InputHolder
    {
    public:
        // The outermost wait or pump has ended after a held pump ran: what
        // was held becomes due.
        virtual void waitsEnded() = 0;
        // A pump at which the user acts is about to run, with no wait under
        // way: what was held is delivered now.
        virtual void userActsNow() = 0;

    protected:
        ~InputHolder() = default;
    };
    static void setInputHolder(InputHolder *holder);
};
