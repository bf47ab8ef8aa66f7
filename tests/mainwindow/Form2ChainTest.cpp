/*
 * Tests the main control window's load of a daisy chain and what it shows and sends. Over USB, a
 * master and two slaves are enumerated in a fixed order and each module selection sends its
 * commands in a fixed order. In demo mode a made-up chain is listed and nothing reaches a plugged
 * unit. Damaged firmware, an unreadable or very large slave count, a silent slave and an
 * unanswered command each show a stated result. Each test builds the chain with chainOf, picks USB
 * or demo mode, opens the window, then compares the sim unit's log (hidTexts, opcodes) and the
 * window's controls with fixed texts. Tests that open the window more than once reset App first,
 * so each opening starts from a fresh window.
 */
#include "Form2TestSupport.h"

#include "devicelink/HidProtocol.h"
#include "host/MainWindowView.h"

#include <QComboBox>
#include <QLineEdit>

#include "startup/StartForm.h"
#include "support/gui/WindowOpenings.h"

namespace {

// The master first, then its two slaves; the expected listings give them the serial numbers
// 11605280000, 11605280001 and 11605280002, by address.
const QStringList kChain = {QStringLiteral("USB-4SP2T-517H"), QStringLiteral("USB-1SP16T-92H"),
                            QStringLiteral("USB-2SP2T-LFH")};

// What one module selection of the 4SP2T master sends: identity, four read-backs, four probes.
QStringList selectionOf4Sp2t(const QString &nn)
{
    // For "00" this gives ten texts: ":00:MN?", ":00:sn?", four ":00:SP2T:x:State?" read-backs for
    // A to D, then the power-up probe four times.
    QStringList out = {":" + nn + ":MN?", ":" + nn + ":sn?"};
    for (const char *s : {"A", "B", "C", "D"})
        out << ":" + nn + ":SP2T:" + s + ":State?";
    // The probe text is the same each time, so the expected list holds it four times, not once per
    // distinct command.
    for (int i = 0; i < 4; ++i)
        out << ":" + nn + ":ONPOWERUP:STATE?";
    return out;
}

TEST_F(Form2Test, UsbMasterWithTwoSlavesEnumeratesInOrder)
{
    chainOf(kChain);
    // The address set on the unit is what AddressTextbox must show afterwards ("7").
    unit.unitAddress = 7;
    usbMode();
    ASSERT_TRUE(open());

    // Master identity, address assignment and slave count, then each of the three modules' model
    // and serial: ten texts before the two selections, thirty in all.
    QStringList expected = {":mn?",    ":sn?",    ":ASSIGNADDRESSES", ":NumberOfSlaves?", ":00:MN?",
                            ":00:SN?", ":01:MN?", ":01:SN?",          ":02:MN?",          ":02:SN?"};
    // The enumeration selects the first line, and the load selects it once more.
    expected << selectionOf4Sp2t("00") << selectionOf4Sp2t("00");
    EXPECT_EQ(hidTexts(), expected);

    EXPECT_EQ(lines(), (QStringList{"  00    USB-4SP2T-517H    11605280000", "  01    USB-1SP16T-92H    11605280001",
                                    "  02    USB-2SP2T-LFH     11605280002"}));
    EXPECT_EQ(text("Label1_2"), QStringLiteral("USB-4SP2T-517H"));
    EXPECT_EQ(text("Label1_4"), QStringLiteral("11605280000"));
    // The count shown is the master plus its two slaves.
    EXPECT_EQ(text("Label1_6"), QStringLiteral("3"));
    EXPECT_EQ(text("LabelSM"), QStringLiteral("USB-4SP2T-517H"));
    EXPECT_EQ(text("LabelSN"), QStringLiteral("11605280000"));
    EXPECT_EQ(text("Label29"), QStringLiteral("00"));
    EXPECT_EQ(text("Label88"), QStringLiteral("   USB Control   "));
    EXPECT_EQ(background(label("Label88")), bgr(0x00C000));
    EXPECT_EQ(child<QLineEdit>(form, "AddressTextbox")->text(), QStringLiteral("7"));
    EXPECT_EQ(state().Form2InUse, -1);
    EXPECT_FALSE(button("Ethernet_Command")->isVisibleTo(form));
    EXPECT_EQ(list()->font().family(), QStringLiteral("Courier New"));
    // The width is given in the window's own units through tw, not in pixels.
    EXPECT_EQ(form->width(), tw(11500));
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(exits.count(), 0);
}

// The log is cleared after the load, so only the one selection's exchanges are compared.
TEST_F(Form2Test, ASelectionOverUsbConnectsBeforeEachCommand)
{
    chainOf(kChain);
    usbMode();
    ASSERT_TRUE(open());
    unit.clearLog();
    select(0);
    // Nineteen exchanges: each read-back and probe prepares the path (the
    // connected object asks the unit's firmware) before its own command.
    const int fw = HidProtocol::Firmware, text = HidProtocol::TextCommand;
    // The two identity texts share one Firmware exchange in front; each of the other eight texts
    // gets its own, so 1 + 2 + 8 × 2 = 19 opcodes.
    EXPECT_EQ(opcodes(), (std::vector<int>{fw, text, text, fw, text, fw, text, fw, text, fw, text, fw, text, fw, text,
                                           fw, text, fw, text}));
    EXPECT_EQ(hidTexts(), selectionOf4Sp2t("00"));
}

TEST_F(Form2Test, DemoChainListsTwentyFiveModulesAndSendsNothing)
{
    // The plugged chain shows that demo mode ignores a unit that is really there.
    chainOf(kChain); // plugged, but a demo never speaks to it
    // Twenty-four slaves plus the master give the 25 lines; serials are 12345 followed by the
    // four-digit address, e.g. "123450003" for 03.
    demoMode(QStringLiteral("USB-4SP2T-517H"), 24);
    ASSERT_TRUE(open());
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 25);
    EXPECT_EQ(l[0], QStringLiteral("  00    USB-4SP2T-517H    123450000"));
    // Modules 3, 9, 15 and 21, every sixth from 3, must be the 1SP16T model.
    for (int n : {3, 9, 15, 21})
        EXPECT_EQ(l[n].mid(8, 14), QStringLiteral("USB-1SP16T-92H")) << n;
    EXPECT_EQ(l[3], QStringLiteral("  03    USB-1SP16T-92H    123450003"));
    EXPECT_EQ(l[24], QStringLiteral("  24    USB-4SP2T-517H    123450024"));
    EXPECT_EQ(text("Label1_2"), QStringLiteral("Demo Mode"));
    EXPECT_EQ(text("Label1_4"), QStringLiteral("123450000"));
    EXPECT_EQ(text("Label1_6"), QStringLiteral("25"));
    EXPECT_EQ(text("Label88"), QStringLiteral("Demo Mode"));
    EXPECT_EQ(background(label("Label88")), bgr(0x00C0C0FF));
    // The demo selection reads every shown panel as position 1.
    EXPECT_EQ(text("Label6"), QStringLiteral("COM -> 1"));
    EXPECT_EQ(lit("Command10", 2), std::vector<int>{0});
    select(3);
    EXPECT_EQ(text("LabelSM"), QStringLiteral("USB-1SP16T-92H"));
    EXPECT_EQ(text("LabelSN"), QStringLiteral("123450003"));
    EXPECT_TRUE(frame("Frame5")->isVisibleTo(form));
    EXPECT_EQ(text("Label39"), QStringLiteral("COM -> 1"));
    // A heartbeat tick must neither change the demo colour nor talk to the unit, nor enumerate the
    // HID bus.
    tick();
    EXPECT_EQ(background(label("Label88")), bgr(0x00C0C0FF));
    EXPECT_TRUE(unit.log.empty());
    EXPECT_EQ(hid.enumerations(), 0);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// No unit answers the master serial number, so the window offers a demo.
TEST_F(Form2Test, NoUnitAsksForDemoModeAndNoEndsTheProgram)
{
    usbMode();
    state().MasterSN = QStringLiteral("11605280000");
    dialogs.answer(Dialogs::Answer::No);
    ASSERT_TRUE(open());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Run Demo Mode ?"));
    EXPECT_EQ(dialogs.boxes[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Question);
    // The No answer records one program end, yet the window still shows it is in demo mode.
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(text("Label88"), QStringLiteral("Demo Mode"));
    EXPECT_EQ(background(label("Label88")), bgr(0x00C0C0FF));
}

TEST_F(Form2Test, YesToDemoModeListsTheDemoChainAndAReconnectKeepsIt)
{
    usbMode();
    state().MasterSN = QStringLiteral("11605280000");
    state().DemoModel = QStringLiteral("USB-2SP2T-LFH");
    dialogs.answer(Dialogs::Answer::Yes);
    ASSERT_TRUE(open());
    // Accepting the demo sets DemoMode to -1, and the one-line chain comes from DemoModel.
    EXPECT_EQ(state().DemoMode, -1);
    EXPECT_EQ(lines(), QStringList{"  00    USB-2SP2T-LFH     123450000"});
    // The unit comes back: green, but the window stays in demo mode.
    chainOf(kChain);
    // The reconnect turns the status green, but the list, the box count and the sent texts stay as
    // they were.
    click("Command2");
    EXPECT_EQ(background(label("Label88")), bgr(0x00C000));
    EXPECT_EQ(lines(), QStringList{"  00    USB-2SP2T-LFH     123450000"});
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(hidTexts().isEmpty());
}

// A demo accepted over USB, the unit plugged in again: a click on a demo
// line, a panel click, a heartbeat tick and the sequence window opened and
// closed read nothing from the unit either (no connect, no identity, no firmware).
TEST_F(Form2Test, AUsbDemoSendsNothingToTheUnitPluggedInAgain_Deviation)
{
    usbMode();
    state().MasterSN = QStringLiteral("11605280000");
    state().DemoModel = QStringLiteral("USB-2SP2T-LFH");
    dialogs.answer(Dialogs::Answer::Yes);
    ASSERT_TRUE(open());
    ASSERT_EQ(state().DemoMode, -1);
    chainOf(kChain);
    // The log is cleared only after the chain is plugged, so any later exchange would show in
    // opcodes.
    unit.clearLog();

    select(0);
    EXPECT_EQ(text("LabelSM"), QStringLiteral("USB-2SP2T-LFH"));
    EXPECT_EQ(text("LabelSN"), QStringLiteral("123450000"));
    EXPECT_EQ(opcodes(), std::vector<int>{}) << "the line click";
    click("Command10_1");
    EXPECT_EQ(lit("Command10", 2), std::vector<int>{1}) << "the demo draws the click";
    tick();
    EXPECT_EQ(opcodes(), std::vector<int>{}) << "a panel click and a tick";

    // The sequence window, opened and closed by the user.
    bool opened = false;
    // click returns only once the sequence window is closed, so this 10 ms timer closes it from
    // inside that wait and notes that it was seen visible.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *w = WindowHost::get().find(WindowKind::SequenceForm2); w && w->isVisible()) {
            opened = true;
            w->close();
        }
    });
    closer.start(10);
    click("Command20");
    closer.stop();
    EXPECT_TRUE(opened);
    EXPECT_EQ(opcodes(), std::vector<int>{}) << "the sequence window";
    EXPECT_EQ(text("LabelSM"), QStringLiteral("USB-2SP2T-LFH")) << "the demo line is selected anew";
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(Form2Test, DamagedFirmwareOffersTheRecoveryAndStopsTheLoad)
{
    // The same load runs with No, then with Yes; the window is reset between them, so each answer
    // gets its own box.
    for (Dialogs::Answer a : {Dialogs::Answer::No, Dialogs::Answer::Yes}) {
        SCOPED_TRACE(a == Dialogs::Answer::Yes ? "Yes" : "No");
        App::instance().reset();
        unit.clearLog();
        dialogs.boxes.clear();
        // The chain is built once, while dev is not yet set; the master's serial "FN" is what
        // makes the load report damaged firmware.
        if (!dev) {
            chainOf(kChain);
            unit.master().serialNumber = QStringLiteral("FN");
        }
        usbMode();
        dialogs.answer(a);
        WindowOpenings openings;
        ASSERT_TRUE(open());
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Firmware of current unit appears to be damaged  - Do you "
                                                        "want to Recover the firmware? "));
        EXPECT_EQ(dialogs.boxes[0].buttons, Dialogs::Buttons::YesNo);
        // A Yes costs one more beep than a No.
        EXPECT_EQ(dialogs.beeps, a == Dialogs::Answer::Yes ? 2 : 1);
        EXPECT_EQ(state().FirmwareRecovery, -1);
        EXPECT_TRUE(hidTexts().isEmpty()); // no enumeration
        EXPECT_TRUE(lines().isEmpty());
        EXPECT_EQ(text("Label88"), QStringLiteral("Connected"));
        EXPECT_EQ(text("Label1_2"), QStringLiteral("Model Name:"));
        // Only a Yes opens the firmware window; with either answer the load stops before any
        // enumeration and the window stays enabled.
        EXPECT_EQ(openings.contains(WindowKind::FirmwareInfoForm), a == Dialogs::Answer::Yes);
        EXPECT_TRUE(form->isEnabled());
    }
}

