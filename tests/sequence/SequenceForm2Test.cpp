// The chain sequence window over the simulated unit: load, read-back, upload,
// start and stop, the PC-timed run, the double-click, files.
#include "SequenceWindowFixture.h"

#include "devicelink/ETR_Switch.h"
#include "sim/SimHttpServer.h"
#include "support/EthernetTestLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class SequenceForm2Test : public SequenceWindowTest
{
};

TEST_F(SequenceForm2Test, LoadsFromForm2sLabelsInItsOrder)
{
    showForm2(QStringLiteral("USB-2SP2T-LFH"), QStringLiteral("1"));
    auto w = openWindow<SequenceForm2>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("User Sequence"));
    EXPECT_EQ(child<QLabel>(w.get(), "ModelName")->text(), QStringLiteral("USB-2SP2T-LFH"));
    EXPECT_EQ(w->chainAddress(), QStringLiteral("01"));
    // The serial number label ends with the selected module's serial number.
    EXPECT_EQ(child<QLabel>(w.get(), "SN")->text(), QStringLiteral("11401251001"));
    // No stored sequence: the table as laid out, continuous, forward, one cycle.
    EXPECT_EQ(rowOf(w.get(), 0).join(u'|'), QStringLiteral("Step|Com A =>|Com B =>|Dwell Time|Time Units"));
    EXPECT_EQ(rows(w.get()), 2);
    EXPECT_TRUE(ticked(w.get(), "Check1"));
    EXPECT_TRUE(ticked(w.get(), "Check3"));
    EXPECT_EQ(child<QLineEdit>(w.get(), "Text1")->text(), QStringLiteral("1"));
    EXPECT_FALSE(child<QLineEdit>(w.get(), "Text1")->isEnabled());
    EXPECT_EQ(lines(textsFrom(":01:SEQ")), lines((std::vector<QString>{":01:SEQ:STEPS?"})));
}

TEST(SequenceForm2Digits, ReturnNumberKeepsTheDigits)
{
    EXPECT_EQ(SequenceForm2::ReturnNumber(QStringLiteral("A3")), QStringLiteral("3"));
    EXPECT_EQ(SequenceForm2::ReturnNumber(QStringLiteral("16")), QStringLiteral("16"));
    EXPECT_EQ(SequenceForm2::ReturnNumber(QStringLiteral("B")), QString());
    EXPECT_EQ(SequenceForm2::ReturnNumber(QString()), QString());
}

TEST_F(SequenceForm2Test, OpensModallyThroughTheHost)
{
    showForm2(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    bool modal = false;
    // The load pumps events while it connects: wait until the window is loaded and shown.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *w = WindowHost::get().find(WindowKind::SequenceForm2);
        if (!w || !w->isVisible())
            return;
        poll.stop();
        modal = w->isModal();
        w->close();
    });
    poll.start(1);
    WindowHost::get().open(WindowKind::SequenceForm2, WindowHost::Show::Modal);
    EXPECT_TRUE(modal);
    EXPECT_EQ(WindowHost::get().find(WindowKind::SequenceForm2), nullptr) << "closed and on its way out";
}

TEST_F(SequenceForm2Test, DemoCaptionAndNoModuleSelectedAddressesTheMaster)
{
    state().SwitchDemo = 1;
    showForm2(QString(), QStringLiteral("99"));
    auto w = openWindow<SequenceForm2>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("User Sequence     (Demo Mode)"));
    EXPECT_EQ(w->chainAddress(), QStringLiteral("00"));
    // Without a model the table still has port columns, then dwell, then units.
    EXPECT_EQ(rowOf(w.get(), 0).size(), 7);
}

TEST_F(SequenceForm2Test, ReadsBackTheStoredSequence)
{
    SimSequence &s = unit.slaveSequences[1];
    s.noOfSteps = 2;
    s.direction = 2;
    s.cycles = 0;
    s.continuous = 1;
    s.steps[0] = {1, 65535, 1};
    s.steps[1] = {1, 7, 2};
    s.stepStates[0] = s.stepStates[1] = QStringLiteral("1:2"); // the same state twice: both rows fill their cells
    showForm2(QStringLiteral("USB-2SP2T-LFH"), QStringLiteral("1"));
    auto w = openWindow<SequenceForm2>();
    EXPECT_EQ(rowOf(w.get(), 1).join(u'|'), QStringLiteral("1|A1|B2|65535|ms"));
    EXPECT_EQ(rowOf(w.get(), 2).join(u'|'), QStringLiteral("2|A1|B2|7|s"));
    EXPECT_EQ(rowOf(w.get(), 3).join(u'|'), QStringLiteral("||||")) << "a last row with an empty number cell";
    EXPECT_TRUE(ticked(w.get(), "Check5"));
    EXPECT_FALSE(ticked(w.get(), "Check3"));
    // A cycles reply of 0 ticks continuous and keeps "1".
    EXPECT_TRUE(ticked(w.get(), "Check1"));
    EXPECT_EQ(child<QLineEdit>(w.get(), "Text1")->text(), QStringLiteral("1"));
    const std::vector<QString> expect{":01:SEQ:STEPS?", ":01:SEQ:DIRECTION?", ":01:SEQ:CYCLES?",
                                      ":01:SEQ:STEP:0", ":01:SEQ:STATE?", ":01:SEQ:DWELLTIME?", ":01:SEQ:DWELLUNITS?",
                                      ":01:SEQ:STEP:1", ":01:SEQ:STATE?", ":01:SEQ:DWELLTIME?", ":01:SEQ:DWELLUNITS?"};
    EXPECT_EQ(lines(textsFrom(":01:SEQ")), lines(expect));
}

