#include "platform/gui/HeldInput.h"

#include "platform/EventPump.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The top-level widget a window of the window system shows.
QWidget *widgetOf(QObject *window)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

// Application-modal and window-modal windows that are up now (the boxes).
std::vector<QPointer<QWindow>> modalsUp()
{
    std::vector<QPointer<QWindow>> up;
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (w->isVisible() && w->modality() != Qt::NonModal)
            up.emplace_back(w);
    return up;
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

// The widget a press at `target` gives the focus to, as the application does it.
QWidget *clickFocusOf(QWidget *target)
{
    for (QWidget *f = target; f; f = f->parentWidget()) {
        if (f->isEnabled() && (f->focusPolicy() & Qt::ClickFocus))
            return f;
        if (f->isWindow())
            break;
    }
    return nullptr;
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

class Holder : public QObject, public EventPump::InputHolder
{
public:
    explicit Holder(QObject *parent) : QObject(parent)
    {
        if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance(thread()))
            connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &Holder::deliverDue);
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
        std::erase_if(held_, [root](const Held &h) { return !h.target || h.target == root || root->isAncestorOf(h.target); });
        if (grab_ && (grab_ == root || root->isAncestorOf(grab_)))
            grab_ = nullptr;
        if (aimedFocus_ && (aimedFocus_ == root || root->isAncestorOf(aimedFocus_)))
            aimedFocus_ = nullptr;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Timer)
            return heldButtonTick(watched);
        // After a wait, input that arrives before the held input has been
        // delivered queues behind it, unless a box the waiting handler opened
        // is up (that input is the box's).
        if (!EventPump::holdsInput() && !(queueBehind() && isUserInput(type)))
            return false;
        if (type == QEvent::ShortcutOverride) {
            // No shortcut acts inside the wait: the key reaches the window and
            // is held there; delivered later, it is offered to the shortcuts then.
            event->accept();
            return true;
        }
        if (!event->spontaneous() || !watched->isWindowType())
            return false;
        QWidget *top = widgetOf(watched);
        if (!top)
            return false;
        if (isMouse(type))
            takeMouse(top, static_cast<QMouseEvent *>(event));
        else if (type == QEvent::Wheel)
            takeWheel(top, static_cast<QWheelEvent *>(event));
        else if (isKey(type))
            takeKey(top, static_cast<QWindow *>(watched), static_cast<QKeyEvent *>(event));
        else if (type == QEvent::Close) {
            // A close event is accepted as it comes: taken, it must say "not closed".
            event->ignore();
            hold({Held::Close, top, nullptr});
        } else
            return false;
        return true;
    }

