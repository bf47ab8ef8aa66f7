#include "app/App.h"
#include "host/WindowHost.h"
#include "platform/EventPump.h"
#include "platform/gui/HeldInput.h"
#include "support/WindowTestHelpers.h"
#include "support/gui/PlatformInput.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcut>
#include <QSpinBox>
#include <QStyleHints>
#include <QGuiApplication>
#include <QEventLoop>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <vector>

namespace {
// A window with two buttons that records, in order, what reached it.
class Probe : public QWidget
{
public:
    Probe()
    {
        resize(300, 120);
        a = new QPushButton(QStringLiteral("A"), this);
        a->setGeometry(10, 10, 100, 40);
        b = new QPushButton(QStringLiteral("B"), this);
        b->setGeometry(150, 10, 100, 40);
        connect(a, &QPushButton::clicked, this, [this] { got.push_back("A"); });
        connect(b, &QPushButton::clicked, this, [this] { got.push_back("B"); });
    }
    void closeEvent(QCloseEvent *e) override
    {
        got.push_back("close");
        e->accept();
    }
    QPushButton *a = nullptr;
    QPushButton *b = nullptr;
    std::vector<std::string> got;
};

class HeldInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w.show();
        ASSERT_TRUE(waitFor([&] { return w.isVisible() && w.windowHandle() && w.windowHandle()->isExposed(); }));
        settle(20);
    }
    // Pumps as a wait does, for about `ms`.
    static void waitPumping(int ms)
    {
        for (int i = 0; i < ms / 10; ++i) {
            EventPump::pump();
            QThread::msleep(10);
        }
    }
    Probe w;
};
} // namespace

TEST_F(HeldInputTest, ClicksAndClosesWaitForTheWaitAndComeInOrder)
{
    {
        EventPump::Wait exchange;
        PlatformInput::click(w.b);
        PlatformInput::click(w.a);
        PlatformInput::close(&w);
        waitPumping(150);
        EXPECT_TRUE(w.got.empty()) << "input ran inside the wait";
        EXPECT_TRUE(w.isVisible());
    }
    PlatformInput::flush();
    EXPECT_EQ(w.got, (std::vector<std::string>{"B", "A", "close"}));
}

TEST_F(HeldInputTest, HeldInputIsDeliveredAsSoonAsTheWaitEndsNotAtTheNextWakeUp)
{
    // Inside an exchange, and in pumps with no exchange open (a firmware
    // upload pumps between its records, as the grid editor and the restart do).
    for (bool exchangeOpen : {true, false}) {
        SCOPED_TRACE(exchangeOpen ? "inside an exchange" : "pumps with no exchange open");
        w.got.clear();
        {
            std::unique_ptr<EventPump::Wait> exchange;
            if (exchangeOpen)
                exchange = std::make_unique<EventPump::Wait>();
            PlatformInput::click(w.a);
            waitPumping(30);
            EXPECT_TRUE(w.got.empty());
        }
        // Nothing else will wake the event loop: the held click must be given
        // back before it sleeps, or it would wait until this guard fires.
        bool guardFired = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] { guardFired = true; });
        guard.start(3000);
        while (w.got.empty() && !guardFired)
            QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents);
        EXPECT_FALSE(guardFired) << "the held click waited for an unrelated wake-up";
        EXPECT_EQ(w.got, std::vector<std::string>{"A"});
    }
}

TEST_F(HeldInputTest, HeldInputReachesTheControlItWasAimedAtOrNothing)
{
    // A control that takes B's place during the wait.
    QPushButton c(QStringLiteral("C"), &w);
    c.setGeometry(w.b->geometry());
    QObject::connect(&c, &QPushButton::clicked, &w, [this] { w.got.push_back("C"); });
    c.hide();
    {
        EventPump::Wait exchange;
        PlatformInput::click(w.b);
        // A press on A dragged to B and let go there clicks neither, as outside a wait.
        PlatformInput::drag(w.a, w.b);
        PlatformInput::click(w.a);
        waitPumping(60);
        EXPECT_FALSE(w.a->isDown()) << "the held press acted inside the wait";
        w.b->hide();
        c.show();
        c.raise();
    }
    PlatformInput::flush();
    EXPECT_EQ(w.got, std::vector<std::string>{"A"});
}

TEST_F(HeldInputTest, AScreenReadersPressWaitsLikeAClick)
{
    {
        EventPump::Wait exchange;
        PlatformInput::accessiblePress(w.a);
        waitPumping(400); // the press clicks from the button's timer about 100 ms later
        EXPECT_TRUE(w.got.empty()) << "the accessible press ran inside the wait";
    }
    EXPECT_TRUE(waitFor([&] { return !w.got.empty(); }, 2000));
    EXPECT_EQ(w.got, std::vector<std::string>{"A"});
}

TEST_F(HeldInputTest, ThePumpWhereTheUserActsLetsTheClickThrough)
{
    EventPump::Wait run;
    PlatformInput::click(w.a);
    for (int i = 0; i < 20 && w.got.empty(); ++i) {
        EventPump::pumpWithUserInput();
        QThread::msleep(5);
    }
    EXPECT_EQ(w.got, std::vector<std::string>{"A"});
}

TEST_F(HeldInputTest, AHookInjectsInputAndLetsTheWaitGoOn)
{
    int pumps = 0;
    EventPump::setHook([&] {
        if (pumps++ == 0)
            PlatformInput::click(w.a);
        EventPump::pumpHeld();
    });
    {
        EventPump::Wait exchange;
        waitPumping(50);
        EXPECT_TRUE(w.got.empty());
    }
    EventPump::setHook(nullptr);
    PlatformInput::flush();
    EXPECT_EQ(w.got, std::vector<std::string>{"A"});
}

