#include "SwitchWindowFixture.h"
#include "support/gui/DrawnPalettes.h"

#include "model/LinkModes.h"
#include "sequence/SequenceWindow.h"
#include "support/FakeTime.h"
#include "support/gui/WindowOpenings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QMessageBox>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Compared exactly with the window title. In demo, kDemoSuffix is appended, so the spacing in both
// strings matters.
const QString kCaption = QStringLiteral("Zentriq - Solid State Switch Controller   ( Ver D7 )");
const QString kDemoSuffix = QStringLiteral("           (Demo Mode)");
// The box texts are matched character for character, trailing space and quotes included.
const QString kDamaged =
    QStringLiteral("Firmware of current unit appears to be damaged  - Do you want to Recover the firmware? ");
const QString kNotFound =
    QStringLiteral("'Zentriq' USB controlled solid state switch not found, continue in demo mode?");

// --- load ---

TEST_F(SwitchWindowTest, LoadOverUsbReadsModelSerialAndStateInOrder)
{
    // The model is given so the ModelName label and the absence of Disconnect can be checked
    // against it.
    prepare(Via::Usb, QStringLiteral("USB-SP4T-71"));
    // State 3 should mark button index 2 and draw port 3. The buttons count from 0 and the drawn
    // ports from 1.
    unit.sp4tState = 3;
    // clearLog is false so the load's own HID reports stay in the log for hidOpcodes().
    SwitchWindow *w = open(WindowKind::TestForm_1to4, false);
    ASSERT_NE(w, nullptr);

    // After the connect: model name, serial number, the typed state read and
    // the position shown sent again; no firmware identity for this model.
    const std::vector<int> ops = hidOpcodes();
    const std::vector<int> load = {HidProtocol::ModelName, HidProtocol::SerialNumber, HidProtocol::GetSP4TState, 3};
    // std::search only passes if these four opcodes appear next to each other and in this order.
    // Reports before them, such as the connect, don't matter, but anything in between fails the
    // test.
    const auto at = std::search(ops.begin(), ops.end(), load.begin(), load.end());
    EXPECT_NE(at, ops.end()) << "reads in order";

    EXPECT_EQ(text(w, "ModelName"), QStringLiteral("USB-SP4T-71"));
    EXPECT_EQ(text(w, "SN"), unit.master().serialNumber);
    EXPECT_FALSE(positionButton(w, 4)->isVisibleTo(w)) << "no Disconnect for this model";
    // markedPosition gives -2 if several buttons claim to be marked, so this also checks that
    // exactly one is.
    EXPECT_EQ(markedPosition(w), 2);
    EXPECT_EQ(positionButton(w, 2)->text(), QStringLiteral("COM -> J3"));
    EXPECT_EQ(colourOf(positionButton(w, 2)), bgr(SwitchColours::kMarkedPort));
    EXPECT_EQ(drawnPort(w), 3);
    EXPECT_EQ(w->windowTitle(), kCaption);
    // The load leaves the window as the program's opener.
    EXPECT_EQ(state().OpenerForm.data(), w);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(SwitchWindowTest, LoadShowsDisconnectByFirmwareTextForK2V)
{
    struct Row
    {
        const char *firmware;
        bool shown;
    };
    // Each row is a firmware id on a K2V four-position unit. B7 and C1 show the Disconnect button
    // (index 4); B6 and A9 hide it.
    for (const Row r : {Row{"B7", true}, Row{"C1", true}, Row{"B6", false}, Row{"A9", false}}) {
        SCOPED_TRACE(r.firmware);
        // Reset per row, or the previous row's window and state would still be in place when this
        // row opens its own.
        App::instance().reset();
        prepare(Via::Usb, QStringLiteral("K2V-1SP4T-71H"));
        unit.firmwareId = r.firmware;
        SwitchWindow *w = open(WindowKind::TestForm_1to4);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(positionButton(w, 4)->isVisibleTo(w), r.shown);
    }
}

TEST_F(SwitchWindowTest, LoadLightsTheStateReadBack)
{
    struct Row
    {
        WindowKind kind;
        const char *sw;
        const char *state;
        int lit;
        int marked; // -1: nothing marked
    };
    // Each row gives the state text the unit holds, the drawn port to expect and the marked button
    // index. For example, SP8T "6" draws port 6 and marks index 5. State "0" differs by window:
    // SP2T marks 0, SP8T marks nothing and SP16T marks 16.
    const Row rows[] = {
        {WindowKind::TestForm_1to2, "SP2T", "0", 0, 0},   {WindowKind::TestForm_1to2, "SP2T", "2", 2, 2},
        {WindowKind::TestForm_1to8, "SP8T", "0", 0, -1},  {WindowKind::TestForm_1to8, "SP8T", "6", 6, 5},
        {WindowKind::TestForm_1to16, "SP16T", "0", 0, 16}, {WindowKind::TestForm_1to16, "SP16T", "11", 11, 10},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(windowKindName(r.kind).toStdString() + " state " + r.state);
        App::instance().reset();
        prepare(Via::Usb);
        unit.master().switchStates[QLatin1String(r.sw)] = QLatin1String(r.state);
        // The log is cleared before open(..., false), so it holds exactly the load's reports and
        // the count of state queries below is exact.
        unit.clearLog();
        SwitchWindow *w = open(r.kind, false);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(drawnPort(w), r.lit);
        EXPECT_EQ(text(w, "SN"), state().DeviceSN);
        for (int i = 0; i < int(w->variant().captions.size()); ++i)
            EXPECT_EQ(colourOf(positionButton(w, i)) != bgr(SwitchColours::kWhite), i == r.marked) << "button " << i;
        const std::vector<QString> hid = sent(SimTransport::Hid);
        // The variant's state query must be sent exactly once during the load.
        EXPECT_EQ(std::count(hid.begin(), hid.end(), w->variant().stateQuery), 1) << "the state read once";
    }
}

TEST_F(SwitchWindowTest, FourPositionStateZeroAtLoadLightsDisconnect)
{
    prepare(Via::Usb, QStringLiteral("K2V-1SP4T-71H"));
    unit.sp4tState = 0;
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    // On the K2V four-position window, state 0 marks Disconnect (index 4) and lights no drawn
    // port.
    EXPECT_EQ(markedPosition(w), 4);
    EXPECT_EQ(colourOf(positionButton(w, 4)), bgr(SwitchColours::kMarkedPort));
    EXPECT_TRUE(positionButton(w, 4)->isVisibleTo(w)) << "K2V from firmware B7";
    EXPECT_EQ(drawnPort(w), 0);
}

TEST_F(SwitchWindowTest, EmptyStateReplyAtLoadLightsDisconnect)
{
    prepare(Via::Usb);
    // The handler answers only this exact command, with an empty reply. The load must still mark
    // index 0, which is compared with a literal colour value.
    answer(QStringLiteral(":SP2T:STATE?"), QString());
    SwitchWindow *w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(markedPosition(w), 0);
    EXPECT_EQ(colourOf(positionButton(w, 0)), bgr(0x00C0C0FF));
}

TEST_F(SwitchWindowTest, AlreadyConnectedUnitCountsAsConnected_Deviation)
{
    prepare(Via::Usb, QStringLiteral("USB-1SP8T-71H"));
    // A connect before the window opens returns 1. The second returns 2 on the already open
    // connection, and the window must take that as connected.
    ASSERT_EQ(App::USB_Main().Connect(state().DeviceSN), 1);
    ASSERT_EQ(App::USB_Main().Connect(state().DeviceSN), 2) << "the unit answers on the open connection";
    SwitchWindow *w = open(WindowKind::TestForm_1to8);
    ASSERT_NE(w, nullptr);
    // Connected means no not-found box, no demo (SwitchDemo 0) and no exit.
    EXPECT_FALSE(dialogs.texts().contains(kNotFound));
    EXPECT_EQ(text(w, "ModelName"), QStringLiteral("USB-1SP8T-71H"));
    EXPECT_EQ(state().SwitchDemo, 0);
    EXPECT_EQ(exits.count(), 0);
}

TEST_F(SwitchWindowTest, MissingUnitOffersDemo)
{
    // Unplugged before prepare(), so the load finds no unit. The OK answer then switches the
    // window to demo.
    hid.unplug(*device);
    prepare(Via::Usb);
    dialogs.answer(Dialogs::Answer::Ok);
    SwitchWindow *w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(dialogs.texts(), QStringList{kNotFound});
    EXPECT_EQ(dialogs.boxes[0].buttons, Dialogs::Buttons::OkCancel);
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::None);
    EXPECT_EQ(state().DemoChosen, -1);
    EXPECT_EQ(state().SwitchDemo, 1);
    EXPECT_EQ(w->windowTitle(), kCaption + kDemoSuffix);
    EXPECT_EQ(exits.count(), 0);
}

