#include "platform/gui/HeldInput.h"

#include "platform/EventPump.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QThread>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

using HeldInput::Kind;
using HeldInput::Pairing;
using HeldInput::Press;
using HeldInput::Target;
using HeldInput::Verdict;

Verdict HeldInput::verdict(const Situation &s)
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
    // A double-click is one gesture on one control: its second press acts
    // nowhere else, nor after its first click opened a window.
    if (s.kind == Kind::Press && s.pairing == Pairing::Elsewhere)
        return Verdict::Drop;
    return s.target == Target::Fine ? Verdict::Deliver : Verdict::Drop;
}

namespace {

const char *const kOwnWork = "swcHeldInputWindowOfItsOwn";

// The top-level widget a window of the window system shows.
QWidget *widgetOf(QObject *window)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

// Whether a box keeps the user from `w`: one is up, and `w` is neither in it nor beneath it.
bool blockedByBox(const QWidget *w)
{
    const QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p == modal)
            return false;
    return true;
}

// The modal windows up now.
std::vector<QPointer<QWidget>> modalsUp()
{
    std::vector<QPointer<QWidget>> up;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal())
            up.emplace_back(w);
    return up;
}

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

// What the press after a gesture's press needs to know of it, when the two make a double-click.
struct PressMark
{
    QPointer<QWindow> window;  // the window it arrived at
    QPointer<QWidget> control; // the control under it
    // A window opened once it had been given (its click opened it), or it was
    // itself the second press of a double-click that went elsewhere: a press
    // that pairs with it goes nowhere either.
    bool nothingPairs = false;
};

// One press and what follows it until its last button is let go.
struct Gesture
{
    Press press = Press::Pending;
    std::shared_ptr<PressMark> mark = std::make_shared<PressMark>(); // its press: the window and the control pressed
    std::shared_ptr<const PressMark> pairsWith = {}; // the press before, when this press is a double-click's second
    bool rebuilt = false;                            // shown again for something else since (forget())
    QWidget *control() const { return mark->control; }
    QWindow *window() const { return mark->window; }
};

// The press that arrived last: what the window system pairs the next press with.
struct LastPress
{
    std::shared_ptr<PressMark> mark;
    Qt::MouseButton button = Qt::NoButton;
    QPointF global;
    quint64 timestamp = 0;
};

// A held pointer event, made afresh when it is given back. A pointer event
// shares its point with the device's record, which every event made after it
// moves, so what was taken is its values; the copy keeps the mark of the
// window system's own event, which the window's handling reads (click focus).
struct PointerValues
{
    QEvent::Type type = QEvent::None;
    QPointF position, scenePosition, globalPosition;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    const QPointingDevice *device = nullptr;
    quint64 timestamp = 0;
    QPoint pixelDelta, angleDelta; // the wheel
    Qt::ScrollPhase phase = Qt::NoScrollPhase;
    bool inverted = false;
    Qt::MouseEventSource source = Qt::MouseEventNotSynthesized;
};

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

PointerValues valuesOf(const QEvent *e)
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

std::unique_ptr<QEvent> rebuilt(const QEvent &mark, const PointerValues &v)
{
    if (v.type == QEvent::Wheel)
        return std::make_unique<HeldCopy<QWheelEvent>>(mark, v.timestamp, v.position, v.globalPosition, v.pixelDelta,
                                                       v.angleDelta, v.buttons, v.modifiers, v.phase, v.inverted,
                                                       v.source, v.device);
    return std::make_unique<HeldCopy<QMouseEvent>>(mark, v.timestamp, v.type, v.position, v.scenePosition,
                                                   v.globalPosition, v.button, v.buttons, v.modifiers, v.device);
}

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

class Holder : public QObject, public EventPump::InputHolder
{
public:
    explicit Holder(QObject *parent) : QObject(parent)
    {
        if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance(thread()))
            connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &Holder::idle);
        EventPump::setInputHolder(this);
    }
    ~Holder() override { EventPump::setInputHolder(nullptr); }

    void waitsEnded() override { due_ = !held_.empty(); }
    void userActsNow() override
    {
        due_ = !held_.empty();
        deliverDue();
    }

    void forget(QWidget *root)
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

    bool eventFilter(QObject *watched, QEvent *event) override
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

    bool event(QEvent *e) override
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