TEST_F(SequenceForm2Test, AFailedReadBackExchangeLeavesAnEmptyCellNotThePreviousReply)
{
    unit.sequence.noOfSteps = 2;
    unit.sequence.cycles = 4;
    unit.sequence.steps[0] = {3, 65535, 1};
    unit.sequence.steps[1] = {5, 9, 1};
    // The unit falls silent once step 1 is selected.
    unit.addTextHandler([](SimUnit &u, int, const QString &c) -> std::optional<QString> {
        if (c == QLatin1String(":SEQ:STEP:1"))
            u.knobs.silent = true;
        return std::nullopt;
    });
    showForm2(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    auto w = openWindow<SequenceForm2>();
    EXPECT_EQ(rowOf(w.get(), 1).join(u'|'), QStringLiteral("1|3|65535|ms"));
    EXPECT_EQ(rowOf(w.get(), 2).join(u'|'), QStringLiteral("2|||")) << "65535 must not come back as 5";
    EXPECT_FALSE(ticked(w.get(), "Check1"));
    EXPECT_EQ(child<QLineEdit>(w.get(), "Text1")->text(), QStringLiteral("4"));
}

TEST_F(SequenceForm2Test, ReadBackClampsTheStepsAndTheStateParts)
{
    unit.sequence.noOfSteps = 100;
    for (int i = 0; i < 100; ++i) {
        unit.sequence.steps[i] = {2, 10, 1};
        unit.sequence.stepStates[i] = QStringLiteral("2:1:1"); // more parts than port columns
    }
    unit.addTextHandler([](SimUnit &, int, const QString &c) -> std::optional<QString> {
        if (c == QLatin1String(":SEQ:STEPS?"))
            return QStringLiteral("150");
        return std::nullopt;
    });
    showForm2(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    auto w = openWindow<SequenceForm2>();
    EXPECT_EQ(rows(w.get()), 101) << "100 steps and the header: no room for the blank row the read-back adds";
    EXPECT_EQ(rowOf(w.get(), 100).join(u'|'), QStringLiteral("100|2|10|ms"));
    // A count of 150 reads the 100 steps the table holds: steps 0 to 99, no more.
    std::vector<QString> expect;
    for (int i = 0; i < 100; ++i)
        expect.push_back(QStringLiteral(":00:SEQ:STEP:%1").arg(i));
    EXPECT_EQ(lines(textsFrom(":00:SEQ:STEP:")), lines(expect));
}

// At most 100 steps, however the table is filled: a read-back of 100 steps
// leaves no blank row, typing into the last one appends none, and Run uploads
// 100 steps and adds no row after them.
TEST_F(SequenceForm2Test, AReadBackOf100StepsKeepsTheTableAt100Steps_Deviation)
{
    unit.sequence.noOfSteps = 100;
    for (int i = 0; i < 100; ++i)
        unit.sequence.steps[i] = {2, 10, 1};
    showForm2(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    auto w = openWindow<SequenceForm2>();
    ASSERT_EQ(rows(w.get()), 101);
    type(w.get(), 100, 2, QStringLiteral("2"));
    EXPECT_EQ(rows(w.get()), 101) << "typing into step 100 appends nothing";
    unit.clearLog();
    tick(w.get(), "Check1", false);
    click(w.get(), "Command1");
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join(u';').toStdString();
    const auto sent = textsFrom(":00:SEQ:STEP");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), QStringLiteral(":00:SEQ:STEPS:100"));
    EXPECT_EQ(sent.back(), QStringLiteral(":00:SEQ:STEP:99"));
    EXPECT_EQ(rows(w.get()), 101) << "Run adds no row after step 100";
}

// Equal port texts in two rows: the second row's text equals what the editor
// already holds, and the one-digit rule leaves it as it is, so only a rule run
// on an unchanged text fills the second row.
TEST_F(SequenceForm2Test, AReadBackRunsTheCellRulesOnATextEqualToTheEditors)
{
    unit.sequence.noOfSteps = 2;
    unit.sequence.cycles = 2;
    unit.sequence.steps[0] = {3, 10, 1};
    unit.sequence.steps[1] = {3, 20, 1};
    showForm2(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    auto w = openWindow<SequenceForm2>();
    EXPECT_EQ(rowOf(w.get(), 1).join(u'|'), QStringLiteral("1|3|10|ms"));
    EXPECT_EQ(rowOf(w.get(), 2).join(u'|'), QStringLiteral("2|3|20|ms"));
}

class SequenceForm2Run : public SequenceForm2Test
{
protected:
    std::unique_ptr<SequenceForm2> w;
    // ETR_Main speaks HTTP to the simulated unit's server.
    static void aimEthernetAt(const SimHttpServer &http)
    {
        ETR_Switch &etr = WindowHost::get().ETR_Main();
        etr.DeviceIPAddress = QStringLiteral("127.0.0.1");
        etr.DeviceHttpPort = http.portText();
        etr.PreferedProtocol = EthProtocols::Http;
        useTestLimits(etr.limits());
    }
    void openAt(const QString &model, const QString &address)
    {
        showForm2(model, address);
        w = openWindow<SequenceForm2>();
        unit.clearLog();
    }
};

TEST_F(SequenceForm2Run, UploadsTheWorkedExampleAtChainAddress02)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("2"));
    tick(w.get(), "Check1", false);
    child<QLineEdit>(w.get(), "Text1")->setText(QStringLiteral("3"));
    fill(w.get(), {{"1", "500", "ms"}, {"2", "2", "s"}});
    EXPECT_EQ(rows(w.get()), 4) << "typing appended rows";
    click(w.get(), "Command1");
    const std::vector<QString> expect{":02:SEQ:CYCLES:3", ":02:SEQ:DIRECTION:0", ":02:SEQ:STEPS:2",
                                      ":02:SEQ:STEP:0",   ":02:SEQ:DWELLUNITS:M", ":02:SEQ:DWELLTIME:500",
                                      ":02:SEQ:STATE:1",  ":02:SEQ:STEP:1",   ":02:SEQ:DWELLUNITS:S",
                                      ":02:SEQ:DWELLTIME:2", ":02:SEQ:STATE:2", ":02:SEQ:MODE:ON"};
    EXPECT_EQ(lines(unit.texts(SimTransport::Hid)), lines(expect));
    EXPECT_EQ(dialogs.boxes.size(), 0u);
    // A fixed number of cycles leaves the window idle; the table ends with a blank row.
    EXPECT_TRUE(child<QPushButton>(w.get(), "Command1")->isEnabled());
    EXPECT_EQ(rows(w.get()), 4);
    EXPECT_EQ(rowOf(w.get(), 3).join(u'|'), QStringLiteral("3|||"));
    EXPECT_TRUE(unit.slaveSequences[2].running);
    EXPECT_EQ(unit.slaveSequences[2].steps[1].dwell, 2);
}

