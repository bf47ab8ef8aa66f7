// The single-switch sequence window over the typed USB operations.
#include "SequenceWindowFixture.h"
#include "support/gui/DrawnPalettes.h"

#include <QFile>

namespace {

// Fixture for the single-switch sequence window driven against the simulated unit. Each test's
// window is opened with USB_Main already connected, as the real openers leave it. The recorded
// operations and the stored sequence are then checked in `unit`.
class SequenceForm1Test : public SequenceWindowTest
{
protected:
    // The connection is made before any window opens, because the window reads the stored sequence
    // while it is being built; the demo test below disconnects again on purpose.
    SequenceForm1Test()
    {
        // The window's openers connect USB_Main to their unit before they open it.
        WindowHost::get().USB_Main().Connect(QStringLiteral("11401250001"));
    }
    // The unit's switch operations (opcodes 0..4): the ports it was switched to.
    std::vector<int> switched() const
    {
        // The log is read under the unit's lock. Only HID records with a second byte of 0..4
        // count, and that byte is the port. A record `{x, 3, ...}` adds 3, while a record one byte
        // long is skipped.
        auto l = unit.lock();
        std::vector<int> out;
        for (const auto &r : unit.log)
            if (r.transport == SimTransport::Hid && r.bytes.size() > 1 && uint8_t(r.bytes[1]) <= 4)
                out.push_back(uint8_t(r.bytes[1]));
        return out;
    }
};

using HidProtocol::SeqContinuous;
using HidProtocol::SeqDirection;
using HidProtocol::SeqNoOfCycles;
using HidProtocol::SeqNoOfSteps;
using HidProtocol::SeqRun;
using HidProtocol::SeqStep;

// With two stored steps the grid shows a header row, the two steps and one blank row for the next
// step. Unit code 1 reads back as "ms". Continuous 0 leaves Check1 unticked, and direction 1 ticks
// Check4.
TEST_F(SequenceForm1Test, ReadsBackTheStoredSequence)
{
    unit.sequence.noOfSteps = 2;
    unit.sequence.cycles = 300;
    unit.sequence.continuous = 0;
    unit.sequence.direction = 1;
    unit.sequence.steps[0] = {3, 500, 1};
    unit.sequence.steps[1] = {0, 40000, 7}; // an unknown unit code shows "µs"
    auto w = openWindow<SequenceForm1>();
    EXPECT_EQ(child<QLineEdit>(w.get(), "Text1")->text(), QStringLiteral("300"));
    EXPECT_FALSE(ticked(w.get(), "Check1"));
    EXPECT_TRUE(ticked(w.get(), "Check4"));
    EXPECT_EQ(rowOf(w.get(), 0).join(u'|'), QStringLiteral("Step|Com =>|Dwell Time|Time Units"));
    EXPECT_EQ(rowOf(w.get(), 1).join(u'|'), QStringLiteral("1|3|500|ms"));
    EXPECT_EQ(rowOf(w.get(), 2).join(u'|'), QStringLiteral("2|0|40000|") + kMicro);
    EXPECT_EQ(rowOf(w.get(), 3).join(u'|'), QStringLiteral("3|||"));
}

// The grid stops at 100 steps: a header plus 100 rows gives 101, with no blank row after them. Row
// 100 holds stored step index 99, so its dwell is 99.
TEST_F(SequenceForm1Test, AUnitHolding120StepsShows100AndNoBlankRow)
{
    unit.sequence.noOfSteps = 120;
    for (int i = 0; i < 120; ++i)
        unit.sequence.steps[i] = {1, i, 1};
    auto w = openWindow<SequenceForm1>();
    EXPECT_EQ(rows(w.get()), 101);
    EXPECT_EQ(rowOf(w.get(), 100).join(u'|'), QStringLiteral("100|1|99|ms"));
}

// In demo mode nothing is read from a unit. The window starts continuous, with one cycle, going
// forward (Check3), with the header and a single row numbered 1. The empty log proves nothing was
// sent.
TEST_F(SequenceForm1Test, DemoWithoutAUnitShowsContinuousOneCycleForward)
{
    state().TransportMode = TransportModes::Demo;
    state().SwitchDemo = 1;
    unit.clearLog();
    auto w = openWindow<SequenceForm1>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("User Sequence     (Demo Mode)"));
    EXPECT_TRUE(ticked(w.get(), "Check1"));
    EXPECT_EQ(child<QLineEdit>(w.get(), "Text1")->text(), QStringLiteral("1"));
    EXPECT_TRUE(ticked(w.get(), "Check3"));
    EXPECT_EQ(rows(w.get()), 2);
    EXPECT_EQ(cell(w.get(), 1, 0), QStringLiteral("1"));
    EXPECT_TRUE(unit.log.empty()) << "demo mode sends nothing";
}

