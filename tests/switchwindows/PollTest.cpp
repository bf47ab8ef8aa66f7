/*
 * Drives the switch window's poll, PSTimer_Timer, by direct calls against simulated units over
 * HTTP, USB HID and Telnet. The tests check which port mask lights which position and what is sent
 * back, when the counters are read, and how a failed read, an unplug or a lost network prompts,
 * reconnects or ends the program through scripted dialog answers. Most tests prepare a transport,
 * open a window, clear the unit's log and then read sent(), so the counts cover one run only. The
 * last group checks that one run happens at a time: ticks that fall due inside a pumped Telnet
 * exchange or a transport's message box start no run of their own.
 */
#include "SwitchWindowFixture.h"

#include "platform/EventPump.h"
#include "model/LinkModes.h"
#include "support/gui/PlatformInput.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// The prompt texts shown when the unit stops answering, compared whole against dialogs.texts().
const QString kEthernetGone =
    QStringLiteral("Ethernet Device is not found!\r\nPlease ReConnect the Device or Cancel to Exit this Program.");
const QString kUsbGone =
    QStringLiteral("USB Device is not found!\r\nPlease Connect the USB Device or Cancel to Exit this Program.");

// How often s appears in a sent log, for example two "swPORT?" when a read is made again after OK.
long countOf(const std::vector<QString> &v, const QString &s) { return std::count(v.begin(), v.end(), s); }

// --- the Ethernet poll ---

TEST_F(SwitchWindowTest, PollShowsThePortTheUnitReports)
{
    prepare(Via::Http, QStringLiteral("K2V-1SP4T-71H"));
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    // Mask 4 is bit 2: the window shows it as position index 2 and drawn port 3 (J3), since
    // positions count from 0 and drawn ports from 1.
    unit.portMask = 4;
    unit.clearLog();
    w->PSTimer_Timer();
    EXPECT_EQ(markedPosition(w), 2);
    EXPECT_EQ(colourOf(positionButton(w, 2)), bgr(SwitchColours::kMarkedPort));
    EXPECT_EQ(drawnPort(w), 3);
    const auto t = sent(SimTransport::Http);
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[0], QStringLiteral("swPORT?"));
    // The order is checked too: the read comes first, then the position sent back through the
    // position handler.
    EXPECT_EQ(t[1], QStringLiteral("SETP=4")) << "shown through the position handler, so sent again";
    EXPECT_TRUE(timer(w)->isActive());
}

TEST_F(SwitchWindowTest, PollLightsNothingForMasksNamingNoPort)
{
    prepare(Via::Http, QStringLiteral("K2V-1SP4T-71H"));
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    // J2 is marked first, so the test can see that a mask naming no single port leaves it as it
    // was.
    positionButton(w, 1)->click();
    // Mask 3 has two bits set, while 16 and 255 name no port of the 4-position window; each
    // expects one read, no "SETP=", J2 still marked and drawn port 2.
    for (int mask : {3, 16, 255}) {
        SCOPED_TRACE(mask);
        unit.portMask = mask;
        unit.clearLog();
        w->PSTimer_Timer();
        const auto t = sent(SimTransport::Http);
        EXPECT_EQ(countOf(t, QStringLiteral("swPORT?")), 1);
        EXPECT_TRUE(std::none_of(t.begin(), t.end(), [](const QString &c) { return c.startsWith("SETP="); }));
        EXPECT_EQ(markedPosition(w), 1);
        EXPECT_EQ(drawnPort(w), 2);
    }
}