TEST_F(SequenceForm2Run, ContinuousHighSpeedRunRefusesToCloseUntilStopped)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    fill(w.get(), {{"4", "10", "ms"}});
    click(w.get(), "Command1");
    EXPECT_EQ(unit.texts(SimTransport::Hid).front(), QStringLiteral(":00:SEQ:CYCLES:0"));
    EXPECT_FALSE(child<QPushButton>(w.get(), "Command1")->isEnabled());
    EXPECT_FALSE(w->close());
    EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{"Please stop sequence before exit"}));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes.back().icon, Dialogs::Icon::Information);
    unit.clearLog();
    click(w.get(), "Command2");
    EXPECT_EQ(lines(unit.texts(SimTransport::Hid)), lines(std::vector<QString>{":00:SEQ:MODE:OFF"}));
    EXPECT_TRUE(child<QPushButton>(w.get(), "Command1")->isEnabled());
    unit.clearLog();
    // Closing while idle sends nothing.
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(unit.texts(SimTransport::Hid).empty());
}

TEST_F(SequenceForm2Run, AFailedUploadSaysWhichCommandFailedAndDoesNotStart)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    fill(w.get(), {{"4", "10", "ms"}, {"5", "10", "ms"}});
    unit.addTextHandler([](SimUnit &u, int, const QString &c) -> std::optional<QString> {
        if (c == QLatin1String(":SEQ:STEP:1"))
            u.knobs.silent = true;
        return std::nullopt;
    });
    click(w.get(), "Command1");
    EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{"Sequence upload failed: :00:SEQ:DWELLUNITS:M"}));
    EXPECT_FALSE(unit.sequence.running);
    for (const QString &t : unit.texts(SimTransport::Hid))
        EXPECT_NE(t, QStringLiteral(":00:SEQ:MODE:ON"));
    EXPECT_TRUE(child<QPushButton>(w.get(), "Command1")->isEnabled()) << "not shown as running";
}

// "1" acknowledges a setting: a unit that takes the first settings and then
// answers "0" has not taken the sequence, and the run is not started.
TEST_F(SequenceForm2Run, AnUnacknowledgedSettingIsAFailedUpload_Deviation)
{
    struct Case
    {
        int refusedFrom; // the first command answered "0", counted from 1
        const char *message;
    };
    for (const Case &k : {Case{5, "Sequence upload failed: :02:SEQ:DWELLUNITS:M"},
                          Case{12, "Sequence start failed: :02:SEQ:MODE:ON"}}) {
        SCOPED_TRACE(k.message);
        openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("2"));
        tick(w.get(), "Check1", false);
        child<QLineEdit>(w.get(), "Text1")->setText(QStringLiteral("3"));
        fill(w.get(), {{"1", "500", "ms"}, {"2", "2", "s"}});
        unit.slaveSequences[2].running = false;
        auto seen = std::make_shared<int>(0);
        auto active = std::make_shared<bool>(true);
        const int from = k.refusedFrom;
        unit.addTextHandler([seen, active, from](SimUnit &, int, const QString &c) -> std::optional<QString> {
            if (!*active || !c.startsWith(QLatin1String(":SEQ:")) || ++*seen < from)
                return std::nullopt;
            return QStringLiteral("0");
        });
        dialogs.boxes.clear();
        click(w.get(), "Command1");
        EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{QString::fromLatin1(k.message)}));
        EXPECT_EQ(textsFrom(":02:SEQ").size(), size_t(from)) << "nothing sent after the refused setting";
        EXPECT_TRUE(child<QPushButton>(w.get(), "Command1")->isEnabled());
        w.reset();
        *active = false;
    }
}