TEST_F(SwitchWindowTest, MissingUnitCancelEndsTheProgram)
{
    // Unplugged once, outside the loop; both rows run without the unit on USB.
    hid.unplug(*device);
    // A USB start, and an Ethernet one (whose load also looks for the unit on USB).
    for (Via via : {Via::Usb, Via::Http}) {
        SCOPED_TRACE(viaName(via));
        App::instance().reset();
        // Exit requests and boxes are cleared so the second row doesn't see what the first row
        // left.
        ProgramExit::resetRequests();
        dialogs.boxes.clear();
        prepare(via);
        dialogs.answer(Dialogs::Answer::Cancel);
        // The returned window isn't kept; after Cancel, the test only checks the box and the exit.
        open(via == Via::Usb ? WindowKind::TestForm_1to16 : WindowKind::TestForm_1to4);
        ASSERT_FALSE(dialogs.boxes.empty());
        EXPECT_EQ(dialogs.boxes[0].text, kNotFound);
        EXPECT_EQ(exits.count(), 1);
    }
}

TEST_F(SwitchWindowTest, EthernetWindowWithoutTheUnitOnUsbOffersADemoThatSendsNothing)
{
    // A Telnet server is started as well, so the Telnet rows have something to reach;
    // nothingReceived() then covers both transports.
    ASSERT_TRUE(rig.start(SimRig::Telnet));
    hid.unplug(*device);
    struct Row
    {
        const char *name;
        int16_t protocol;
        WindowKind kind;
        std::vector<int> clicks; // position indexes
    };
    // clicks are position indexes. For the two-position window, index 2 is Disconnect, per the
    // comment below.
    const Row rows[] = {
        {"HTTP, two positions", EthProtocols::Http, WindowKind::TestForm_1to2, {2, 1, 0}},
        {"HTTP, four positions", EthProtocols::Http, WindowKind::TestForm_1to4, {1, 3, 4}},
        {"Telnet, two positions", EthProtocols::Telnet, WindowKind::TestForm_1to2, {2, 1, 0}},
        {"Telnet, four positions", EthProtocols::Telnet, WindowKind::TestForm_1to4, {1, 3, 4}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        App::instance().reset();
        dialogs.boxes.clear();
        unit.clearLog();
        prepare(Via::Http);
        // Set after prepare(), which always chooses HTTP, both in the state and in the Ethernet
        // settings.
        state().EthProtocol = r.protocol;
        App::ETR_Main().PreferedProtocol = r.protocol;
        App::ETR_Main().DeviceTelnetPort = rig.telnet().portText();
        dialogs.answer(Dialogs::Answer::Ok);
        SwitchWindow *w = open(r.kind, false);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(dialogs.texts(), QStringList{kNotFound});
        EXPECT_EQ(state().SwitchDemo, 1);
        EXPECT_EQ(w->windowTitle(), kCaption + kDemoSuffix);
        EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("AddressTextbox"))->text(), QStringLiteral("0"));
        // J2, J4 and Disconnect (the two-position window: A2, A1, Disconnect)
        // are drawn as the demo draws them over USB.
        for (int i : r.clicks) {
            // PositionClick is called directly. Each click must mark that index and leave the
            // status note empty, since the demo has nothing to refuse.
            w->PositionClick(i);
            EXPECT_EQ(markedPosition(w), i);
            EXPECT_NE(colourOf(positionButton(w, i)), bgr(SwitchColours::kWhite)) << i;
            EXPECT_TRUE(text(w, "PositionStatus").isEmpty()) << text(w, "PositionStatus").toStdString();
        }
        EXPECT_TRUE(nothingReceived()) << "sent: " << sent(SimTransport::Http).size() << " over HTTP, "
                                       << sent(SimTransport::Telnet).size() << " over Telnet";
        EXPECT_EQ(exits.count(), 0);
    }
}