TEST_F(HeldInputTest, ABoxOpenedInsideAWaitTakesItsOwnInput)
{
    struct Row
    {
        const char *name;
        std::function<void(QPushButton *)> answer;
    };
    const Row rows[] = {
        {"a screen reader's press", [](QPushButton *ok) { PlatformInput::accessiblePress(ok); }},
        {"a click", [](QPushButton *ok) { PlatformInput::click(ok); }},
        {"a key", [](QPushButton *ok) { PlatformInput::key(ok, Qt::Key_Space); }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        QDialog box;
        box.resize(200, 80);
        auto *ok = new QPushButton(QStringLiteral("OK"), &box);
        ok->setGeometry(10, 10, 100, 40);
        QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
        bool opened = false;
        int result = -1;
        EventPump::setHook([&] {
            if (!opened) {
                opened = true;
                // A box that code running inside the wait opens, answered by the user.
                QTimer::singleShot(100, ok, [ok, &r] {
                    ok->setFocus();
                    r.answer(ok);
                });
                QTimer::singleShot(3000, &box, &QDialog::reject); // so held input cannot hang the test
                result = box.exec();
            }
            EventPump::pumpHeld();
        });
        {
            EventPump::Wait exchange;
            EventPump::pump();
        }
        EventPump::setHook(nullptr);
        EXPECT_EQ(result, QDialog::Accepted) << "the box's own button was held";
        PlatformInput::flush();
        EXPECT_TRUE(w.got.empty());
    }
}

// What a timer's tick does by its rule, inside which waits.
TEST(TickRule, SkippedInsideAnyWaitButTheHeartbeatRunsBesideTelnetAlone)
{
    struct Row
    {
        std::vector<EventPump::WaitKind> waits;
        bool plain;
        bool besideTelnet;
    };
    const Row rows[] = {
        {{}, true, true},
        {{EventPump::Exchange}, false, false},
        {{EventPump::Telnet}, false, true},
        {{EventPump::Telnet, EventPump::Telnet}, false, true},
        {{EventPump::Telnet, EventPump::Exchange}, false, false},
    };
    for (const Row &r : rows) {
        std::vector<std::unique_ptr<EventPump::Wait>> open;
        for (EventPump::WaitKind k : r.waits)
            open.push_back(std::make_unique<EventPump::Wait>(k));
        EXPECT_EQ(EventPump::tickMayRun(EventPump::SkipInWaits), r.plain) << r.waits.size();
        EXPECT_EQ(EventPump::tickMayRun(EventPump::BesideTelnet), r.besideTelnet) << r.waits.size();
    }
    EXPECT_FALSE(EventPump::waiting());
}

TEST(TickRule, ATickConnectedThroughTheRuleIsSkippedInsideAPump)
{
    QTimer t;
    t.setSingleShot(true);
    int ticks = 0;
    QObject context;
    EventPump::onTick(&t, &context, [&] { ++ticks; });
    // The tick falls due inside the pump and is skipped there.
    EventPump::setHook([&] {
        t.start(0);
        QThread::msleep(2);
        EventPump::pumpHeld();
    });
    EventPump::pump();
    EventPump::setHook(nullptr);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(ticks, 0);
    t.start(0);
    QThread::msleep(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 1);
}

TEST(TickRule, NoTickRunsInsideTheSameTimersTickBeforeIt)
{
    // A tick that shows a box: the box's loop lets both timers fire meanwhile
    // (a timer started again is a new one to the event loop).
    QTimer own, other;
    own.setInterval(5);
    other.setInterval(5);
    QObject context;
    int ownTicks = 0, ownInside = 0, otherTicks = 0;
    bool inTick = false;
    EventPump::onTick(&own, &context, [&] {
        ++ownTicks;
        if (inTick) {
            ++ownInside;
            return;
        }
        inTick = true;
        own.start(); // started again inside its tick, as a handler that stops and restarts its timer does
        QEventLoop box;
        QTimer::singleShot(100, &box, &QEventLoop::quit);
        box.exec();
        inTick = false;
    });
    EventPump::onTick(&other, &context, [&] { otherTicks += inTick ? 1 : 0; });
    own.start();
    other.start();
    EXPECT_TRUE(waitFor([&] { return ownTicks >= 2; }, 2000));
    own.stop();
    other.stop();
    EXPECT_EQ(ownInside, 0) << "a tick ran inside the tick before it";
    EXPECT_GT(otherTicks, 0) << "another timer's tick is no wait";
}

TEST(WindowUnload, AWindowUnloadedUnderAWaitOfItsOwnLivesUntilTheWaitEnds)
{
    App::instance();
    auto *w = new QWidget;
    w->show();
    QPointer<QWidget> alive(w);
    {
        EventPump::Wait exchange;
        WindowHost::get().unload(w);
        EXPECT_FALSE(w->isVisible());
        // Deferred deletions that are due run in these pumps.
        for (int i = 0; i < 3; ++i)
            EventPump::pump();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive) << "deleted under the wait";
    }
    EXPECT_TRUE(waitFor([&] { return alive.isNull(); }, 2000));
}

namespace {
// A window with the controls a gesture acts on, recording what reached it.
class GestureProbe : public QWidget
{
public:
    GestureProbe()
    {
        resize(400, 200);
        a = new QPushButton(QStringLiteral("A"), this);
        a->setGeometry(10, 10, 100, 30);
        connect(a, &QPushButton::clicked, this, [this] { got.push_back("A"); });
        first = new QLineEdit(QStringLiteral("7"), this);
        first->setObjectName(QStringLiteral("first"));
        first->setGeometry(10, 50, 120, 25);
        second = new QLineEdit(this);
        second->setObjectName(QStringLiteral("second"));
        second->setGeometry(150, 50, 120, 25);
        spin = new QSpinBox(this);
        spin->setGeometry(290, 50, 80, 25);
        spin->setValue(5);
        play = new Play(this);
        play->setGeometry(10, 90, 120, 40);
    }
    // A step row's number cell: a double-click plays the step.
    class Play : public QWidget
    {
    public:
        explicit Play(GestureProbe *p) : QWidget(p), probe(p) {}
        void mouseDoubleClickEvent(QMouseEvent *) override
        {
            probe->got.push_back("play");
            if (onPlay)
                onPlay();
        }
        GestureProbe *probe;
        std::function<void()> onPlay;
    };
    QPushButton *a = nullptr;
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    QSpinBox *spin = nullptr;
    Play *play = nullptr;
    std::vector<std::string> got;
};

// What a gesture left behind.
struct Outcome
{
    std::vector<std::string> got;
    QString first, second, focus;
    int spin = 0;
    bool aDown = false, menuOpen = false;
    bool operator==(const Outcome &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Outcome &o)
{
    os << "{got:";
    for (const std::string &s : o.got)
        os << ' ' << s;
    return os << "; first '" << o.first.toStdString() << "' second '" << o.second.toStdString() << "' focus '"
              << o.focus.toStdString() << "' spin " << o.spin << (o.aDown ? " A down" : "")
              << (o.menuOpen ? " menu open" : "") << '}';
}

// Runs a gesture once against a wait and once without, on a fresh window each time.
class HeldGestureTest : public ::testing::Test
{
protected:
    void TearDown() override { EventPump::setHook(nullptr); }

    // The run under way: with a wait between the parts the row marks, or without.
    struct Run
    {
        bool held;
        GestureProbe &p;
        std::unique_ptr<EventPump::Wait> wait = {};
        std::vector<std::string> gotInside = {};
        bool pressedBefore = false; // the gesture's press came before the wait
        bool aDownInside = false;
        void begin()
        {
            if (held)
                wait = std::make_unique<EventPump::Wait>();
        }
        void pump() const
        {
            if (held)
                pumpFor(60);
            else
                PlatformInput::flush(20);
        }
        // Between the parts of a gesture: the user's pace, where no wait holds them.
        void gap() const
        {
            if (!held)
                PlatformInput::flush(20);
        }
        void end()
        {
            if (!held)
                return;
            gotInside = p.got;
            aDownInside = p.a->isDown() && !pressedBefore;
            wait.reset();
        }
        static void pumpFor(int ms)
        {
            for (int i = 0; i < ms / 10; ++i) {
                EventPump::pump();
                QThread::msleep(10);
            }
        }
    };

    Outcome run(bool held, const std::function<void(Run &)> &gesture)
    {
        GestureProbe p;
        p.show();
        EXPECT_TRUE(waitFor([&] { return p.windowHandle() && p.windowHandle()->isExposed(); }));
        p.activateWindow();
        // A middle click on the window itself: no press before it can make the next a double-click.
        PlatformInput::press(&p, Qt::MiddleButton);
        PlatformInput::release(&p, Qt::MiddleButton);
        PlatformInput::flush(20);
        Run r{held, p};
        gesture(r);
        PlatformInput::flush(80);
        if (held) {
            EXPECT_TRUE(r.gotInside.empty()) << "input acted inside the wait";
            EXPECT_FALSE(r.aDownInside) << "a held press acted inside the wait";
        }
        Outcome o{p.got, p.first->text(), p.second->text(),
                  QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), p.spin->value(),
                  p.a->isDown(), QApplication::activePopupWidget() != nullptr};
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
        PlatformInput::flush(20);
        return o;
    }
};
} // namespace

