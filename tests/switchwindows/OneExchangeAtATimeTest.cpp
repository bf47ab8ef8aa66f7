#include "SwitchWindowFixture.h"

#include "platform/EventPump.h"
#include "platform/gui/ProgramActivation.h"
#include "support/gui/PlatformInput.h"
#include "model/LinkModes.h"

#include <QThread>

#include <algorithm>

namespace {

// What arrives inside a wait of the 4-position window over Telnet, sent the
// way the window system sends it from the pump, after which the wait goes on.
enum class Wait {
    PollRead,   // the poll's "swPORT?"
    ClickSend,  // the position a click on J2 sends ("SETP=2")
};
enum class Arrives {
    ClickJ4,    // a click on J4's hot-spot
    Tick,       // a PSTimer tick
    Activation, // the window becomes the program's active window
};

struct HeldCase
{
    const char *name;
    Wait wait;
    Arrives arrives;
    std::vector<const char *> positionsSent; // the "SETP=" commands the unit received, in order
    int litIndex;                            // what the window shows afterwards
    int pollReads;                           // "swPORT?" received
};

std::ostream &operator<<(std::ostream &os, const HeldCase &c) { return os << c.name; }

class HeldInsideAWait : public SwitchWindowTest, public ::testing::WithParamInterface<HeldCase>
{
protected:
    void SetUp() override
    {
        SwitchWindowTest::SetUp();
        ASSERT_TRUE(rig.start(SimRig::Telnet));
    }
    void TearDown() override { EventPump::setHook(nullptr); }
};

TEST_P(HeldInsideAWait, EveryExchangeInTurnAndTheDrawingShowsTheLast_Deviation)
{
    const HeldCase &c = GetParam();
    prepare(Via::Http, QStringLiteral("K2V-1SP4T-71H"));
    ETR_Switch &etr = App::ETR_Main();
    etr.PreferedProtocol = EthProtocols::Telnet;
    etr.DeviceTelnetPort = rig.telnet().portText();
    unit.unitAddress = 7;
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    QTimer *poll = timer(w);
    unit.portMask = 2; // J2
    unit.knobs.delayMs = 30; // the reply waits pump
    // A run of the poll inside any of them would find the link busy, read
    // the unit as gone and ask again without end: the first prompt ends it.
    dialogs.answer(Dialogs::Answer::Cancel);

    const QString waitCommand = c.wait == Wait::PollRead ? QStringLiteral("swPORT?") : QStringLiteral("SETP=2");
    bool injected = false;
    EventPump::setHook([&] {
        const auto t = unit.texts(SimTransport::Telnet);
        if (!injected && etr.isBusy() && !t.empty() && t.back() == waitCommand) {
            injected = true;
            switch (c.arrives) {
            case Arrives::ClickJ4: PlatformInput::click(child(w, QStringLiteral("Label2_3"))); break;
            case Arrives::Tick:
                poll->start(0);
                QThread::msleep(2);
                break;
            case Arrives::Activation: emit w->findChild<ProgramActivation *>()->activated(); break;
            }
        }
        EventPump::pumpHeld();
        if (c.arrives == Arrives::Tick && injected)
            poll->setInterval(1000);
    });
    unit.clearLog();
    if (c.wait == Wait::PollRead)
        w->PSTimer_Timer();
    else
        PlatformInput::click(child(w, QStringLiteral("Label2_1")));
    PlatformInput::flush();
    waitFor([&] { return !etr.isBusy() && !EventPump::waiting(); });
    PlatformInput::flush();
    EventPump::setHook(nullptr);
    poll->stop();

    ASSERT_TRUE(injected) << "the wait pumped";
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(exits.count(), 0);
    const auto t = sent(SimTransport::Telnet);
    std::vector<QString> positions;
    for (const QString &s : t)
        if (s.startsWith(QLatin1String("SETP=")))
            positions.push_back(s);
    std::vector<QString> expected;
    for (const char *p : c.positionsSent)
        expected.push_back(QLatin1String(p));
    EXPECT_EQ(positions, expected) << "every click reaches the unit, in order";
    EXPECT_EQ(std::count(t.begin(), t.end(), QStringLiteral("swPORT?")), c.pollReads);
    EXPECT_EQ(markedPosition(w), c.litIndex);
    EXPECT_EQ(drawnPort(w), c.litIndex + 1) << "the drawing shows what the unit holds";
    EXPECT_FALSE(child<QLabel>(w, QStringLiteral("PositionStatus"))->isVisibleTo(w));
    if (c.arrives == Arrives::Activation) {
        EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("AddressTextbox"))->text(), QStringLiteral("7"))
            << "the activation read the address after the exchange, not from a busy link";
    }
}

INSTANTIATE_TEST_SUITE_P(
    TelnetWindow, HeldInsideAWait,
    ::testing::Values(
        // The poll shows J2 (the unit's position, sent again), then the click moves the unit to J4.
        HeldCase{"ClickDuringThePollsRead", Wait::PollRead, Arrives::ClickJ4, {"SETP=2", "SETP=8"}, 3, 1},
        HeldCase{"SecondClickWhileTheFirstWaits", Wait::ClickSend, Arrives::ClickJ4, {"SETP=2", "SETP=8"}, 3, 0},
        // The tick is skipped: no poll inside the click's exchange.
        HeldCase{"TickDuringAClicksSend", Wait::ClickSend, Arrives::Tick, {"SETP=2"}, 1, 0},
        // The activation follows the poll, and polls once itself.
        HeldCase{"ActivationDuringThePollsRead", Wait::PollRead, Arrives::Activation, {"SETP=2", "SETP=2"}, 1, 2}),
    [](const ::testing::TestParamInfo<HeldCase> &i) { return std::string(i.param.name); });

} // namespace
