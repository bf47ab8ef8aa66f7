#include "app/App.h"
#include "host/WindowHost.h"
#include "platform/EventPump.h"
#include "support/WindowTestHelpers.h"
#include "support/gui/PlatformInput.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QDialog>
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
        // Nothing else will wake the event loop: without the wake-up at the end of
        // the wait it would sleep on the held click until this guard fires.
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