TEST_F(Form2Test, SlaveCountIsReadStrictlyAndClamped_Deviation)
{
    chainOf({QStringLiteral("USB-2SP2T-LFH")});
    usbMode();
    struct Case
    {
        const char *reply;
        // What "Existing Modules" shows.
        int counted; // what "Existing Modules" shows
        const char *message;
    };
    // A count of 100 lists the master alone here: slave 01 is not there, and ends the list.
    const Case cases[] = {
        {"garbage", 1, "The number of slave modules could not be read - only the master is listed"},
        {"100000000000000000000", 100, "Module 01 does not answer - the modules from 01 on are not listed"},
        {"0", 1, nullptr},
    };
    // Shared between the handler and the loop, so each case changes the reply the
    // already-installed handler gives.
    auto reply = std::make_shared<QString>();
    // Only the master's count query is answered here; std::nullopt leaves every other command to
    // the unit's usual replies.
    unit.addTextHandler([reply](SimUnit &, int m, const QString &cmd) -> std::optional<QString> {
        if (m == 0 && cmd == QLatin1String(":NumberOfSlaves?"))
            return *reply;
        return std::nullopt;
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        App::instance().reset();
        dialogs.boxes.clear();
        *reply = QString::fromLatin1(c.reply);
        usbMode();
        ASSERT_TRUE(open());
        EXPECT_EQ(text("Label1_6"), QString::number(c.counted));
        EXPECT_EQ(lines(), QStringList{"  00    USB-2SP2T-LFH     11605280000"});
        // Exactly one exclamation box for a bad count, none for a valid one.
        ASSERT_EQ(dialogs.boxes.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(dialogs.boxes[0].text, QString::fromLatin1(c.message));
            EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Exclamation);
        }
    }
}

