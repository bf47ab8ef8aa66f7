#pragma once

// The widget side of the event pump's rule that the user's input waits while
// an exchange is under way. The window system's input is held by the pump
// itself; a screen reader's press of a button does not come that way: it
// arrives over the accessibility bus and clicks the button from the button's
// own timer a moment later. While a held pump runs, that timer's tick is
// held too (the timer fires again until its tick gets through), so the click
// runs once the wait is over, as a mouse click would.
namespace HeldInput {
// Puts the rule in place for the running application (once; later calls do nothing).
void install();
} // namespace HeldInput
