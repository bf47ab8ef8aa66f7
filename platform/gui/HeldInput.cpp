// The taking: input as it arrives at a window, the windows that come up
// while it is held, and the functions of HeldInput.h.
#include "platform/gui/HeldInput.h"

#include "platform/gui/HeldInputHolder.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMouseEvent>
#include <QThread>
#include <QVariant>
#include <QWheelEvent>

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