// A single-switch window that found no unit opens the sequence window in demo
// (SwitchDemo 1) whatever transport the start window chose: a run there
// sends nothing and reports nothing.
TEST_F(SequenceForm1Test, ASingleSwitchDemoRunSendsNothingAndReportsNothing)
{
    // Each pass clears the log and the message boxes, so each transport is judged on its own run.
    // Disconnecting leaves no unit, which is the case this test covers.
    for (const int16_t mode : {TransportModes::Usb, TransportModes::Ethernet}) {
        SCOPED_TRACE(mode);
        state().TransportMode = mode;
        state().SwitchDemo = 1;
        WindowHost::get().USB_Main().Disconnect();
        unit.clearLog();
        dialogs.boxes.clear();
        auto w = openWindow<SequenceForm1>();
        fill(w.get(), {{"2", "10", "u"}});
        click(w.get(), "Command1");
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join(u';').toStdString();
        // Run stays disabled after the click, which is how a continuous run shows itself here.
        EXPECT_FALSE(child<QPushButton>(w.get(), "Command1")->isEnabled()) << "a continuous run, as in demo";
        click(w.get(), "Command2");
        EXPECT_TRUE(w->close());
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_TRUE(unit.log.empty()) << "demo sends nothing";
    }
}

// The expected list fixes the order: cycles, continuous, direction, step count, one store per
// step, then run last, so the unit starts only once every setting is stored. The pair's second
// number is compared as recorded, not as the stored value; cycles, for example, ends up 2.
TEST_F(SequenceForm1Test, UploadsByTypedOperationsAndStartsLast)
{
    auto w = openWindow<SequenceForm1>();
    tick(w.get(), "Check1", false);
    child<QLineEdit>(w.get(), "Text1")->setText(QStringLiteral("2"));
    tick(w.get(), "Check5", true);
    fill(w.get(), {{"3", "500", "u"}, {"4", "7", "u"}});
    unit.clearLog();
    click(w.get(), "Command1");
    EXPECT_TRUE(dialogs.boxes.empty()) << lines(dialogs.texts());
    const std::vector<std::pair<int, int>> expect{{SeqNoOfCycles, 0}, {SeqContinuous, 0}, {SeqDirection, 2},
                                                  {SeqNoOfSteps, 2},  {SeqStep, 0},       {SeqStep, 1},
                                                  {SeqRun, 1}};
    EXPECT_EQ(sequenceStores(), expect);
    EXPECT_EQ(unit.sequence.cycles, 2);
    EXPECT_EQ(unit.sequence.steps[1].switchTo, 4);
    EXPECT_EQ(unit.sequence.steps[0].dwell, 500);
    EXPECT_EQ(unit.sequence.steps[0].units, 0);
    EXPECT_TRUE(unit.sequence.running);
    EXPECT_TRUE(child<QPushButton>(w.get(), "Command1")->isEnabled());
    // Stop sends the stop order even when nothing runs.
    unit.clearLog();
    click(w.get(), "Command2");
    EXPECT_EQ(sequenceStores(), (std::vector<std::pair<int, int>>{{SeqRun, 0}}));
    // Closing while idle stops the unit's sequence.
    unit.clearLog();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(sequenceStores(), (std::vector<std::pair<int, int>>{{SeqRun, 0}}));
}