// Both answers to the damaged-firmware question are tried. Either way there is exactly one Yes/No
// question box with one beep, and nothing connects.
TEST_F(SwitchWindowTest, DamagedFirmwareQuestion)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        App::instance().reset();
        ProgramExit::resetRequests();
        dialogs.boxes.clear();
        // Beeps are reset with the boxes so the count of 1 belongs to this row.
        dialogs.beeps = 0;
        prepare(Via::Usb);
        // The serial "FN" is set both on the unit and in the state; the test's comment marks it as
        // the damaged unit.
        unit.master().serialNumber = QStringLiteral("FN"); // the damaged unit
        state().DeviceSN = QStringLiteral("FN");
        dialogs.answer(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        // Created before open() so it records the windows the host opens during the load.
        WindowOpenings openings;
        // A QPointer, because answering Yes closes the window and may delete it.
        QPointer<SwitchWindow> w = open(WindowKind::TestForm_1to4);
        // Lets the closing and the opening that follow the answer run before the checks.
        settle();
        ASSERT_EQ(dialogs.texts(), QStringList{kDamaged});
        EXPECT_EQ(dialogs.boxes[0].buttons, Dialogs::Buttons::YesNo);
        EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Question);
        EXPECT_EQ(dialogs.beeps, 1);
        EXPECT_EQ(App::USB_Main().GetUSBConnectionStatus(), 0) << "nothing connects";
        if (yes) {
            // Yes sets the recovery flag, opens the firmware window and closes this one without
            // ending the program.
            EXPECT_EQ(state().FirmwareRecovery, -1);
            EXPECT_TRUE(openings.contains(WindowKind::FirmwareInfoForm));
            EXPECT_TRUE(!w || !w->isVisible()) << "the window closed";
            EXPECT_EQ(exits.count(), 0) << "closing for the recovery does not end the program";
        } else {
            EXPECT_EQ(exits.count(), 1);
            EXPECT_FALSE(openings.contains(WindowKind::FirmwareInfoForm));
        }
    }
}

// Shown again after the recovery with "FN" still kept: the recovered unit
// reports its serial number and the window connects to it.
TEST_F(SwitchWindowTest, ReopenedAfterARecoveryTakesTheUnitsSerial_Deviation)
{
    prepare(Via::Usb, QStringLiteral("K2V-1SP2T-71VH"));
    // Only the program state keeps "FN"; the unit reports its real serial. So no box appears,
    // DeviceSN takes the unit's serial and USB connects.
    state().DeviceSN = QStringLiteral("FN");
    SwitchWindow *w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(state().DeviceSN, unit.master().serialNumber);
    EXPECT_EQ(text(w, "SN"), unit.master().serialNumber);
    EXPECT_EQ(App::USB_Main().GetUSBConnectionStatus(), 1);
}

// --- demo and activation ---

