#include "Form2TestSupport.h"

#include "devicelink/ETR_Switch2.h"
#include "platform/EventPump.h"
#include "platform/SshClient.h"
#include "sim/SimHttpServer.h"
#include "sim/SimTelnetServer.h"
#include "support/EthernetTestLimits.h"
#include "support/gui/PlatformInput.h"
#include "model/LinkModes.h"

#include <QAccessible>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <functional>

namespace {

// What arrives from the user while the main window waits on an exchange:
// sent the way the window system sends it, from the pump of the wait, which
// then goes on. Each row: the wait, what arrives inside it, what the unit
// must have received and what the window must show once the input held
// during the wait has been delivered.
class Form2HeldInputTest : public Form2NetTest
{
protected:
    enum class Wait { UsbWalk, TelnetReply };
    enum class Arrival { OtherLine, PanelClick, ReconnectTwice };

    void TearDown() override
    {
        EventPump::setHook(nullptr);
        Form2NetTest::TearDown();
    }

    // A 4SP2T master and a 4SP2T slave (the same panels for both), then a
    // 1SP8T slave: over USB, or over Ethernet with Telnet chosen.
    void openOn(Wait w, const QStringList &models = {QStringLiteral("USB-4SP2T-517H"), QStringLiteral("USB-4SP2T-517H"),
                                                      QStringLiteral("USB-1SP8T-517H")})
    {
        {
            auto l = unit.lock();
            unit.knobs = SimKnobs{};
        }
        if (w == Wait::UsbWalk) {
            if (!dev)
                chainOf(models);
            else
                chain = std::make_unique<SimChain>(unit, models);
            usbMode();
        } else {
            chain = std::make_unique<SimChain>(unit, models);
            useTestLimits(App::ETR_Main().limits());
            useTestLimits(App::ETR_Poll().limits());
            ethernetMode(EthProtocols::Telnet);
        }
        ASSERT_TRUE(open());
        ASSERT_TRUE(waitFor([&] { return form->windowHandle() && form->windowHandle()->isExposed(); }));
        ASSERT_EQ(lines().size(), models.size());
        ASSERT_EQ(text("Label29"), QStringLiteral("00"));
        if (w == Wait::UsbWalk) {
            // Unplugged and back: the next connect walks the bus, pumping as it goes.
            hid.unplug(*dev);
            dev = &hid.plug(unit);
        } else {
            // Every reply takes a moment, so that each Telnet exchange pumps while it waits.
            auto l = unit.lock();
            unit.knobs.delayMs = 30;
        }
        unit.clearLog();
    }