TEST_F(SequenceForm2Run, ANegativeDwellIsRefusedNamingTheStep)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    fill(w.get(), {{"4", "10", "ms"}, {"5", "-5", "ms"}});
    EXPECT_EQ(cell(w.get(), 2, 2), QStringLiteral("-5")) << "the cell rules have no lower limit";
    click(w.get(), "Command1");
    EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{"Step #2 has an illegal dwell time"}));
    EXPECT_TRUE(unit.texts(SimTransport::Hid).empty()) << "nothing sent";
}

TEST_F(SequenceForm2Run, DemoRunSendsNothingAndReportsNothing)
{
    state().TransportMode = TransportModes::Demo;
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    fill(w.get(), {{"4", "10", "ms"}});
    tick(w.get(), "Check1", false);
    click(w.get(), "Command1");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(unit.texts(SimTransport::Hid).empty());
}

// A main window that found no unit and went on in demo opens the sequence
// window in that demo: nothing goes to a unit over the link the program
// started on, even when the unit answers there by now.
TEST_F(SequenceForm2Run, TheMainWindowsDemoSendsNothingOverTheLinkItStartedOn)
{
    SimHttpServer http(unit);
    ASSERT_TRUE(http.start());
    aimEthernetAt(http);
    for (const int transport : {TransportModes::Usb, TransportModes::Ethernet}) {
        SCOPED_TRACE(transport);
        state().TransportMode = transport;
        state().DemoMode = -1;
        openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
        fill(w.get(), {{"4", "10", "ms"}});
        tick(w.get(), "Check1", false);
        click(w.get(), "Command1");
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join(u';').toStdString();
        EXPECT_TRUE(unit.texts(SimTransport::Hid).empty());
        EXPECT_TRUE(unit.texts(SimTransport::Http).empty());
        EXPECT_FALSE(unit.sequence.running);
    }
}

TEST_F(SequenceForm2Run, ValidationMessagesGoToAnInformationBox)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    tick(w.get(), "Check1", false);
    child<QLineEdit>(w.get(), "Text1")->setText(QStringLiteral("0"));
    fill(w.get(), {{"4", "10", "ms"}});
    click(w.get(), "Command1");
    EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{"Ilegal No of cycles"}));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes.back().icon, Dialogs::Icon::Information);
    EXPECT_EQ(rows(w.get()), 2) << "a refused run adds no row back";
    EXPECT_TRUE(unit.texts(SimTransport::Hid).empty());
}

TEST_F(SequenceForm2Run, PcRunPlaysBothWaysAndCommandsPerModel)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("1"));
    tick(w.get(), "Check2", true);
    tick(w.get(), "Check1", false);
    tick(w.get(), "Check5", true);
    fill(w.get(), {{"1", "20", "ms"}, {"2", "20", "ms"}, {"3", "20", "ms"}, {"4", "20", "ms"}});
    click(w.get(), "Command1");
    const std::vector<QString> expect{":01:SP8T:State:1", ":01:SP8T:State:2", ":01:SP8T:State:3",
                                      ":01:SP8T:State:4", ":01:SP8T:State:3", ":01:SP8T:State:2"};
    EXPECT_EQ(lines(unit.texts(SimTransport::Hid)), lines(expect));
    EXPECT_EQ(child<QLabel>(w.get(), "Label4")->text(), QStringLiteral("1"));
    EXPECT_TRUE(child<QPushButton>(w.get(), "Command1")->isEnabled());
    EXPECT_EQ(rows(w.get()), 6);
}

TEST_F(SequenceForm2Run, WrongInputActsAsStop)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    tick(w.get(), "Check2", true);
    fill(w.get(), {{"1", "20", "ms"}, {"2", "20", "ms"}});
    // A cell that no cell rule made, put in once the run has begun (checkValues refuses it before).
    bool planted = false;
    EventPump::setHook([&] {
        if (!planted) {
            planted = true;
            w->editor().setCell(2, 1, QStringLiteral("12"));
        }
    });
    click(w.get(), "Command1");
    EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{"Wrong Input: 12"}));
    EXPECT_EQ(lines(unit.texts(SimTransport::Hid)), lines(std::vector<QString>{":00:SP8T:State:1"}));
    EXPECT_TRUE(child<QPushButton>(w.get(), "Command1")->isEnabled());
}

// The box that refuses a cell shows while the refused cell's row is the
// highlighted one, in either pass: row 2 on the way out, and row 3 on the way
// back of a run both ways (its cell planted after the forward pass played it).
TEST_F(SequenceForm2Run, TheWrongInputBoxShowsWithItsRowHighlighted)
{
    struct Case
    {
        int row;             // the row whose cell is refused
        int plantAfterSwitch; // planted once this many switches went out
        std::vector<QString> sent;
    };
    for (const Case &c : {Case{2, 0, {":00:SP8T:State:1"}},
                          Case{3, 4, {":00:SP8T:State:1", ":00:SP8T:State:2", ":00:SP8T:State:3", ":00:SP8T:State:4"}}}) {
        SCOPED_TRACE(c.row);
        openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
        tick(w.get(), "Check2", true);
        tick(w.get(), "Check5", true);
        fill(w.get(), {{"1", "20", "ms"}, {"2", "20", "ms"}, {"3", "20", "ms"}, {"4", "20", "ms"}});
        auto *grid = child<QTableWidget>(w.get(), "Grid2");
        bool planted = false;
        EventPump::setHook([&] {
            if (!planted && int(textsFrom(":00:SP8T").size()) >= c.plantAfterSwitch) {
                planted = true;
                w->editor().setCell(c.row, 1, QStringLiteral("12"));
            }
        });
        int highlighted = -1;
        QList<QTableWidgetSelectionRange> selected;
        dialogs.boxes.clear();
        dialogs.onBox = [&] {
            highlighted = w->editor().row();
            selected = grid->selectedRanges();
        };
        click(w.get(), "Command1");
        EventPump::setHook(nullptr);
        dialogs.onBox = nullptr;
        EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{"Wrong Input: 12"}));
        EXPECT_EQ(highlighted, c.row) << "the refused row is the current one when its box shows";
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected[0].topRow(), c.row - 1);
        EXPECT_EQ(selected[0].bottomRow(), c.row - 1);
        EXPECT_EQ(selected[0].leftColumn(), 0);
        EXPECT_EQ(selected[0].rightColumn(), 1);
        EXPECT_EQ(lines(unit.texts(SimTransport::Hid)), lines(c.sent)) << "the refused row sends nothing";
        w.reset();
    }
}

