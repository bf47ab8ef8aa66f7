// The taking: input as it arrives at a window, the windows that come up
// while it is held, the giving back, and the functions of HeldInput.h.
#include "platform/gui/HeldInput.h"

#include "platform/gui/HeldInputHolder.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMouseEvent>
#include <QThread>
#include <QVariant>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

const char *const kOwnWork = "swcHeldInputWindowOfItsOwn";

bool isMouse(QEvent::Type t)
{
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick ||
           t == QEvent::MouseMove;
}

bool isKey(QEvent::Type t) { return t == QEvent::KeyPress || t == QEvent::KeyRelease; }

bool isUserInput(QEvent::Type t)
{
    return isMouse(t) || isKey(t) || t == QEvent::Wheel || t == QEvent::Close || t == QEvent::ShortcutOverride;
}

// A held pump takes a burst of input at most this long (a pasted text, a
// minute of typing); what comes after it in the same wait is dropped.
constexpr size_t kMostHeld = 4096;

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

QPointer<HeldInput::Holder> &installed()
{
    static QPointer<HeldInput::Holder> h;
    return h;
}

} // namespace

namespace HeldInput {

Holder::Holder(QObject *parent) : QObject(parent)
{
    if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance(thread()))
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &Holder::idle);
    EventPump::setInputHolder(this);
}

Holder::~Holder() { EventPump::setInputHolder(nullptr); }

void Holder::waitsEnded() { due_ = !held_.empty(); }

void Holder::userActsNow()
{
    due_ = !held_.empty();
    deliverDue();
}

void Holder::forget(QWidget *root)
{
    const auto inside = [root](const QWidget *w) { return w && (w == root || root->isAncestorOf(w)); };
    for (Held &h : held_) {
        if (inside(h.under))
            h.rebuilt = true;
        if (h.gesture && inside(h.gesture->control()))
            h.gesture->rebuilt = true;
    }
    if (current_ && inside(current_->control()))
        current_->rebuilt = true;
}

bool Holder::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Timer)
        return heldButtonTick(watched);
    if (type == QEvent::Show) {
        noteShown(watched, event);
        return false;
    }
    if (!isUserInput(type) || event == delivering_)
        return false;
    // After a wait, input that arrives before the held input has been
    // delivered queues behind it, unless a box the waiting handler opened
    // is up (that input is the box's).
    const bool holding = EventPump::holdsInput() || queueBehind();
    if (type == QEvent::ShortcutOverride) {
        if (!holding)
            return false;
        // No shortcut acts inside the wait: the key reaches the window and is held there.
        event->accept();
        return true;
    }
    if (!event->spontaneous() || !watched->isWindowType())
        return false;
    auto *window = static_cast<QWindow *>(watched);
    if (!holding)
        return isMouse(type) && !passes(window, static_cast<QMouseEvent *>(event));
    QWidget *top = widgetOf(window);
    if (!top)
        return false;
    if (isMouse(type))
        takeMouse(window, top, static_cast<QMouseEvent *>(event));
    else if (type == QEvent::Wheel)
        takeAt(Kind::Wheel, window, top, event, static_cast<QWheelEvent *>(event)->position());
    else if (isKey(type))
        take(Kind::Key, window, top, event);
    else if (type == QEvent::Close) {
        // A close event is accepted as it comes: taken, it must say "not closed".
        take(Kind::Close, window, top, event);
        event->ignore();
    } else
        return false;
    return true;
}

// The top-level widget a window of the window system shows.
QWidget *Holder::widgetOf(QObject *window)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

// A button's timers are its animated click (a screen reader's press,
// animateClick()) and its auto-repeat: both are the user's.
bool Holder::heldButtonTick(QObject *watched) const
{
    auto *button = qobject_cast<QAbstractButton *>(watched);
    return button && (EventPump::holdsInput() || blockedByBox(button));
}

// A window came up. The press given last opened it: a press that pairs
// with it as a double-click goes nowhere. A modal window is a message
// box, which what was held before it waits for, or a window for work of
// its own, which drops it.
void Holder::noteShown(QObject *watched, const QEvent *event)
{
    if (!watched->isWidgetType())
        return;
    auto *w = static_cast<QWidget *>(watched);
    if (!w->isWindow())
        return;
    // A menu or a list that drops down belongs to the window it opens from.
    const Qt::WindowType type = w->windowType();
    if (lastGiven_ && !event->spontaneous() && type != Qt::Popup && type != Qt::ToolTip)
        lastGiven_->nothingPairs = true;
    if (held_.empty() || !w->isModal())
        return;
    const bool ownWork = w->property(kOwnWork).toBool();
    for (Held &h : held_) {
        if (ownWork)
            h.windowOpenedSince = true;
        else
            h.boxesSince.emplace_back(w);
    }
}

QWidget *Holder::controlAt(QWidget *top, QPointF at)
{
    QWidget *w = top->childAt(at.toPoint());
    return w ? w : top;
}

// `end`: the end of a gesture whose press was kept, which is kept past the
// bound too (there is one at most for each press kept), so that no
// button is left down.
Holder::Held &Holder::take(Kind kind, QWindow *window, QWidget *top, QEvent *e, bool end)
{
    Held h{kind, window, top, std::unique_ptr<QEvent>(e->clone())};
    if (e->isSinglePointEvent())
        h.pointer = PointerValues::of(e);
    h.loopLevel = QThread::currentThread()->loopLevel();
    if (held_.size() >= kMostHeld && !end) {
        overflow_ = std::move(h);
        return overflow_;
    }
    held_.push_back(std::move(h));
    return held_.back();
}

Holder::Held &Holder::takeAt(Kind kind, QWindow *window, QWidget *top, QEvent *e, QPointF at, bool end)
{
    Held &h = take(kind, window, top, e, end);
    h.at = at;
    h.under = controlAt(top, at);
    return h;
}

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

// The event loop is about to sleep: the handling of the press given last
// is over (a box or a window it opened has been noted as it came up),
// and what is due is given back.
void Holder::idle()
{
    lastGiven_.reset();
    deliverDue();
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
            letGo(*g, h.event->type(), h.pointer);
        }
        return;
    }
    if (g && h.kind == Kind::Press) {
        given(*g); // before it is sent: its handler's waits take what follows it
    }
    if (h.kind == Kind::Close)
        h.event->accept();
    const std::unique_ptr<QEvent> pointer = h.pointer.type != QEvent::None ? h.pointer.rebuilt(*h.event) : nullptr;
    Relay relay(h.window, pointer ? pointer.get() : h.event.get());
    QCoreApplication::sendEvent(this, &relay);
}

// For the gesture's release: a release far from every control, in the
// window the gesture began in. The window's record of the press ends and
// the pressed control comes up without a click.
void Holder::letGo(const Gesture &g, QEvent::Type type, const PointerValues &e)
{
    if (type != QEvent::MouseButtonRelease || e.buttons != Qt::NoButton || !g.window() || !g.control())
        return;
    const QPointF away(-100000, -100000);
    QMouseEvent release(QEvent::MouseButtonRelease, away, away, away, e.button, e.buttons, e.modifiers, e.device);
    QCoreApplication::sendEvent(g.window(), &release);
}

} // namespace HeldInput

void HeldInput::install()
{
    if (installed() || !qApp)
        return;
    auto *holder = new Holder(qApp);
    qApp->installEventFilter(holder);
    installed() = holder;
}

void HeldInput::forget(QWidget *root)
{
    if (root && installed())
        installed()->forget(root);
}

void HeldInput::windowOfItsOwn(QWidget *window)
{
    if (window)
        window->setProperty(kOwnWork, true);
}