TEST_F(SwitchWindowTest, PollShowsDisconnectForMaskZero_Deviation)
{
    struct Row
    {
        WindowKind kind;
        int disconnect; // -1: the window has none, nothing is shown
    };
    // Disconnect is index 0 in the 2-position window, 4 in the 4-position and 16 in the
    // 16-position; the 8-position window has none, so mask 0 should change nothing there.
    for (const Row r : {Row{WindowKind::TestForm_1to2, 0}, Row{WindowKind::TestForm_1to4, 4},
                        Row{WindowKind::TestForm_1to16, 16}, Row{WindowKind::TestForm_1to8, -1}}) {
        SCOPED_TRACE(windowKindName(r.kind).toStdString());
        // Reset for each row, so every kind starts from a fresh App.
        App::instance().reset();
        prepare(Via::Http, r.kind == WindowKind::TestForm_1to4 ? QStringLiteral("K2V-1SP4T-71H") : QString());
        SwitchWindow *w = open(r.kind);
        ASSERT_NE(w, nullptr);
        // A port other than Disconnect is marked first: index 1 in the 2-position window, whose
        // Disconnect is index 0, and index 0 in the others.
        positionButton(w, r.kind == WindowKind::TestForm_1to2 ? 1 : 0)->click();
        unit.portMask = 0;
        unit.clearLog();
        w->PSTimer_Timer();
        const auto t = sent(SimTransport::Http);
        if (r.disconnect >= 0) {
            EXPECT_EQ(markedPosition(w), r.disconnect);
            EXPECT_EQ(drawnPort(w), 0);
            EXPECT_EQ(countOf(t, QStringLiteral("SETP=0")), 1);
        } else {
            EXPECT_EQ(markedPosition(w), 0);
            EXPECT_EQ(drawnPort(w), 1);
            EXPECT_EQ(countOf(t, QStringLiteral("SETP=0")), 0);
        }
    }
}

TEST_F(SwitchWindowTest, PollMasksOfTheOtherWindows)
{
    struct Row
    {
        WindowKind kind;
        int mask;
        int lit; // index, -1 nothing
    };
    // In the 2-position window mask 1 lights index 1 and mask 2 lights index 2, while masks 4 and
    // 8 light nothing; mask 8 lights index 3 in the 8- and 16-position windows, and 16 lights
    // nothing in the 16-position window.
    const Row rows[] = {
        {WindowKind::TestForm_1to2, 1, 1}, {WindowKind::TestForm_1to2, 2, 2}, {WindowKind::TestForm_1to2, 4, -1},
        {WindowKind::TestForm_1to2, 8, -1}, {WindowKind::TestForm_1to8, 8, 3}, {WindowKind::TestForm_1to16, 8, 3},
        {WindowKind::TestForm_1to16, 16, -1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(windowKindName(r.kind).toStdString() + " mask " + std::to_string(r.mask));
        App::instance().reset();
        prepare(Via::Http);
        SwitchWindow *w = open(r.kind);
        ASSERT_NE(w, nullptr);
        // After the load, which sends the position it read over USB on to the unit.
        unit.portMask = r.mask;
        // Taken before the poll, so an unmatched mask can be shown to leave the marked position as
        // it was.
        const int before = markedPosition(w);
        unit.clearLog();
        w->PSTimer_Timer();
        const auto t = sent(SimTransport::Http);
        // A lit row must have sent some "SETP=" command; an unlit row must have sent none.
        const bool anySet = std::any_of(t.begin(), t.end(), [](const QString &c) { return c.startsWith("SETP="); });
        if (r.lit >= 0) {
            EXPECT_EQ(markedPosition(w), r.lit);
            EXPECT_TRUE(anySet);
        } else {
            EXPECT_EQ(markedPosition(w), before);
            EXPECT_FALSE(anySet);
        }
    }
}

TEST_F(SwitchWindowTest, PollReadsTheCountersByTheFirmwareRule)
{
    struct Row
    {
        const char *firmware;
        bool reads;
    };
    // "C3", "D" and lowercase "c" are expected to read the counters; "C2x", "C", "B9" and "-1" are
    // not.
    const Row rows[] = {{"C3", true},  {"D", true},  {"c", true},  {"C2x", false},
                        {"C", false},  {"B9", false}, {"-1", false}, {"", false}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.firmware);
        App::instance().reset();
        prepare(Via::Http);
        unit.master().firmwareText = QLatin1String(r.firmware); // the answer to "Firmware?"
        SwitchWindow *w = open(WindowKind::TestForm_1to8);
        ASSERT_NE(w, nullptr);
        // Two runs for each firmware text, so the rule holds on later polls and not only on the
        // first.
        for (int run = 0; run < 2; ++run) {
            unit.clearLog();
            w->PSTimer_Timer();
            // "scALL?" is the counter read, counted for each run on its own.
            EXPECT_EQ(countOf(sent(SimTransport::Http), QStringLiteral("scALL?")), r.reads ? 1 : 0) << "run " << run;
        }
    }
}