// A silent unit makes the first store fail. The report names that operation, and Run stays enabled
// because nothing started.
TEST_F(SequenceForm1Test, AFailedOperationIsReportedAndNothingStarts)
{
    auto w = openWindow<SequenceForm1>();
    child<QLineEdit>(w.get(), "Text1")->setText(QStringLiteral("1"));
    fill(w.get(), {{"3", "500", "u"}});
    unit.knobs.silent = true;
    click(w.get(), "Command1");
    EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{"Sequence upload failed: SetSequence_NoOfCycles"}));
    EXPECT_TRUE(child<QPushButton>(w.get(), "Command1")->isEnabled()) << "not shown as running";
}

// With continuous ticked, a cycles text that is no usable number raises no error. The run starts
// continuous, so the text is never converted.
TEST_F(SequenceForm1Test, ContinuousCyclesThatAreNoNumberAreNotConverted)
{
    auto w = openWindow<SequenceForm1>();
    tick(w.get(), "Check1", true);
    child<QLineEdit>(w.get(), "Text1")->setText(QStringLiteral("9E999"));
    fill(w.get(), {{"3", "500", "u"}});
    click(w.get(), "Command1");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(unit.sequence.running);
    EXPECT_EQ(unit.sequence.continuous, 1);
}

// Ticking PC Control with both mode boxes disabled still changes the units. Row 1, which has a
// port and dwell, becomes "ms". Row 2, which is empty, keeps the µs set directly through the
// editor.
TEST_F(SequenceForm1Test, ForcedPcControlTurnsFilledUnitsIntoMsAndARecallLeavesItAlone)
{
    auto w = openWindow<SequenceForm1>();
    fill(w.get(), {{"3", "500", "u"}, {"", "", ""}});
    w->editor().setCell(2, 3, kMicro); // a unit in a row with neither port nor dwell
    // What the opener does: both mode boxes disabled, PC Control ticked by code.
    child<QCheckBox>(w.get(), "Check2")->setEnabled(false);
    child<QCheckBox>(w.get(), "Check6")->setEnabled(false);
    tick(w.get(), "Check2", true);
    EXPECT_FALSE(ticked(w.get(), "Check6"));
    EXPECT_EQ(cell(w.get(), 1, 3), QStringLiteral("ms"));
    EXPECT_EQ(cell(w.get(), 2, 3), kMicro) << "empty rows keep their unit";

    // A version-2 file saved in High Speed does not undo the forced mode.
    QTemporaryDir dir;
    // The title is the bare base title with no model appended, which is the form this window
    // accepts (compare the refused file below).
    SequenceFile::Content c;
    c.title = SequenceFile::baseTitle();
    c.rows = 2;
    c.cols = 4;
    c.cells = {{"Step", "Com =>", "Dwell Time", "Time Units"}, {"1", "2", "10", kMicro}};
    c.cycles = QStringLiteral("1");
    c.highSpeed = 1;
    c.pcControl = 0;
    QString error;
    ASSERT_TRUE(SequenceFile::writeFile(dir.filePath(QStringLiteral("hs.seq")), *SequenceFile::encode(c), &error));
    pickFile(dir.path(), QStringLiteral("hs.seq"));
    click(w.get(), "Command44_1");
    EXPECT_TRUE(dialogs.boxes.empty()) << lines(dialogs.texts());
    EXPECT_TRUE(ticked(w.get(), "Check2"));
    EXPECT_FALSE(ticked(w.get(), "Check6"));
    EXPECT_EQ(rowOf(w.get(), 1).join(u'|'), QStringLiteral("1|2|10|") + kMicro);
}

// Each mode tick rewrites the unit of filled rows: PC Control gives "ms" and Check6 gives µs.
// Typing "s" lowers the dwell of 500 to 32.
TEST_F(SequenceForm1Test, ModeChangesGiveFilledRowsTheModesUnit)
{
    auto w = openWindow<SequenceForm1>();
    fill(w.get(), {{"3", "500", "u"}});
    tick(w.get(), "Check2", true);
    EXPECT_EQ(cell(w.get(), 1, 3), QStringLiteral("ms"));
    type(w.get(), 1, 3, QStringLiteral("s"));
    EXPECT_EQ(cell(w.get(), 1, 3), QStringLiteral("s"));
    EXPECT_EQ(cell(w.get(), 1, 2), QStringLiteral("32")) << "the unit s caps the dwell";
    tick(w.get(), "Check6", true);
    EXPECT_EQ(cell(w.get(), 1, 3), kMicro);
}