// A gesture held by a wait does what the same gesture does without it: one
// click on the control pressed whichever side of the wait its press and its
// release fall on, the focus a click gives and a Tab moves, the context
// menu, the wheel, a double-click.
TEST_F(HeldGestureTest, AHeldGestureDoesWhatTheSameGestureDoesWithoutTheWait)
{
    using PlatformInput::key;
    using PlatformInput::type;
    struct Row
    {
        const char *name;
        std::function<void(Run &)> gesture;
        std::function<void(const Outcome &)> check;
    };
    const Row rows[] = {
        {"press and release inside",
         [](Run &r) {
             r.begin();
             PlatformInput::press(r.p.a);
             r.gap();
             PlatformInput::release(r.p.a);
             r.pump();
             r.end();
         },
         [](const Outcome &o) { EXPECT_EQ(o.got, std::vector<std::string>{"A"}); }},
        {"press before, release inside a wait that pumps",
         [](Run &r) {
             PlatformInput::press(r.p.a);
             PlatformInput::flush(20);
             r.pressedBefore = true;
             r.begin();
             PlatformInput::release(r.p.a);
             r.pump();
             r.end();
         },
         [](const Outcome &o) { EXPECT_EQ(o.got, std::vector<std::string>{"A"}); }},
        {"press before, release inside an exchange that does not pump",
         [](Run &r) {
             PlatformInput::press(r.p.a);
             PlatformInput::flush(20);
             r.pressedBefore = true;
             r.begin();
             PlatformInput::release(r.p.a);
             r.gap();
             r.end(); // the wait takes what is queued as it ends
         },
         [](const Outcome &o) { EXPECT_EQ(o.got, std::vector<std::string>{"A"}); }},
        {"press inside, release after",
         [](Run &r) {
             r.begin();
             PlatformInput::press(r.p.a);
             r.pump();
             r.end();
             PlatformInput::flush(20);
             PlatformInput::release(r.p.a);
         },
         [](const Outcome &o) {
             EXPECT_EQ(o.got, std::vector<std::string>{"A"});
             EXPECT_FALSE(o.aDown);
         }},
        {"a press dragged off the button",
         [](Run &r) {
             r.begin();
             PlatformInput::press(r.p.a);
             r.gap();
             PlatformInput::move(r.p.second, Qt::LeftButton);
             r.gap();
             PlatformInput::release(r.p.second);
             r.pump();
             r.end();
         },
         [](const Outcome &o) {
             EXPECT_TRUE(o.got.empty());
             EXPECT_FALSE(o.aDown);
         }},
        {"a click in a box, Ctrl+A, text, Tab, text",
         [](Run &r) {
             r.begin();
             PlatformInput::click(r.p.first);
             r.gap();
             key(r.p.first, Qt::Key_A, Qt::ControlModifier);
             r.gap();
             type(r.p.first, QStringLiteral("12"));
             r.gap();
             key(r.p.first, Qt::Key_Tab);
             r.gap();
             type(r.p.first, QStringLiteral("34"));
             r.pump();
             r.end();
         },
         [](const Outcome &o) {
             EXPECT_EQ(o.first, QStringLiteral("12"));
             EXPECT_EQ(o.second, QStringLiteral("34"));
             EXPECT_EQ(o.focus, QStringLiteral("second"));
         }},
        {"a click in a box, text, Shift+Tab, text",
         [](Run &r) {
             r.begin();
             PlatformInput::click(r.p.second);
             r.gap();
             type(r.p.second, QStringLiteral("56"));
             r.gap();
             key(r.p.second, Qt::Key_Backtab, Qt::ShiftModifier);
             r.gap();
             type(r.p.second, QStringLiteral("78"));
             r.pump();
             r.end();
         },
         [](const Outcome &o) {
             EXPECT_EQ(o.second, QStringLiteral("56"));
             EXPECT_EQ(o.first, QStringLiteral("78")); // a Tab into a box selects its text
             EXPECT_EQ(o.focus, QStringLiteral("first"));
         }},
        {"a right click on a box",
         [](Run &r) {
             r.begin();
             PlatformInput::press(r.p.first, Qt::RightButton);
             r.gap();
             PlatformInput::release(r.p.first, Qt::RightButton);
             r.pump();
             r.end();
         },
         [](const Outcome &o) { EXPECT_TRUE(o.menuOpen); }},
        {"the wheel over a spin box",
         [](Run &r) {
             r.begin();
             PlatformInput::wheel(r.p.spin, 120);
             r.pump();
             r.end();
         },
         [](const Outcome &o) { EXPECT_EQ(o.spin, 6); }},
        {"a double-click",
         [](Run &r) {
             r.begin();
             PlatformInput::doubleClick(r.p.play);
             r.pump();
             r.end();
         },
         [](const Outcome &o) { EXPECT_EQ(o.got, std::vector<std::string>{"play"}); }},
        {"a double-click whose second press starts a wait, then a click into a box and text inside it",
         [](Run &r) {
             const auto rest = [&r] {
                 PlatformInput::release(r.p.play);
                 r.gap();
                 PlatformInput::click(r.p.first);
                 r.gap();
                 key(r.p.first, Qt::Key_End);
                 r.gap();
                 key(r.p.first, Qt::Key_Backspace);
                 r.gap();
                 type(r.p.first, QStringLiteral("666"));
             };
             std::vector<std::string> inside;
             if (r.held)
                 r.p.play->onPlay = [&r, &inside, rest] {
                     // The play's own wait, with the rest of the user's input arriving in it.
                     EventPump::Wait playing;
                     rest();
                     Run::pumpFor(100);
                     inside = {r.p.first->text().toStdString()};
                 };
             PlatformInput::press(r.p.play);
             PlatformInput::release(r.p.play);
             r.gap();
             PlatformInput::press(r.p.play);
             PlatformInput::flush(20);
             if (!r.held)
                 rest();
             else
                 EXPECT_EQ(inside, std::vector<std::string>{"7"}) << "input acted inside the play's wait";
         },
         [](const Outcome &o) {
             EXPECT_EQ(o.got, std::vector<std::string>{"play"});
             EXPECT_EQ(o.first, QStringLiteral("666"));
         }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const Outcome plain = run(false, r.gesture);
        {
            SCOPED_TRACE("without a wait");
            r.check(plain);
        }
        const Outcome held = run(true, r.gesture);
        EXPECT_EQ(held, plain);
    }
}

// What may be done with one held event now, or with one that passes as it comes.
TEST(HeldInputRule, WhatAHeldEventMayDoNow)
{
    using HeldInput::Kind;
    using HeldInput::Pairing;
    using HeldInput::Press;
    using HeldInput::Target;
    using HeldInput::Verdict;
    struct Row
    {
        const char *name;
        HeldInput::Situation s; // what is not named: outside a delivery, taken in this loop, nothing opened since,
                                // the target fine, a Follow's press given, no double-click, in its own window
        Verdict v;
    };
    const Row rows[] = {
        {"a click on a control still there", {.kind = Kind::Press}, Verdict::Deliver},
        {"a key", {.kind = Kind::Key}, Verdict::Deliver},
        {"a close", {.kind = Kind::Close}, Verdict::Deliver},
        {"the wheel", {.kind = Kind::Wheel}, Verdict::Deliver},
        {"the pointer passing over", {.kind = Kind::Hover}, Verdict::Deliver},
        {"a release whose press was given", {.kind = Kind::Follow, .press = Press::Given}, Verdict::Deliver},
        // A box the handler opened asks first, wherever it is looked at.
        {"a press, a box up", {.kind = Kind::Press, .boxUpSince = true, .target = Target::BehindBox}, Verdict::Wait},
        {"a key, a box up",
         {.kind = Kind::Key, .takenInThisLoop = false, .boxUpSince = true, .target = Target::BehindBox},
         Verdict::Wait},
        {"a release, a box up", {.kind = Kind::Follow, .boxUpSince = true, .target = Target::BehindBox},
         Verdict::Wait},
        // Inside the handler of a delivered event only what was taken in its own loop goes.
        {"taken below the loop of a delivered handler",
         {.kind = Kind::Press, .insideDelivery = true, .takenInThisLoop = false}, Verdict::Wait},
        {"taken in the loop of a delivered handler", {.kind = Kind::Press, .insideDelivery = true},
         Verdict::Deliver},
        {"taken in an outer loop, no delivery under way", {.kind = Kind::Key, .takenInThisLoop = false},
         Verdict::Deliver},
        // Behind a window opened for work of its own nothing held before it goes.
        {"a press, a window of its own since", {.kind = Kind::Press, .windowOpenedSince = true}, Verdict::Drop},
        {"a key, a window of its own since", {.kind = Kind::Key, .windowOpenedSince = true}, Verdict::Drop},
        {"a close, a window of its own since", {.kind = Kind::Close, .windowOpenedSince = true}, Verdict::Drop},
        {"a release, a window of its own since", {.kind = Kind::Follow, .windowOpenedSince = true}, Verdict::LetGo},
        // A target that is no longer what the user aimed at.
        {"a press, gone", {.kind = Kind::Press, .target = Target::Gone}, Verdict::Drop},
        {"a press, hidden", {.kind = Kind::Press, .target = Target::Hidden}, Verdict::Drop},
        {"a press, disabled", {.kind = Kind::Press, .target = Target::Disabled}, Verdict::Drop},
        {"a press, behind a box up before it", {.kind = Kind::Press, .target = Target::BehindBox}, Verdict::Drop},
        {"a press, rebuilt", {.kind = Kind::Press, .target = Target::Rebuilt}, Verdict::Drop},
        {"a press, another control under the pointer", {.kind = Kind::Press, .target = Target::Moved},
         Verdict::Drop},
        {"the wheel, moved", {.kind = Kind::Wheel, .target = Target::Moved}, Verdict::Drop},
        {"a key, its window hidden", {.kind = Kind::Key, .target = Target::Hidden}, Verdict::Drop},
        // A release goes with its press: none without it, and a press given is let go away from its control.
        {"a release, its press dropped", {.kind = Kind::Follow, .press = Press::Dropped}, Verdict::Drop},
        {"a release, its press waiting", {.kind = Kind::Follow, .press = Press::Pending}, Verdict::Wait},
        {"a release, its press let go", {.kind = Kind::Follow, .press = Press::LetGo}, Verdict::LetGo},
        {"a release, the pressed control rebuilt", {.kind = Kind::Follow, .target = Target::Rebuilt},
         Verdict::LetGo},
        {"a release, the pressed control disabled", {.kind = Kind::Follow, .target = Target::Disabled},
         Verdict::LetGo},
        {"a release, the pressed control moved", {.kind = Kind::Follow, .target = Target::Moved}, Verdict::LetGo},
        {"a release, the pressed control gone", {.kind = Kind::Follow, .target = Target::Gone}, Verdict::Drop},
        // A gesture belongs to the window it began in; a double-click is one gesture on one control.
        {"a release in another window than its press", {.kind = Kind::Follow, .otherWindow = true},
         Verdict::LetGo},
        {"a release in another window, its press dropped",
         {.kind = Kind::Follow, .press = Press::Dropped, .otherWindow = true}, Verdict::Drop},
        {"a double-click's second press, the windows as its first press found them",
         {.kind = Kind::Press, .pairing = Pairing::SameWindows}, Verdict::Deliver},
        {"a double-click's second press where its first click showed, hid or closed a window",
         {.kind = Kind::Press, .pairing = Pairing::WindowsChanged}, Verdict::Drop},
        {"a double-click's second press where the windows changed, a box up",
         {.kind = Kind::Press, .boxUpSince = true, .pairing = Pairing::WindowsChanged}, Verdict::Wait},
        // A press ends: one whose release the window system never delivered clicks nothing.
        {"a press whose release never came", {.kind = Kind::Press, .releaseLost = true}, Verdict::Drop},
        {"a press whose release never came, a box up", {.kind = Kind::Press, .boxUpSince = true, .releaseLost = true},
         Verdict::Wait},
    };
    for (const Row &r : rows)
        EXPECT_EQ(int(HeldInput::verdict(r.s)), int(r.v)) << r.name;
}

// Behind a box the handler that waited opened, held input waits for the box;
// behind a window that opened for work of its own it is dropped, and does not
// act when that window closes, however much later.
TEST_F(HeldInputTest, HeldInputWaitsBehindABoxButNotBehindAWindowOfItsOwn)
{
    App::instance().reset();
    App::instance().setWindowFactory(WindowKind::SequenceForm2, [] {
        auto *s = new QWidget;
        s->resize(100, 60);
        return s;
    });
    struct Row
    {
        const char *name;
        bool ownWork;
        std::vector<std::string> got;
    };
    const Row rows[] = {
        {"a box", false, {"opened", "closed", "B"}},
        {"a window of its own", true, {"opened", "closed"}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        w.got.clear();
        QObject::disconnect(w.a, &QPushButton::clicked, nullptr, nullptr);
        // A's handler waits on an exchange, then opens the window.
        QObject::connect(w.a, &QPushButton::clicked, &w, [&] {
            {
                EventPump::Wait exchange;
                PlatformInput::click(w.b);
                waitPumping(40);
            }
            if (r.ownWork) {
                // As the sequence window opens, until it is closed.
                QTimer::singleShot(150, [] {
                    if (QWidget *s = WindowHost::get().find(WindowKind::SequenceForm2))
                        s->close();
                });
                w.got.push_back("opened");
                WindowHost::get().open(WindowKind::SequenceForm2, WindowHost::Show::Modal);
                w.got.push_back("closed");
                return;
            }
            // As a message box asks something of the handler.
            QDialog box;
            box.resize(100, 60);
            QTimer::singleShot(150, &box, &QDialog::accept);
            w.got.push_back("opened");
            box.exec();
            w.got.push_back("closed");
        });
        PlatformInput::click(w.a);
        PlatformInput::flush(400);
        EXPECT_EQ(w.got, r.got);
    }
    App::instance().reset();
}

// A burst of held input is given back in one pass, as the window system gives
// a queued burst: what a delivered handler leaves for the event loop runs
// after it, not between its events.
TEST_F(HeldInputTest, HeldInputIsGivenBackInOnePass)
{
    QObject::connect(w.a, &QPushButton::clicked, &w, [this] {
        QMetaObject::invokeMethod(&w, [this] { w.got.push_back("A's later work"); }, Qt::QueuedConnection);
    });
    {
        EventPump::Wait exchange;
        PlatformInput::click(w.a);
        PlatformInput::click(w.b);
        waitPumping(40);
    }
    PlatformInput::flush();
    EXPECT_EQ(w.got, (std::vector<std::string>{"A", "B", "A's later work"}));
}

// Input that comes once the wait is over, before the held input has been
// given back, comes after it.
// A window deleted inside a pump has its close held as the window system's;
// that close can only be dropped, so nothing queues behind it: the program's
// own close of another window right after, before the event loop passes,
// closes that window at once.
TEST_F(HeldInputTest, AWindowDeletedInsideAPumpHoldsNothingBehindIt)
{
    auto *gone = new Probe;
    gone->show();
    ASSERT_TRUE(waitFor([&] { return gone->windowHandle() && gone->windowHandle()->isExposed(); }));
    EventPump::setHook([&] {
        delete gone;
        gone = nullptr;
    });
    EventPump::pump();
    EventPump::setHook(nullptr);
    ASSERT_EQ(gone, nullptr);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(w.got, std::vector<std::string>{"close"});
    EXPECT_FALSE(w.isVisible());
    PlatformInput::flush();
    EXPECT_EQ(w.got, std::vector<std::string>{"close"});
}

TEST_F(HeldInputTest, InputAfterTheWaitComesAfterWhatWasHeld)
{
    {
        EventPump::Wait exchange;
        PlatformInput::click(w.a);
        waitPumping(40);
    }
    PlatformInput::click(w.b);
    // The window system's queue taken without the event loop going to sleep,
    // as a handler that follows the wait's within one pass of the loop finds it.
    QCoreApplication::processEvents();
    PlatformInput::flush();
    EXPECT_EQ(w.got, (std::vector<std::string>{"A", "B"}));
}

// A delivered click whose handler runs an event loop of its own (not a box):
// what was held after it waits until that handler has returned.
TEST_F(HeldInputTest, NoHeldInputActsInsideTheHandlerOfTheInputBeforeIt)
{
    QObject::disconnect(w.a, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(w.a, &QPushButton::clicked, &w, [this] {
        w.got.push_back("A begins");
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
        w.got.push_back("A ends");
    });
    {
        EventPump::Wait exchange;
        PlatformInput::click(w.a);
        PlatformInput::click(w.b);
        waitPumping(40);
    }
    PlatformInput::flush(300);
    EXPECT_EQ(w.got, (std::vector<std::string>{"A begins", "A ends", "B"}));
}

namespace {
// Counts the mouse input that reaches the widgets of one window.
class Arrivals : public QObject
{
public:
    explicit Arrivals(QWidget *window) : window_(window) { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        const QEvent::Type t = e->type();
        if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick) &&
            watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == window_)
            ++count;
        return false;
    }
    int count = 0;

private:
    QWidget *window_;
};

// The pause after which no press pairs with the one before it as a double-click.
int pastTheDoubleClick() { return QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100; }

void exposed(QWidget *w)
{
    w->show();
    EXPECT_TRUE(waitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }));
}
} // namespace