TEST_F(Form2Test, AFailedExchangeShowsNoValueNotThePreviousReply)
{
    // Over USB a failed exchange once left the reply of the command before it:
    // a serial number that failed showed the model name.
    chainOf(kChain);
    usbMode();
    // The master's serial, slave 01's serial and switch B's read-back on the master each go
    // unanswered.
    unit.unansweredCommands = {QStringLiteral(":sn?"), QStringLiteral(":01:SN?"), QStringLiteral(":00:SP2T:B:State?")};
    ASSERT_TRUE(open());
    EXPECT_EQ(text("Label1_2"), QStringLiteral("USB-4SP2T-517H"));
    // The unanswered serial leaves the label empty instead of repeating the model name just read.
    EXPECT_EQ(text("Label1_4"), QString());
    EXPECT_EQ(lines().value(1), QStringLiteral("  01    USB-1SP16T-92H    "));
    // The read-back after a click shows nothing and lights nothing.
    click("Command11_1");
    EXPECT_EQ(text("Label10"), QStringLiteral("OK"));
    EXPECT_EQ(text("Label11"), QStringLiteral("COM -> "));
    EXPECT_TRUE(lit("Command11", 2).empty());
}

TEST_F(Form2Test, ASilentSlaveEndsTheListWithTheModulesReadSoFar_Deviation)
{
    // The master counts five slaves, but only two are there: each missing one
    // once cost the link's whole wait twice (16 s over HTTP).
    chainOf(kChain);
    usbMode();
    // The master claims five slaves while only two are plugged.
    unit.addTextHandler([](SimUnit &, int m, const QString &cmd) -> std::optional<QString> {
        if (m == 0 && cmd == QLatin1String(":NumberOfSlaves?"))
            return QStringLiteral("5");
        return std::nullopt;
    });
    ASSERT_TRUE(open());
    const QStringList sent = hidTexts();
    // From index 4, after identity, assignment and count, the load asks 00 to 03 and stops at the
    // first one that does not answer.
    EXPECT_EQ(sent.mid(4, 8), (QStringList{":00:MN?", ":00:SN?", ":01:MN?", ":01:SN?", ":02:MN?", ":02:SN?", ":03:MN?",
                                           ":03:SN?"}));
    EXPECT_FALSE(sent.contains(QStringLiteral(":04:MN?")));
    EXPECT_EQ(lines().size(), 3);
    // Five slaves plus the master: the count shown is the claimed one, not the three listed.
    EXPECT_EQ(text("Label1_6"), QStringLiteral("6")); // what the master counted
    EXPECT_EQ(dialogs.texts(), QStringList{"Module 03 does not answer - the modules from 03 on are not listed"});
    EXPECT_EQ(text("Label29"), QStringLiteral("00")); // the master is selected all the same
}