private:
    struct Held
    {
        Kind kind;
        QPointer<QWindow> window;
        QPointer<QWidget> top;
        std::unique_ptr<QEvent> event; // as the window got it (a pointer event: its kind and marks)
        PointerValues pointer = {};    // a pointer event's values
        QPointer<QWidget> under = {};  // a mouse event or the wheel: the control under the pointer when taken
        QPointF at = {};               // the pointer, in the window
        std::shared_ptr<Gesture> gesture = {};
        int loopLevel = 0; // the event loop it was taken in
        std::vector<QPointer<QWidget>> boxesSince = {};
        bool windowOpenedSince = false;
        bool rebuilt = false; // `under` shown again for something else since
    };

    // A button's timers are its animated click (a screen reader's press,
    // animateClick()) and its auto-repeat: both are the user's.
    bool heldButtonTick(QObject *watched) const
    {
        auto *button = qobject_cast<QAbstractButton *>(watched);
        return button && (EventPump::holdsInput() || blockedByBox(button));
    }

    // A window came up. The press given last opened it: a press that pairs
    // with it as a double-click goes nowhere. A modal window is a message
    // box, which what was held before it waits for, or a window for work of
    // its own, which drops it.
    void noteShown(QObject *watched, const QEvent *event)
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

    // Mouse input the window handles as it comes: whether it goes on (the
    // gesture's rules say so). What is known of it is what a held release
    // and the next press go with.
    bool passes(QWindow *window, QMouseEvent *e)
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
        HeldInput::Situation s{.kind = startsGesture ? Kind::Press : Kind::Follow, .press = g->press};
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
            letGo(*g, e->type(), valuesOf(e));
            return false;
        }
        return true;
    }

    // A gesture begins: its press, and the press before it when the window
    // system makes the two a double-click (the same button, soon after and
    // close to it, as it pairs them).
    std::shared_ptr<Gesture> newGesture(QWindow *window, QWidget *control, const QMouseEvent *e)
    {
        auto g = std::make_shared<Gesture>();
        g->mark->window = window;
        g->mark->control = control;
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

    // A window that has closed since the first press leaves nothing to pair with.
    static Pairing pairingOf(const Gesture &g)
    {
        const PressMark *first = g.pairsWith.get();
        if (!first || !first->window)
            return Pairing::None;
        if (first->nothingPairs || first->window != g.mark->window || first->control != g.mark->control)
            return Pairing::Elsewhere;
        return Pairing::Same;
    }

    // A gesture's press goes to its window: a window that opens from now on opened from it.
    void given(Gesture &g)
    {
        g.press = Press::Given;
        g.pairsWith.reset();
        lastGiven_ = g.mark;
    }

    void dropped(Gesture &g, Kind kind)
    {
        if (kind != Kind::Press)
            return;
        g.press = Press::Dropped;
        if (pairingOf(g) == Pairing::Elsewhere)
            g.mark->nothingPairs = true; // a third press soon after goes nowhere either
        g.pairsWith.reset();
    }

    static QWidget *controlAt(QWidget *top, QPointF at)
    {
        QWidget *w = top->childAt(at.toPoint());
        return w ? w : top;
    }

    // `end`: the end of a gesture whose press was kept, which is kept past the
    // bound too (there is one at most for each press kept), so that no
    // button is left down.
    Held &take(Kind kind, QWindow *window, QWidget *top, QEvent *e, bool end = false)
    {
        Held h{kind, window, top, std::unique_ptr<QEvent>(e->clone())};
        if (e->isSinglePointEvent())
            h.pointer = valuesOf(e);
        h.loopLevel = QThread::currentThread()->loopLevel();
        if (held_.size() >= kMostHeld && !end) {
            overflow_ = std::move(h);
            return overflow_;
        }
        held_.push_back(std::move(h));
        return held_.back();
    }

    Held &takeAt(Kind kind, QWindow *window, QWidget *top, QEvent *e, QPointF at, bool end = false)
    {
        Held &h = take(kind, window, top, e, end);
        h.at = at;
        h.under = controlAt(top, at);
        return h;
    }

    void takeMouse(QWindow *window, QWidget *top, QMouseEvent *e)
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

    static bool boxUpSince(const Held &h)
    {
        return std::any_of(h.boxesSince.begin(), h.boxesSince.end(),
                           [](const QPointer<QWidget> &b) { return b && b->isVisible(); });
    }

    bool queueBehind() const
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

    static Target stateOf(const QWidget *control)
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

    static Target targetOf(const Held &h)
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
        const QWidget *control = h.kind == Kind::Follow ? (h.gesture ? h.gesture->control() : nullptr)
                                                        : h.under.data();
        if (!h.window || !h.top)
            return Target::Gone;
        if (const Target t = stateOf(control); t != Target::Fine)
            return t;
        if (h.rebuilt || (h.kind == Kind::Follow && h.gesture->rebuilt))
            return Target::Rebuilt;
        if (!h.under || controlAt(h.top, h.at) != h.under)
            return Target::Moved;
        return Target::Fine;
    }

    Verdict verdictFor(const Held &h, bool insideDelivery, int level) const
    {
        HeldInput::Situation s{.kind = h.kind,
                               .insideDelivery = insideDelivery,
                               .takenInThisLoop = h.loopLevel >= level,
                               .boxUpSince = boxUpSince(h),
                               .windowOpenedSince = h.windowOpenedSince,
                               .target = targetOf(h)};
        if (h.kind == Kind::Follow) {
            s.press = h.gesture ? h.gesture->press : Press::Dropped;
            s.otherWindow = h.gesture && h.gesture->window() != h.window;
        }
        if (h.kind == Kind::Press && h.gesture)
            s.pairing = pairingOf(*h.gesture);
        return HeldInput::verdict(s);
    }

    // The event loop is about to sleep: the handling of the press given last
    // is over (a box or a window it opened has been noted as it came up),
    // and what is due is given back.
    void idle()
    {
        lastGiven_.reset();
        deliverDue();
    }

    // Runs where the event loop is about to sleep: no handler is under way
    // at this level, and a box opened by the handler that waited has its own
    // loop, where the input held before it keeps waiting (input held in a
    // wait under that box, which is the box's own, goes on).
    void deliverDue()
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

    void give(Held &h, Verdict v)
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
        const std::unique_ptr<QEvent> pointer = h.pointer.type != QEvent::None ? rebuilt(*h.event, h.pointer) : nullptr;
        Relay relay(h.window, pointer ? pointer.get() : h.event.get());
        QCoreApplication::sendEvent(this, &relay);
    }

    // For the gesture's release: a release far from every control, in the
    // window the gesture began in. The window's record of the press ends and
    // the pressed control comes up without a click.
    static void letGo(const Gesture &g, QEvent::Type type, const PointerValues &e)
    {
        if (type != QEvent::MouseButtonRelease || e.buttons != Qt::NoButton || !g.window() || !g.control())
            return;
        const QPointF away(-100000, -100000);
        QMouseEvent release(QEvent::MouseButtonRelease, away, away, away, e.button, e.buttons, e.modifiers, e.device);
        QCoreApplication::sendEvent(g.window(), &release);
    }

    std::deque<Held> held_;
    Held overflow_{Kind::Hover, nullptr, nullptr, nullptr}; // what came past the bound: never delivered
    std::shared_ptr<Gesture> current_;                     // the gesture under way, from its press to its release
    LastPress last_;                                       // the press that arrived last
    std::shared_ptr<PressMark> lastGiven_;                 // the press given last, while its handling runs
    QEvent *delivering_ = nullptr;                         // the held event being given back
    bool due_ = false;
    int replayLevel_ = -1; // the event loop level a delivery runs at, -1 when none does
};

QPointer<Holder> &installed()
{
    static QPointer<Holder> h;
    return h;
}

} // namespace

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