// A double-click on a button that opens a window, the way "Sequence Mode"
// opens the sequence window over the main window: the second press comes
// while the new window lies under the pointer, and the window system makes
// it a double-click there. Nothing of it acts in the new window, with or
// without a wait; a click or a double-click made there afterwards does.
TEST_F(HeldInputTest, ADoubleClickOnAButtonThatOpensAWindowDoesWhatOneClickDoes)
{
    enum class Second { OnTheNewWindow, OnTheButtonAgain, LaterOnTheNewWindow, MovedOnTheNewWindow, DoubleLater };
    struct Row
    {
        const char *name;
        bool waits; // the opening handler waits on an exchange after it shows the window, the second click in it
        Second second;
        int opened;
        std::vector<std::string> got; // what the new window did
    };
    const Row rows[] = {
        {"the second press in the new window", false, Second::OnTheNewWindow, 1, {}},
        {"the second press in the new window inside its wait", true, Second::OnTheNewWindow, 1, {}},
        {"the second press on the button again, the window opened elsewhere", false, Second::OnTheButtonAgain, 1,
         {}},
        {"the same, inside the opening's wait", true, Second::OnTheButtonAgain, 1, {}},
        {"a click in the new window once the double-click time is over", false, Second::LaterOnTheNewWindow, 1,
         {"A"}},
        {"a click in the new window at once, the pointer moved", false, Second::MovedOnTheNewWindow, 1, {"A"}},
        {"a double-click in the new window once it is open", false, Second::DoubleLater, 1, {"play"}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        PlatformInput::flush(pastTheDoubleClick());
        GestureProbe opened;
        opened.resize(300, 200);
        const QPoint at = w.a->mapToGlobal(w.a->rect().center());
        int opens = 0;
        QObject::disconnect(w.a, &QPushButton::clicked, nullptr, nullptr);
        QObject::connect(w.a, &QPushButton::clicked, &w, [&] {
            ++opens;
            opened.show();
            // The new window lies over the button (its "A" or its step row under the pointer), or elsewhere.
            QWidget *under = r.second == Second::DoubleLater ? static_cast<QWidget *>(opened.play) : opened.a;
            const QPoint there = r.second == Second::OnTheButtonAgain ? QPoint(900, 600) : QPoint(0, 0);
            opened.move(opened.pos() + (at - under->mapToGlobal(QPoint(10, under->height() / 2))) + there);
            if (!r.waits || opens > 1)
                return;
            EventPump::Wait readBack;
            if (r.second == Second::OnTheButtonAgain)
                PlatformInput::click(w.a);
            else
                PlatformInput::clickAt(&opened, at);
            waitPumping(60);
        });
        Arrivals reached(&opened);
        PlatformInput::click(w.a);
        PlatformInput::flush(30);
        ASSERT_TRUE(waitFor([&] { return opened.windowHandle() && opened.windowHandle()->isExposed(); }));
        const int before = reached.count;
        switch (r.second) {
        case Second::OnTheNewWindow:
            if (!r.waits)
                PlatformInput::clickAt(&opened, at);
            break;
        case Second::OnTheButtonAgain:
            if (!r.waits)
                PlatformInput::click(w.a);
            break;
        case Second::LaterOnTheNewWindow:
            PlatformInput::flush(pastTheDoubleClick());
            PlatformInput::clickAt(&opened, at);
            break;
        case Second::MovedOnTheNewWindow:
            PlatformInput::clickAt(&opened, at + QPoint(QGuiApplication::styleHints()->mouseDoubleClickDistance() + 20, 0));
            break;
        case Second::DoubleLater:
            PlatformInput::flush(pastTheDoubleClick());
            PlatformInput::clickAt(&opened, at);
            PlatformInput::clickAt(&opened, at);
            break;
        }
        PlatformInput::flush(100);
        EXPECT_EQ(opens, r.opened);
        EXPECT_EQ(opened.got, r.got);
        if (r.got.empty() && r.second == Second::OnTheNewWindow) {
            EXPECT_EQ(reached.count, before) << "the second click reached the new window";
        }
        EXPECT_FALSE(w.a->isDown());
        EXPECT_FALSE(opened.a->isDown());
    }
}

// A gesture acts only in the window it began in: a release that arrives at
// another window clicks nothing there, and the press comes up in its own.
TEST_F(HeldInputTest, AReleaseInAnotherWindowThanItsPressClicksNothingAndLetsThePressGo)
{
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held by a wait" : "as it comes");
        PlatformInput::flush(pastTheDoubleClick());
        w.got.clear();
        Probe other;
        exposed(&other);
        {
            PlatformInput::press(w.a);
            PlatformInput::flush(20);
            ASSERT_TRUE(w.a->isDown());
            std::unique_ptr<EventPump::Wait> wait;
            if (held)
                wait = std::make_unique<EventPump::Wait>();
            PlatformInput::release(other.a);
            if (held)
                waitPumping(40);
        }
        PlatformInput::flush();
        EXPECT_TRUE(w.got.empty());
        EXPECT_TRUE(other.got.empty());
        EXPECT_FALSE(w.a->isDown());
        PlatformInput::click(w.b);
        PlatformInput::flush();
        EXPECT_EQ(w.got, std::vector<std::string>{"B"});
    }
}

