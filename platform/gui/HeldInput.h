#pragma once

class QWidget;

// The widget side of the event pump's rule that the user's input waits while
// an exchange is under way, and reaches what the user aimed at.
//
// While a held pump runs, the window system's input (mouse, wheel, keys, the
// window manager's close) is taken as it arrives at a window, together with
// the control it was aimed at at that moment: the control under the pointer
// for a press (the pressed control for the moves and the release that follow
// it), the control that had the focus for a key (or the one a held click
// gives the focus to), the window for a close. Nothing of it acts during the
// wait: no focus moves, no button goes down, no window closes.
//
// Once the outermost wait is over and the handler that waited has returned to
// the event loop (after any box it opened has been answered), the held input
// is delivered in order, each event to its control if that control is still
// shown, enabled and not blocked by a box; otherwise it is dropped, never
// handed to whatever came to lie at that place meanwhile.
//
// A screen reader's press of a button arrives over the accessibility bus and
// clicks the button from the button's own timer a moment later; that tick
// waits while a held pump runs and while a box blocks the button (the timer
// fires again until its tick gets through), so it runs when a click would.
namespace HeldInput {
// Puts the rule in place for the running application (once; later calls do nothing).
void install();
// The controls inside `root` are shown again for something else (a panel
// filled for another kind of module): held input aimed at them is dropped.
void forget(QWidget *root);
} // namespace HeldInput
