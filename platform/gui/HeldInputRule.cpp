// What may be done with a held event now: the situation it is in, read from
// the windows and the held queue, and the one rule that judges it.
#include "platform/gui/HeldInputHolder.h"

#include <QApplication>

#include <algorithm>

namespace HeldInput {

Verdict verdict(const Situation &s)
{
    // No held input acts inside the handler of the input before it: only
    // what was taken in the event loop that handler runs (a box's own) goes there.
    if (s.insideDelivery && !s.takenInThisLoop)
        return Verdict::Wait;
    // A box the handler opened asks its question first.
    if (s.boxUpSince)
        return Verdict::Wait;
    if (s.kind == Kind::Follow) {
        switch (s.press) {
        case Press::Pending: return Verdict::Wait; // its press waits for a box, in front of it
        case Press::Dropped: return Verdict::Drop;
        case Press::LetGo: return Verdict::LetGo;
        case Press::Given: break;
        }
        if (s.target == Target::Gone)
            return Verdict::Drop;
        // A gesture acts only in the window it began in.
        return s.otherWindow || s.windowOpenedSince || s.target != Target::Fine ? Verdict::LetGo : Verdict::Deliver;
    }
    if (s.windowOpenedSince)
        return Verdict::Drop;
    if (s.kind == Kind::Press) {
        // A double-click does what its first click does where that click
        // showed, hid or closed a window: its second press would land where
        // the user did not aim.
        if (s.pairing == Pairing::WindowsChanged)
            return Verdict::Drop;
        // A press whose release never came clicks nothing.
        if (s.releaseLost)
            return Verdict::Drop;
    }
    return s.target == Target::Fine ? Verdict::Deliver : Verdict::Drop;
}

bool Holder::blockedByBox(const QWidget *w)
{
    const QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p == modal)
            return false;
    return true;
}

bool Holder::boxUpSince(const Held &h)
{
    return std::any_of(h.boxesSince.begin(), h.boxesSince.end(),
                       [](const QPointer<QWidget> &b) { return b && b->isVisible(); });
}

bool Holder::queueBehind() const
{
    // Not where the user acts inside a wait (a pump that lets input in).
    if (held_.empty() || replayLevel_ >= 0 || EventPump::waiting())
        return false;
    // Input aimed at a window that has gone (a window deleted while the
    // wait held its close) can only be dropped: nothing waits behind it.
    // Else it would hold every later input, and the program's own closes
    // of its windows, until the event loop next passes.
    if (std::all_of(held_.begin(), held_.end(), [](const Held &h) { return targetOf(h) == Target::Gone; }))
        return false;
    return std::none_of(held_.begin(), held_.end(), boxUpSince);
}

Target Holder::stateOf(const QWidget *control)
{
    if (!control)
        return Target::Gone;
    if (!control->isVisible())
        return Target::Hidden;
    if (!control->isEnabled())
        return Target::Disabled;
    if (blockedByBox(control))
        return Target::BehindBox;
    return Target::Fine;
}

Target Holder::targetOf(const Held &h)
{
    switch (h.kind) {
    case Kind::Key:
    case Kind::Close:
    case Kind::Hover: {
        // The window: a key goes to its focus then. The window manager closes a disabled window too.
        const Target t = h.window ? stateOf(h.top) : Target::Gone;
        return t == Target::Disabled && h.kind == Kind::Close ? Target::Fine : t;
    }
    case Kind::Press:
    case Kind::Wheel:
    case Kind::Follow: break;
    }
    const QWidget *control = h.kind == Kind::Follow ? (h.gesture ? h.gesture->control() : nullptr) : h.under.data();
    if (!h.window || !h.top)
        return Target::Gone;
    if (const Target t = stateOf(control); t != Target::Fine)
        return t;
    if (h.rebuilt || (h.kind == Kind::Follow && h.gesture->rebuilt))
        return Target::Rebuilt;
    // A screen reader presses a control, not a place.
    if (!h.act && (!h.under || controlAt(h.top, h.at) != h.under))
        return Target::Moved;
    return Target::Fine;
}

Verdict Holder::verdictFor(const Held &h, bool insideDelivery, int level) const
{
    Situation s{.kind = h.kind,
                .insideDelivery = insideDelivery,
                .takenInThisLoop = h.loopLevel >= level,
                .boxUpSince = boxUpSince(h),
                .windowOpenedSince = h.windowOpenedSince,
                .target = targetOf(h)};
    if (h.kind == Kind::Follow) {
        s.press = h.gesture ? h.gesture->press : Press::Dropped;
        s.otherWindow = h.gesture && h.gesture->window() != h.window;
    }
    if (h.kind == Kind::Press && h.gesture) {
        s.pairing = pairingOf(*h.gesture);
        s.releaseLost = h.gesture->releaseLost;
    }
    return HeldInput::verdict(s);
}

} // namespace HeldInput
