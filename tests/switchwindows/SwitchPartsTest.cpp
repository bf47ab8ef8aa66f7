// The parts of the single-switch window, each alone on a window of the
// test's own: the positions send a position and show it on the controls they
// are given; the connection poll and the windows it opens show their boxes
// through their window's boxes (never the program's) and reach the window
// only through its interface.
#include "SwitchWindowFixture.h"

#include "host/Links.h"
#include "platform/gui/FaceButton.h"
#include "switchwindows/SwitchChildWindows.h"
#include "switchwindows/SwitchConnectionPoll.h"
#include "switchwindows/SwitchContext.h"
#include "switchwindows/SwitchPositions.h"
#include "switchwindows/SwitchUnit.h"
#include "switchwindows/SwitchWindowControls.h"

#include <deque>

namespace {

const QString kEthernetGone =
    QStringLiteral("Ethernet Device is not found!\r\nPlease ReConnect the Device or Cancel to Exit this Program.");

// Boxes of one window alone: each is recorded and answered from the script,
// else with OK.
class WindowBoxes : public Dialogs
{
public:
    Answer message(const QString &text, Buttons, Icon, const QString &) override
    {
        texts << text;
        if (script.empty())
            return Answer::Ok;
        const Answer a = script.front();
        script.pop_front();
        return a;
    }
    void notify(const QString &text, Icon, const QString &) override { texts << text; }
    void beep() override {}
    std::deque<Answer> script;
    QStringList texts;
};

// The window the parts are given: boxes of its own and a record of what the
// parts asked of it.
class PartsWindow : public SwitchContext
{
public:
    Dialogs &dialogs() override { return boxes; }
    bool closing() const override { return closingNow; }
    void endProgram() override { ++ends; }
    void selectPosition(int index) override { selected.push_back(index); }
    void activateAgain() override { ++activations; }
    void loadAgain() override { ++loads; }
    int readState() override { return 0; }
    QString askIntoReplyText(const QString &command) override
    {
        asked << command;
        return QString();
    }

    WindowBoxes boxes;
    bool closingNow = false;
    int ends = 0, activations = 0, loads = 0;
    std::vector<int> selected;
    QStringList asked;
};

class SwitchPartsTest : public SwitchWindowTest
{
protected:
    // The controls of `kind` on a window of the test's own, and its parts.
    void build(WindowKind kind)
    {
        variant = &SwitchVariant::of(kind);
        window.setFixedSize(tw(variant->width), tw(variant->height));
        c = SwitchWindowControls::build(&window, *variant, {});
        positions = std::make_unique<SwitchPositions>(
            host, switchUnit, *variant, SwitchPositions::Controls{&window, c.schematic, c.buttons, c.PositionStatus});
        poll = new SwitchConnectionPoll(host, context, switchUnit, *variant,
                                        SwitchConnectionPoll::Controls{&window, c.SN});
        children = std::make_unique<SwitchChildWindows>(host, context, *poll, *variant,
                                                        SwitchChildWindows::Controls{&window, c.ModelName, c.SN});
    }
    QStringList heard() const
    {
        QStringList out;
        for (FaceButton *b : c.buttons)
            out << b->accessibleDescription();
        return out;
    }

    WindowHost &host = WindowHost::get();
    SwitchUnit switchUnit{host};
    PartsWindow context;
    QWidget window;
    const SwitchVariant *variant = nullptr;
    SwitchWindowControls c;
    std::unique_ptr<SwitchPositions> positions;
    SwitchConnectionPoll *poll = nullptr; // a child of the window
    std::unique_ptr<SwitchChildWindows> children;
};

TEST_F(SwitchPartsTest, PositionsSendAndMarkOnTheControlsTheyAreGiven)
{
    prepare(Via::Http, QStringLiteral("USB-1SP8T-71H"));
    build(WindowKind::TestForm_1to8);
    EXPECT_EQ(heard().count(QStringLiteral("Not connected")), 8) << "every button starts unmarked";
    unit.clearLog();
    positions->select(3); // J4
    EXPECT_EQ(sent(SimTransport::Http), std::vector<QString>{QStringLiteral("SETP=8")});
    EXPECT_EQ(heard()[3], QStringLiteral("Connected to COM"));
    EXPECT_EQ(heard().count(QStringLiteral("Not connected")), 7);
    EXPECT_EQ(colourOf(c.buttons[3]), bgr(SwitchRules::planPosition(*variant, 3).markColour));
    EXPECT_FALSE(c.PositionStatus->isVisibleTo(&window));

    // J5, beyond what the Ethernet operation carries: nothing sent, the note
    // says so and J4 stays marked.
    unit.clearLog();
    positions->select(4);
    EXPECT_TRUE(sent(SimTransport::Http).empty());
    EXPECT_EQ(heard()[3], QStringLiteral("Connected to COM"));
    EXPECT_EQ(heard()[4], QStringLiteral("Not connected"));
    EXPECT_EQ(c.PositionStatus->text(), kNoteOutOfReach);
    EXPECT_TRUE(c.PositionStatus->isVisibleTo(&window));
    EXPECT_TRUE(context.selected.empty()) << "the positions never call back into the window";
}

TEST_F(SwitchPartsTest, PollShowsTheReportedPositionThroughTheWindowsHandler)
{
    prepare(Via::Http, QStringLiteral("K2V-1SP4T-71H"));
    build(WindowKind::TestForm_1to4);
    unit.portMask = 4; // J3
    unit.clearLog();
    poll->tick();
    EXPECT_EQ(context.selected, std::vector<int>{2});
    EXPECT_EQ(sent(SimTransport::Http).front(), QStringLiteral("swPORT?"));
    EXPECT_TRUE(context.boxes.texts.isEmpty());
    EXPECT_TRUE(dialogs.boxes.empty()) << "no box of the program's";
}

TEST_F(SwitchPartsTest, PollAsksThroughTheWindowsBoxesAndEndsThroughTheWindow)
{
    prepare(Via::Http);
    build(WindowKind::TestForm_1to2);
    http.stop();
    context.boxes.script.push_back(Dialogs::Answer::Cancel);
    dialogs.answer(Dialogs::Answer::Cancel); // a box of the program's would end the prompts at once too
    poll->start();
    poll->tick();
    EXPECT_EQ(context.boxes.texts, QStringList{kEthernetGone});
    EXPECT_TRUE(dialogs.boxes.empty()) << "no box of the program's";
    EXPECT_EQ(context.ends, 1);
    EXPECT_EQ(exits.count(), 0) << "the window ends the program, not the part";
    EXPECT_FALSE(timer(&window)->isActive());

    // Once the window is closing, a tick finds nothing to do.
    context.closingNow = true;
    unit.clearLog();
    poll->tick();
    EXPECT_TRUE(nothingReceived());
    EXPECT_EQ(context.boxes.texts.size(), 1);
}

TEST_F(SwitchPartsTest, ChildWindowsTellTheDemoThroughTheWindowsBoxes)
{
    prepare(Via::Demo);
    Links::setDemo(state(), Links::Demo::SwitchWindow, true);
    build(WindowKind::TestForm_1to8);
    children->openFirmwareWindow();
    EXPECT_EQ(context.boxes.texts, QStringList{QStringLiteral("Firmware Info/Upgrade is not avaliable in Demo Mode")});
    EXPECT_TRUE(dialogs.boxes.empty()) << "no box of the program's";
    EXPECT_TRUE(window.isEnabled());
}

} // namespace