// A burst past the bound on held input: what comes after the bound is
// dropped, a gesture whose press came after it whole, but a gesture whose
// press was kept keeps its release, and hover moves count as one.
TEST_F(HeldInputTest, PastTheBoundOnHeldInputEveryGestureKeptKeepsItsEnd)
{
    struct Row
    {
        const char *name;
        std::function<void(Probe &)> inside;
        std::vector<std::string> got;
    };
    const auto keys = [](Probe &p, int pairs) {
        for (int i = 0; i < pairs; ++i)
            PlatformInput::key(&p, Qt::Key_X);
    };
    const Row rows[] = {
        {"a click among 2100 key pairs",
         [&](Probe &p) {
             PlatformInput::press(p.a);
             keys(p, 2100);
             PlatformInput::release(p.a);
         },
         {"A", "B"}},
        {"a click after 2100 key pairs",
         [&](Probe &p) {
             keys(p, 2100);
             PlatformInput::click(p.a);
         },
         {"B"}},
        {"a click after 5000 hover moves, each taken by a pump of its own",
         [](Probe &p) {
             // Moves queued together come as one; these come one by one, as the pointer passes during a wait.
             for (int i = 0; i < 5000; ++i) {
                 PlatformInput::move(i % 2 ? p.a : p.b);
                 EventPump::pump();
             }
             PlatformInput::click(p.a);
         },
         {"A", "B"}},
    };
    QShortcut shortcut(QKeySequence(QStringLiteral("Ctrl+K")), &w);
    QObject::connect(&shortcut, &QShortcut::activated, &w, [this] { w.got.push_back("Ctrl+K"); });
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        PlatformInput::flush(pastTheDoubleClick());
        w.got.clear();
        {
            EventPump::Wait exchange;
            r.inside(w);
            waitPumping(100);
            EXPECT_TRUE(w.got.empty());
        }
        PlatformInput::flush();
        EXPECT_FALSE(w.a->isDown()) << "a button was left down";
        // The window takes the next click, and a shortcut, as they come: nothing is left held.
        PlatformInput::click(w.b);
        EXPECT_TRUE(waitFor([&] { return !w.got.empty() && w.got.back() == "B"; }, 3000));
        EXPECT_EQ(w.got, r.got);
        w.activateWindow();
        PlatformInput::key(&w, Qt::Key_K, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([&] { return !w.got.empty() && w.got.back() == "Ctrl+K"; }, 1000))
            << "the shortcut was held";
    }
}