// A close sent by the window manager during a PC-timed run is refused with a
// box that holds nothing: the user answers it 4 s later, and meanwhile every
// row's command goes out on its deadline (the dwell less 3 ms after the one
// before, on the fake clock); answering it leaves the window open and the
// run going, until Stop.
TEST_F(SequenceForm2Run, ACloseRefusedDuringAPcRunKeepsItsDeadlinesWhileTheBoxIsUp_Deviation)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    ASSERT_TRUE(exposed(w.get()));
    tick(w.get(), "Check2", true);
    fill(w.get(), {{"1", "300", "ms"}, {"2", "300", "ms"}}); // continuous, as the load left it
    unit.clearLog();
    auto *stop = child<QPushButton>(w.get(), "Command2");
    const int64_t start = time.nowMs();
    int64_t shownAt = -1, answeredAt = -1;
    bool closed = false, stopped = false, runningWhenAnswered = false;
    dialogs.onShown = [&](const ScriptedDialogs::Box &b) {
        shownAt = time.nowMs();
        if (b.waited)
            time.advance(4000); // a box that holds the run: the user answers it 4 s later
    };
    EventPump::setHook([&] {
        const int64_t now = time.nowMs();
        if (!closed && now >= start + 3000) {
            closed = true;
            PlatformInput::close(w.get());
        }
        if (dialogs.leftUp() > 0 && now >= shownAt + 4000) {
            dialogs.answerLeftUp(); // the user's OK, 4 s after the box came up
            answeredAt = now;
            runningWhenAnswered = !child<QPushButton>(w.get(), "Command1")->isEnabled();
        }
        if (!stopped && now >= start + 9000) {
            stopped = true;
            stop->click();
        }
        QCoreApplication::processEvents(); // what the run's pump does without a hook
        if (now > start + 20000 && !stopped)
            stop->click(); // the run never reached its Stop: end it all the same
    });
    click(w.get(), "Command1");
    EventPump::setHook(nullptr);
    dialogs.onShown = nullptr;

    EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{"Please stop sequence before exit"}));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes.back().icon, Dialogs::Icon::Information);
    EXPECT_GE(shownAt, start + 3000);
    EXPECT_GE(answeredAt, shownAt + 4000) << "the box was up for 4 s";
    EXPECT_TRUE(runningWhenAnswered) << "the run went on under the box";
    EXPECT_TRUE(w->isVisible()) << "the close was refused";
    std::vector<int64_t> at;
    {
        auto l = unit.lock();
        for (const auto &r : unit.log)
            if (r.transport == SimTransport::Hid && r.text.startsWith(QLatin1String(":00:SP8T:State:")))
                at.push_back(r.atMs);
    }
    ASSERT_GE(at.size(), 25u) << "9 s of 297 ms rows";
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_EQ(at[i] - at[i - 1], 297) << "row " << i + 1 << " at " << at[i] - start << " ms";
    EXPECT_GT(at.back(), answeredAt) << "the run went on after the answer";
}

// Stop enables the controls at once, while the run is still on the stack
// until it next looks at its flag. A Run taken there would start a second
// run inside the first one's pump (the two sharing one stop flag, the first
// going on once the second returns, and each Run adding its blank row, so
// that the next Run is refused for an incomplete step); a close would delete
// the window under the run. Until the run has returned, Run and New are
// ignored and the close is put off.
TEST_F(SequenceForm2Run, StopThenQueuedRunAndCloseInOnePump_Deviation)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    tick(w.get(), "Check2", true);
    fill(w.get(), {{"1", "500", "ms"}, {"2", "500", "ms"}});
    SequenceForm2 *raw = w.release();
    QPointer<SequenceForm2> alive(raw);
    raw->setAttribute(Qt::WA_DeleteOnClose);
    int pumps = 0;
    bool shownAfterClose = false;
    EventPump::setHook([&] {
        if (++pumps == 5 && alive) {
            click(raw, "Command2"); // Stop: the controls come back at once
            click(raw, "Command1"); // a queued Run: ignored while the run is on the stack
            click(raw, "Command12"); // New: ignored as well
            raw->close();           // a close: put off until the run has returned
            shownAfterClose = raw->isVisible();
        }
        if (pumps > 2000 && alive)
            click(raw, "Command2"); // a second run started: end it all the same
    });
    click(raw, "Command1");
    EXPECT_TRUE(shownAfterClose) << "the close waits for the run";
    ASSERT_FALSE(alive.isNull());
    EXPECT_FALSE(raw->isVisible()) << "and is carried out once it has returned";
    // One row played, no nested run, the close carried out after the run.
    EXPECT_EQ(lines(unit.texts(SimTransport::Hid)), lines(std::vector<QString>{":00:SP8T:State:1"}));
    EventPump::setHook(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(dialogs.boxes.empty());
}

