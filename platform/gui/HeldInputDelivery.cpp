// Giving held input back once the outermost wait is over: in order, to the
// window it arrived at, as the window system gives it.
#include "platform/gui/HeldInputHolder.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointingDevice>
#include <QMouseEvent>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

// The modal windows up now.
std::vector<QPointer<QWidget>> modalsUp()
{
    std::vector<QPointer<QWidget>> up;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal())
            up.emplace_back(w);
    return up;
}

template <class E>
class HeldCopy : public E
{
public:
    template <class... Args>
    explicit HeldCopy(const QEvent &mark, quint64 timestamp, Args &&...args) : E(std::forward<Args>(args)...)
    {
        QEvent::operator=(mark);
        this->setTimestamp(timestamp);
    }
};

// Carries a held event to the window it arrived at from inside a sent event,
// as the window system's own events come.
class Relay : public QEvent
{
public:
    static QEvent::Type kind()
    {
        static const int k = QEvent::registerEventType();
        return QEvent::Type(k);
    }
    Relay(QWindow *w, QEvent *e) : QEvent(kind()), window(w), event(e) {}
    QWindow *window;
    QEvent *event;
};

} // namespace

namespace HeldInput {

PointerValues PointerValues::of(const QEvent *e)
{
    PointerValues v;
    v.type = e->type();
    const auto *p = static_cast<const QSinglePointEvent *>(e);
    v.position = p->position();
    v.scenePosition = p->scenePosition();
    v.globalPosition = p->globalPosition();
    v.button = p->button();
    v.buttons = p->buttons();
    v.modifiers = p->modifiers();
    v.device = p->pointingDevice();
    v.timestamp = p->timestamp();
    if (e->type() == QEvent::Wheel) {
        const auto *w = static_cast<const QWheelEvent *>(e);
        v.pixelDelta = w->pixelDelta();
        v.angleDelta = w->angleDelta();
        v.phase = w->phase();
        v.inverted = w->inverted();
        v.source = w->source();
    }
    return v;
}

std::unique_ptr<QEvent> PointerValues::rebuilt(const QEvent &mark) const
{
    const PointerValues &v = *this;
    if (v.type == QEvent::Wheel)
        return std::make_unique<HeldCopy<QWheelEvent>>(mark, v.timestamp, v.position, v.globalPosition, v.pixelDelta,
                                                       v.angleDelta, v.buttons, v.modifiers, v.phase, v.inverted,
                                                       v.source, v.device);
    return std::make_unique<HeldCopy<QMouseEvent>>(mark, v.timestamp, v.type, v.position, v.scenePosition,
                                                   v.globalPosition, v.button, v.buttons, v.modifiers, v.device);
}

bool Holder::event(QEvent *e)
{
    if (e->type() != Relay::kind())
        return QObject::event(e);
    auto *r = static_cast<Relay *>(e);
    QEvent *const outer = std::exchange(delivering_, r->event);
    // Through the application, as the window system's event is sent: the
    // copy keeps its mark as the window system's own (which click focus needs).
    qApp->notify(r->window, r->event);
    delivering_ = outer;
    return true;
}

// The event loop is about to sleep: a press whose release never came ends,
// and what is due is given back.
void Holder::idle()
{
    endLostReleases();
    deliverDue();
}

// No button is down, and the gesture under way never got its release: the
// window system dropped it (for a window a box blocks, Qt drops mouse input
// before any filter sees it). Its press, held, is dropped; given, it is let
// go, so no button stays down and none clicks.
void Holder::endLostReleases()
{
    if (!current_ || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    const std::shared_ptr<Gesture> g = std::exchange(current_, nullptr);
    g->releaseLost = true;
    if (g->press == Press::Given || g->press == Press::LetGo) {
        g->press = Press::LetGo;
        letGo(*g);
    }
}

// Runs where the event loop is about to sleep: no handler is under way
// at this level, and a box opened by the handler that waited has its own
// loop, where the input held before it keeps waiting (input held in a
// wait under that box, which is the box's own, goes on).
void Holder::deliverDue()
{
    // A delivered click whose handler opens a box runs the box's loop
    // inside this delivery: what the user then does in the box, held by
    // a wait under it (a heartbeat's exchange), is delivered from the
    // box's loop, or the box could never be answered.
    const int level = QThread::currentThread()->loopLevel();
    if (!due_ || level <= replayLevel_ || EventPump::waiting())
        return;
    const int outer = std::exchange(replayLevel_, level);
    for (auto it = held_.begin(); it != held_.end() && !EventPump::waiting();) {
        const Verdict v = verdictFor(*it, outer >= 0, level);
        if (v == Verdict::Wait) {
            ++it;
            continue;
        }
        Held h = std::move(*it);
        held_.erase(it);
        const std::vector<QPointer<QWidget>> up = modalsUp();
        give(h, v);
        // It answered a box: the handler that opened the box goes on
        // first, and what waited for the box comes after it has returned.
        if (std::any_of(up.begin(), up.end(), [](const QPointer<QWidget> &w) { return !w || !w->isVisible(); }))
            break;
        it = held_.begin(); // what it ran may have changed the queue and the boxes
    }
    replayLevel_ = outer;
    due_ = !held_.empty() && due_;
    // What is still held after a pass that ended on an answered box goes
    // at the next pass: the box's loop ends, the handler that opened it
    // returns, and the loop comes here again before it sleeps.
}

void Holder::give(Held &h, Verdict v)
{
    Gesture *g = h.gesture.get();
    if (v == Verdict::Drop) {
        if (g)
            dropped(*g, h.kind);
        return;
    }
    if (v == Verdict::LetGo) {
        if (g) {
            g->press = Press::LetGo;
            if (h.pointer.type == QEvent::MouseButtonRelease && h.pointer.buttons == Qt::NoButton)
                letGo(*g, h.pointer.modifiers);
        }
        return;
    }
    if (g && h.kind == Kind::Press) {
        given(*g); // before it is sent: its handler's waits take what follows it
    }
    if (h.act) {
        h.act();
        return;
    }
    if (h.kind == Kind::Close)
        h.event->accept();
    const std::unique_ptr<QEvent> pointer = h.pointer.type != QEvent::None ? h.pointer.rebuilt(*h.event) : nullptr;
    Relay relay(h.window, pointer ? pointer.get() : h.event.get());
    QCoreApplication::sendEvent(this, &relay);
}

// The gesture's end: a release far from every control, in the window the
// gesture began in. The window's record of the press ends and the pressed
// control comes up without a click. A window a box blocks takes no mouse
// input: the control then gets the release itself.
void Holder::letGo(const Gesture &g, Qt::KeyboardModifiers modifiers)
{
    if (!g.window() || !g.control())
        return;
    const QPointF away(-100000, -100000);
    QMouseEvent release(QEvent::MouseButtonRelease, away, away, away, g.button, Qt::NoButton, modifiers,
                        g.device ? g.device : QPointingDevice::primaryPointingDevice());
    QCoreApplication::sendEvent(blockedByBox(g.control()) ? static_cast<QObject *>(g.control()) : g.window(), &release);
}

} // namespace HeldInput
