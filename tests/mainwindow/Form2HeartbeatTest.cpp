#include "Form2TestSupport.h"

#include "devicelink/HidProtocol.h"
#include "platform/EventPump.h"

#include <QLineEdit>
#include <QMouseEvent>

namespace {

const QColor kGreen = bgr(0x00C000);
const QColor kRed = bgr(0x000000FF);

class Form2HeartbeatTest : public Form2Test
{
protected:
    void SetUp() override
    {
        chainOf({QStringLiteral("USB-2SP2T-LFH"), QStringLiteral("USB-1SP8T-517H")});
        usbMode();
    }
    void TearDown() override { EventPump::setHook(nullptr); }
    QColor indicator() const { return background(label("Label88")); }
    bool requested(WindowKind k) const
    {
        for (const auto &r : App::instance().windowRequests())
            if (r.kind == k)
                return true;
        return false;
    }
};

TEST_F(Form2HeartbeatTest, TheLoadStartsA300msHeartbeat)
{
    form = qobject_cast<Form2 *>(App::instance().showWindow(WindowKind::Form2));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Timer1->interval(), 300);
    EXPECT_TRUE(form->Timer1->isActive());
    // The timer itself runs the ticks.
    unit.clearLog();
    EXPECT_TRUE(waitFor([&] { return hidTexts().count(QStringLiteral(":Firmware?")) >= 2; }));
    form->Timer1->stop();
}

TEST_F(Form2HeartbeatTest, EachTickChecksTheConnectionThenAsksTheFirmware)
{
    ASSERT_TRUE(open());
    unit.clearLog();
    tick();
    tick();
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
        unit.master().firmwareText = QStringLiteral("C");
    }
    tick();
    EXPECT_EQ(indicator(), kRed);
    EXPECT_EQ(text("Label88"), QStringLiteral("   USB Control   ")); // the caption never changes
}

TEST_F(Form2HeartbeatTest, NoHeartbeatWhileTheSequenceWindowIsOpen)
{
    ASSERT_TRUE(open());
    form->Timer1->start();
    bool timerRanWhileOpen = true;
    QStringList sentWhileOpen;
    App::instance().setWindowFactory(WindowKind::SequenceForm2, [&] {
        auto *w = new QWidget;
        timerRanWhileOpen = form->Timer1->isActive();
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
    EXPECT_TRUE(form->Timer1->isActive());
    // After the window the selected module is read anew.
    EXPECT_EQ(hidTexts().mid(0, 2), (QStringList{":00:MN?", ":00:sn?"}));
    form->Timer1->stop();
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
    EventPump::setHook([&] {
        ++ticks;
        tick();
    });
    select(0);
    EventPump::setHook(nullptr);
    EXPECT_GT(ticks, 0);
    EXPECT_FALSE(hidTexts().contains(QStringLiteral(":Firmware?")));
    EXPECT_EQ(hidTexts().value(0), QStringLiteral(":00:MN?")); // the selection itself went on
}

TEST_F(Form2HeartbeatTest, DemoHeartbeatSendsNothing)
{
    App::instance().reset();
    demoMode(QStringLiteral("USB-2SP2T-LFH"), 0);
    ASSERT_TRUE(open());
    tick();
    EXPECT_TRUE(unit.log.empty());
    EXPECT_EQ(indicator(), bgr(0x00C0C0FF));
}

TEST_F(Form2HeartbeatTest, AddressButtonChecksTheRangeAndWrites)
{
    ASSERT_TRUE(open());
    auto *box = child<QLineEdit>(form, "AddressTextbox");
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
    App::instance().reset();
    demoMode(QStringLiteral("USB-2SP2T-LFH"), 0);
    ASSERT_TRUE(open());
    child<QLineEdit>(form, "AddressTextbox")->setText(QStringLiteral("9"));
    click("SetAddressButton");
    EXPECT_TRUE(unit.log.empty());
    EXPECT_EQ(unit.unitAddress, 1);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(Form2HeartbeatTest, ChildWindowsOpenWithTheWindowDisabled)
{
    ASSERT_TRUE(open());
    App::instance().setWindowFactory(WindowKind::EthernetForm, [] { return new QWidget; });
    App::instance().setWindowFactory(WindowKind::FirmwareInfoForm, [] { return new QWidget; });
    click("Ethernet_Command");
    EXPECT_TRUE(requested(WindowKind::EthernetForm));
    EXPECT_FALSE(form->isEnabled());
    form->setEnabled(true); // as the settings window does when it closes
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QLabel *fw = label("LabelFW");
    QCoreApplication::sendEvent(fw, &press);
    QCoreApplication::sendEvent(fw, &release);
    EXPECT_TRUE(requested(WindowKind::FirmwareInfoForm));
    EXPECT_FALSE(form->isEnabled());
    EXPECT_EQ(state().OpenerForm.data(), form);
}

TEST_F(Form2HeartbeatTest, DiagnosticControls)
{
    ASSERT_TRUE(open());
    unit.clearLog();
    click("Command1");
    EXPECT_EQ(hidTexts(), (QStringList{":00:sn?", ":02:sn?", ":00:mn?", ":01:mn?", ":00:led:1", ":01:led:1", ":02:led:1",
                                       ":00:Led:0", ":01:Led:0", ":00:SlavesNo?"}));
    unit.clearLog();
    child<QLineEdit>(form, "Text1")->setText(QStringLiteral("1"));
    click("Command3");
    EXPECT_EQ(hidTexts(), QStringList{":01:led:1"});
    EXPECT_TRUE(chain->ledOn(1));
    click("Command4");
    EXPECT_FALSE(chain->ledOn(1));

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

TEST_F(Form2HeartbeatTest, DemoDiagnosticsSendNothing)
{
    App::instance().reset();
    demoMode(QStringLiteral("USB-2SP2T-LFH"), 0);
    ASSERT_TRUE(open());
    for (const char *b : {"Command1", "Command15", "Command3", "Command4", "Command5", "Command6", "Command7",
                          "Command8", "Command9"})
        click(QString::fromLatin1(b));
    EXPECT_TRUE(unit.log.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(dialogs.beeps, 0);
}

} // namespace