TEST_F(SwitchWindowTest, DemoStart)
{
    for (WindowKind k : {WindowKind::TestForm_1to2, WindowKind::TestForm_1to4, WindowKind::TestForm_1to8,
                         WindowKind::TestForm_1to16}) {
        SCOPED_TRACE(windowKindName(k).toStdString());
        App::instance().reset();
        prepare(Via::Demo);
        // The log isn't cleared, so nothingReceived() also covers the load.
        SwitchWindow *w = open(k, false);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), kCaption + kDemoSuffix);
        EXPECT_EQ(state().SwitchDemo, 1);
        EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("AddressTextbox"))->text(), QStringLiteral("0"));
        EXPECT_TRUE(child<QPushButton>(w, QStringLiteral("Command3"))->isVisibleTo(w));
        // In demo, the activation lights index 0 on every kind.
        EXPECT_EQ(markedPosition(w), 0) << "index 0 lit at the activation";
        EXPECT_NE(colourOf(positionButton(w, 0)), bgr(SwitchColours::kWhite));
        EXPECT_EQ(text(w, "LabelControl"), QStringLiteral("DEMO Mode"));
        EXPECT_TRUE(nothingReceived()) << "nothing reaches a unit";
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

// In demo, with the unit plugged in: the position clicks and the sequence
// window opened by "Sequence Mode" and closed again send nothing, reads included.
TEST_F(SwitchWindowTest, ADemoWithTheUnitPluggedInSendsNothing)
{
    for (WindowKind k : {WindowKind::TestForm_1to2, WindowKind::TestForm_1to4, WindowKind::TestForm_1to8,
                         WindowKind::TestForm_1to16}) {
        SCOPED_TRACE(windowKindName(k).toStdString());
        App::instance().reset();
        unit.clearLog();
        prepare(Via::Demo);
        SwitchWindow *w = open(k, false);
        ASSERT_NE(w, nullptr);
        // A position click in demo, before Sequence Mode, which also must send nothing.
        positionButton(w, 1)->click();
        bool opened = false;
        // Polls every 10 ms for a visible sequence window and closes it. It must fire while
        // click() is still running, because it is stopped right after; otherwise opened stays
        // false.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget *t : QApplication::topLevelWidgets())
                if (qobject_cast<SequenceWindow *>(t) && t->isVisible()) {
                    opened = true;
                    t->close();
                }
        });
        closer.start(10);
        child<QPushButton>(w, QStringLiteral("Command3"))->click();
        closer.stop();
        EXPECT_TRUE(opened);
        // Checks HID reports specifically; nothingReceived() then checks every transport.
        EXPECT_EQ(hidOpcodes(), std::vector<int>{});
        EXPECT_TRUE(nothingReceived()) << "nothing reaches a unit";
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

TEST_F(SwitchWindowTest, FourPositionDemoModelAndDisconnect)
{
    prepare(Via::Demo);
    // With DemoAltSP4T set, the four-position demo shows the K2V model and Disconnect. After the
    // reset below, it shows USB-SP4T-71 without Disconnect.
    state().DemoAltSP4T = -1;
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(w, "ModelName"), QStringLiteral("K2V-1SP4T-71H"));
    EXPECT_TRUE(positionButton(w, 4)->isVisibleTo(w));

    App::instance().reset();
    prepare(Via::Demo);
    w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(w, "ModelName"), QStringLiteral("USB-SP4T-71"));
    EXPECT_FALSE(positionButton(w, 4)->isVisibleTo(w));
}

TEST_F(SwitchWindowTest, EthernetActivationShowsTheLinkInUse)
{
    prepare(Via::Http, QStringLiteral("K2V-1SP2T-71VH"));
    // The address the unit holds; the activation reads it over HTTP into the address box.
    unit.unitAddress = 17;
    SwitchWindow *w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    // The label pads the link text with three spaces on each side, and the port comes from the
    // rig's HTTP server.
    EXPECT_EQ(text(w, "LabelControl"),
              QStringLiteral("   Ethernet Control - HTTP - 127.0.0.1:") + http.portText() + QStringLiteral("   "));
    EXPECT_TRUE(child<QLabel>(w, QStringLiteral("LabelControl"))->isVisibleTo(w));
    EXPECT_FALSE(child(w, QStringLiteral("LabelFW"))->isVisibleTo(w));
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("AddressTextbox"))->text(), QStringLiteral("17"));
}

// Coming back from a message box or from another window's box is no activation;
// coming from another window of the program is.
TEST_F(SwitchWindowTest, ActivationOnlyFromAnotherWindow)
{
    prepare(Via::Http, QStringLiteral("K2V-1SP2T-71VH"));
    SwitchWindow *w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    // Counts ADD? queries over HTTP. open() cleared the log after the first activation, so each
    // later counted activation adds one.
    auto addressReads = [&] {
        const auto t = sent(SimTransport::Http);
        return std::count(t.begin(), t.end(), QStringLiteral("ADD?"));
    };
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == w; }));

    // The box deletes itself on close. It is closed before w is activated again, so no other
    // window of the program comes in between.
    auto *box = new QMessageBox(QMessageBox::NoIcon, QString(), QStringLiteral("Address successfully changed"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    box->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == box; }));
    box->close();
    w->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == w; }));
    settle();
    EXPECT_EQ(addressReads(), 0) << "back from a message box";

    // A plain top-level widget of the program; going to it and back must count as one activation.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &other; }));
    w->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == w; }));
    settle();
    EXPECT_EQ(addressReads(), 1) << "from another window of the program";
}