// A press that reached its button before the wait, whose release cannot
// click any more when the wait is over: the button comes up, nothing clicks.
TEST_F(HeldInputTest, APressWhoseControlCannotTakeItsReleaseComesUpAndClicksNothing)
{
    struct Row
    {
        const char *name;
        std::function<void(Probe &)> meanwhile; // inside the wait
        bool takesFocus = true;                 // else the button is none that a hide takes the focus from
    };
    const Row rows[] = {
        {"the button hidden before the release", [](Probe &p) {
             p.a->hide();
             PlatformInput::release(p.a);
         }},
        {"a button that takes no focus hidden before the release",
         [](Probe &p) {
             p.a->hide();
             PlatformInput::release(p.a);
         },
         false},
        {"the button hidden after the release", [](Probe &p) {
             PlatformInput::release(p.a);
             EventPump::pump(); // taken
             p.a->hide();
         }},
        {"the window rebuilt under the held press, then the release",
         [](Probe &p) {
             HeldInput::forget(&p);
             PlatformInput::release(p.a);
         }},
        {"the release, then the window rebuilt",
         [](Probe &p) {
             PlatformInput::release(p.a);
             EventPump::pump(); // taken
             HeldInput::forget(&p);
         }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        PlatformInput::flush(pastTheDoubleClick());
        w.got.clear();
        w.a->setFocusPolicy(r.takesFocus ? Qt::StrongFocus : Qt::NoFocus);
        PlatformInput::press(w.a);
        PlatformInput::flush(20);
        ASSERT_TRUE(w.a->isDown());
        {
            EventPump::Wait exchange;
            r.meanwhile(w);
            waitPumping(40);
        }
        PlatformInput::flush();
        w.a->show();
        PlatformInput::flush(20);
        EXPECT_FALSE(w.a->isDown()) << "the button was left down";
        EXPECT_TRUE(w.got.empty());
        PlatformInput::click(w.a);
        PlatformInput::flush();
        EXPECT_EQ(w.got, std::vector<std::string>{"A"});
    }
}

namespace {
// What one user action does, whatever its path: the table of user actions
// against where they land. Press and release come apart in time, the event
// loop idle between them as it is between a person's press and release; the
// window system's clock between two presses is a fake one (a double-click's
// pace), the real time between them being what the event loop needs.
enum class Action {
    Click,        // a press, the event loop idle, its release
    Double,       // two clicks, `gap` ms from press to press
    Triple,       // three
    Neighbours,   // a click at the right edge of one button, then one at the left edge of its neighbour
    DoubleInItsWait, // a double-click whose second click comes while the first click's handler waits
    Apart,        // two clicks, past the double-click time
    QuickAfterClose, // a click sent back to back (as xdotool sends it), the window it opened closed by
                     // the window manager, the same click at once
    AfterClose,      // the same with press and release apart
    Reader,          // a screen reader's press
    TwoReaders,      // two, `gap` ms apart
    HeldAcrossABox,  // pressed inside a wait; the wait's handler asks in a box, under which it is let go
    GivenThenABox,   // pressed; a box comes up, under which it is let go
};
enum class Where {
    Opener,      // a button that opens a window over itself
    OpenerAway,  // a button that opens a window elsewhere: the second press lands on the button again
    Asker,       // a button whose handler waits on an exchange, then asks in a box
    Closer,      // a button that closes its own window, over a button of the window beneath
    Plain,       // a button that opens nothing (and its neighbour)
    BehindModal, // a button of a window a modal window blocks
};

// The main window: an opener, two buttons edge to edge, and a button that
// lies beneath the closing window's button.
class Landing : public QWidget
{
public:
    explicit Landing(std::vector<std::string> &got) : got_(got)
    {
        setGeometry(100, 100, 480, 260);
        open = add("open", 10, 10);
        away = add("away", 150, 10);
        ask = add("ask", 290, 10);
        one = add("one", 10, 100);
        two = add("two", 110, 100); // one ends at x 109, two begins at 110
        under = add("under", 300, 180);
    }
    QPushButton *add(const char *name, int x, int y)
    {
        auto *b = new QPushButton(QString::fromLatin1(name), this);
        b->setGeometry(x, y, 100, 30);
        connect(b, &QPushButton::clicked, this, [this, name] { got_.push_back(name); });
        return b;
    }
    QPushButton *open, *away, *ask, *one, *two, *under;

private:
    std::vector<std::string> &got_;
};

class UserActionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        exposed(&main);
        // The opener shows a window whose button lies under the pointer.
        QObject::connect(main.open, &QPushButton::clicked, &main, [this] {
            opened.show();
            const QPoint at = centre(main.open);
            opened.move(opened.pos() + at - centre(openedButton));
        });
        QObject::connect(main.away, &QPushButton::clicked, &main, [this] {
            opened.show();
            opened.move(900, 100);
        });
        QObject::connect(main.ask, &QPushButton::clicked, &main, [this] {
            {
                EventPump::Wait exchange;
                for (int i = 0; i < 6; ++i) {
                    EventPump::pump();
                    QThread::msleep(10);
                    if (inWait)
                        std::exchange(inWait, nullptr)();
                }
            }
            QDialog asks;
            asks.resize(100, 50);
            asks.move(800, 500);
            QTimer::singleShot(100, &asks, &QDialog::accept);
            asks.exec();
        });
        opened.resize(200, 100);
        openedButton = new QPushButton(QStringLiteral("N"), &opened);
        openedButton->setGeometry(20, 20, 100, 30);
        QObject::connect(openedButton, &QPushButton::clicked, &opened, [this] { got.push_back("N"); });
        box.resize(120, 60);
        box.move(800, 700);
        box.setModal(true);
    }
    void TearDown() override
    {
        if (closer)
            delete closer.data();
        opened.hide();
        box.hide();
        PlatformInput::flush(20);
    }

    static QPoint centre(const QWidget *w) { return w->mapToGlobal(w->rect().center()); }
    static void exposed(QWidget *w)
    {
        w->show();
        ASSERT_TRUE(waitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }));
    }
    // The window that closes by its own button, that button over `main.under`.
    void showCloser()
    {
        closer = new QWidget;
        closer->setAttribute(Qt::WA_DeleteOnClose);
        closer->resize(160, 80);
        auto *exit = new QPushButton(QStringLiteral("Exit"), closer);
        exit->setGeometry(20, 20, 100, 30);
        QObject::connect(exit, &QPushButton::clicked, closer, [this, c = closer.data()] {
            got.push_back("exit");
            c->close();
        });
        exposed(closer);
        closer->move(closer->pos() + centre(main.under) - centre(exit));
        closerButton = exit;
        PlatformInput::flush(20);
    }
    // The top-level window the window system finds at `global`, topmost first.
    QWidget *windowAt(QPoint global)
    {
        for (QWidget *w : {static_cast<QWidget *>(&box), &opened, closer.data()})
            if (w && w->isVisible() && w->frameGeometry().contains(global))
                return w;
        return &main;
    }
    // A click at `global`: the release goes to the window the press went to.
    void click(QPoint global, bool backToBack = false)
    {
        QWidget *w = windowAt(global);
        PlatformInput::pressAt(w, global);
        if (!backToBack) {
            PlatformInput::flush(20); // the event loop sleeps between a person's press and release
            clock->advance(60);
        }
        PlatformInput::releaseAt(w, global);
        PlatformInput::flush(20);
    }
    void clicks(QPoint first, QPoint then, int count, int gap)
    {
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                clock->advance(gap - 60);
            click(i == 0 ? first : then);
        }
    }
    void pressAcrossABox(QAbstractButton *b, bool insideAWait)
    {
        if (insideAWait) {
            EventPump::Wait exchange;
            PlatformInput::press(b);
            for (int i = 0; i < 4; ++i) {
                EventPump::pump();
                QThread::msleep(5);
            }
        } else {
            PlatformInput::press(b);
            PlatformInput::flush(20);
            EXPECT_TRUE(b->isDown());
        }
        box.show();
        QEventLoop boxLoop; // as a message box asks: its own loop until it is answered
        QTimer::singleShot(40, b, [b] { PlatformInput::release(b); });
        QTimer::singleShot(120, &box, [this, &boxLoop] {
            box.hide();
            boxLoop.quit();
        });
        boxLoop.exec();
    }
    void reader(QAbstractButton *b)
    {
        PlatformInput::accessiblePress(b);
        PlatformInput::flush(200); // it clicks from the button's timer a moment later
    }

    void run(Action action, Where where, int gap)
    {
        QAbstractButton *target = main.one;
        switch (where) {
        case Where::Opener: target = main.open; break;
        case Where::OpenerAway: target = main.away; break;
        case Where::Asker: target = main.ask; break;
        case Where::Closer:
            showCloser();
            target = closerButton;
            break;
        case Where::Plain: break;
        case Where::BehindModal:
            box.show();
            ASSERT_TRUE(waitFor([&] { return QApplication::activeModalWidget() == &box; }));
            break;
        }
        QPointer<QAbstractButton> pressed(target);
        const QPoint at = centre(target);
        clock = std::make_unique<PlatformInput::FakeClock>();
        switch (action) {
        case Action::Click: click(at); break;
        case Action::Double: clicks(at, at, 2, gap); break;
        case Action::Triple: clicks(at, at, 3, gap); break;
        case Action::Neighbours:
            clicks(target->mapToGlobal(QPoint(target->width() - 1, 15)), main.two->mapToGlobal(QPoint(0, 15)), 2, gap);
            break;
        case Action::DoubleInItsWait:
            inWait = [this, at, gap] {
                clock->advance(gap - 60);
                PlatformInput::pressAt(&main, at);
                EventPump::pump();
                clock->advance(60);
                PlatformInput::releaseAt(&main, at);
            };
            click(at);
            inWait = nullptr;
            break;
        case Action::Apart: clicks(at, at, 2, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 200); break;
        case Action::QuickAfterClose:
        case Action::AfterClose:
            click(at, action == Action::QuickAfterClose);
            clock->advance(100);
            PlatformInput::close(&opened); // its close box
            PlatformInput::flush(20);
            clock->advance(100);
            click(at, action == Action::QuickAfterClose);
            break;
        case Action::Reader: reader(target); break;
        case Action::TwoReaders:
            PlatformInput::accessiblePress(target);
            PlatformInput::flush(gap);
            if (pressed) // a closed window's button is there no more to press
                reader(pressed);
            break;
        case Action::HeldAcrossABox:
        case Action::GivenThenABox: pressAcrossABox(target, action == Action::HeldAcrossABox); break;
        }
        PlatformInput::flush(150);
        if (where == Where::BehindModal) {
            box.hide(); // nothing of it acts once the modal window has gone
            PlatformInput::flush(300);
        }
        clock.reset();
        for (QAbstractButton *b : {main.open, main.away, main.ask, main.one, main.two, main.under, openedButton})
            EXPECT_FALSE(b->isDown()) << b->text().toStdString() << " left down";
        if (pressed) {
            EXPECT_FALSE(pressed->isDown()) << "left down";
        }
    }

    std::vector<std::string> got;
    Landing main{got};
    QWidget opened;
    QPushButton *openedButton = nullptr;
    QPointer<QWidget> closer;
    QAbstractButton *closerButton = nullptr;
    QDialog box;
    std::unique_ptr<PlatformInput::FakeClock> clock;
    std::function<void()> inWait; // what the user does while the asker's handler waits
};

