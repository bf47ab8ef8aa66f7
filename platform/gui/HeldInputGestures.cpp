// A press and what follows it until its last button is let go: the gesture
// it begins, the press before it that a double-click pairs it with, and the
// mouse input that passes as it comes, judged by the gesture's own rules.
#include "platform/gui/HeldInputHolder.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>

namespace HeldInput {

// Mouse input the window handles as it comes: whether it goes on (the
// gesture's rules say so). What is known of it is what a held release
// and the next press go with.
bool Holder::passes(QWindow *window, QMouseEvent *e)
{
    const QEvent::Type type = e->type();
    if (type == QEvent::MouseMove && e->buttons() == Qt::NoButton)
        return true;
    const bool startsGesture = type == QEvent::MouseButtonPress && e->buttons() == e->button();
    if (startsGesture) {
        QWidget *top = widgetOf(window);
        current_ = newGesture(window, top ? controlAt(top, e->position()) : nullptr, e);
    }
    const std::shared_ptr<Gesture> g = current_;
    if (!g)
        return true; // its press came before the rule was in place
    if (type == QEvent::MouseButtonRelease && e->buttons() == Qt::NoButton)
        current_.reset();
    Situation s{.kind = startsGesture ? Kind::Press : Kind::Follow, .press = g->press};
    if (startsGesture)
        s.pairing = pairingOf(*g);
    else
        s.otherWindow = g->window() != window;
    switch (HeldInput::verdict(s)) {
    case Verdict::Deliver:
        if (startsGesture)
            given(*g);
        return true;
    case Verdict::Wait: // behind its press, which is held: never before it
        if (QWidget *top = widgetOf(window)) {
            takeAt(Kind::Follow, window, top, e, e->position(), current_ != g).gesture = g;
            return false;
        }
        return true;
    case Verdict::Drop: dropped(*g, s.kind); return false;
    case Verdict::LetGo:
        g->press = Press::LetGo;
        if (type == QEvent::MouseButtonRelease && e->buttons() == Qt::NoButton)
            letGo(*g, e->modifiers());
        return false;
    }
    return true;
}

// A gesture begins: its press, and the press before it when the window
// system makes the two a double-click (the same button, soon after and
// close to it, as it pairs them).
std::shared_ptr<Gesture> Holder::newGesture(QWindow *window, QWidget *control, const QMouseEvent *e)
{
    auto g = std::make_shared<Gesture>();
    g->mark->window = window;
    g->mark->control = control;
    g->takenAt = windowChanges_;
    g->button = e->button();
    g->device = e->pointingDevice();
    const QStyleHints *hints = QGuiApplication::styleHints();
    const qint64 since = qint64(e->timestamp()) - qint64(last_.timestamp);
    const QPointF apart = e->globalPosition() - last_.global;
    const qreal near = hints->mouseDoubleClickDistance();
    if (last_.mark && e->button() == last_.button && since >= 0 && since <= hints->mouseDoubleClickInterval() &&
        qAbs(apart.x()) <= near && qAbs(apart.y()) <= near)
        g->pairsWith = last_.mark;
    last_ = {g->mark, e->button(), e->globalPosition(), e->timestamp()};
    return g;
}

// The second press of a double-click would land where the user did not aim
// when the first click (or its handler) showed, hid or closed a window: the
// windows are not those the first press found, or one came up or went after
// the user made the second press (its first click's handler opened a box
// while the second press was held). A window the user opened and closed
// again before the second press changes nothing: the press is aimed at what
// lies there.
Pairing Holder::pairingOf(const Gesture &g) const
{
    const PressMark *first = g.pairsWith.get();
    if (!first || !first->given)
        return Pairing::None;
    const Windows up = windowsUp();
    const bool same = up.size() == first->windows.size() &&
                      std::all_of(up.begin(), up.end(), [first](const QPointer<QWidget> &w) {
                          return std::find(first->windows.begin(), first->windows.end(), w) != first->windows.end();
                      });
    if (!same || windowChanges_ != std::max(first->changes, g.takenAt))
        return Pairing::WindowsChanged;
    return Pairing::SameWindows;
}

// A gesture's press goes to its window, with the windows it found.
void Holder::given(Gesture &g) const
{
    g.press = Press::Given;
    g.pairsWith.reset();
    g.mark->given = true;
    g.mark->windows = windowsUp();
    g.mark->changes = windowChanges_;
}

void Holder::dropped(Gesture &g, Kind kind) const
{
    if (kind != Kind::Press)
        return;
    g.press = Press::Dropped;
    if (pairingOf(g) == Pairing::WindowsChanged) {
        // A third press soon after goes nowhere either.
        g.mark->given = true;
        g.mark->windows = g.pairsWith->windows;
        g.mark->changes = g.pairsWith->changes;
    }
    g.pairsWith.reset();
}

void Holder::takeMouse(QWindow *window, QWidget *top, QMouseEvent *e)
{
    const QEvent::Type type = e->type();
    const bool startsGesture = type == QEvent::MouseButtonPress && e->buttons() == e->button();
    if (type == QEvent::MouseMove && e->buttons() == Qt::NoButton) {
        // The pointer passing over: only where it ended up matters.
        if (!held_.empty() && held_.back().kind == Kind::Hover && held_.back().window == window)
            held_.pop_back();
        takeAt(Kind::Hover, window, top, e, e->position());
        return;
    }
    if (startsGesture || (!current_ && type == QEvent::MouseButtonDblClick))
        current_ = newGesture(window, controlAt(top, e->position()), e);
    const bool ends = type == QEvent::MouseButtonRelease && e->buttons() == Qt::NoButton;
    const bool kept = current_ && current_->press != Press::Dropped;
    Held &h = takeAt(startsGesture ? Kind::Press : Kind::Follow, window, top, e, e->position(), ends && kept);
    h.gesture = current_;
    if (h.gesture && h.kind == Kind::Press && &h == &overflow_)
        h.gesture->press = Press::Dropped;
    if (ends)
        current_.reset();
}

} // namespace HeldInput