TEST_F(SwitchWindowTest, CounterLettersBeyondTheNineCountersAreIgnored_Deviation)
{
    prepare(Via::Http);
    // Twelve counters, lettered A to L; only the first nine, A to I, are expected in the program
    // state.
    unit.switchCounters = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}; // A..L
    SwitchWindow *w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    // Zeroed after the open, so the values seen afterwards come from this poll alone.
    state().SwitchCounters.fill(0);
    w->PSTimer_Timer();
    const std::array<int32_t, 9> expected = {11, 12, 13, 14, 15, 16, 17, 18, 19};
    EXPECT_EQ(state().SwitchCounters, expected);
}

TEST_F(SwitchWindowTest, EmptyPortReplyShowsNothingAndAsksNothing)
{
    prepare(Via::Http, QStringLiteral("K2V-1SP4T-71H"));
    // Every "swPORT?" is answered with "ERROR"; the poll is expected to raise no prompt, leave J3
    // (index 2) marked and send no position.
    answer(QStringLiteral("swPORT?"), QStringLiteral("ERROR"));
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    positionButton(w, 2)->click();
    unit.clearLog();
    w->PSTimer_Timer();
    EXPECT_EQ(markedPosition(w), 2);
    EXPECT_TRUE(dialogs.boxes.empty());
    const auto t = sent(SimTransport::Http);
    EXPECT_TRUE(std::none_of(t.begin(), t.end(), [](const QString &c) { return c.startsWith("SETP="); }));
}

// Any negative number in the reply to "swPORT?" is a failed read, also one
// that no port bit mask could hold: the prompt, and after OK the read again.
TEST_F(SwitchWindowTest, NegativePortReplyIsAFailedRead)
{
    prepare(Via::Http, QStringLiteral("K2V-1SP4T-71H"));
    // Shared by the test and the handler the unit keeps; while it is empty, the unit answers the
    // read as usual.
    auto failing = std::make_shared<QString>();
    unit.addTextHandler([failing](SimUnit &, int, const QString &c) -> std::optional<QString> {
        if (c == QLatin1String("swPORT?") && !failing->isEmpty())
            return *failing;
        return std::nullopt;
    });
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    unit.portMask = 2;
    // Cleared from inside the prompt, so the read made after OK succeeds.
    dialogs.onBox = [&](const QString &) { failing->clear(); }; // the unit is back before OK
    // The replies cover values outside the 16-bit range, an exponent form and a leading space;
    // each must give exactly one prompt and a second read.
    for (const char *reply : {"-1", "-99999", "-32769", "-1e9", " -7"}) {
        SCOPED_TRACE(reply);
        *failing = QLatin1String(reply);
        dialogs.boxes.clear();
        dialogs.answer(Dialogs::Answer::Ok);
        unit.clearLog();
        w->PSTimer_Timer();
        EXPECT_EQ(dialogs.texts(), QStringList{kEthernetGone});
        EXPECT_EQ(countOf(sent(SimTransport::Http), QStringLiteral("swPORT?")), 2) << "read again after OK";
        // The read after OK finds mask 2, which shows as index 1.
        EXPECT_EQ(markedPosition(w), 1);
        EXPECT_EQ(exits.count(), 0);
    }
}