// New taken after Stop in the same pump would lay the table out anew under
// the run, and Run's blank row would follow it: two blank steps in place of
// one. It is ignored: the table keeps its steps and gets the one blank row.
TEST_F(SequenceForm2Run, StopThenNewInOnePumpLeavesTheTableToTheRun_Deviation)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    tick(w.get(), "Check2", true);
    fill(w.get(), {{"1", "500", "ms"}, {"2", "500", "ms"}});
    int pumps = 0;
    EventPump::setHook([&] {
        if (++pumps == 5) {
            click(w.get(), "Command2");
            click(w.get(), "Command12");
        }
    });
    click(w.get(), "Command1");
    EventPump::setHook(nullptr);
    EXPECT_EQ(rows(w.get()), 4);
    EXPECT_EQ(rowOf(w.get(), 1).join(u'|'), QStringLiteral("1|1|500|ms"));
    EXPECT_EQ(rowOf(w.get(), 2).join(u'|'), QStringLiteral("2|2|500|ms"));
    EXPECT_EQ(rowOf(w.get(), 3).join(u'|'), QStringLiteral("3|||"));
    EXPECT_TRUE(child<QPushButton>(w.get(), "Command1")->isEnabled());
}

// The PC-timed run's pumps are where the user acts inside the run: a close
// sent by the window system is refused with the message while the run lasts,
// and a click on Stop ends the run at the end of the slice in progress.
TEST_F(SequenceForm2Run, APcRunRefusesAUsersCloseAndEndsAtTheUsersStop)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    ASSERT_TRUE(exposed(w.get()));
    tick(w.get(), "Check2", true);
    fill(w.get(), {{"1", "500", "ms"}, {"2", "500", "ms"}}); // continuous, as the load left it
    auto *run = child<QPushButton>(w.get(), "Command1");
    auto *stop = child<QPushButton>(w.get(), "Command2");
    // Pump 1 is the cycle's, 2 follows row 1's highlight, 3 on are row 1's slices.
    int pumps = 0, stoppedAt = -1, heldPumps = 0;
    EventPump::setHook([&] {
        ++pumps;
        if (pumps == 3)
            PlatformInput::close(w.get());
        if (pumps == 8)
            PlatformInput::click(stop);
        if (EventPump::holdsInput()) {
            ++heldPumps;
            EventPump::pumpHeld();
        } else {
            QCoreApplication::processEvents(); // what the run's pump does without a hook
        }
        if (stoppedAt < 0 && run->isEnabled())
            stoppedAt = pumps;
        if (pumps > 500 && stoppedAt < 0)
            stop->click(); // the click never came: end the run all the same
    });
    click(w.get(), "Command1");
    EventPump::setHook(nullptr);
    EXPECT_EQ(heldPumps, 0) << "every pump of the run lets the user act";
    EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{"Please stop sequence before exit"}));
    EXPECT_TRUE(w->isVisible()) << "the close was refused";
    EXPECT_EQ(stoppedAt, pumps) << "the run ended at the pump that took Stop";
    EXPECT_EQ(stoppedAt, 8);
    EXPECT_EQ(lines(unit.texts(SimTransport::Hid)), lines(std::vector<QString>{":00:SP8T:State:1"}));
    EXPECT_TRUE(run->isEnabled());
    EXPECT_EQ(rows(w.get()), 4) << "the row after the run";
}

TEST_F(SequenceForm2Run, RowsAreNotInsertedOrDeletedDuringARun)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    tick(w.get(), "Check2", true);
    fill(w.get(), {{"1", "100", "ms"}, {"2", "100", "ms"}});
    auto *grid = child<QTableWidget>(w.get(), "Grid2");
    int pumps = 0;
    EventPump::setHook([&] {
        if (++pumps == 3) {
            clickGrid(w.get(), 1, 0, 100);
            key(grid, Qt::Key_Delete);
            key(grid, Qt::Key_Insert);
            click(w.get(), "Command2");
        }
    });
    click(w.get(), "Command1");
    EXPECT_EQ(rowOf(w.get(), 1).join(u'|'), QStringLiteral("1|1|100|ms"));
    EXPECT_EQ(rowOf(w.get(), 2).join(u'|'), QStringLiteral("2|2|100|ms"));
}

TEST_F(SequenceForm2Run, DoubleClickPlaysOneRowAndAlwaysReportsIt)
{
    openAt(QStringLiteral("NXS-1SP2T-58"), QStringLiteral("0"));
    fill(w.get(), {{"0", "20", "ms"}});
    doubleClickGrid(w.get(), 1);
    EXPECT_EQ(lines(unit.texts(SimTransport::Hid)), lines(std::vector<QString>{":00:SP2T:State:0"}));
    EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{"Step #1 Completed!"}));
    unit.clearLog();
    // A model the play table does not name: nothing sent, still reported.
    w->editor().setCell(1, 1, QString());
    doubleClickGrid(w.get(), 1);
    EXPECT_TRUE(unit.texts(SimTransport::Hid).empty());
    EXPECT_EQ(dialogs.texts().size(), 2);
}