// --- the address frame ---

TEST_F(SwitchWindowTest, SetAddress)
{
    struct Row
    {
        const char *box;
        int written; // 0: refused
    };
    // Rows whose written value is 0 must be refused. The rounded rows expect 3.5 to become 4 and
    // 12.5 to become 12, as round-half-to-even would give.
    const Row rows[] = {{"0", 0}, {"256", 0}, {"abc", 0}, {"255", 255}, {"3.5", 4}, {"12.5", 12}};
    prepare(Via::Usb, QStringLiteral("USB-1SP8T-71H"));
    SwitchWindow *w = open(WindowKind::TestForm_1to8);
    ASSERT_NE(w, nullptr);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.box);
        unit.clearLog();
        dialogs.boxes.clear();
        // Reset to 9 before each row, so a refusal shows as the address staying 9.
        unit.unitAddress = 9;
        child<QLineEdit>(w, QStringLiteral("AddressTextbox"))->setText(QLatin1String(r.box));
        child<QPushButton>(w, QStringLiteral("SetAddressButton"))->click();
        // Both outcomes show exactly one OK box with no icon; only its text differs.
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].buttons, Dialogs::Buttons::Ok);
        EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::None);
        if (r.written == 0) {
            EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Address Value must be between 1 to 255"));
            EXPECT_TRUE(hidOpcodes().empty()) << "nothing written";
            EXPECT_EQ(unit.unitAddress, 9);
        } else {
            EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Address successfully changed"));
            EXPECT_EQ(unit.unitAddress, r.written);
        }
    }
}

TEST_F(SwitchWindowTest, SetAddressOverHttp)
{
    prepare(Via::Http, QStringLiteral("K2V-1SP4T-71H"));
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    child<QLineEdit>(w, QStringLiteral("AddressTextbox"))->setText(QStringLiteral("42"));
    child<QPushButton>(w, QStringLiteral("SetAddressButton"))->click();
    // open() cleared the log, so SetADD=42 must be the only command sent over HTTP.
    EXPECT_EQ(sent(SimTransport::Http), std::vector<QString>{QStringLiteral("SetADD=42")});
    EXPECT_EQ(unit.unitAddress, 42);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Address successfully changed")});
}

TEST_F(SwitchWindowTest, UnacknowledgedAddressShowsNothing)
{
    prepare(Via::Usb);
    SwitchWindow *w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    // The unit stays silent, and FakeTime ends the USB waits at once. An unacknowledged write must
    // show no box at all.
    unit.knobs.silent = true;
    FakeTime time; // the USB waits run out at once
    child<QLineEdit>(w, QStringLiteral("AddressTextbox"))->setText(QStringLiteral("5"));
    child<QPushButton>(w, QStringLiteral("SetAddressButton"))->click();
    EXPECT_TRUE(dialogs.boxes.empty());
}

// --- firmware label, closing ---

TEST_F(SwitchWindowTest, FirmwareLabel)
{
    prepare(Via::Demo);
    SwitchWindow *w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    WindowOpenings openings;
    // In demo, the label gives an information box and no firmware window.
    w->LabelFW_Click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Firmware Info/Upgrade is not avaliable in Demo Mode")});
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Information);
    EXPECT_FALSE(openings.contains(WindowKind::FirmwareInfoForm));

    App::instance().reset();
    prepare(Via::Usb);
    w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    // Cleared so the factory can see that the click itself sets the opener again.
    state().OpenerForm = nullptr;
    QWidget *shownOpener = nullptr;
    bool disabledMeanwhile = false;
    // Runs when the host creates the firmware window. It records the opener and whether w was
    // already disabled at that moment. The plain widget it returns never enables w again, hence
    // the last check.
    App::instance().setWindowFactory(WindowKind::FirmwareInfoForm, [&] {
        shownOpener = state().OpenerForm.data();
        disabledMeanwhile = !w->isEnabled();
        return new QWidget;
    });
    w->LabelFW_Click();
    EXPECT_EQ(shownOpener, w);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_FALSE(w->isEnabled()) << "the firmware window enables its opener again";
}

TEST_F(SwitchWindowTest, ClosingByTheUserEndsTheProgram)
{
    prepare(Via::Usb);
    SwitchWindow *w = open(WindowKind::TestForm_1to16);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(App::USB_Main().GetUSBConnectionStatus(), 1);
    // A close by the user must request one exit and disconnect USB.
    w->close();
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(App::USB_Main().GetUSBConnectionStatus(), 0) << "USB disconnected";
}

TEST_F(SwitchWindowTest, ClosingDuringARestartLeavesTheProgramRunning)
{
    prepare(Via::Http);
    SwitchWindow *w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    // Telnet marked open and a restart marked in progress. The close must neither end the program
    // nor send anything, and it must mark Telnet closed.
    App::ETR_Main().TelNetIsOpen = true;
    state().RestartInProgress = -1;
    w->close();
    EXPECT_EQ(exits.count(), 0);
    EXPECT_FALSE(App::ETR_Main().TelNetIsOpen) << "Telnet counts as closed";
    EXPECT_TRUE(nothingReceived()) << "nothing is sent";
}

