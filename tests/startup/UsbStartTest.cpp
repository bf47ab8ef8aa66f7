/*
 * Drives the start window's USB button over a fake HID bus of simulated units, checking which
 * window opens and what each unit was sent. The fixture plugs units into the bus and keeps them in
 * a deque so references stay valid. Before the action under test it clears every unit's log, then
 * it reads the opcode byte of each HID record back. Cases cover no unit, a lone unit with serial
 * number "FN" and its recovery question, the model name choosing the control window, and a
 * repeated click during the start's wait. Others cover choosing among several units, a unit
 * plugged after load, and the ListForm master picker.
 */
#include "support/gui/FrontTestSupport.h"

#include "devicelink/HidProtocol.h"
#include "devicelink/USB_Control.h"
#include "sim/FakeHidBackend.h"
#include "sim/SimUnit.h"
#include "startup/ListForm.h"
#include "platform/EventPump.h"
#include "support/FakeTime.h"
#include "support/gui/PlatformInput.h"
#include "model/LinkModes.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QWindow>

#include <deque>

namespace {

// The start window over a simulated HID bus.
class UsbStartTest : public FrontTest
{
protected:
    // The reference stays valid after later calls because emplace_back on a deque never moves
    // existing elements.
    SimUnit &plug(const QString &sn, const QString &model)
    {
        SimUnit &u = units.emplace_back();
        u.master().serialNumber = sn;
        u.master().modelName = model;
        hid.plug(u);
        return u;
    }
    // Clears each unit's log so later opcode checks see only the action under test, not the serial
    // walk done when the window loaded.
    void forget()
    {
        for (SimUnit &u : units)
            u.clearLog();
    }
    static std::vector<int> opcodes(const SimUnit &u)
    {
        std::vector<int> out;
        // The log is read under the unit's lock, as elsewhere in these tests.
        auto l = u.lock();
        for (const SimRecord &r : u.log)
            if (r.transport == SimTransport::Hid)
                out.push_back(uint8_t(r.bytes[1]));
        return out;
    }
    QStringList serialBox(StartForm *f)
    {
        QStringList out;
        auto *c = child<QComboBox>(f, "Combo1");
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }

    FakeTime time;
    std::deque<SimUnit> units; // stable addresses
};

// With an empty bus the click still sets USB transport and clears both demo fields. It opens no
// window beyond the start one, shows one information box, and leaves the button enabled for
// another try.
TEST_F(UsbStartTest, NoUnitSaysSoAndKeepsTheWindow)
{
    StartForm *f = showStartForm();
    EXPECT_TRUE(serialBox(f).isEmpty());
    click(f, "Command3");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("No USB Devices found"));
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(dialogs.boxes[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(state().TransportMode, TransportModes::Usb);
    EXPECT_EQ(state().DemoMode, 0);
    EXPECT_EQ(state().DemoChosen, 0);
    EXPECT_EQ(requests().size(), 1u);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(child<QPushButton>(f, "Command3")->isEnabled());
}

TEST_F(UsbStartTest, ALoneDamagedUnitOffersTheRecovery)
{
    SimUnit &damaged = plug(QStringLiteral("FN"), QStringLiteral("USB-1SP4T-A63"));
    const QString question =
        QStringLiteral("Firmware of current unit appears to be damaged  - Do you want to Recover the firmware? ");
    // No runs first, then Yes, each from a fresh run with cleared boxes and beeps, so counts are
    // per answer.
    for (Dialogs::Answer a : {Dialogs::Answer::No, Dialogs::Answer::Yes}) {
        SCOPED_TRACE(a == Dialogs::Answer::Yes ? "Yes" : "No");
        freshRun();
        dialogs.boxes.clear();
        dialogs.beeps = 0;
        StartForm *f = showStartForm();
        forget();
        // The answer is scripted before the click because the question box appears during the
        // click.
        dialogs.answer(a);
        click(f, "Command3");
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, question);
        EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Question);
        EXPECT_EQ(dialogs.boxes[0].buttons, Dialogs::Buttons::YesNo);
        // Exactly one beep comes with the question.
        EXPECT_EQ(dialogs.beeps, 1);
        // Only the serial numbers were read; no connection to the damaged unit.
        for (int op : opcodes(damaged))
            EXPECT_EQ(op, HidProtocol::SerialNumber);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(child<QPushButton>(f, "Command3")->isEnabled());
        // Yes opens the firmware window with recovery at -1 and USB transport, and the start
        // window stays visible beside it.
        if (a == Dialogs::Answer::Yes) {
            ASSERT_EQ(requests().size(), 2u);
            EXPECT_EQ(requests()[1].kind, WindowKind::FirmwareInfoForm);
            EXPECT_EQ(requests()[1].state.FirmwareRecovery, -1);
            EXPECT_EQ(requests()[1].state.TransportMode, TransportModes::Usb);
        } else {
            EXPECT_EQ(requests().size(), 1u);
            EXPECT_EQ(state().FirmwareRecovery, 0);
        }
    }
    // Closing the start window beside the firmware window ends the program.
    App::instance().startForm()->close();
    // The count is 1 across both runs, since only this close requested an end.
    EXPECT_EQ(exits.count(), 1);
}

