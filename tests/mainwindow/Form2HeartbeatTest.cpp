/*
 * Tests the USB main window's heartbeat: ticks of the 300 ms Timer1 each send a connection check
 * and then ":Firmware?", and paint Label88 green for a usable answer and red otherwise. They also
 * cover the address button, the diagnostic and raw-command controls, and demo mode, which sends
 * nothing. Each test opens the window, clears the unit's log, drives ticks or clicks by hand, and
 * compares the HID opcodes and texts the simulated unit received. EventPump's hook lets a test run
 * code, often another tick, while the window pumps events during a longer exchange.
 */
#include "Form2TestSupport.h"

#include "devicelink/HidProtocol.h"
#include "platform/EventPump.h"
#include "support/gui/WindowOpenings.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMouseEvent>

#include <chrono>
#include <thread>

namespace {

// The indicator colours compared against: green for an answering unit, red for a failed or missing
// answer.
const QColor kGreen = bgr(0x00C000);
const QColor kRed = bgr(0x000000FF);

// Every test starts from a two-module chain (an SP2T and an SP8T) over USB; opening is left to
// each test, so demo tests can reset the app first.
class Form2HeartbeatTest : public Form2Test
{
protected:
    void SetUp() override
    {
        chainOf({QStringLiteral("USB-2SP2T-LFH"), QStringLiteral("USB-1SP8T-517H")});
        usbMode();
    }
    // Clears the hook even when an ASSERT ends a test early, so a lambda holding that test's
    // locals is never called from a later test.
    void TearDown() override { EventPump::setHook(nullptr); }
    QColor indicator() const { return background(label("Label88")); }
};

TEST_F(Form2HeartbeatTest, TheLoadStartsA300msHeartbeat)
{
    // The window is shown through the app so that its own load, not the test, starts Timer1.
    form = qobject_cast<Form2 *>(App::instance().showWindow(WindowKind::Form2));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(child<QTimer>(form, "Timer1")->interval(), 300);
    EXPECT_TRUE(child<QTimer>(form, "Timer1")->isActive());
    // The timer itself runs the ticks.
    unit.clearLog();
    // Waits on real timer ticks, not hand-driven ones; the timer is then stopped so it cannot fire
    // into the next test.
    EXPECT_TRUE(waitFor([&] { return hidTexts().count(QStringLiteral(":Firmware?")) >= 2; }));
    child<QTimer>(form, "Timer1")->stop();
}

TEST_F(Form2HeartbeatTest, EachTickChecksTheConnectionThenAsksTheFirmware)
{
    ASSERT_TRUE(open());
    unit.clearLog();
    tick();
    tick();
    // A tick is a Firmware opcode (the connection check) followed by a TextCommand carrying
    // ":Firmware?", so two ticks give these four in this order.
    EXPECT_EQ(opcodes(), (std::vector<int>{HidProtocol::Firmware, HidProtocol::TextCommand, HidProtocol::Firmware,
                                           HidProtocol::TextCommand}));
    EXPECT_EQ(hidTexts(), (QStringList{":Firmware?", ":Firmware?"}));
    EXPECT_EQ(indicator(), kGreen);
}

TEST_F(Form2HeartbeatTest, RedWhenUnpluggedOrAOneCharacterReplyGreenWhenBack)
{
    ASSERT_TRUE(open());
    hid.unplug(*dev);
    tick();
    EXPECT_EQ(indicator(), kRed);
    dev = &hid.plug(unit);
    tick();
    EXPECT_EQ(indicator(), kGreen);
    {
        auto l = unit.lock();
        // Changed under the unit's lock; a firmware reply of one character is taken as no answer
        // and turns the indicator red.
        unit.master().firmwareText = QStringLiteral("C");
    }
    tick();
    EXPECT_EQ(indicator(), kRed);
    EXPECT_EQ(text("Label88"), QStringLiteral("   USB Control   ")); // the caption never changes
}

// What the indicator's colour shows, a screen reader hears in its
// description; its name stays its caption, the link.
TEST_F(Form2HeartbeatTest, AReaderHearsTheConnectionState)
{
    // Returns an empty string when the label has no accessible interface, so the comparisons below
    // fail instead of dereferencing null.
    const auto heard = [this](QAccessible::Text t) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(label("Label88"));
        return a ? a->text(t) : QString();
    };
    const QString connected = QStringLiteral("Connected: the unit answers");
    ASSERT_TRUE(open());
    EXPECT_EQ(indicator(), kGreen);
    EXPECT_EQ(heard(QAccessible::Description), connected);
    EXPECT_EQ(heard(QAccessible::Name).trimmed(), QStringLiteral("USB Control"));
    hid.unplug(*dev);
    tick();
    EXPECT_EQ(indicator(), kRed);
    EXPECT_EQ(heard(QAccessible::Description), QStringLiteral("Not connected: the unit does not answer"));
    dev = &hid.plug(unit);
    tick();
    EXPECT_EQ(indicator(), kGreen);
    EXPECT_EQ(heard(QAccessible::Description), connected);

