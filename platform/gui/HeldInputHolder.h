#pragma once

#include "platform/EventPump.h"
#include "platform/gui/HeldInput.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QMouseEvent;
class QTimerEvent;
class QPointingDevice;

// The object HeldInput::install() puts in place, inside the HeldInput files
// only. Its jobs stand in files of their own: the taking and the windows that
// come up (HeldInput.cpp), the situation a held event is judged in and the
// rule itself (HeldInputRule.cpp), the gesture a press begins and the press a
// double-click pairs with (HeldInputGestures.cpp), and the giving back
// (HeldInputDelivery.cpp).
// They are members of one class, not classes of their own, because they share
// one held queue, the gesture under way and the press given last.
namespace HeldInput {

// The windows up (top-level, a menu's or a tooltip's aside).
using Windows = std::vector<QPointer<QWidget>>;

// What the press after a gesture's press needs to know of it, when the two make a double-click.
struct PressMark
{
    QPointer<QWindow> window;  // the window it arrived at
    QPointer<QWidget> control; // the control under it (a reader's press: the control pressed)
    // Once given: the windows it found, and the count of windows shown or
    // hidden by then. A second press dropped because the windows changed
    // keeps its first press's: a third one soon after goes nowhere either.
    bool given = false;
    Windows windows = {};
    quint64 changes = 0;
};

// One press and what follows it until its last button is let go.
struct Gesture
{
    Press press = Press::Pending;
    std::shared_ptr<PressMark> mark = std::make_shared<PressMark>(); // its press: the window and the control pressed
    std::shared_ptr<const PressMark> pairsWith = {}; // the press before, when this press is a double-click's second
    quint64 takenAt = 0;                             // the count of windows shown or hidden when it was taken
    bool rebuilt = false;                            // shown again for something else since (forget())
    bool releaseLost = false;                        // no button is down, and its release never came
    Qt::MouseButton button = Qt::LeftButton;
    const QPointingDevice *device = nullptr;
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

// A screen reader's press that arrived last: what its next press of the same control pairs with.
struct LastReaderPress
{
    std::shared_ptr<PressMark> mark;
    QElapsedTimer since;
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

    static PointerValues of(const QEvent *e);
    // The event given back, made from these values with the mark of `mark`.
    std::unique_ptr<QEvent> rebuilt(const QEvent &mark) const;
};

class Holder : public QObject, public EventPump::InputHolder
{
public:
    explicit Holder(QObject *parent);
    ~Holder() override;

    void waitsEnded() override;
    void userActsNow() override;
    void forget(QWidget *root);
    void readerPress(QWidget *control, std::function<void()> act);
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *e) override;

    // The top-level widget a window of the window system shows.
    static QWidget *widgetOf(QObject *window);
    // Whether a box keeps the user from `w`: one is up, and `w` is neither in it nor beneath it.
    static bool blockedByBox(const QWidget *w);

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
        bool rebuilt = false;        // `under` shown again for something else since
        std::function<void()> act{}; // a screen reader's press (`under` the control): what its click does
    };

    // The taking (HeldInput.cpp).
    bool buttonTick(QObject *watched, const QTimerEvent *tick);
    void noteWindow(QObject *watched, const QEvent *event);
    static Windows windowsUp();
    static QWidget *controlAt(QWidget *top, QPointF at);
    Held &take(Kind kind, QWindow *window, QWidget *top, QEvent *e, bool end = false);
    Held &takeAt(Kind kind, QWindow *window, QWidget *top, QEvent *e, QPointF at, bool end = false);

    // The gestures (HeldInputGestures.cpp).
    bool passes(QWindow *window, QMouseEvent *e);
    std::shared_ptr<Gesture> newGesture(QWindow *window, QWidget *control, const QMouseEvent *e);
    Pairing pairingOf(const Gesture &g) const;
    void given(Gesture &g) const;
    void dropped(Gesture &g, Kind kind) const;
    void takeMouse(QWindow *window, QWidget *top, QMouseEvent *e);

    // The situation and the rule (HeldInputRule.cpp).
    static bool boxUpSince(const Held &h);
    bool queueBehind() const;
    static Target stateOf(const QWidget *control);
    static Target targetOf(const Held &h);
    Verdict verdictFor(const Held &h, bool insideDelivery, int level) const;

    // The giving back (HeldInputDelivery.cpp).
    void idle();
    void deliverDue();
    void give(Held &h, Verdict v);
    void endLostReleases();
    static void letGo(const Gesture &g, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    std::deque<Held> held_;
    Held overflow_{Kind::Hover, nullptr, nullptr, nullptr}; // what came past the bound: never delivered
    std::shared_ptr<Gesture> current_;                     // the gesture under way, from its press to its release
    LastPress last_;                                       // the press that arrived last
    LastReaderPress lastReader_;                           // the screen reader's press that arrived last
    quint64 windowChanges_ = 0;                            // windows shown or hidden so far
    QEvent *delivering_ = nullptr;                         // the held event being given back
    bool due_ = false;
    int replayLevel_ = -1; // the event loop level a delivery runs at, -1 when none does
};

} // namespace HeldInput
