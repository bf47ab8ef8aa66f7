// The taking: input as it arrives at a window, the windows that come up
// while it is held, and the functions of HeldInput.h.
#include "platform/gui/HeldInput.h"

#include "platform/gui/HeldInputHolder.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QThread>
#include <QTimerEvent>
#include <QVariant>
#include <QWheelEvent>
// The one thing Qt keeps to itself here: the timer of a button's animated
// click, which the rule judges at its tick and stops where it does not let it go.
#include <QtWidgets/private/qabstractbutton_p.h>

#include <utility>

namespace {

const char *const kOwnWork = "swcHeldInputWindowOfItsOwn";

bool isMouse(QEvent::Type t)
{
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick ||
           t == QEvent::MouseMove;
}

// A window the user aims at, not a menu, a list that drops down or a tooltip (they belong to the window they open from).
bool countsAsWindow(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip;
}

bool isKey(QEvent::Type t) { return t == QEvent::KeyPress || t == QEvent::KeyRelease; }

bool isUserInput(QEvent::Type t)
{
    return isMouse(t) || isKey(t) || t == QEvent::Wheel || t == QEvent::Close || t == QEvent::ShortcutOverride;
}

// A held pump takes a burst of input at most this long (a pasted text, a
// minute of typing); what comes after it in the same wait is dropped.
constexpr size_t kMostHeld = 4096;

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
        return buttonTick(watched, static_cast<QTimerEvent *>(event));
    if (type == QEvent::Show || type == QEvent::Hide) {
        noteWindow(watched, event);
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

// A button's timers are its animated click and its auto-repeat, both the
// user's. An animated click (what a screen reader's press of the button, or
// a mnemonic, does: QAbstractButton::animateClick()) shows the button down
// and clicks it at the tick: that tick is the press, judged as a click's.
// Its animation ends there, and the button clicks by the rule (now, once
// the wait is over, or never). The auto-repeat waits while input is held.
bool Holder::buttonTick(QObject *watched, const QTimerEvent *tick)
{
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button)
        return false;
    auto *d = static_cast<QAbstractButtonPrivate *>(QObjectPrivate::get(button));
    if (tick->timerId() != d->animateTimer.timerId())
        return EventPump::holdsInput() || blockedByBox(button);
    d->animateTimer.stop();
    button->setDown(false);
    readerPress(button, [button = QPointer<QAbstractButton>(button)] {
        if (button)
            button->click();
    });
    return true;
}

void Holder::readerPress(QWidget *control, std::function<void()> act)
{
    QWidget *top = control->window();
    auto g = std::make_shared<Gesture>();
    g->mark->window = top->windowHandle();
    g->mark->control = control;
    g->takenAt = windowChanges_;
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (lastReader_.mark && lastReader_.mark->control == control && lastReader_.since.isValid() &&
        lastReader_.since.elapsed() <= interval)
        g->pairsWith = lastReader_.mark;
    lastReader_.mark = g->mark;
    lastReader_.since.start();
    if (EventPump::holdsInput() || queueBehind()) {
        if (held_.size() >= kMostHeld)
            return;
        held_.push_back(Held{Kind::Press, g->mark->window, top, nullptr});
        Held &h = held_.back();
        h.under = control;
        h.gesture = g;
        h.act = std::move(act);
        h.loopLevel = QThread::currentThread()->loopLevel();
        return;
    }
    Situation s{.kind = Kind::Press, .target = stateOf(control), .pairing = pairingOf(*g)};
    if (HeldInput::verdict(s) != Verdict::Deliver) {
        dropped(*g, Kind::Press);
        return;
    }
    given(*g);
    act();
}

// A window came up or went (the program's show, hide or close). A modal window
// that comes up is a message box, which what was held before it waits for,
// or a window for work of its own, which drops it.
void Holder::noteWindow(QObject *watched, const QEvent *event)
{
    if (!watched->isWidgetType())
        return;
    auto *w = static_cast<QWidget *>(watched);
    if (!w->isWindow())
        return;
    if (!event->spontaneous() && countsAsWindow(w))
        ++windowChanges_;
    if (event->type() != QEvent::Show || held_.empty() || !w->isModal())
        return;
    const bool ownWork = w->property(kOwnWork).toBool();
    for (Held &h : held_) {
        if (ownWork)
            h.windowOpenedSince = true;
        else
            h.boxesSince.emplace_back(w);
    }
}

Windows Holder::windowsUp()
{
    Windows up;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && countsAsWindow(w))
            up.emplace_back(w);
    return up;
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

void HeldInput::readerPress(QWidget *control, std::function<void()> act)
{
    if (!control || !act)
        return;
    if (installed())
        installed()->readerPress(control, std::move(act));
    else
        act();
}

void HeldInput::windowOfItsOwn(QWidget *window)
{
    if (window)
        window->setProperty(kOwnWork, true);
}