    // A third state: after a reset into demo mode the indicator has its own colour, and the
    // accessible name becomes "Demo Mode".
    App::instance().reset();
    demoMode(QStringLiteral("USB-2SP2T-LFH"), 0);
    ASSERT_TRUE(open());
    EXPECT_EQ(indicator(), bgr(0x00C0C0FF));
    EXPECT_EQ(heard(QAccessible::Description), QStringLiteral("No unit: demo mode"));
    EXPECT_EQ(heard(QAccessible::Name), QStringLiteral("Demo Mode"));
}

TEST_F(Form2HeartbeatTest, NoHeartbeatWhileTheSequenceWindowIsOpen)
{
    ASSERT_TRUE(open());
    child<QTimer>(form, "Timer1")->start();
    bool timerRanWhileOpen = true;
    QStringList sentWhileOpen;
    // The factory runs when Command20 opens the sequence window; it records whether Timer1 is
    // still active at that moment and clears the log so only what is sent while the window is open
    // remains.
    App::instance().setWindowFactory(WindowKind::SequenceForm2, [&] {
        auto *w = new QWidget;
        timerRanWhileOpen = child<QTimer>(form, "Timer1")->isActive();
        unit.clearLog();
        // The window stays open a while, then the user closes it.
        QTimer::singleShot(1000, w, [&, w] {
            sentWhileOpen = hidTexts();
            w->close();
        });
        return w;
    });
    click("Command20");
    EXPECT_FALSE(timerRanWhileOpen);
    EXPECT_FALSE(sentWhileOpen.contains(QStringLiteral(":Firmware?")));
    EXPECT_TRUE(child<QTimer>(form, "Timer1")->isActive());
    // After the window the selected module is read anew.
    EXPECT_EQ(hidTexts().mid(0, 2), (QStringList{":00:MN?", ":00:sn?"}));
    child<QTimer>(form, "Timer1")->stop();
}

TEST_F(Form2HeartbeatTest, ATickWhileTheLinkIsBusyIsSkipped)
{
    ASSERT_TRUE(open());
    // The unit was unplugged and is back: the next connect walks the bus and
    // lets window events run, and a tick arriving there finds m1 busy.
    hid.unplug(*dev);
    dev = &hid.plug(unit);
    unit.clearLog();
    int ticks = 0;
    // Each event pump during select(0)'s reconnect runs a tick; those ticks find the link busy, so
    // none of them sends ":Firmware?".
    EventPump::setHook([&] {
        ++ticks;
        tick();
    });
    select(0);
    EventPump::setHook(nullptr);
    EXPECT_GT(ticks, 0);
    EXPECT_FALSE(hidTexts().contains(QStringLiteral(":Firmware?")));
    EXPECT_EQ(indicator(), kGreen); // a skipped tick is no failed one
    EXPECT_EQ(hidTexts().value(0), QStringLiteral(":00:MN?")); // the selection itself went on
}

TEST_F(Form2HeartbeatTest, AFailedTickStartsTheNextOneAFullPeriodAfterIt_Deviation)
{
    // A unit that stops answering made each tick wait the link's whole time,
    // and the overdue timer ran the next at once: the window answered no one.
    ASSERT_TRUE(open());
    // Only ":Firmware?" is delayed: 450 ms exceeds the 300 ms period, so without a restart the
    // overdue timer would fire as soon as events run.
    unit.addTextHandler([](SimUnit &, int, const QString &c) -> std::optional<QString> {
        if (c != QLatin1String(":Firmware?"))
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(450)); // longer than the period
        return QStringLiteral("C");                                  // and no answer worth the name
    });
    int fired = 0;
    // Counts timeouts; zeroed after the failed tick so that only a timeout fired at once by
    // processEvents would count.
    QObject::connect(child<QTimer>(form, "Timer1"), &QTimer::timeout, form, [&] { ++fired; });
    child<QTimer>(form, "Timer1")->start();
    tick();
    EXPECT_EQ(indicator(), kRed);
    fired = 0;
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(child<QTimer>(form, "Timer1")->isActive());
    child<QTimer>(form, "Timer1")->stop();
}