TEST_F(Form2Test, TheEnumerationPauses3msAfterAssigningTheAddresses)
{
    // A sleeper that notes each pause with the last command the unit had received then.
    struct NotingSleeper : Sleeper
    {
        // Installs itself as the sleeper for its whole lifetime and puts back the one it wraps on
        // destruction, so it must live until the window has opened.
        NotingSleeper(const SimUnit &u, Sleeper &n) : unit(u), next(n) { Sleeper::set(this); }
        ~NotingSleeper() override { Sleeper::set(&next); }
        void sleepMs(int ms) override
        {
            const std::vector<QString> t = unit.texts(SimTransport::Hid);
            pauses.emplace_back(ms, t.empty() ? QString() : t.back());
            // Each pause is passed on, so fake time still advances as it would without the note.
            next.sleepMs(ms);
        }
        const SimUnit &unit;
        Sleeper &next;
        std::vector<std::pair<int, QString>> pauses;
    };
    chainOf(kChain);
    usbMode();
    NotingSleeper sleeper(unit, time);
    ASSERT_TRUE(open());
    const std::vector<std::pair<int, QString>> expected = {{3, QStringLiteral(":ASSIGNADDRESSES")}};
    std::vector<std::pair<int, QString>> afterAssign;
    // Only pauses taken while the assignment was the unit's last text count; exactly one, of 3 ms,
    // is expected.
    for (const auto &p : sleeper.pauses)
        if (p.second == QLatin1String(":ASSIGNADDRESSES"))
            afterAssign.push_back(p);
    EXPECT_EQ(afterAssign, expected);
    // The count query follows the assignment directly, with no other text between them.
    EXPECT_EQ(hidTexts().mid(2, 2), (QStringList{":ASSIGNADDRESSES", ":NumberOfSlaves?"}));
}