TEST_F(SequenceForm2Run, ModeBoxesRunTheirRulesOnAnyStateChange)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    fill(w.get(), {{"1", "20", "u"}, {"2", "20", "s"}});
    EXPECT_EQ(cell(w.get(), 1, 3), kMicro);
    tick(w.get(), "Check2", true); // set by code: the rules run as for a click
    EXPECT_FALSE(ticked(w.get(), "Check6"));
    EXPECT_EQ(cell(w.get(), 1, 3), QStringLiteral("ms"));
    EXPECT_EQ(cell(w.get(), 2, 3), QStringLiteral("s"));
    tick(w.get(), "Check6", true);
    EXPECT_FALSE(ticked(w.get(), "Check2"));
    EXPECT_EQ(cell(w.get(), 1, 3), QStringLiteral("ms")) << "not turned back";
}

// Over Ethernet the link's status is always 0: the reply decides.
TEST_F(SequenceForm2Run, EthernetStatusZeroIsNotAFailure)
{
    SimHttpServer http(unit);
    ASSERT_TRUE(http.start());
    aimEthernetAt(http);
    state().TransportMode = TransportModes::Ethernet;
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("2"));
    fill(w.get(), {{"4", "10", "ms"}});
    tick(w.get(), "Check1", false);
    click(w.get(), "Command1");
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join(u';').toStdString();
    EXPECT_TRUE(unit.slaveSequences[2].running);
    const auto sent = unit.texts(SimTransport::Http);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), QStringLiteral(":02:SEQ:MODE:ON"));
}

class SequenceForm2Files : public SequenceForm2Run
{
protected:
    QTemporaryDir dir;
    QString cwd = QDir::currentPath();
    ~SequenceForm2Files() override { QDir::setCurrent(cwd); }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    void save(const char *name)
    {
        pickFile(dir.path(), QString::fromLatin1(name));
        click(w.get(), "Command44_0");
    }
    void recall(const char *name)
    {
        pickFile(dir.path(), QString::fromLatin1(name));
        click(w.get(), "Command44_1");
    }
    struct Snapshot
    {
        std::vector<QStringList> rows;
        QString cycles;
        std::vector<bool> boxes;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot() const
    {
        Snapshot s;
        for (int r = 0; r < w->table().rows(); ++r)
            s.rows.push_back(w->table().row(r));
        s.cycles = child<QLineEdit>(w.get(), "Text1")->text();
        for (const char *b : {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6"})
            s.boxes.push_back(ticked(w.get(), b));
        return s;
    }
    static QByteArray le(int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)); }
    static QByteArray text(const QByteArray &t) { return le(int(t.size())) + t; }
    void write(const char *name, const QByteArray &bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(SequenceForm2Files, SavesTheHandComputedFileAndRecallsIt)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    fill(w.get(), {{"3", "500", "u"}});
    save("a.seq");
    QFile f(path("a.seq"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray title = "Solid State Sequence Mode FileUSB-1SP8T-71H";
    QByteArray expect = le(2) + text(title) + le(3) + le(4) + text("Step") + text("Com =>") + text("Dwell Time") + text("Time Units");
    expect += text("1") + text("3") + text("500") + QByteArray("\x02\x00\xB5s", 4);
    expect += text("2") + text("") + text("") + text("");
    expect += text("1") + le(1) + le(1) + le(0) + le(0) + le(1) + le(0);
    EXPECT_EQ(f.readAll().toHex(' '), expect.toHex(' '));
    const Snapshot saved = snapshot();
    click(w.get(), "Command12");
    tick(w.get(), "Check4", true);
    recall("a.seq");
    EXPECT_TRUE(snapshot() == saved);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(SequenceForm2Files, RefusedFilesLeaveTheWindowUnchanged)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    fill(w.get(), {{"3", "500", "ms"}});
    const QByteArray title = "Solid State Sequence Mode FileUSB-1SP8T-71H";
    const QByteArray head = le(2) + text(title) + le(2) + le(4) + text("Step") + text("Com =>") + text("Dwell Time") + text("Time Units");
    write("empty.seq", QByteArray());
    write("single.seq", le(2) + text("Solid State Sequence Mode File") + le(2) + le(4));
    write("other.seq", le(2) + text("Solid State Sequence Mode FileUSB-SP4T-71") + le(2) + le(4));
    write("cut.seq", head + text("1") + text("8"));
    write("huge.seq", le(2) + text(title) + le(32767) + le(32767) + QByteArray(64, 'x'));
    write("past.seq", head + text("1") + le(3000) + "ab");
    const Snapshot before = snapshot();
    for (const char *name : {"empty.seq", "missing.seq", "single.seq", "other.seq", "cut.seq", "huge.seq", "past.seq"}) {
        dialogs.boxes.clear();
        recall(name);
        EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{"Ilegal File "})) << name;
        if (!dialogs.boxes.empty()) {
            EXPECT_EQ(dialogs.boxes.back().icon, Dialogs::Icon::Critical) << name;
        }
        EXPECT_TRUE(snapshot() == before) << name;
    }
}

// A file over the size limit is refused as too large, not as a file of a
// foreign window: its fields are those of a file this window saved, followed
// by zero bytes. At the limit itself it recalls like the file without them.
TEST_F(SequenceForm2Files, AFileOverTheSizeLimitIsRefusedAsTooLarge_Deviation)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    fill(w.get(), {{"3", "500", "ms"}, {"5", "2", "s"}});
    save("a.seq");
    const Snapshot saved = snapshot();
    QFile f(path("a.seq"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray fields = f.readAll();
    f.close();
    write("over.seq", fields + QByteArray(SequenceFile::kMaxFileBytes + 1 - fields.size(), '\0'));
    write("at.seq", fields + QByteArray(SequenceFile::kMaxFileBytes - fields.size(), '\0'));
    click(w.get(), "Command12");
    const Snapshot before = snapshot();
    ASSERT_FALSE(before == saved);
    recall("over.seq");
    EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{"File too large for a sequence file (more than 1024 KB)"}));
    EXPECT_TRUE(snapshot() == before);
    dialogs.boxes.clear();
    recall("at.seq");
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join(u';').toStdString();
    EXPECT_TRUE(snapshot() == saved);
}

TEST_F(SequenceForm2Files, A120RowFileLoadsAndIsCutTo100Steps)
{
    openAt(QStringLiteral("USB-2SP4T-71"), QStringLiteral("0"));
    QByteArray b = le(2) + text("Solid State Sequence Mode FileUSB-2SP4T-71") + le(121) + le(5);
    b += text("x") + text("y") + text("z") + text("u") + text("v"); // headers rewritten by model
    for (int r = 1; r <= 120; ++r)
        b += text(QByteArray::number(r)) + text("A1") + text("B2") + text("10") + text("ms");
    b += text("7") + le(0) + le(0) + le(1) + le(0) + le(1) + le(0);
    write("long.seq", b);
    recall("long.seq");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(rows(w.get()), 101);
    EXPECT_EQ(rowOf(w.get(), 0).join(u'|'), QStringLiteral("Step|Com A =>|Com B =>|Dwell Time|Time Units"));
    EXPECT_EQ(rowOf(w.get(), 100).join(u'|'), QStringLiteral("100|A1|B2|10|ms"));
    EXPECT_TRUE(ticked(w.get(), "Check4"));
    EXPECT_FALSE(ticked(w.get(), "Check1"));
    EXPECT_EQ(child<QLineEdit>(w.get(), "Text1")->text(), QStringLiteral("7"));
}

TEST_F(SequenceForm2Files, AVersion1FileLeavesTheModeBoxes)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    tick(w.get(), "Check2", true);
    QByteArray b = le(1) + text("Solid State Sequence Mode FileUSB-1SP8T-71H") + le(2) + le(4);
    b += text("Step") + text("Com =>") + text("Dwell Time") + text("Time Units");
    b += text("1") + text("5") + text("10") + text("ms") + text("3") + le(0) + le(0) + le(0) + le(1);
    write("v1.seq", b);
    recall("v1.seq");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(ticked(w.get(), "Check2"));
    EXPECT_FALSE(ticked(w.get(), "Check6"));
    EXPECT_TRUE(ticked(w.get(), "Check5"));
    EXPECT_EQ(rowOf(w.get(), 1).join(u'|'), QStringLiteral("1|5|10|ms"));
}