TEST_F(Form2HeartbeatTest, DemoHeartbeatSendsNothing)
{
    App::instance().reset();
    demoMode(QStringLiteral("USB-2SP2T-LFH"), 0);
    ASSERT_TRUE(open());
    tick();
    // In demo mode a tick sends nothing at all, and the indicator keeps the demo colour.
    EXPECT_TRUE(unit.log.empty());
    EXPECT_EQ(indicator(), bgr(0x00C0C0FF));
}

TEST_F(Form2HeartbeatTest, AddressButtonChecksTheRangeAndWrites)
{
    ASSERT_TRUE(open());
    auto *box = child<QLineEdit>(form, "AddressTextbox");
    // "0" and "256" fall outside 1..255, and an empty box is refused the same way; 255 and 1, the
    // bounds, are then accepted and written.
    for (const char *bad : {"0", "256", ""}) {
        SCOPED_TRACE(bad);
        dialogs.boxes.clear();
        box->setText(QString::fromLatin1(bad));
        click("SetAddressButton");
        EXPECT_EQ(dialogs.texts(), QStringList{"Address Value must be between 1 to 255"});
    }
    for (int good : {255, 1}) {
        dialogs.boxes.clear();
        box->setText(QString::number(good));
        click("SetAddressButton");
        EXPECT_EQ(unit.unitAddress, good);
        EXPECT_EQ(dialogs.texts(), QStringList{"Address successfully changed"});
    }
}