TEST_F(Form2Test, ALoadDuringAFirmwareRecoveryEndsBeforeTheEnumeration)
{
    chainOf(kChain);
    usbMode();
    state().FirmwareRecovery = -1;
    ASSERT_TRUE(open());
    EXPECT_TRUE(hidTexts().isEmpty());
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(text("Label88"), QStringLiteral("Connected"));
    EXPECT_EQ(text("Label1_2"), QStringLiteral("Model Name:"));
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(Form2Test, ClosingEndsTheProgramUnlessARestartIsUnderWay)
{
    chainOf(kChain);
    usbMode();
    ASSERT_TRUE(open());
    ASSERT_NE(WindowHost::get().mainWindow(), nullptr);
    {
        // The firmware window's checks use the window's own object: none of
        // the shared ones, and connected by the load to the master.
        USB_Control &usb = WindowHost::get().mainWindow()->usb();
        // The window's USB object is neither of the two shared ones, yet the load has connected it
        // to the master.
        EXPECT_NE(&usb, &WindowHost::get().USB_Main());
        EXPECT_NE(&usb, &WindowHost::get().USB_FW());
        EXPECT_EQ(usb.GetUSBConnectionStatus(), 1);
        QString sn;
        usb.Read_SN(sn);
        EXPECT_EQ(sn, QStringLiteral("11605280000"));
    }
    // With a restart under way, closing the window must not end the program.
    state().RestartInProgress = -1;
    QPointer<Form2> f(form);
    form->close();
    EXPECT_EQ(exits.count(), 0);
    // Deletion waits for the outermost event loop, which a test does not run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(WindowHost::get().mainWindow(), nullptr); // its USB object gone with its window
    state().RestartInProgress = 0;
    // Reopened with no restart under way, the next close records exactly one program end.
    ASSERT_TRUE(open());
    form->close();
    EXPECT_EQ(exits.count(), 1);
}

} // namespace