// Row 1 asks for port 0, which sends no switch operation. Row 2 sends one switch to port 3, and
// neither click shows a message.
TEST_F(SequenceForm1Test, DoubleClickPlaysPortsOneToFourOnlyAndSaysNothing)
{
    auto w = openWindow<SequenceForm1>();
    fill(w.get(), {{"0", "10", "u"}, {"3", "10", "u"}});
    unit.clearLog();
    doubleClickGrid(w.get(), 1);
    EXPECT_TRUE(switched().empty());
    doubleClickGrid(w.get(), 2);
    EXPECT_EQ(switched(), std::vector<int>{3});
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Two cycles over two rows switch 1, 4, 1, 4, so every row is switched in each cycle. Label4 ends
// showing the cycle count, 2, and is visible.
TEST_F(SequenceForm1Test, PcRunSwitchesEveryRow)
{
    auto w = openWindow<SequenceForm1>();
    tick(w.get(), "Check2", true);
    tick(w.get(), "Check1", false);
    child<QLineEdit>(w.get(), "Text1")->setText(QStringLiteral("2"));
    fill(w.get(), {{"1", "20", "m"}, {"4", "20", "m"}});
    unit.clearLog();
    click(w.get(), "Command1");
    EXPECT_EQ(switched(), (std::vector<int>{1, 4, 1, 4}));
    EXPECT_EQ(child<QLabel>(w.get(), "Label4")->text(), QStringLiteral("2"));
    EXPECT_TRUE(child<QLabel>(w.get(), "Label4")->isVisible());
}

// A file whose title carries a model name after the base title is refused with the exact text
// "Ilegal File". The grid keeps its two empty rows.
TEST_F(SequenceForm1Test, FilesOfTheOtherWindowAreRefused)
{
    auto w = openWindow<SequenceForm1>();
    QTemporaryDir dir;
    SequenceFile::Content c;
    c.title = SequenceFile::baseTitle() + QStringLiteral("USB-1SP8T-71H");
    c.rows = 2;
    c.cols = 4;
    c.cells = {{"Step", "Com =>", "Dwell Time", "Time Units"}, {"1", "2", "10", "ms"}};
    QString error;
    ASSERT_TRUE(SequenceFile::writeFile(dir.filePath(QStringLiteral("f2.seq")), *SequenceFile::encode(c), &error));
    pickFile(dir.path(), QStringLiteral("f2.seq"));
    click(w.get(), "Command44_1");
    EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{"Ilegal File"}));
    EXPECT_EQ(rows(w.get()), 2);
    EXPECT_EQ(cell(w.get(), 1, 1), QString());
}

// The sequence window opened again and again from the main window, each time
// reading the stored steps back and editing a cell: what the style keeps of
// what it drew stays as it was after the first openings, however many follow.
TEST_F(SequenceForm1Test, SequenceWindowsOpenedAgainAndAgainKeepNoNewButtonFaces)
{
    // Each of the 10 openings goes through WindowHost, reads the two stored steps, opens the
    // editor on row 1, column 2 and is unloaded again. The palette counts after each opening must
    // settle and not keep growing.
    unit.sequence.noOfSteps = 2;
    unit.sequence.steps[0] = {3, 500, 1};
    unit.sequence.steps[1] = {1, 40, 2};
    showForm2(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("1"));
    const std::vector<size_t> counts = palettesOverOpenings(
        10,
        [&]() -> QWidget * {
            auto *w = qobject_cast<SequenceWindow *>(WindowHost::get().open(WindowKind::SequenceForm1));
            if (!w)
                return nullptr;
            w->editor().setCurrent(1, 2);
            w->editor().open();
            return w;
        },
        [](QWidget *w) { WindowHost::get().unload(w); });
    expectSteadyOverOpenings(counts, 10);
    EXPECT_TRUE(dialogs.boxes.empty());
}

} // namespace