TEST_F(Form2HeartbeatTest, DemoAddressButtonWritesNothing)
{
    // A demo chosen on the start window, and one accepted over USB with the unit plugged in.
    for (bool overUsb : {false, true}) {
        SCOPED_TRACE(overUsb ? "USB demo" : "demo");
        App::instance().reset();
        demoMode(QStringLiteral("USB-2SP2T-LFH"), 0);
        if (overUsb) {
            usbMode();
            // Switching to USB and then setting the demo state again covers a demo accepted with
            // the unit plugged in; no EEPROM write may reach it.
            state().DemoMode = -1;
        }
        ASSERT_TRUE(open());
        unit.clearLog();
        child<QLineEdit>(form, "AddressTextbox")->setText(QStringLiteral("9"));
        click("SetAddressButton");
        for (int op : opcodes())
            EXPECT_NE(op, HidProtocol::EepromWrite);
        // The unit's address stays at the 1 it started with.
        EXPECT_EQ(unit.unitAddress, 1);
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

TEST_F(Form2HeartbeatTest, ChildWindowsOpenWithTheWindowDisabled)
{
    ASSERT_TRUE(open());
    WindowOpenings openings;
    openings.setFactory(WindowKind::EthernetForm, [] { return new QWidget; });
    openings.setFactory(WindowKind::FirmwareInfoForm, [] { return new QWidget; });
    click("Ethernet_Command");
    EXPECT_TRUE(openings.contains(WindowKind::EthernetForm));
    EXPECT_FALSE(form->isEnabled());
    form->setEnabled(true); // as the settings window does when it closes
    // A press and a release at the same point inside LabelFW form a click, which opens the
    // firmware window and disables the form just as the Ethernet button did.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QWidget *fw = child(form, "LabelFW");
    QCoreApplication::sendEvent(fw, &press);
    QCoreApplication::sendEvent(fw, &release);
    EXPECT_TRUE(openings.contains(WindowKind::FirmwareInfoForm));
    EXPECT_FALSE(form->isEnabled());
    // The opener is recorded so the child window can find the form to enable again.
    EXPECT_EQ(state().OpenerForm.data(), form);
}

TEST_F(Form2HeartbeatTest, DiagnosticControls_Deviation)
{
    ASSERT_TRUE(open());
    unit.clearLog();
    click("Command1");
    // Command1 sends this fixed sequence of serial, model and LED commands, then asks the number
    // of slaves.
    EXPECT_EQ(hidTexts(), (QStringList{":00:sn?", ":02:sn?", ":00:mn?", ":01:mn?", ":00:led:1", ":01:led:1", ":02:led:1",
                                       ":00:Led:0", ":01:Led:0", ":00:SlavesNo?"}));
    unit.clearLog();
    child<QLineEdit>(form, "Text1")->setText(QStringLiteral("1"));
    click("Command3");
    EXPECT_EQ(hidTexts(), QStringList{":01:led:1"});
    EXPECT_TRUE(chain->ledOn(1));
    click("Command4");
    EXPECT_FALSE(chain->ledOn(1));

    // The module number is written with two digits; one that is no chain address is refused.
    unit.clearLog();
    // The module number is padded to two digits; no module answers at 07, so the empty reply is
    // what the box shows.
    child<QLineEdit>(form, "Text1")->setText(QStringLiteral("7"));
    click("Command3");
    EXPECT_EQ(hidTexts(), QStringList{":07:led:1"});
    EXPECT_EQ(dialogs.texts(), QStringList{QString()}); // unanswered: the reply, empty, is shown
    dialogs.boxes.clear();
    unit.clearLog();
    // A negative number is refused before anything is sent.
    child<QLineEdit>(form, "Text1")->setText(QStringLiteral("-5"));
    click("Command4");
    EXPECT_TRUE(hidTexts().isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{"Module No: must be a chain address from 0 to 99"});
    dialogs.boxes.clear();

    unit.clearLog();
    click("Command7");
    EXPECT_EQ(hidTexts(), QStringList{":01:SP2T:A:LABEL?"});
    EXPECT_EQ(text("LabelRet2"), QStringLiteral(":01:Illegal command"));
    // Operator text with control characters is refused, not sent.
    child<QLineEdit>(form, "Text2")->setText(QStringLiteral(":01:mn?\n:00:led:1"));
    unit.clearLog();
    click("Command6");
    EXPECT_TRUE(hidTexts().isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{"The command holds control characters and was not sent"});
}

TEST_F(Form2HeartbeatTest, RawCommandBoxesTellWhatTheyCannotSend_Deviation)
{
    ASSERT_TRUE(open());
    auto *text2 = child<QLineEdit>(form, "Text2");
    struct Case
    {
        QString text;
        QString message;
    };
    // The label prefix is 17 characters: with 52 more the text is 69 characters and is refused,
    // while the 45 below give 62 and go out in one report.
    const Case cases[] = {
        {QStringLiteral(":01:mn?\n:00:led:1"), QStringLiteral("The command holds control characters and was not sent")},
        {QStringLiteral(":01:SP2T:A:LABEL:") + QString(52, u'x'),
         QStringLiteral("The command is longer than 63 characters (one USB report) and was not sent")},
        {QStringLiteral(":01:SP2T:A:LABEL:a") + QChar(0x2028) + QStringLiteral("b"),
         QStringLiteral("The command holds the character U+2028, which cannot be sent, and was not sent")},
        {QStringLiteral(":01:SP2T:A:LABEL:") + QChar(0x0100),
         QStringLiteral("The command holds the character U+0100, which cannot be sent, and was not sent")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A reply of an earlier command stands in the label.
        text2->setText(QStringLiteral(":00:mn?"));
        click("Command6");
        ASSERT_EQ(text("LabelRet"), QStringLiteral(":00:USB-2SP2T-LFH"));
        dialogs.boxes.clear();
        unit.clearLog();
        text2->setText(c.text);
        click("Command6");
        EXPECT_TRUE(hidTexts().isEmpty());
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(text("LabelRet"), QString()); // no reply beside a text that was not sent
    }
    // A text of exactly one report goes out.
    text2->setText(QStringLiteral(":01:SP2T:A:LABEL:") + QString(45, u'x'));
    dialogs.boxes.clear();
    unit.clearLog();
    click("Command6");
    EXPECT_EQ(hidTexts().size(), 1);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(Form2HeartbeatTest, TheLedLoopPicksTheTransportOncePerClick)
{
    ASSERT_TRUE(open());
    unit.clearLog();
    int pumps = 0;
    std::vector<int> ops;
    // Counts every pump of the LED loop; the operations are taken before "Turn LED OFF" is
    // clicked, so they hold only the loop's own traffic.
    EventPump::setHook([&] {
        // One pass over the two modules pumps twice per module, then once more;
        // at the end of the first pass "Turn LED OFF" stops the loop.
        if (++pumps == 5) {
            ops = opcodes();
            click("Command4");
        }
    });
    click("Command5");
    EventPump::setHook(nullptr);
    ASSERT_EQ(pumps, 5);
    // One Firmware opcode over eight LED and read commands shows the transport was chosen once for
    // the click, not once per command.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), int(HidProtocol::Firmware)), 1); // one connect check, at the start
    EXPECT_EQ(hidTexts().mid(0, 8), (QStringList{":00:led:1", ":00:mn?", ":00:led:0", ":00:sn?", ":01:led:1",
                                                ":01:mn?", ":01:led:0", ":01:sn?"}));
}

TEST_F(Form2HeartbeatTest, DemoDiagnosticsSendNothing)
{
    App::instance().reset();
    demoMode(QStringLiteral("USB-2SP2T-LFH"), 0);
    ASSERT_TRUE(open());
    // Every diagnostic button is pressed in demo mode: nothing reaches the unit, no box appears,
    // and no beep sounds.
    for (const char *b : {"Command1", "Command15", "Command3", "Command4", "Command5", "Command6", "Command7",
                          "Command8", "Command9"})
        click(QString::fromLatin1(b));
    EXPECT_TRUE(unit.log.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(dialogs.beeps, 0);
}

} // namespace