private:
    struct Held
    {
        enum Kind { Mouse, Wheel, Key, Close } kind;
        QPointer<QWidget> target;
        std::shared_ptr<QEvent> event; // in the target's coordinates
        QPointer<QWidget> focus = {};  // a press: the widget it gives the focus to
        std::vector<QPointer<QWindow>> modals = {}; // the boxes up when it was made
        int loopLevel = 0;                          // the event loop it was taken in
    };

    // A button's timers are its animated click (a screen reader's press,
    // animateClick()) and its auto-repeat: both are the user's.
    bool heldButtonTick(QObject *watched) const
    {
        auto *button = qobject_cast<QAbstractButton *>(watched);
        return button && (EventPump::holdsInput() || blockedByBox(button));
    }

    void hold(Held h)
    {
        h.modals = modalsUp();
        h.loopLevel = QThread::currentThread()->loopLevel();
        held_.push_back(std::move(h));
    }

    void takeMouse(QWidget *top, QMouseEvent *e)
    {
        const QPoint at = e->position().toPoint();
        QWidget *target = nullptr;
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
            // The pressed control takes the moves and the release that follow, as the pointer's grab does.
            target = grabbed(top) ? grab_.data() : top->childAt(at);
            if (!target)
                target = top;
            grab_ = target;
        } else {
            target = grabbed(top) ? grab_.data() : nullptr;
            if (e->type() == QEvent::MouseButtonRelease && e->buttons() == Qt::NoButton)
                grab_ = nullptr;
        }
        if (!target)
            return; // a move with no button down points at nothing
        QWidget *focus = nullptr;
        if (e->type() == QEvent::MouseButtonPress && (focus = clickFocusOf(target)))
            aimedFocus_ = focus;
        const QPointF local = target->mapFrom(top, e->position());
        auto copy = std::make_shared<QMouseEvent>(e->type(), local, e->position(), e->globalPosition(), e->button(),
                                                  e->buttons(), e->modifiers(), e->pointingDevice());
        hold({Held::Mouse, target, std::move(copy), focus});
    }

    bool grabbed(QWidget *top) const { return grab_ && grab_->window() == top; }

    void takeWheel(QWidget *top, QWheelEvent *e)
    {
        const QPoint at = e->position().toPoint();
        QWidget *target = top->childAt(at);
        if (!target)
            target = top;
        const QPointF local = target->mapFrom(top, e->position());
        auto copy = std::make_shared<QWheelEvent>(local, e->globalPosition(), e->pixelDelta(), e->angleDelta(),
                                                  e->buttons(), e->modifiers(), e->phase(), e->inverted());
        hold({Held::Wheel, target, std::move(copy)});
    }

    void takeKey(QWidget *top, QWindow *window, QKeyEvent *e)
    {
        // The focus the user sees: where a held click puts it, else the window's own.
        QWidget *target = aimedFocus_ && aimedFocus_->window() == top ? aimedFocus_.data() : nullptr;
        if (!target)
            target = qobject_cast<QWidget *>(window->focusObject());
        if (!target)
            target = top;
        hold({Held::Key, target, std::shared_ptr<QEvent>(e->clone())});
    }

    // Whether a box came up since `h` was made (the handler that waited opened it): then `h` waits for it.
    static bool boxOpenedSince(const Held &h)
    {
        for (const QPointer<QWindow> &w : modalsUp()) {
            bool before = false;
            for (const QPointer<QWindow> &m : h.modals)
                before = before || m == w;
            if (!before)
                return true;
        }
        return false;
    }

    bool queueBehind() const
    {
        // Not where the user acts inside a wait (a pump that lets input in).
        if (held_.empty() || replayLevel_ >= 0 || EventPump::waiting())
            return false;
        for (const Held &h : held_)
            if (boxOpenedSince(h))
                return false;
        return true;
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
        // Inside a delivery (a delivered click's handler opened a box), only
        // what was taken in the box's loop is the box's; what was taken below
        // it waits until that handler has returned.
        const auto waitsForItsHandler = [outer, level](const Held &h) { return outer >= 0 && h.loopLevel < level; };
        bool delivered = false;
        for (auto it = held_.begin(); it != held_.end() && !EventPump::waiting();) {
            if (boxOpenedSince(*it) || waitsForItsHandler(*it)) {
                ++it;
                continue;
            }
            Held h = std::move(*it);
            held_.erase(it);
            delivered = true;
            const std::vector<QPointer<QWindow>> up = modalsUp();
            deliver(h);
            // It answered a box: the handler that opened the box goes on
            // first, and what waited for the box comes after it has returned.
            if (std::any_of(up.begin(), up.end(), [](const QPointer<QWindow> &w) { return !w || !w->isVisible(); }))
                break;
            it = held_.begin(); // what it ran may have changed the queue and the boxes
        }
        replayLevel_ = outer;
        due_ = !held_.empty() && due_;
        if (held_.empty()) {
            grab_ = nullptr;
            aimedFocus_ = nullptr;
        }
        // The loop goes to sleep right after this signal: what was delivered may have left work for it.
        if (delivered)
            if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance(thread()))
                d->wakeUp();
    }

    static void deliver(const Held &h)
    {
        QWidget *w = h.target;
        if (!w || !w->isVisible() || blockedByBox(w))
            return; // gone, hidden or behind a box: no longer what the user aimed at
        if (h.kind == Held::Close) {
            w->close();
            return;
        }
        if (!w->isEnabled())
            return;
        if (h.focus && h.focus->isVisible() && h.focus->isEnabled() && h.focus->window() == w->window())
            h.focus->setFocus(Qt::MouseFocusReason);
        QApplication::sendEvent(w, h.event.get());
    }

    std::deque<Held> held_;
    QPointer<QWidget> grab_;       // the control a held press went to while its button is down
    QPointer<QWidget> aimedFocus_; // the widget a held press gives the focus to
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