namespace {

TEST_F(Form2Test, OpenedByTheStartWindowOverUsbTakesTheChosenSerialNumber)
{
    chainOf(kChain);
    App::instance().showWindow(WindowKind::StartForm);
    StartForm *start = App::instance().startForm();
    ASSERT_NE(start, nullptr);
    child<QPushButton>(start, "Command3")->click();
    form = findWindow<Form2>(WindowHost::get(), WindowKind::Form2);
    ASSERT_NE(form, nullptr);
    // Stopping the heartbeat keeps its ticks from adding exchanges while the results are read.
    child<QTimer>(form, "Timer1")->stop();
    EXPECT_EQ(state().MasterSN, QStringLiteral("11605280000"));
    EXPECT_EQ(form->windowTitle(), start->windowTitle());
    EXPECT_EQ(lines().size(), 3);
    EXPECT_EQ(form->masterSerialNumber(), QStringLiteral("11605280000"));
    EXPECT_EQ(form->selectedModelName(), QStringLiteral("USB-4SP2T-517H"));
    EXPECT_EQ(form->selectedAddressText(), QStringLiteral("00"));
    EXPECT_FALSE(start->isVisible());
}

TEST_F(Form2Test, TheStartWindowsDaisyChainDemo)
{
    App::instance().showWindow(WindowKind::StartForm);
    StartForm *start = App::instance().startForm();
    ASSERT_NE(start, nullptr);
    // Picking the daisy-chain entry before Command4 starts the 25-line demo chain.
    child<QComboBox>(start, "DemoList")->setCurrentText(QStringLiteral("Daisy-chain configuration"));
    child<QPushButton>(start, "Command4")->click();
    form = findWindow<Form2>(WindowHost::get(), WindowKind::Form2);
    ASSERT_NE(form, nullptr);
    child<QTimer>(form, "Timer1")->stop();
    EXPECT_EQ(lines().size(), 25);
    EXPECT_EQ(lines().value(0), QStringLiteral("  00    USB-4SP2T-517H    123450000"));
    // The one enumeration is the start window's own serial list; the main window's demo load adds
    // none.
    EXPECT_EQ(hid.enumerations(), 1); // the start window's own serial list, nothing from the main window
}

} // namespace