TEST_F(UsbStartTest, TheModelNameSelectsTheWindow)
{
    // The model starts empty and is set for each case under the unit's lock before the fresh run
    // loads the window.
    SimUnit &u = plug(QStringLiteral("11401250001"), QString());
    struct Case
    {
        const char *model;
        WindowKind window;
    } cases[] = {
        {"USB-1SP8T-71H", WindowKind::Form2},  {"USB-4SP2T-517H", WindowKind::Form2},
        {"K2V-1SP4T-517H", WindowKind::TestForm_1to4}, {"USB-SP4T-71", WindowKind::TestForm_1to4},
        {"USB-1SP16T-92H", WindowKind::Form2}, {"K2V-1SP2T-71VH", WindowKind::TestForm_1to2},
        {"USB-2SP4T-92H", WindowKind::Form2},  {"NXS-1SP2T-E591", WindowKind::Form2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        freshRun();
        {
            auto l = u.lock();
            u.master().modelName = QString::fromLatin1(c.model);
        }
        StartForm *f = showStartForm();
        forget();
        click(f, "Command3");
        ASSERT_EQ(requests().size(), 2u);
        EXPECT_EQ(requests()[1].kind, c.window);
        EXPECT_EQ(requests()[1].state.DeviceSN, QStringLiteral("11401250001"));
        // DeviceSN comes from the selected serial number, while MasterSN stays empty in a
        // single-unit start.
        EXPECT_EQ(requests()[1].state.MasterSN, QString());
        EXPECT_EQ(requests()[1].state.TransportMode, TransportModes::Usb);
        EXPECT_FALSE(f->isVisible());
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_EQ(hid.openHandles(), 0); // disconnected again
        const auto ops = opcodes(u);
        // A ModelName request in the log shows the model was read from the unit during the start.
        EXPECT_NE(std::find(ops.begin(), ops.end(), int(HidProtocol::ModelName)), ops.end());
    }
}

TEST_F(UsbStartTest, ASecondClickOnTheButtonsDuringTheStartsWaitStartsNothing)
{
    SimUnit &u = plug(QStringLiteral("11401250001"), QStringLiteral("USB-4SP2T-517H"));
    std::vector<int> oneStart;
    // The first pass records the opcodes of one start. The second pass clicks USB and Ethernet
    // inside the start's first event pump, and must send the same opcodes and open a single
    // control window.
    for (bool clickedAgain : {false, true}) {
        SCOPED_TRACE(clickedAgain ? "clicked again in the wait" : "one click");
        freshRun();
        StartForm *f = showStartForm();
        // Platform clicks are injected into the window, so it must be exposed first.
        ASSERT_TRUE(waitFor([&] { return f->windowHandle() && f->windowHandle()->isExposed(); }));
        forget();
        // Inside the walk's first wait the user clicks "USB" again, then "Ethernet".
        int pumps = 0;
        // On the first pump of the second pass the hook injects both clicks, then every pump calls
        // pumpHeld, so the clicks arrive while the start is still running.
        EventPump::setHook([&] {
            if (pumps++ == 0 && clickedAgain) {
                PlatformInput::click(child<QPushButton>(f, "Command3"));
                PlatformInput::click(child<QPushButton>(f, "Command2"));
            }
            EventPump::pumpHeld();
        });
        click(f, "Command3");
        // Cleared right after the click so later pumps run unhooked.
        EventPump::setHook(nullptr);
        // Without a pump the second pass would not test a click during the wait.
        ASSERT_GT(pumps, 0);
        // Handles injected input still queued before the checks, so a late second start would be
        // seen.
        PlatformInput::flush(100);
        ASSERT_EQ(requests().size(), 2u); // one control window only
        EXPECT_EQ(requests()[1].kind, WindowKind::Form2);
        EXPECT_EQ(state().TransportMode, TransportModes::Usb);
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join(QLatin1Char(' ')).toStdString();
        if (!clickedAgain)
            oneStart = opcodes(u);
        else
            EXPECT_EQ(opcodes(u), oneStart) << "a second walk";
    }
}

TEST_F(UsbStartTest, OnlyTheChosenUnitIsReachedAndAnUnansweredModelOpensForm2)
{
    SimUnit &first = plug(QStringLiteral("11401250001"), QStringLiteral("K2V-1SP4T-71H"));
    SimUnit &second = plug(QStringLiteral("11401250002"), QStringLiteral("K2V-1SP2T-71VH"));
    StartForm *f = showStartForm();
    // The combo lists the serial numbers read at load, in bus order, with the first selected.
    EXPECT_EQ(serialBox(f), (QStringList{"11401250001", "11401250002"}));
    EXPECT_EQ(f->Combo1Text(), QStringLiteral("11401250001"));
    child<QComboBox>(f, "Combo1")->setCurrentIndex(1);
    forget();
    click(f, "Command3");
    // The unselected unit saw only the serial walk.
    for (int op : opcodes(first))
        EXPECT_EQ(op, HidProtocol::SerialNumber); // the walk only
    const auto ops = opcodes(second);
    EXPECT_NE(std::find(ops.begin(), ops.end(), int(HidProtocol::ModelName)), ops.end());
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[1].kind, WindowKind::TestForm_1to2);
    EXPECT_EQ(requests()[1].state.DeviceSN, QStringLiteral("11401250002"));

    // A unit that does not answer the model read: an empty name, Form2.
    freshRun();
    f = showStartForm();
    {
        auto l = first.lock();
        // Silenced after load, so the walk found it but later requests go unanswered. The empty
        // model name that results opens Form2.
        first.knobs.silent = true;
    }
    click(f, "Command3");
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[1].kind, WindowKind::Form2);
    EXPECT_EQ(requests()[1].state.DeviceSN, QStringLiteral("11401250001"));
}