    // A mouse click at the centre of line `row` of the module list, queued as the window system queues it.
    void queueLineClick(QPoint at)
    {
        using Async = QWindowSystemInterface::AsynchronousDelivery;
        QWidget *vp = list()->viewport();
        const QPointF local = vp->mapTo(form, at);
        const QPointF global = vp->mapToGlobal(at);
        QWindowSystemInterface::handleMouseEvent<Async>(form->windowHandle(), local, global, Qt::LeftButton,
                                                        Qt::LeftButton, QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<Async>(form->windowHandle(), local, global, Qt::NoButton,
                                                        Qt::LeftButton, QEvent::MouseButtonRelease);
    }

    // Runs `start` (a handler that waits), with `arrive` sent from the first
    // pump of its wait; then lets the input held meanwhile be delivered until `done`.
    void duringTheWait(const std::function<void()> &start, const std::function<void()> &arrive,
                       const std::function<bool()> &done)
    {
        int pumps = 0;
        EventPump::setHook([&] {
            if (pumps++ == 0)
                arrive();
            EventPump::pumpHeld();
        });
        start();
        EventPump::setHook(nullptr);
        ASSERT_GT(pumps, 0) << "the handler never waited";
        PlatformInput::flush();
        EXPECT_TRUE(waitFor(done, 10000));
        PlatformInput::flush(); // nothing more is to come
    }

    QStringList received() const
    {
        QStringList out;
        const SimTransport t = state().TransportMode == TransportModes::Usb ? SimTransport::Hid : SimTransport::Telnet;
        for (const QString &s : unit.texts(t))
            if (!s.isEmpty())
                out << s;
        return out;
    }
    QString switchState(int module, const char *sw) const
    {
        auto l = unit.lock();
        const auto &states = unit.modules[size_t(module)].switchStates;
        const auto it = states.find(QString::fromLatin1(sw));
        return it == states.end() ? QString() : it->second;
    }

};

TEST_F(Form2HeldInputTest, InputInsideAWaitRunsAfterItAsTheUserMeantIt_Deviation)
{
    struct Row
    {
        const char *name;
        Wait wait;
        Arrival arrival;
    };
    const Row rows[] = {
        {"USB walk, a click on another line", Wait::UsbWalk, Arrival::OtherLine},
        {"USB walk, a panel click", Wait::UsbWalk, Arrival::PanelClick},
        {"USB walk, Reconnect twice", Wait::UsbWalk, Arrival::ReconnectTwice},
        {"Telnet wait, a click on another line", Wait::TelnetReply, Arrival::OtherLine},
        {"Telnet wait, a panel click", Wait::TelnetReply, Arrival::PanelClick},
        {"Telnet wait, Reconnect twice", Wait::TelnetReply, Arrival::ReconnectTwice},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        App::instance().reset();
        dialogs.boxes.clear();
        openOn(r.wait);
        if (HasFatalFailure())
            return;
        const QPoint line1 = list()->visualItemRect(list()->item(1)).center();
        switch (r.arrival) {
        case Arrival::OtherLine:
            // A click on SP2T:A "2" of the master, and inside its wait a click on line 01.
            duringTheWait([&] { click("Command10_1"); }, [&] { queueLineClick(line1); },
                          [&] { return text("LabelSN") == QLatin1String("11605280001"); });
            // The click went to the module shown when it was made; the line chosen meanwhile is then selected.
            EXPECT_EQ(switchState(0, "SP2T:A"), QStringLiteral("2"));
            EXPECT_NE(switchState(1, "SP2T:A"), QStringLiteral("2"));
            EXPECT_EQ(received().mid(0, 2), (QStringList{":00:SP2T:A:State:2", ":00:SP2T:A:State?"}));
            EXPECT_EQ(received().value(2), QStringLiteral(":01:MN?"));
            EXPECT_EQ(text("Label29"), QStringLiteral("01"));
            EXPECT_EQ(text("LabelSM"), QStringLiteral("USB-4SP2T-517H"));
            EXPECT_EQ(text("LabelSN"), QStringLiteral("11605280001"));
            break;
        case Arrival::PanelClick:
            // A click on SP2T:A "2", and inside its wait a second one, on SP2T:B "2".
            duringTheWait([&] { click("Command10_1"); }, [&] { PlatformInput::click(button("Command11_1")); },
                          [&] { return received().size() >= 4; });
            EXPECT_EQ(received(), (QStringList{":00:SP2T:A:State:2", ":00:SP2T:A:State?", ":00:SP2T:B:State:2",
                                               ":00:SP2T:B:State?"}));
            EXPECT_EQ(text("Label7"), QStringLiteral("OK"));
            EXPECT_EQ(text("Label6"), QStringLiteral("COM -> 2"));
            EXPECT_EQ(text("Label10"), QStringLiteral("OK")); // not "FAIL" for a click that sent nothing
            EXPECT_EQ(text("Label11"), QStringLiteral("COM -> 2"));
            EXPECT_EQ(switchState(0, "SP2T:B"), QStringLiteral("2"));
            break;
        case Arrival::ReconnectTwice:
            // "Reconnect", and inside its wait two more.
            duringTheWait(
                [&] { click("Command2"); },
                [&] {
                    PlatformInput::click(button("Command2"));
                    PlatformInput::click(button("Command2"));
                },
                [&] { return received().count(QStringLiteral(":ASSIGNADDRESSES")) >= 3 && lines().size() == 3; });
            EXPECT_EQ(received().count(QStringLiteral(":ASSIGNADDRESSES")), 3);
            EXPECT_EQ(lines(), (QStringList{"  00    USB-4SP2T-517H    11605280000",
                                            "  01    USB-4SP2T-517H    11605280001",
                                            "  02    USB-1SP8T-517H    11605280002"}));
            EXPECT_EQ(text("Label1_2"), QStringLiteral("USB-4SP2T-517H"));
            EXPECT_EQ(text("Label1_4"), QStringLiteral("11605280000"));
            EXPECT_EQ(text("Label1_6"), QStringLiteral("3"));
            EXPECT_EQ(text("Label29"), QStringLiteral("00"));
            EXPECT_EQ(background(label("Label88")), bgr(0x00C000));
            EXPECT_EQ(state().DemoMode, 0);
            break;
        }
        EXPECT_TRUE(dialogs.boxes.empty()) << (dialogs.boxes.empty() ? "" : dialogs.boxes[0].text.toStdString());
        EXPECT_EQ(exits.count(), 0);
    }
}

TEST_F(Form2HeldInputTest, AReadersSelectionOfALineInsideAnExchangeSelectsOnceItIsOver_Deviation)
{
    // A screen reader selects a line of the module list through the line's
    // accessible toggle, which is no input a wait holds: delivered by a pump
    // inside an exchange (here a queued call, which the wait's first pump
    // delivers), it selects the line there. The selection of the module then
    // runs once the exchange is over, and does not take the busy link for a
    // missing unit.
    for (const Wait w : {Wait::UsbWalk, Wait::TelnetReply}) {
        SCOPED_TRACE(w == Wait::UsbWalk ? "USB walk" : "Telnet wait");
        App::instance().reset();
        dialogs.boxes.clear();
        openOn(w);
        if (HasFatalFailure())
            return;
        bool insideExchange = false;
        // Delivered by the first pass of the event loop, which is a pump of the click's wait.
        QMetaObject::invokeMethod(
            list(),
            [&] {
                insideExchange = EventPump::exchangeUnderWay();
                QAccessibleInterface *l = QAccessible::queryAccessibleInterface(list());
                ASSERT_NE(l, nullptr);
                ASSERT_NE(l->tableInterface(), nullptr);
                QAccessibleInterface *line = l->tableInterface()->cellAt(1, 0);
                ASSERT_NE(line, nullptr);
                ASSERT_NE(line->actionInterface(), nullptr);
                ASSERT_TRUE(line->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
                line->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            },
            Qt::QueuedConnection);
        // SP2T:A "2" of the master: its command path waits, and the reader's selection arrives inside.
        click("Command10_1");
        EXPECT_TRUE(insideExchange);
        EXPECT_TRUE(waitFor([&] { return text("LabelSN") == QLatin1String("11605280001"); }, 10000));
        // The click went to the module selected when it was made, the master.
        EXPECT_EQ(switchState(0, "SP2T:A"), QStringLiteral("2"));
        EXPECT_NE(switchState(1, "SP2T:A"), QStringLiteral("2"));
        // The selection ran whole once the exchange it arrived in was over
        // (between two exchanges of the click), none of its reads refused.
        const QStringList all = received();
        EXPECT_EQ(all.filter(QRegularExpression(QStringLiteral("^:00:"))),
                  (QStringList{":00:SP2T:A:State:2", ":00:SP2T:A:State?"}));
        EXPECT_EQ(all.filter(QRegularExpression(QStringLiteral("^:01:"))).mid(0, 6),
                  (QStringList{":01:MN?", ":01:sn?", ":01:SP2T:A:State?", ":01:SP2T:B:State?", ":01:SP2T:C:State?",
                               ":01:SP2T:D:State?"}));
        EXPECT_EQ(text("Label29"), QStringLiteral("01"));
        EXPECT_EQ(text("LabelSM"), QStringLiteral("USB-4SP2T-517H"));
        EXPECT_TRUE(dialogs.boxes.empty()) << (dialogs.boxes.empty() ? "" : dialogs.boxes[0].text.toStdString());
        EXPECT_EQ(exits.count(), 0);
    }
}

// The power-up "Save" clicked while another panel's click waits on the unit:
// the click is held, and saves once that handler is over.
TEST_F(Form2HeldInputTest, APowerUpSaveClickedInsideAWaitSavesOnceItIsOver)
{
    PlatformInput::FakeClock clock;
    for (const Wait w : {Wait::UsbWalk, Wait::TelnetReply}) {
        SCOPED_TRACE(w == Wait::UsbWalk ? "USB walk" : "Telnet wait");
        clock.advance(10000); // the click of the row before is no first half of a double-click
        App::instance().reset();
        dialogs.boxes.clear();
        openOn(w);
        if (HasFatalFailure())
            return;
        // SP2T:A's power-up editor, open with its second state ticked.
        click("Command34");
        ASSERT_TRUE(frame("Frame14")->isVisibleTo(form));
        list(QStringLiteral("List8"))->item(1)->setCheckState(Qt::Checked);
        if (w == Wait::UsbWalk) {
            // The opening walked the bus: unplugged and back, the next connect walks it again.
            hid.unplug(*dev);
            dev = &hid.plug(unit);
        }
        unit.clearLog();
        // SP2T:B "2" of the master, and inside its wait a click on "Save".
        duringTheWait([&] { click("Command11_1"); }, [&] { PlatformInput::click(button("Command33")); },
                      [&] { return !dialogs.boxes.empty(); });
        const QStringList all = received();
        ASSERT_EQ(all.size(), 3) << all.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(all.mid(0, 2), (QStringList{":00:SP2T:B:State:2", ":00:SP2T:B:State?"}));
        EXPECT_TRUE(all[2].startsWith(QLatin1String(":00:ONPOWERUP:State:"))) << all[2].toStdString();
        EXPECT_EQ(dialogs.texts(), QStringList{"Saved !"});
        EXPECT_FALSE(frame("Frame14")->isVisibleTo(form));
        EXPECT_EQ(exits.count(), 0);
    }
}

TEST_F(Form2HeldInputTest, APanelClickHeldInASelectionGoesToThePanelOnlyIfItStillStandsForTheSameKindOfModule)
{
    // The master and module 01 show the same panels; 02 shows the first SP2T
    // frame again, filled for another kind of module; 03 shows other panels
    // where SP2T:A stood.
    const QStringList models = {QStringLiteral("USB-4SP2T-517H"), QStringLiteral("USB-4SP2T-517H"),
                                QStringLiteral("USB-2SP2T-517H"), QStringLiteral("USB-2SP4T-517H")};
    struct Row
    {
        const char *name;
        int line;
        bool delivered;
    };
    const Row rows[] = {
        {"a module with the same layout", 1, true},
        {"a module whose layout shows the clicked panel's frame again", 2, false},
        {"a module whose layout shows other panels there", 3, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        App::instance().reset();
        dialogs.boxes.clear();
        openOn(Wait::UsbWalk, models);
        if (HasFatalFailure())
            return;
        const QString address = QStringLiteral("0") + QString::number(r.line);
        // Line r is chosen; inside the selection's wait the user clicks SP2T:A "2" of the master's panels.
        duringTheWait([&] { list()->setCurrentRow(r.line); }, [&] { PlatformInput::click(button("Command10_1")); },
                      [&] { return text("Label29") == address; });
        QStringList states;
        for (const QString &c : received())
            if (c.contains(QLatin1String(":State:")))
                states << c;
        if (r.delivered) {
            // For the module shown once the selection is over.
            EXPECT_EQ(states, QStringList{QStringLiteral(":") + address + QStringLiteral(":SP2T:A:State:2")});
            EXPECT_EQ(switchState(r.line, "SP2T:A"), QStringLiteral("2"));
            EXPECT_EQ(text("Label6"), QStringLiteral("COM -> 2"));
        } else {
            EXPECT_TRUE(states.isEmpty()) << states.join(QLatin1Char(' ')).toStdString();
        }
        EXPECT_NE(switchState(0, "SP2T:A"), QStringLiteral("2"));
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

// A USB exchange blocks on the unit's report without pumping: a click made
// then stays in the window system's queue. It is taken with the control it
// was aimed at when the exchange ends, before the handler goes on to fill the
// panels for the module chosen or to open a box.
class Form2UsbReportTest : public Form2HeldInputTest
{
protected:
    void openChain(const QStringList &models)
    {
        chainOf(models);
        usbMode();
        ASSERT_TRUE(open());
        ASSERT_TRUE(waitFor([&] { return form->windowHandle() && form->windowHandle()->isExposed(); }));
        unit.clearLog();
    }
    // Runs `start` with `arrive` sent while the unit's first report after it is
    // answered; no wait of it pumps.
    void whileAReportIsAnswered(const std::function<void()> &start, const std::function<void()> &arrive)
    {
        int writes = 0, pumps = 0;
        hid.onWrite = [&](FakeHidBackend::Device &, const HidReport &) {
            if (writes++ == 0)
                arrive();
        };
        EventPump::setHook([&] {
            ++pumps;
            EventPump::pumpHeld();
        });
        start();
        EventPump::setHook(nullptr);
        hid.onWrite = nullptr;
        ASSERT_GT(writes, 0);
        EXPECT_EQ(pumps, 0) << "the exchange pumped: the input would be taken there anyway";
        PlatformInput::flush();
    }
    QStringList states() const
    {
        QStringList out;
        for (const QString &c : received())
            if (c.contains(QLatin1String(":State:")))
                out << c;
        return out;
    }
    // The next box runs a modal loop of its own; a wait under it (as a
    // heartbeat's exchange) takes the click on its OK, queued as the window
    // system queues it. Records whether the click answered the box and what
    // the unit had been sent by then.
    void answerTheBoxThroughAWaitUnderIt()
    {
        dialogs.onBox = [this] {
            QDialog box;
            box.setModal(true);
            auto *ok = new QPushButton(QStringLiteral("OK"), &box);
            QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
            box.resize(200, 100);
            QTimer::singleShot(2000, &box, &QDialog::reject); // never answered: the test fails, nothing hangs
            QTimer::singleShot(50, &box, [&box, ok] {
                if (box.windowHandle() && box.windowHandle()->isExposed())
                    PlatformInput::click(ok);
                EventPump::Wait underTheBox; // takes the click as it begins and ends
            });
            answered = box.exec() == QDialog::Accepted;
            atTheBox = states();
        };
    }
    void TearDown() override
    {
        dialogs.onBox = nullptr;
        Form2HeldInputTest::TearDown();
    }
    bool answered = false;
    QStringList atTheBox;
};

TEST_F(Form2UsbReportTest, AClickWhileTheSelectionReadsTheModuleGoesToThePanelTheUserSaw)
{
    struct Row
    {
        const char *name;
        QString slave;
        QStringList sent;
    };
    const Row rows[] = {
        {"the same kind of module", QStringLiteral("USB-4SP2T-517H"), {QStringLiteral(":01:SP2T:A:State:2")}},
        {"another kind of module", QStringLiteral("USB-2SP4T-517H"), {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        App::instance().reset();
        openChain({QStringLiteral("USB-4SP2T-517H"), r.slave});
        if (HasFatalFailure())
            return;
        whileAReportIsAnswered([&] { list()->setCurrentRow(1); },
                               [&] { PlatformInput::click(button("Command10_1")); });
        waitFor([&] { return !states().isEmpty(); }, 300);
        EXPECT_EQ(text("Label29"), QStringLiteral("01"));
        EXPECT_EQ(states(), r.sent);
    }
}

// A panel button pressed before a USB exchange (a heartbeat's, another
// panel's) and let go while the unit's report is answered: the window's own
// record of the press makes the release a click, as without the exchange.
TEST_F(Form2UsbReportTest, AButtonPressedBeforeAnExchangeAndLetGoInsideItClicks)
{
    openChain({QStringLiteral("USB-4SP2T-517H")});
    if (HasFatalFailure())
        return;
    PlatformInput::press(button("Command10_1"));
    PlatformInput::flush();
    ASSERT_TRUE(button("Command10_1")->isDown());
    whileAReportIsAnswered([&] { click("Command11_1"); }, [&] { PlatformInput::release(button("Command10_1")); });
    EXPECT_TRUE(waitFor([&] { return states().size() >= 2; }, 3000));
    EXPECT_EQ(states(), (QStringList{QStringLiteral(":00:SP2T:B:State:2"), QStringLiteral(":00:SP2T:A:State:2")}));
    EXPECT_FALSE(button("Command10_1")->isDown());
}

TEST_F(Form2UsbReportTest, AClickWhileTheAddressIsSetArrivesAfterItsBox)
{
    openChain({QStringLiteral("USB-4SP2T-517H")});
    if (HasFatalFailure())
        return;
    child<QLineEdit>(form, "AddressTextbox")->setText(QStringLiteral("7"));
    dialogs.onBox = [&] {
        QDialog box;
        box.setModal(true);
        QTimer::singleShot(100, &box, &QDialog::accept);
        box.exec();
        atTheBox = states();
    };
    whileAReportIsAnswered([&] { click("SetAddressButton"); },
                           [&] { PlatformInput::click(button("Command10_1")); });
    dialogs.onBox = nullptr;
    EXPECT_EQ(dialogs.texts(), QStringList{"Address successfully changed"});
    EXPECT_TRUE(atTheBox.isEmpty()) << atTheBox.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(waitFor([&] { return !states().isEmpty(); }, 3000));
    EXPECT_EQ(states(), QStringList{QStringLiteral(":00:SP2T:A:State:2")});
}

// The click on "Set" was held by a wait and is delivered; its handler opens a
// box. A wait under the box (a heartbeat's exchange) takes the box's own
// click: it answers the box from the box's loop, while the click held with
// "Set" waits until "Set"'s handler has returned.
TEST_F(Form2UsbReportTest, ABoxOpenedByADeliveredClickIsAnsweredThroughAWaitUnderIt)
{
    openChain({QStringLiteral("USB-4SP2T-517H")});
    if (HasFatalFailure())
        return;
    child<QLineEdit>(form, "AddressTextbox")->setText(QStringLiteral("7"));
    answerTheBoxThroughAWaitUnderIt();
    {
        EventPump::Wait held; // takes both clicks as it ends
        PlatformInput::click(button("SetAddressButton"));
        PlatformInput::click(button("Command10_1"));
    }
    EXPECT_TRUE(waitFor([&] { return !states().isEmpty(); }, 5000));
    dialogs.onBox = nullptr;
    EXPECT_EQ(dialogs.texts(), QStringList{"Address successfully changed"});
    EXPECT_TRUE(answered) << "the box's own click never reached it";
    EXPECT_TRUE(atTheBox.isEmpty()) << atTheBox.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(states(), QStringList{QStringLiteral(":00:SP2T:A:State:2")});
}

// "Set" runs as clicked; a click on a panel made while its report is answered
// is held. A wait under the box it opens takes the box's own click, which
// answers the box: the held click still waits until "Set"'s handler has
// returned, not only until the box is gone.
TEST_F(Form2UsbReportTest, AHeldClickWaitsForTheHandlerWhenItsBoxIsAnsweredThroughAWaitUnderIt)
{
    openChain({QStringLiteral("USB-4SP2T-517H")});
    if (HasFatalFailure())
        return;
    child<QLineEdit>(form, "AddressTextbox")->setText(QStringLiteral("7"));
    answerTheBoxThroughAWaitUnderIt();
    whileAReportIsAnswered([&] { click("SetAddressButton"); },
                           [&] { PlatformInput::click(button("Command10_1")); });
    EXPECT_TRUE(waitFor([&] { return !states().isEmpty(); }, 5000));
    dialogs.onBox = nullptr;
    EXPECT_TRUE(answered) << "the box's own click never reached it";
    EXPECT_TRUE(atTheBox.isEmpty()) << atTheBox.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(states(), QStringList{QStringLiteral(":00:SP2T:A:State:2")});
}

// A double-click on "Sequence Mode": the sequence window opens over the main
// window with row 1 of its step grid under the pointer, where the window
// system makes the second press a double-click. It plays no row and reports
// nothing; the window opened once.
TEST_F(Form2UsbReportTest, ADoubleClickOnSequenceModeActsNotInTheSequenceWindow)
{
    {
        auto l = unit.lock();
        unit.sequence.noOfSteps = 1;
        unit.sequence.steps[0] = {3, 10, 1};
    }
    openChain({QStringLiteral("USB-1SP8T-71H")});
    if (HasFatalFailure())
        return;
    QPushButton *sequenceMode = button("Command20");
    const QPoint at = sequenceMode->mapToGlobal(sequenceMode->rect().center());
    int ticks = 0, opened = 0;
    QPointer<QWidget> seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *w = WindowHost::get().find(WindowKind::SequenceForm2);
        if (!w || !w->isVisible())
            return;
        if (w != seen) {
            seen = w;
            ++opened;
            auto *grid = w->findChild<QTableWidget *>(QStringLiteral("Grid2"));
            ASSERT_NE(grid, nullptr);
            const QRect row1 = grid->visualRect(grid->model()->index(0, 0));
            w->move(w->pos() + at - grid->viewport()->mapToGlobal(row1.center()));
            PlatformInput::clickAt(w, at); // the second click, 80 ms after the first at most
            return;
        }
        if (++ticks == 30)
            w->close();
    });
    watch.start(5);
    PlatformInput::click(sequenceMode);
    EXPECT_TRUE(waitFor([&] { return ticks >= 30 && !WindowHost::get().find(WindowKind::SequenceForm2); }, 5000));
    watch.stop();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(states().isEmpty()) << states().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char(' ')).toStdString();
}

// The address set over Telnet waits on the unit; its handler then opens
// "Address successfully changed". The box runs an event loop of its own, as
// a message box does, until it is answered.
class Form2HeldInputBoxTest : public Form2HeldInputTest
{
protected:
    void SetUp() override
    {
        Form2HeldInputTest::SetUp();
        openOn(Wait::TelnetReply);
        if (HasFatalFailure())
            return;
        address = child<QLineEdit>(form, "AddressTextbox");
        address->setText(QStringLiteral("7"));
        QObject::connect(address, &QLineEdit::textChanged, [this](const QString &t) { typed << t; });
        unit.clearLog();
    }
    void TearDown() override
    {
        dialogs.onBox = nullptr;
        Form2HeldInputTest::TearDown();
    }
    // Shows a modal box for `ms` with `whileUp` run inside its loop; records what the unit had received by then.
    void boxUp(int ms, const std::function<void()> &whileUp = {})
    {
        dialogs.onBox = [this, ms, whileUp] {
            QDialog box;
            box.setModal(true);
            QTimer::singleShot(ms, &box, &QDialog::accept);
            if (whileUp)
                QTimer::singleShot(10, &box, whileUp);
            box.exec();
            atTheBox = received();
            typedAtTheBox = typed;
            exitsAtTheBox = exits.count();
        };
    }
    QStringList positions(const QStringList &sent) const
    {
        QStringList out;
        for (const QString &c : sent)
            if (c.startsWith(QLatin1String(":00:SP2T")))
                out << c;
        return out;
    }
    QPointer<QLineEdit> address;
    QStringList typed;
    QStringList atTheBox;
    QStringList typedAtTheBox;
    int exitsAtTheBox = -1;
};

TEST_F(Form2HeldInputBoxTest, AClickKeysAndACloseHeldInTheWaitArriveAfterTheBoxInOrder)
{
    if (HasFatalFailure())
        return;
    boxUp(150);
    QPointer<Form2> alive(form);
    duringTheWait([&] { click("SetAddressButton"); },
                  [&] {
                      PlatformInput::click(button("Command10_1"));
                      PlatformInput::click(address);
                      PlatformInput::key(address, Qt::Key_9);
                      PlatformInput::close(form);
                  },
                  [&] { return exits.count() > 0; });
    EXPECT_EQ(dialogs.texts(), QStringList{"Address successfully changed"});
    EXPECT_EQ(unit.unitAddress, 7);
    // Nothing of it ran inside the wait or under the box.
    EXPECT_TRUE(positions(atTheBox).isEmpty()) << atTheBox.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(typedAtTheBox.isEmpty());
    EXPECT_EQ(exitsAtTheBox, 0);
    // Then each reached what it was aimed at, in order: the close came last
    // (a closed window would have taken no click and no key).
    EXPECT_EQ(positions(received()), (QStringList{":00:SP2T:A:State:2", ":00:SP2T:A:State?"}));
    ASSERT_EQ(typed.size(), 1);
    EXPECT_TRUE(typed[0].contains(QLatin1Char('9'))) << typed[0].toStdString();
    EXPECT_EQ(exits.count(), 1); // the main window's close ends the program
    if (alive) {
        EXPECT_FALSE(alive->isVisible());
    }
}

// A screen reader's press of a panel button behind the box is dropped, as a
// click there is: nothing is sent while the box is up, nor once it has gone.
TEST_F(Form2HeldInputBoxTest, APressBehindTheBoxIsDroppedByAScreenReaderAsByAClick)
{
    if (HasFatalFailure())
        return;
    struct Row
    {
        const char *name;
        std::function<void(QAbstractButton *)> press;
    };
    const Row rows[] = {
        {"a screen reader's press", [](QAbstractButton *b) { PlatformInput::accessiblePress(b); }},
        {"a click", [](QAbstractButton *b) { PlatformInput::click(b); }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        dialogs.boxes.clear();
        unit.clearLog();
        boxUp(400, [this, &r] { r.press(button("Command10_1")); });
        click("SetAddressButton");
        EXPECT_EQ(dialogs.texts(), QStringList{"Address successfully changed"});
        PlatformInput::flush(400);
        EXPECT_TRUE(positions(received()).isEmpty()) << received().join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(button("Command10_1")->isDown());
        EXPECT_EQ(exits.count(), 0);
    }
}

// A panel button pressed inside the wait of "Set" and let go while the box
// that follows is up: the window system never gives that release to the
// window the box blocks. The button is left up, clicks nothing, and takes
// its next click.
TEST_F(Form2HeldInputBoxTest, APressLetGoUnderTheBoxIsLeftUpAndClicksNothing)
{
    if (HasFatalFailure())
        return;
    boxUp(200, [this] { PlatformInput::release(button("Command10_1")); });
    duringTheWait([&] { click("SetAddressButton"); }, [&] { PlatformInput::press(button("Command10_1")); },
                  [&] { return !dialogs.boxes.empty(); });
    PlatformInput::flush(200);
    EXPECT_EQ(dialogs.texts(), QStringList{"Address successfully changed"});
    EXPECT_FALSE(button("Command10_1")->isDown()) << "the button was left down";
    EXPECT_TRUE(positions(received()).isEmpty()) << received().join(QLatin1Char(' ')).toStdString();
    PlatformInput::click(button("Command10_1"));
    EXPECT_TRUE(waitFor([&] { return positions(received()).size() == 2; }, 3000));
    EXPECT_EQ(positions(received()), (QStringList{":00:SP2T:A:State:2", ":00:SP2T:A:State?"}));
}

} // namespace