TEST_F(SequenceForm2Files, ATextWithoutAWindows1252FormIsRefusedBeforeWriting)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    tick(w.get(), "Check1", false);
    child<QLineEdit>(w.get(), "Text1")->setText(QStringLiteral("1\u4E00"));
    save("b.seq");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.texts().front().startsWith(QStringLiteral("The sequence holds a text")));
    EXPECT_FALSE(QFile::exists(path("b.seq")));
}

// The five-character limit of the cycles box holds for typing; a recalled
// count keeps every character and is judged whole.
TEST_F(SequenceForm2Files, ARecalledCycleCountIsNotCutToFiveCharacters_Deviation)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    QByteArray b = le(2) + text("Solid State Sequence Mode FileUSB-1SP8T-71H") + le(2) + le(4);
    b += text("Step") + text("Com =>") + text("Dwell Time") + text("Time Units");
    b += text("1") + text("5") + text("10") + text("ms") + text("1234567") + le(0) + le(1) + le(0) + le(0) + le(1) + le(0);
    write("long.seq", b);
    recall("long.seq");
    auto *cycles = child<QLineEdit>(w.get(), "Text1");
    EXPECT_EQ(cycles->text(), QStringLiteral("1234567"));
    unit.clearLog();
    click(w.get(), "Command1");
    EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{"Ilegal No of cycles"}));
    EXPECT_TRUE(unit.texts(SimTransport::Hid).empty());
    // Typing adds no character to a count that long, nor beyond five to a short one.
    cycles->setFocus();
    cycles->end(false);
    key(cycles, Qt::Key_8, Qt::NoModifier, QStringLiteral("8"));
    EXPECT_EQ(cycles->text(), QStringLiteral("1234567"));
    cycles->clear();
    for (const char *d : {"1", "2", "3", "4", "5", "6", "7"})
        key(cycles, Qt::Key_0 + (d[0] - '0'), Qt::NoModifier, QString::fromLatin1(d));
    EXPECT_EQ(cycles->text(), QStringLiteral("12345"));
}

TEST_F(SequenceForm2Files, AFailedSaveShowsTheSystemsTextAndLeavesTheTarget)
{
    openAt(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    save("taken"); // a folder of that name: the new file cannot replace it
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes.front().icon, Dialogs::Icon::None);
    EXPECT_FALSE(dialogs.texts().front().isEmpty());
    EXPECT_TRUE(QFileInfo(path("taken")).isDir());
}

} // namespace