TEST_F(SwitchWindowTest, UnitGoneFromTheNetworkThenBackAfterOk)
{
    prepare(Via::Http, QStringLiteral("K2V-1SP4T-71H"));
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    // The port is kept so the server can be started again on it from inside the prompt.
    const int port = http.port();
    http.stop();
    unit.portMask = 2;
    bool stoppedDuringBox = false;
    // Runs while the box is up: it records whether the poll timer was stopped by then and brings
    // the server back, so the reconnect after OK finds the unit.
    dialogs.onBox = [&](const QString &) {
        stoppedDuringBox = !timer(w)->isActive();
        http.setPort(port);
        ASSERT_TRUE(http.start());
    };
    dialogs.answer(Dialogs::Answer::Ok);
    // Started so the test can see the prompt stop the timer and the reconnection start it again.
    timer(w)->start();
    w->PSTimer_Timer();
    ASSERT_EQ(dialogs.texts(), QStringList{kEthernetGone}) << "exactly one prompt";
    EXPECT_EQ(dialogs.boxes[0].buttons, Dialogs::Buttons::OkCancel);
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Information);
    EXPECT_TRUE(stoppedDuringBox);
    EXPECT_EQ(exits.count(), 0);
    // Reconnected: the activation showed the link and address again, the poll runs, the position is lit.
    EXPECT_TRUE(timer(w)->isActive());
    EXPECT_EQ(markedPosition(w), 1);
    // An "ADD?" sent after the prompt shows that the activation ran again.
    EXPECT_GE(countOf(sent(SimTransport::Http), QStringLiteral("ADD?")), 1);
}

TEST_F(SwitchWindowTest, UnitGoneFromTheNetworkTwiceAsksTwice)
{
    prepare(Via::Http);
    SwitchWindow *w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    const int port = http.port();
    http.stop();
    int boxes = 0;
    // The server comes back only at the second prompt, so the first OK's reconnect fails and a
    // second prompt follows within the same run.
    dialogs.onBox = [&](const QString &) {
        if (++boxes == 2) {
            http.setPort(port);
            ASSERT_TRUE(http.start());
        }
    };
    dialogs.answer(Dialogs::Answer::Ok);
    dialogs.answer(Dialogs::Answer::Ok);
    w->PSTimer_Timer();
    EXPECT_EQ(dialogs.texts(), (QStringList{kEthernetGone, kEthernetGone}));
    EXPECT_EQ(exits.count(), 0);
}

TEST_F(SwitchWindowTest, UnitGoneFromTheNetworkCancelEndsTheProgram)
{
    prepare(Via::Http);
    SwitchWindow *w = open(WindowKind::TestForm_1to16);
    ASSERT_NE(w, nullptr);
    http.stop();
    // Cancel is expected to end the program once and leave the poll timer stopped.
    dialogs.answer(Dialogs::Answer::Cancel);
    timer(w)->start();
    w->PSTimer_Timer();
    EXPECT_EQ(dialogs.texts(), QStringList{kEthernetGone});
    EXPECT_EQ(exits.count(), 1);
    EXPECT_FALSE(timer(w)->isActive());
}

TEST_F(SwitchWindowTest, PollIdleInDemo)
{
    for (Via via : {Via::Http, Via::Usb}) {
        SCOPED_TRACE(viaName(via));
        App::instance().reset();
        prepare(via);
        // -1 here stands for the demo offer accepted; neither transport may send anything.
        state().DemoChosen = -1; // the demo offer accepted
        SwitchWindow *w = open(WindowKind::TestForm_1to4);
        ASSERT_NE(w, nullptr);
        unit.clearLog();
        w->PSTimer_Timer();
        EXPECT_TRUE(nothingReceived());
    }
    // USB with the demo flag of the window alone.
    App::instance().reset();
    prepare(Via::Usb);
    SwitchWindow *w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    // Set after the open: the USB poll must be idle with only the window's demo flag raised.
    state().SwitchDemo = 1;
    unit.clearLog();
    w->PSTimer_Timer();
    EXPECT_TRUE(nothingReceived());
}