// --- "Sequence Mode" ---

// A stand-in for a sequence window: the controls the single-switch windows
// write, and a record of them as the window closes.
struct SequenceStandIn
{
    QString model, serial;
    bool pcControl = false, pcEnabled = true, fastEnabled = true;
    bool openerPolled = true;
    int shown = 0;
};

void standIn(WindowKind kind, SequenceStandIn &rec, QWidget *opener, bool pumpsAtLoad = false)
{
    App::instance().setWindowFactory(kind, [&rec, opener, pumpsAtLoad] {
        auto *w = new SequenceSetupStandIn;
        // Runs events for 20 ms before the labels and checkboxes exist, as a load that walks the
        // USB bus would. The labels must still get their text.
        if (pumpsAtLoad) {
            // As a load that walks the USB bus: events run before the host holds the window.
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        auto *m = new QLabel(w);
        m->setObjectName(QStringLiteral("ModelName"));
        auto *s = new QLabel(w);
        s->setObjectName(QStringLiteral("SN"));
        auto *c2 = new QCheckBox(w);
        c2->setObjectName(QStringLiteral("Check2"));
        auto *c6 = new QCheckBox(w);
        c6->setObjectName(QStringLiteral("Check6"));
        ++rec.shown;
        QTimer::singleShot(50, w, [w, m, s, c2, c6, &rec, opener] {
            rec.model = m->text();
            rec.serial = s->text();
            rec.pcControl = c2->isChecked();
            rec.pcEnabled = c2->isEnabled();
            rec.fastEnabled = c6->isEnabled();
            rec.openerPolled = opener->findChild<QTimer *>(QStringLiteral("PSTimer"))->isActive();
            w->close();
        });
        return w;
    });
}

TEST_F(SwitchWindowTest, SequenceModeOfTheTwoPositionWindow)
{
    struct Row
    {
        const char *model;
        WindowKind window;
        bool labels;
        bool forced;
    };
    const Row rows[] = {
        {"K2V-1SP2T-71VH", WindowKind::SequenceForm1, true, false},
        {"NXS-1SP2T-58H", WindowKind::SequenceForm2, true, false},
        {"USB-1SP2T-E57", WindowKind::SequenceForm1, false, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.model);
        App::instance().reset();
        prepare(Via::Usb, QLatin1String(r.model));
        SwitchWindow *w = open(WindowKind::TestForm_1to2);
        ASSERT_NE(w, nullptr);
        SequenceStandIn rec;
        standIn(r.window, rec, w);
        // Changed after open(), so only the read after the sequence window closes can see it. The
        // log then holds exactly the query and the state sent again.
        unit.master().switchStates[QStringLiteral("SP2T")] = QStringLiteral("2");
        unit.clearLog();
        child<QPushButton>(w, QStringLiteral("Command3"))->click();
        ASSERT_EQ(rec.shown, 1);
        EXPECT_EQ(rec.model, r.labels ? QLatin1String(r.model) : QString());
        EXPECT_EQ(rec.serial, r.labels ? unit.master().serialNumber : QString());
        EXPECT_EQ(rec.pcControl, r.forced);
        EXPECT_EQ(rec.pcEnabled, !r.forced);
        EXPECT_EQ(rec.fastEnabled, !r.forced);
        EXPECT_FALSE(rec.openerPolled) << "no poll while the sequence window is open";
        // Afterwards the state is read back and shown (and sent again).
        EXPECT_EQ(sent(SimTransport::Hid),
                  (std::vector<QString>{QStringLiteral(":SP2T:STATE?"), QStringLiteral(":SP2T:State:2")}));
        EXPECT_EQ(markedPosition(w), 2);
        // The poll stopped while the sequence window was open must run again afterwards.
        EXPECT_TRUE(timer(w)->isActive());
    }
}

TEST_F(SwitchWindowTest, LabelsReachASequenceWindowWhoseLoadPumpsEvents)
{
    prepare(Via::Usb, QStringLiteral("NXS-1SP2T-58H"));
    SwitchWindow *w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    SequenceStandIn rec;
    standIn(WindowKind::SequenceForm2, rec, w, true);
    child<QPushButton>(w, QStringLiteral("Command3"))->click();
    ASSERT_EQ(rec.shown, 1);
    EXPECT_EQ(rec.model, QStringLiteral("NXS-1SP2T-58H"));
    EXPECT_EQ(rec.serial, unit.master().serialNumber);
}

TEST_F(SwitchWindowTest, SequenceModeOfTheFourPositionWindow)
{
    struct Row
    {
        int number;
        const char *firmware;
        bool opens;
        bool forced;
    };
    // Each row is a firmware number and text. 2/A2 is refused with an information box. 3/A2 opens
    // in forced mode. 3/A3 and 5/B1 open without forcing.
    const Row rows[] = {{2, "A2", false, false}, {3, "A2", true, true}, {3, "A3", true, false}, {5, "B1", true, false}};
    for (const Row &r : rows) {
        SCOPED_TRACE(std::to_string(r.number) + " " + r.firmware);
        App::instance().reset();
        dialogs.boxes.clear();
        prepare(Via::Usb, QStringLiteral("K2V-1SP4T-71H"));
        unit.firmwareNumber = r.number;
        unit.master().firmwareText = QLatin1String(r.firmware);
        SwitchWindow *w = open(WindowKind::TestForm_1to4);
        ASSERT_NE(w, nullptr);
        SequenceStandIn rec;
        standIn(WindowKind::SequenceForm1, rec, w);
        // Set after open(), so the read after the sequence window closes finds 3 and marks index
        // 2.
        unit.sp4tState = 3;
        w->Command3_Click();
        if (!r.opens) {
            EXPECT_EQ(rec.shown, 0);
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Sequence Mode is not supported in current firmware")});
            ASSERT_EQ(dialogs.boxes.size(), 1u);
            EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Information);
            continue;
        }
        EXPECT_EQ(rec.shown, 1);
        EXPECT_EQ(rec.model, QStringLiteral("K2V-1SP4T-71H"));
        EXPECT_EQ(rec.serial, unit.master().serialNumber);
        EXPECT_EQ(rec.pcControl, r.forced);
        EXPECT_EQ(rec.pcEnabled, !r.forced);
        EXPECT_EQ(markedPosition(w), 2) << "state 3 read back";
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

// After each sequence window the four-position window reads the unit's state
// and marks its position again (white, then its colour), and is drawn again.
// What the style keeps of the faces it drew stays as it was after the first
// openings, however many follow.
TEST_F(SwitchWindowTest, SequenceWindowsOpenedAgainAndAgainKeepNoNewButtonFaces)
{
    prepare(Via::Usb, QStringLiteral("K2V-1SP4T-71H"));
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    SequenceStandIn rec;
    standIn(WindowKind::SequenceForm1, rec, w);
    unit.sp4tState = 3;
    // Counts the palettes the style keeps. Three openings set the baseline; fifteen more must not
    // add to it.
    DrawnPalettes drawn;
    auto openings = [&](int n) {
        for (int i = 0; i < n; ++i) {
            child<QPushButton>(w, QStringLiteral("Command3"))->click();
            // Grabbing forces a paint, so each opening's button faces are actually drawn.
            w->grab();
        }
    };
    openings(3);
    const size_t afterFirst = drawn.count();
    EXPECT_GT(afterFirst, 0u);
    openings(15);
    EXPECT_EQ(rec.shown, 18);
    EXPECT_EQ(drawn.count(), afterFirst) << "a palette of its own for every opening";
    EXPECT_EQ(markedPosition(w), 2) << "state 3 read back";
}

// Each single-switch window opened again and again over its USB unit, each
// time loading the unit's state: what the style keeps of what it drew stays as
// it was after the first openings, however many follow.
TEST_F(SwitchWindowTest, SwitchWindowsOpenedAgainAndAgainKeepNoNewButtonFaces)
{
    const struct
    {
        WindowKind kind;
        const char *model;
    } rows[] = {{WindowKind::TestForm_1to2, "K2V-1SP2T-71VH"},
                {WindowKind::TestForm_1to4, "K2V-1SP4T-71H"},
                {WindowKind::TestForm_1to8, "USB-1SP8T-71H"},
                {WindowKind::TestForm_1to16, "USB-1SP16T-92H"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.model);
        prepare(Via::Usb, QString::fromLatin1(r.model));
        // Opens the window 8 times, unloading each one through App, and collects the palette
        // counts. The helper then checks that the counts stay steady across the openings.
        const std::vector<size_t> counts = palettesOverOpenings(
            8, [&]() -> QWidget * { return open(r.kind); }, [](QWidget *w) { App::instance().unload(w); });
        expectSteadyOverOpenings(counts, 8);
    }
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(SwitchWindowTest, SequenceModeInDemoForcesPcControl)
{
    prepare(Via::Demo);
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    SequenceStandIn rec;
    standIn(WindowKind::SequenceForm1, rec, w);
    w->Command3_Click();
    EXPECT_EQ(rec.shown, 1);
    // Demo forces PC control on the four-position sequence window.
    EXPECT_TRUE(rec.pcControl);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(SwitchWindowTest, SequenceModeOfTheLargerWindowsOpensTheSecondSequenceWindow)
{
    for (WindowKind k : {WindowKind::TestForm_1to8, WindowKind::TestForm_1to16}) {
        SCOPED_TRACE(windowKindName(k).toStdString());
        App::instance().reset();
        prepare(Via::Usb);
        SwitchWindow *w = open(k);
        ASSERT_NE(w, nullptr);
        SequenceStandIn rec;
        standIn(WindowKind::SequenceForm2, rec, w);
        child<QPushButton>(w, QStringLiteral("Command3"))->click();
        EXPECT_EQ(rec.shown, 1);
        // The eight- and sixteen-position windows open the second sequence window and write
        // neither labels nor the forced mode into it.
        EXPECT_TRUE(rec.model.isEmpty()) << "nothing is written into it";
        EXPECT_FALSE(rec.pcControl);
    }
}

// The text state queries answer into the window's one reply text: a query the
// unit leaves unanswered leaves it as it was, and the state it holds is lit
// and sent again.
TEST_F(SwitchWindowTest, AnUnansweredStateQueryLeavesTheReplyTextAsItWas)
{
    prepare(Via::Usb);
    unit.master().switchStates[QStringLiteral("SP8T")] = QStringLiteral("6");
    SwitchWindow *w = open(WindowKind::TestForm_1to8);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(markedPosition(w), 5) << "state 6 read at the load";
    SequenceStandIn rec;
    standIn(WindowKind::SequenceForm2, rec, w);
    // The unit ignores this query, so the reply text keeps "6" from the load. Index 5 stays
    // marked, and ":SP8T:State:6" is sent once again.
    unit.unansweredCommands.insert(QStringLiteral(":SP8T:STATE?"));
    unit.clearLog();
    child<QPushButton>(w, QStringLiteral("Command3"))->click();
    EXPECT_EQ(rec.shown, 1);
    EXPECT_EQ(markedPosition(w), 5) << "the state the reply text still holds";
    const std::vector<QString> sent = unit.texts(SimTransport::Hid);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), QStringLiteral(":SP8T:STATE?")), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), QStringLiteral(":SP8T:State:6")), 1);
}

