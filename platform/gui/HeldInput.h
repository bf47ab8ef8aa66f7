#pragma once

#include <functional>

class QWidget;

// The widget side of the event pump's rule that the user's input waits while
// an exchange is under way, and reaches what the user aimed at.
//
// While a held pump runs, the window system's input (mouse, wheel, keys, the
// window manager's close) is taken as it arrives at a window, as the window
// got it, together with the control under the pointer at that moment. A
// press and what follows it until its last button is let go (moves, the
// double-click, the release) are one gesture. Nothing of it acts during the
// wait: no focus moves, no button goes down, no window closes.
//
// Once the outermost wait is over and the handler that waited has returned to
// the event loop (after any message box it opened has been answered), the
// held input is given back in order to the window it arrived at, as the
// window system gives it: the window's own handling then matches the release
// with its press, gives the click focus, opens the context menu and sends
// enter and leave, and a key goes to the focus as the input before it has
// left it (a held Tab moves it). An event whose control has gone, is hidden,
// disabled, behind a box, rebuilt for something else (forget()) or no longer
// under the pointer is dropped, never handed to whatever came to lie at that
// place meanwhile; a gesture whose press reached its control and whose
// release cannot is let go away from it, so no button is left down and none
// clicks. Input held before a window opened for work of its own (a modal
// window that is not a message box) is dropped.
//
// A gesture belongs to the window it began in, held or not: nothing of it
// acts in another window (a release that arrives there lets the press go).
// A double-click is judged by what the user did: its second press is
// dropped, with all that follows it, only where the first click (or its
// handler) showed, hid or closed a window, so that it would land in windows
// the user did not aim at. So a double-click on a control that opens or
// closes a window does what one click does, two quick clicks on two
// controls of one window both act, and a click made after the user closed
// the window the click before opened acts. What a press does never depends
// on whether the event loop slept between it and its release.
//
// Every gesture whose press was kept keeps its end (its release, or the
// let-go), whatever the bound on held input drops; a press whose release the
// window system never delivered (a box blocked the window) is let go without
// a click once no button is down.
//
// A screen reader's press is a press like a click's, judged by the same
// rule: held while a wait runs, dropped where a click would be (behind a
// box, on a hidden or disabled control, after a window of its own opened,
// the second of two quick presses whose first showed, hid or closed a
// window), and never carried out later. A button's accessible press is an
// animated click (so is a mnemonic): its one tick comes to the rule and the
// button clicks by it. A control that offers a press action of its own
// routes it through readerPress().
namespace HeldInput {
// Puts the rule in place for the running application (once; later calls do nothing).
void install();
// The controls inside `root` are shown again for something else (a panel
// filled for another kind of module): held input aimed at them is dropped.
void forget(QWidget *root);
// `window` opens for work of its own, not as a box that asks something of
// the handler that opened it: input held before it opened is dropped, not
// kept for after it.
void windowOfItsOwn(QWidget *window);
// A screen reader's press of `control` (its accessible press action): `act`
// does what a click on it does, and runs now, once the wait that holds input
// is over, or never, by the rule for a click.
void readerPress(QWidget *control, std::function<void()> act);

// What may be done now with one held event, or with one that passes as it
// comes (for that one only the gesture's own rules apply): the rule, apart
// from the taking.
enum class Kind {
    Press,  // a press that starts a gesture
    Follow, // what follows it while a button is down: a move, the double-click, a release
    Hover,  // a move with no button down
    Wheel,
    Key,
    Close, // the window manager's close
};
// The control it was aimed at (for a key or a close, the window), as it is now.
enum class Target { Fine, Gone, Hidden, Disabled, BehindBox, Rebuilt, Moved };
// For a Follow: what became of the gesture's press.
enum class Press { Pending, Given, Dropped, LetGo };
// For a Press: how it stands to the press before it. The window system makes
// a press that comes soon after another of the same button, close to it, the
// second press of a double-click, whichever control it lands on; a screen
// reader's press as soon after its press before of the same control pairs
// with it as well.
enum class Pairing {
    None,           // no second press of a double-click
    SameWindows,    // the second press of a double-click, the windows as the first press found them
    WindowsChanged, // the second press of a double-click where the first click (or its handler)
                    // showed, hid or closed a window: it would land where the user did not aim
};
struct Situation
{
    Kind kind = Kind::Press;
    bool insideDelivery = false;    // a delivered handler runs an event loop of its own, where this is looked at
    bool takenInThisLoop = true;    // taken in the event loop it is looked at in
    bool boxUpSince = false;        // a message box opened since it was taken is still up
    bool windowOpenedSince = false; // a window for work of its own opened since it was taken
    Target target = Target::Fine;
    Press press = Press::Given;
    Pairing pairing = Pairing::None;
    bool otherWindow = false; // a Follow that arrived at another window than its gesture began in
    bool releaseLost = false; // a Press whose button came up with no release reaching the program (a box blocked it)
};
enum class Verdict {
    Deliver,
    Wait, // stays held, in its place
    Drop,
    LetGo, // the gesture's press reached its control: its release goes where it clicks nothing
};
Verdict verdict(const Situation &s);
} // namespace HeldInput