const char *nameOf(Action a)
{
    switch (a) {
    case Action::Click: return "a click";
    case Action::Double: return "a double-click";
    case Action::Triple: return "a triple-click";
    case Action::Neighbours: return "clicks on two neighbouring buttons";
    case Action::DoubleInItsWait: return "a double-click, the second click held by the first click's wait";
    case Action::Apart: return "two clicks past the double-click time";
    case Action::QuickAfterClose: return "a back-to-back click, its window closed, the click again";
    case Action::AfterClose: return "a click, its window closed, the click again";
    case Action::Reader: return "a screen reader's press";
    case Action::TwoReaders: return "two screen reader's presses";
    case Action::HeldAcrossABox: return "a press held by a wait, let go under the box its handler opens";
    case Action::GivenThenABox: return "a press, let go under a box that came up";
    }
    return "";
}

const char *nameOf(Where w)
{
    switch (w) {
    case Where::Opener: return "on an opener";
    case Where::OpenerAway: return "on an opener of a window elsewhere";
    case Where::Asker: return "on a button that waits, then asks in a box";
    case Where::Closer: return "on a closer";
    case Where::Plain: return "on a plain button";
    case Where::BehindModal: return "behind a modal window";
    }
    return "";
}
} // namespace

// A double-click's second press is dropped only where the first click showed,
// hid or closed a window; clicks on two controls of one window both act; a
// screen reader's press is dropped where a click would be and never acts
// later; a press whose release never came clicks nothing and is left up.
TEST_F(UserActionTest, OneUserActionDoesWhatItsUserDidWhateverItsPath)
{
    using S = std::vector<std::string>;
    struct Row
    {
        Action action;
        Where where;
        int gap; // ms, press to press
        S got;
    };
    const Row rows[] = {
        {Action::Click, Where::Opener, 0, {"open"}},
        {Action::Double, Where::Opener, 150, {"open"}},
        {Action::Double, Where::Opener, 400, {"open"}},
        {Action::Triple, Where::Opener, 150, {"open"}},
        {Action::Triple, Where::Opener, 400, {"open"}},
        {Action::Apart, Where::Opener, 0, {"open", "N"}},
        {Action::QuickAfterClose, Where::Opener, 0, {"open", "open"}},
        {Action::AfterClose, Where::Opener, 0, {"open", "open"}},
        {Action::Reader, Where::Opener, 0, {"open"}},
        {Action::TwoReaders, Where::Opener, 200, {"open"}},
        {Action::HeldAcrossABox, Where::Opener, 0, {}},
        {Action::GivenThenABox, Where::Opener, 0, {}},

        {Action::Click, Where::OpenerAway, 0, {"away"}},
        {Action::Double, Where::OpenerAway, 150, {"away"}},
        {Action::Double, Where::OpenerAway, 400, {"away"}},
        {Action::Triple, Where::OpenerAway, 150, {"away"}},
        {Action::Apart, Where::OpenerAway, 0, {"away", "away"}},
        {Action::TwoReaders, Where::OpenerAway, 200, {"away"}},

        {Action::Click, Where::Asker, 0, {"ask"}},
        {Action::DoubleInItsWait, Where::Asker, 150, {"ask"}},
        {Action::Apart, Where::Asker, 0, {"ask", "ask"}},

        {Action::Click, Where::Closer, 0, {"exit"}},
        {Action::Double, Where::Closer, 150, {"exit"}},
        {Action::Double, Where::Closer, 400, {"exit"}},
        {Action::Triple, Where::Closer, 150, {"exit"}},
        {Action::Triple, Where::Closer, 400, {"exit"}},
        {Action::Apart, Where::Closer, 0, {"exit", "under"}},
        {Action::Reader, Where::Closer, 0, {"exit"}},
        {Action::TwoReaders, Where::Closer, 200, {"exit"}},
        {Action::HeldAcrossABox, Where::Closer, 0, {}},

        {Action::Click, Where::Plain, 0, {"one"}},
        {Action::Double, Where::Plain, 150, {"one", "one"}},
        {Action::Double, Where::Plain, 400, {"one", "one"}},
        {Action::Triple, Where::Plain, 150, {"one", "one", "one"}},
        {Action::Triple, Where::Plain, 400, {"one", "one", "one"}},
        {Action::Neighbours, Where::Plain, 150, {"one", "two"}},
        {Action::Neighbours, Where::Plain, 400, {"one", "two"}},
        {Action::Apart, Where::Plain, 0, {"one", "one"}},
        {Action::Reader, Where::Plain, 0, {"one"}},
        {Action::TwoReaders, Where::Plain, 200, {"one", "one"}},
        {Action::HeldAcrossABox, Where::Plain, 0, {}},
        {Action::GivenThenABox, Where::Plain, 0, {}},

        {Action::Click, Where::BehindModal, 0, {}},
        {Action::Double, Where::BehindModal, 150, {}},
        {Action::Neighbours, Where::BehindModal, 150, {}},
        {Action::Reader, Where::BehindModal, 0, {}},
        {Action::TwoReaders, Where::BehindModal, 200, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(nameOf(r.action)) + " " + nameOf(r.where) + ", " + std::to_string(r.gap) + " ms");
        TearDown();
        got.clear();
        run(r.action, r.where, r.gap);
        EXPECT_EQ(got, r.got);
        if (r.action == Action::HeldAcrossABox || r.action == Action::GivenThenABox) {
            // The button takes its next click as it comes.
            QAbstractButton *b = r.where == Where::Opener ? main.open : r.where == Where::Closer ? closerButton
                                                                                                  : main.one;
            opened.hide();
            got.clear();
            PlatformInput::click(b);
            PlatformInput::flush(50);
            EXPECT_EQ(got.size(), 1u) << "its next click";
        }
    }
}

// A press on a hidden or disabled button, by a screen reader as by a click, does nothing.
TEST_F(UserActionTest, AScreenReadersPressOnAHiddenOrDisabledButtonDoesNothing)
{
    for (bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden" : "disabled");
        got.clear();
        if (hidden)
            main.one->hide();
        else
            main.one->setEnabled(false);
        PlatformInput::accessiblePress(main.one);
        PlatformInput::flush(300);
        main.one->show();
        main.one->setEnabled(true);
        PlatformInput::flush(200);
        EXPECT_TRUE(got.empty());
        EXPECT_FALSE(main.one->isDown());
    }
}