// --- the USB check ---

TEST_F(SwitchWindowTest, UsbCheckAsksNothingWhileTheUnitAnswers)
{
    prepare(Via::Usb);
    SwitchWindow *w = open(WindowKind::TestForm_1to8);
    ASSERT_NE(w, nullptr);
    w->PSTimer_Timer();
    // While the unit answers, the USB check is a single firmware query and reads no switch state.
    EXPECT_EQ(hidOpcodes(), std::vector<int>{HidProtocol::Firmware}) << "one firmware query, no state read";
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(SwitchWindowTest, UsbUnplugThenReplugAndOkReconnectsBySerialShown)
{
    prepare(Via::Usb);
    unit.master().switchStates[QStringLiteral("SP8T")] = QStringLiteral("5");
    SwitchWindow *w = open(WindowKind::TestForm_1to8);
    ASSERT_NE(w, nullptr);
    // The serial the window shows; DeviceSN is then changed so the test can see the reconnection
    // restore it from what is shown.
    const QString shown = text(w, "SN");
    state().DeviceSN = QStringLiteral("something else");
    hid.unplug(*device);
    // The unit is plugged back in from inside the prompt, so OK finds it.
    dialogs.onBox = [&](const QString &) { device = &hid.plug(unit); };
    dialogs.answer(Dialogs::Answer::Ok);
    w->PSTimer_Timer();
    ASSERT_EQ(dialogs.texts(), QStringList{kUsbGone}) << "exactly one prompt";
    EXPECT_EQ(dialogs.boxes[0].buttons, Dialogs::Buttons::OkCancel);
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(state().DeviceSN, shown);
    EXPECT_EQ(App::USB_Main().GetUSBConnectionStatus(), 1);
    // After the reconnection the SP8T state is read once, and state "5" shows as index 4.
    EXPECT_EQ(countOf(sent(SimTransport::Hid), QStringLiteral(":SP8T:STATE?")), 1);
    EXPECT_EQ(markedPosition(w), 4);
    EXPECT_TRUE(timer(w)->isActive());
    EXPECT_EQ(exits.count(), 0);
}

TEST_F(SwitchWindowTest, UsbUnplugStillMissingGivesOnePromptPerRun)
{
    prepare(Via::Usb);
    SwitchWindow *w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    hid.unplug(*device);
    // The answers are used in order: OK to the reconnect prompt, then Cancel to the load's demo
    // offer, which ends the program once.
    dialogs.answer(Dialogs::Answer::Ok);     // reconnect
    dialogs.answer(Dialogs::Answer::Cancel); // the demo offer of the load
    w->PSTimer_Timer();
    EXPECT_EQ(dialogs.texts(), (QStringList{kUsbGone, QStringLiteral("'Zentriq' USB controlled solid state switch not "
                                                                     "found, continue in demo mode?")}));
    EXPECT_EQ(exits.count(), 1);
}

TEST_F(SwitchWindowTest, UsbUnplugCancelDisconnectsAndEndsTheProgram)
{
    prepare(Via::Usb);
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    // The device stays plugged in but fails its reads at once, unlike an unplug.
    device->knobs.readFailsAtOnce = true; // the unit stops answering on its open handles
    dialogs.answer(Dialogs::Answer::Cancel);
    w->PSTimer_Timer();
    EXPECT_EQ(dialogs.texts(), QStringList{kUsbGone});
    EXPECT_EQ(exits.count(), 1);
    device->knobs.readFailsAtOnce = false;
    EXPECT_EQ(App::USB_Main().GetUSBConnectionStatus(), 0) << "disconnected before the end";
}

// --- one run at a time ---

// A Telnet exchange lets window events run: a tick arriving then is skipped.
class TelnetPollTest : public SwitchWindowTest
{
protected:
    void SetUp() override
    {
        SwitchWindowTest::SetUp();
        // The rig's Telnet front, which the tests in this class aim the link at.
        ASSERT_TRUE(rig.start(SimRig::Telnet));
    }
    // Clears the hook even when a test stops before clearing it itself.
    void TearDown() override { EventPump::setHook(nullptr); }
    // Loads the window with the link aimed at the Telnet front.
    SwitchWindow *openOverTelnet(WindowKind kind, const QString &model = QString())
    {
        if (model.isEmpty())
            prepare(Via::Http);
        else
            prepare(Via::Http, model);
        ETR_Switch &etr = App::ETR_Main();
        etr.PreferedProtocol = EthProtocols::Telnet;
        etr.DeviceTelnetPort = telnet.portText();
        return open(kind);
    }
    SimTelnetServer &telnet = rig.telnet();
};

TEST_F(TelnetPollTest, TickDuringAPumpedExchangeIsSkipped_Deviation)
{
    SwitchWindow *w = openOverTelnet(WindowKind::TestForm_1to8);
    ASSERT_NE(w, nullptr);
    // The timer falls due inside the exchange, again and again.
    int nested = 0;
    QTimer *poll = timer(w);
    // Runs in each wait of the exchange: the first five calls make the poll timer due, start(0)
    // then 2 ms of sleep, and pumpHeld lets held events run; the timer is stopped after every
    // call.
    EventPump::setHook([&] {
        if (nested++ < 5) {
            poll->start(0);
            QThread::msleep(2);
        }
        EventPump::pumpHeld();
        poll->stop();
    });
    unit.clearLog();
    // A 50 ms reply delay, so the exchange's wait has to pump.
    unit.knobs.delayMs = 50; // the reply wait lets events run
    // A run inside would read the busy link as a unit gone and ask without
    // end: the first prompt ends it.
    dialogs.answer(Dialogs::Answer::Cancel);
    w->PSTimer_Timer();
    EventPump::setHook(nullptr);
    EXPECT_GT(nested, 0) << "the exchange pumped events";
    // Only the outer run's read reached the unit.
    EXPECT_EQ(countOf(sent(SimTransport::Telnet), QStringLiteral("swPORT?")), 1);
    // A nested run would have been refused by the busy link and prompted "not found".
    EXPECT_TRUE(dialogs.boxes.empty());
}

// A position the user clicks while the link is in the poll's Telnet exchange
// is held and sent once the exchange is over: never refused as busy.
TEST_F(TelnetPollTest, PositionClickedDuringAnExchangeFollowsIt_Deviation)
{
    SwitchWindow *w = openOverTelnet(WindowKind::TestForm_1to4, QStringLiteral("K2V-1SP4T-71H"));
    ETR_Switch &etr = App::ETR_Main();
    ASSERT_NE(w, nullptr);
    // Marked before the poll, so only the later click should send "SETP=8".
    positionButton(w, 1)->click(); // J2, which the unit takes
    ASSERT_EQ(markedPosition(w), 1);
    unit.portMask = 2;
    bool clicked = false;
    std::vector<QString> sentInside;
    // On the first hook call with the link busy, J4 is clicked as the window system delivers it
    // and the held events are pumped; the sent log is taken right then, still inside the exchange,
    // and later calls only pump.
    EventPump::setHook([&] {
        if (!clicked && etr.isBusy()) {
            clicked = true;
            // J4, as the window system delivers a click; the wait goes on.
            PlatformInput::click(positionButton(w, 3));
            EventPump::pumpHeld();
            sentInside = sent(SimTransport::Telnet);
            return;
        }
        EventPump::pumpHeld();
    });
    unit.clearLog();
    unit.knobs.delayMs = 20;
    w->PSTimer_Timer();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(countOf(sentInside, QStringLiteral("SETP=8")), 0) << "nothing sent inside the exchange";
    // Flush, wait until the link is free and no pump is waiting, then flush again, so the held
    // click is delivered and its own exchange is finished.
    PlatformInput::flush();
    waitFor([&] { return !etr.isBusy() && !EventPump::waiting(); });
    PlatformInput::flush();
    EventPump::setHook(nullptr);
    const auto t = sent(SimTransport::Telnet);
    ASSERT_FALSE(t.empty());
    // 8 is J4's bit; it has to be the last command sent.
    EXPECT_EQ(t.back(), QStringLiteral("SETP=8")) << "sent after the poll's run";
    EXPECT_EQ(countOf(t, QStringLiteral("SETP=8")), 1);
    EXPECT_EQ(markedPosition(w), 3);
    EXPECT_EQ(drawnPort(w), 4);
    EXPECT_FALSE(child<QLabel>(w, QStringLiteral("PositionStatus"))->isVisibleTo(w));
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Over Telnet the reconnection closes the connection before it reads again:
// the read after OK goes out on a connection opened anew, the old one closed.
TEST_F(TelnetPollTest, ReconnectClosesTheTelnetConnectionBeforeTheReadAgain)
{
    SwitchWindow *w = openOverTelnet(WindowKind::TestForm_1to4, QStringLiteral("K2V-1SP4T-71H"));
    ETR_Switch &etr = App::ETR_Main();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(telnet.connections(), 1) << "the activation's exchanges went on one connection";
    ASSERT_EQ(telnet.ended(), 0);
    ASSERT_TRUE(etr.TelNetIsOpen);

    // The unit fails the read on its open connection, and is back by OK.
    struct Seen
    {
        // Atomics, because the handler and the test run on different threads.
        std::atomic<bool> failing{true};
        std::atomic<int> connectionsAtReadAgain{0};
        std::atomic<int> endedAtReadAgain{0};
    };
    auto seen = std::make_shared<Seen>();
    SimTelnetServer *server = &telnet;
    unit.addTextHandler([seen, server](SimUnit &, int, const QString &c) -> std::optional<QString> {
        if (c != QLatin1String("swPORT?"))
            return std::nullopt;
        if (seen->failing)
            return QStringLiteral("-1");
        // At the first good read, the handler records the connection count and waits up to 1 s for
        // the old connection's end to be counted.
        if (seen->connectionsAtReadAgain == 0) {
            seen->connectionsAtReadAgain = server->connections();
            // The old connection's end reaches the unit on a thread of its own.
            QElapsedTimer t;
            t.start();
            while (server->ended() < 1 && t.elapsed() < 1000)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            seen->endedAtReadAgain = server->ended();
        }
        return std::nullopt;
    });
    unit.portMask = 4;
    // The unit is back by the time OK is pressed.
    dialogs.onBox = [&](const QString &) { seen->failing = false; };
    dialogs.answer(Dialogs::Answer::Ok);
    unit.clearLog();
    w->PSTimer_Timer();

    EXPECT_EQ(dialogs.texts(), QStringList{kEthernetGone});
    EXPECT_EQ(countOf(sent(SimTransport::Telnet), QStringLiteral("swPORT?")), 2);
    // A count of 2 means the read made after OK went out on a second connection.
    EXPECT_EQ(seen->connectionsAtReadAgain, 2) << "the read after OK opened a connection anew";
    EXPECT_EQ(seen->endedAtReadAgain, 1) << "the old connection was closed before the read";
    EXPECT_EQ(markedPosition(w), 2);
    EXPECT_EQ(exits.count(), 0);
}

// A transport's message box (an SSH session that cannot open) lets ticks
// fall due: none of them starts a run while the box is up.
TEST_F(SwitchWindowTest, TickDuringATransportsMessageBoxIsSkipped_Deviation)
{
    prepare(Via::Http);
    ETR_Switch &etr = App::ETR_Main();
    etr.PreferedProtocol = EthProtocols::Ssh;
    // Nothing listens on this port, so the SSH session cannot open and shows its box.
    etr.DeviceSSHPort = SimTcpServer::unusedPort();
    etr.DeviceSSH_User = QStringLiteral("ssh_user");
    etr.DeviceSSH_PWD = QStringLiteral("abc");
    int sshBoxes = 0;
    bool allSkipped = true;
    bool ticking = false; // a run inside would show its own box: one level is enough to see it
    // For each SSH failure box met outside a tick, the poll timer is made due and events are
    // processed; a run started there would add a box or a unit log entry, and either one clears
    // allSkipped.
    dialogs.onBox = [&](const QString &text) {
        if (!text.startsWith(QStringLiteral("SSH connection is failed !")) || ticking)
            return;
        ++sshBoxes;
        auto *w = qobject_cast<SwitchWindow *>(App::instance().find(WindowKind::TestForm_1to2));
        if (!w)
            return;
        auto logSize = [&] {
            // The lock is held while the log size is read.
            auto l = unit.lock();
            return unit.log.size();
        };
        const size_t before = dialogs.boxes.size();
        const size_t sentBefore = logSize();
        // The timer falls due while the box is up.
        QTimer *poll = timer(w);
        const bool wasActive = poll->isActive();
        ticking = true;
        poll->start(0);
        QThread::msleep(2);
        QCoreApplication::processEvents();
        // After start(0) the interval goes back to 1000, and the timer is stopped again if it was
        // stopped before.
        poll->setInterval(1000);
        ticking = false;
        if (!wasActive)
            poll->stop();
        allSkipped = allSkipped && dialogs.boxes.size() == before && logSize() == sentBefore;
    };
    SwitchWindow *w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    EXPECT_GT(sshBoxes, 0) << "the activation's address read met the box";
    EXPECT_TRUE(allSkipped);
    // The caption names SSH and the port in use.
    EXPECT_EQ(text(w, "LabelControl"), QStringLiteral("   Ethernet Control - SSH - 127.0.0.1:") +
                                           QString::number(etr.DeviceSSHPort) + QStringLiteral("   "));
}

// The transport caption names the Telnet port in use, not a fixed ":23".
TEST_F(TelnetPollTest, CaptionNamesTheTelnetPort_Deviation)
{
    SwitchWindow *w = openOverTelnet(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(w, "LabelControl"),
              QStringLiteral("   Ethernet Control - Telnet - 127.0.0.1:") + telnet.portText() + QStringLiteral("   "));
    // The rig's port is not 23, so a caption with a fixed ":23" would fail this test.
    EXPECT_NE(telnet.portText(), QStringLiteral("23"));
}

// The activation run by a reconnection inside the poll does not poll again
// inside it: the position read is shown, and sent, once.
TEST_F(SwitchWindowTest, ReconnectShowsThePositionOnce_Deviation)
{
    prepare(Via::Http, QStringLiteral("K2V-1SP4T-71H"));
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    const int port = http.port();
    http.stop();
    dialogs.onBox = [&](const QString &) {
        http.setPort(port);
        ASSERT_TRUE(http.start());
        // Inside the prompt the server comes back with mask 8 and the log is cleared, so the
        // counts cover only what follows the reconnection.
        unit.portMask = 8;
        unit.clearLog();
    };
    dialogs.answer(Dialogs::Answer::Ok);
    w->PSTimer_Timer();
    const auto t = sent(SimTransport::Http);
    // One read and one "SETP=8" mean the activation did not poll again inside the run; mask 8
    // shows as index 3.
    EXPECT_EQ(countOf(t, QStringLiteral("swPORT?")), 1);
    EXPECT_EQ(countOf(t, QStringLiteral("SETP=8")), 1);
    EXPECT_EQ(markedPosition(w), 3);
}

} // namespace