TEST_F(UsbStartTest, OnlyALoneFNAsksAndTheBoxHoldsWhatWasThereAtLoad)
{
    // "FN" beside another unit: no question; the selected serial number is used as it stands.
    SimUnit &damaged = units.emplace_back();
    damaged.master().serialNumber = QStringLiteral("FN");
    damaged.master().modelName = QStringLiteral("K2V-1SP4T-71H");
    SimUnit &other = units.emplace_back();
    other.master().serialNumber = QStringLiteral("11401250002");
    other.master().modelName = QStringLiteral("USB-1SP8T-71H");
    // Plugged directly so the returned devices can be unplugged later.
    FakeHidBackend::Device &d1 = hid.plug(damaged);
    FakeHidBackend::Device &d2 = hid.plug(other);
    StartForm *f = showStartForm();
    // FN is first in the combo, so it is the selected serial number.
    ASSERT_EQ(f->Combo1Text(), QStringLiteral("FN"));
    click(f, "Command3");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(dialogs.beeps, 0);
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[1].kind, WindowKind::TestForm_1to4);
    EXPECT_EQ(requests()[1].state.DeviceSN, QStringLiteral("FN"));
    // Recovery stays 0 because FN is not alone on the bus.
    EXPECT_EQ(requests()[1].state.FirmwareRecovery, 0);

    // A unit attached after the load is counted but cannot be selected: the
    // serial number is empty and the connection takes the first unit found.
    hid.unplug(d1);
    hid.unplug(d2);
    freshRun();
    f = showStartForm();
    // The bus was empty at load, so the combo is empty when the late unit is plugged.
    EXPECT_TRUE(serialBox(f).isEmpty());
    SimUnit &late = plug(QStringLiteral("11401250003"), QStringLiteral("K2V-1SP2T-71VH"));
    click(f, "Command3");
    EXPECT_TRUE(dialogs.boxes.empty());
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[1].kind, WindowKind::TestForm_1to2);
    // DeviceSN is empty because the combo holds only what was there at load.
    EXPECT_EQ(requests()[1].state.DeviceSN, QString());
    const auto ops = opcodes(late);
    EXPECT_NE(std::find(ops.begin(), ops.end(), int(HidProtocol::ModelName)), ops.end());
}

// Three windows in turn. Command1 stores the selected serial number as MasterSN and hides without
// ending, Command2 requests an end, and closing the window requests another.
TEST_F(UsbStartTest, ListFormStoresTheChosenMasterOrEndsTheProgram)
{
    plug(QStringLiteral("11401250001"), QStringLiteral("USB-1SP8T-71H"));
    plug(QStringLiteral("11401250002"), QStringLiteral("USB-1SP8T-71H"));
    {
        // Each window is a scoped local, destroyed before the next is built.
        ListForm w(WindowHost::get());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Zentriq   RF Switch Controller"));
        auto *list = child<QListWidget>(&w, "List1");
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("11401250001"));
        // The list is filled from the bus at construction, with the first row selected.
        EXPECT_EQ(list->currentRow(), 0);
        w.show();
        list->setCurrentRow(1);
        click(&w, "Command1");
        EXPECT_EQ(state().MasterSN, QStringLiteral("11401250002"));
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(exits.count(), 0);
    }
    {
        ListForm w(WindowHost::get());
        w.show();
        click(&w, "Command2");
        EXPECT_EQ(exits.count(), 1);
    }
    {
        ListForm w(WindowHost::get());
        w.show();
        w.close();
        EXPECT_EQ(exits.count(), 2);
    }
    // The last two windows ended without storing, so MasterSN keeps the first window's choice.
    EXPECT_EQ(state().MasterSN, QStringLiteral("11401250002"));
}

} // namespace