TEST_F(SwitchWindowTest, SequenceModeWithoutTheSequenceWindowIsRequestedThroughTheHost)
{
    prepare(Via::Usb);
    SwitchWindow *w = open(WindowKind::TestForm_1to8);
    ASSERT_NE(w, nullptr);
    WindowOpenings openings;
    // An empty factory for SequenceForm2. The host still records the request, and the poll must be
    // running again after the click returns.
    openings.setFactory(WindowKind::SequenceForm2, {});
    child<QPushButton>(w, QStringLiteral("Command3"))->click();
    EXPECT_TRUE(openings.contains(WindowKind::SequenceForm2));
    EXPECT_TRUE(timer(w)->isActive());
}

} // namespace

namespace {

// With the program's own sequence window: the labels and the forced mode land
// in it once it is open, and the state is read back after it closes.
TEST_F(SwitchWindowTest, SequenceModeFillsTheSequenceWindow)
{
    prepare(Via::Usb, QStringLiteral("K2V-1SP4T-71H"));
    unit.firmwareNumber = 3;
    unit.master().firmwareText = QStringLiteral("A2");
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    QString model, serial;
    bool pc = false, pcEnabled = true, fastEnabled = true, found = false;
    // Reschedules itself every 20 ms until the real sequence window is visible with Check2
    // checked, so the forced mode has landed. It then records the controls and closes the window;
    // pc is therefore true whenever found is.
    std::function<void()> look = [&] {
        QWidget *s = App::instance().find(WindowKind::SequenceForm1);
        auto *c2 = s ? s->findChild<QCheckBox *>(QStringLiteral("Check2")) : nullptr;
        if (!s || !s->isVisible() || !c2 || !c2->isChecked()) {
            QTimer::singleShot(20, look);
            return;
        }
        found = true;
        model = s->findChild<QLabel *>(QStringLiteral("ModelName"))->text();
        serial = s->findChild<QLabel *>(QStringLiteral("SN"))->text();
        pc = c2->isChecked();
        pcEnabled = c2->isEnabled();
        fastEnabled = s->findChild<QCheckBox *>(QStringLiteral("Check6"))->isEnabled();
        s->close();
    };
    // Scheduled before the click, which only returns after the sequence window closes; look runs
    // inside that wait.
    QTimer::singleShot(20, look);
    // Read back after the sequence window closes: state 2 marks index 1.
    unit.sp4tState = 2;
    w->Command3_Click();
    ASSERT_TRUE(found);
    EXPECT_EQ(model, QStringLiteral("K2V-1SP4T-71H"));
    EXPECT_EQ(serial, unit.master().serialNumber);
    EXPECT_TRUE(pc);
    EXPECT_FALSE(pcEnabled);
    EXPECT_FALSE(fastEnabled);
    EXPECT_EQ(markedPosition(w), 1) << "state 2 read back";
    EXPECT_TRUE(timer(w)->isActive());
}

} // namespace

namespace {

// With the program's own firmware window: the window is disabled while it is
// open and enabled again when it closes.
TEST_F(SwitchWindowTest, FirmwareWindowDisablesTheWindowWhileOpen)
{
    prepare(Via::Usb);
    SwitchWindow *w = open(WindowKind::TestForm_1to8);
    ASSERT_NE(w, nullptr);
    // A click on the label, as the user gives it.
    QWidget *fw = child(w, QStringLiteral("LabelFW"));
    // A synthetic press and release at (3,3) inside the label, sent straight to it, reach the
    // label's click handling as a real click would.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), fw->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), fw->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fw, &press);
    QCoreApplication::sendEvent(fw, &release);
    // The open firmware window, found through the host. While it is up, w is disabled and is the
    // opener.
    QWidget *info = App::instance().find(WindowKind::FirmwareInfoForm);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(state().OpenerForm.data(), w);
    info->close();
    // w is enabled again after the firmware window closes, which may happen later, so the test
    // waits for it.
    EXPECT_TRUE(waitFor([&] { return w->isEnabled(); }));
    EXPECT_EQ(exits.count(), 0);
}

} // namespace
