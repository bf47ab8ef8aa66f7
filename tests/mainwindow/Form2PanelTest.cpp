#include "Form2TestSupport.h"
#include "support/gui/DrawnPalettes.h"

namespace {

// A chain with one module of every panel kind.
const QStringList kModels = {
    QStringLiteral("USB-4SP2T-517H"), // 00: SP2T:A..D
    QStringLiteral("USB-1SP16T-92H"), // 01: SP16T
    QStringLiteral("USB-1SP8T-45"),   // 02: SP8T with Disconnect
    QStringLiteral("HVD-SP4T-71"),    // 03: HVS
    QStringLiteral("USB-2SP4T-517H"), // 04: SP4T:A, SP4T:B
    QStringLiteral("USB-1SP2T-E57"),  // 05: SP2T
    QStringLiteral("USB-SP4T-71"),    // 06: SP4T
    QStringLiteral("USB-1SP8T-517H"), // 07: SP8T without Disconnect
    QStringLiteral("USB-1SP2T-591"),  // 08: SP2T without Disconnect
};

class Form2PanelTest : public Form2Test
{
protected:
    void SetUp() override
    {
        chainOf(kModels);
        usbMode();
        ASSERT_TRUE(open());
    }
};

TEST_F(Form2PanelTest, StateButtonsSendAndLightByTheTable)
{
    struct Case
    {
        int module;
        const char *array;
        int index;
        const char *set, *query, *stateLabel, *state;
        int buttons;
        std::vector<int> lit;
    };
    const Case cases[] = {
        {0, "Command11", 1, ":00:SP2T:B:State:2", ":00:SP2T:B:State?", "Label11", "COM -> 2", 2, {1}},
        {0, "Command13", 0, ":00:SP2T:D:State:1", ":00:SP2T:D:State?", "Label21", "COM -> 1", 2, {0}},
        {1, "Command18", 12, ":01:SP16T:State:12", ":01:SP16T:State?", "Label39", "COM -> 12", 17, {12}},
        {1, "Command18", 5, ":01:SP16T:State:5", ":01:SP16T:State?", "Label39", "COM -> 5", 17, {5}},
        {1, "Command18", 0, ":01:SP16T:State:0", ":01:SP16T:State?", "Label39", "COM -> 0", 17, {0}},
        {2, "Command14", 0, ":02:SP8T:State:0", ":02:SP8T:State?", "Label25", "COM -> 0", 9, {0}},
        {2, "Command14", 8, ":02:SP8T:State:8", ":02:SP8T:State?", "Label25", "COM -> 8", 9, {8}},
        {3, "Command145", 3, ":03:SP4T:State:3", ":03:SP4T:State?", "Label58", "COM -> 3", 12, {}},
        {3, "Command145", 7, ":03:SP4T:State:C", ":03:SP4T:State?", "Label58", "COM -> C", 12, {}},
        {3, "Command145", 11, ":03:SP4T:State:G", ":03:SP4T:State?", "Label58", "COM -> G", 12, {}},
        {4, "Command16", 4, ":04:SP4T:B:State:4", ":04:SP4T:B:State?", "Label36", "COM -> 4", 5, {4}},
        {4, "Command17", 2, ":04:SP4T:A:State:2", ":04:SP4T:A:State?", "Label28", "COM -> 2", 5, {2}},
        {5, "Command19", 2, ":05:SP2T:State:2", ":05:SP2T:State?", "Label47", "COM -> 2", 3, {2}},
        {6, "Command144", 1, ":06:SP4T:State:1", ":06:SP4T:State?", "Label50", "COM -> 1", 5, {1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.set));
        select(c.module);
        unit.clearLog();
        click(QStringLiteral("%1_%2").arg(QLatin1String(c.array)).arg(c.index));
        EXPECT_EQ(hidTexts(), (QStringList{c.set, c.query}));
        EXPECT_EQ(text(c.stateLabel), QString::fromLatin1(c.state));
        EXPECT_EQ(lit(c.array, c.buttons), c.lit);
    }
}

TEST_F(Form2PanelTest, ResultLabelTellsTheAcknowledgement)
{
    select(2);
    click("Command14_3");
    EXPECT_EQ(text("Label24"), QStringLiteral("OK"));
    EXPECT_FALSE(label("Label24")->isVisibleTo(form));
    unit.knobs.refuseSettings = true;
    click("Command14_4");
    EXPECT_EQ(text("Label24"), QStringLiteral("FAIL"));
}

TEST_F(Form2PanelTest, ReadBackOfASelectionAndTheBareHvsState)
{
    {
        auto l = unit.lock();
        unit.modules[3].switchStates[QStringLiteral("SP4T")] = QStringLiteral("2");
        unit.modules[1].switchStates[QStringLiteral("SP16T")] = QStringLiteral("16");
    }
    select(3);
    EXPECT_EQ(text("Label58"), QStringLiteral("2"));
    select(1);
    EXPECT_EQ(text("Label39"), QStringLiteral("COM -> 16"));
    EXPECT_EQ(lit("Command18", 17), std::vector<int>{16});
}

TEST_F(Form2PanelTest, ModelRulesOfTheSp8tAndSp2tPanels)
{
    select(2); // USB-1SP8T-45
    EXPECT_FALSE(button("Command14_0")->isHidden());
    select(7); // USB-1SP8T-517H
    EXPECT_TRUE(button("Command14_0")->isHidden());

    select(5); // USB-1SP2T-E57: the note under Frame6 and the Disconnect button
    QLabel *note = label("Label45");
    QFrame *f6 = frame("Frame6");
    EXPECT_TRUE(note->isVisibleTo(form));
    EXPECT_EQ(note->x(), f6->x());
    EXPECT_EQ(note->y(), f6->y() + f6->height() + tw(200));
    EXPECT_FALSE(button("Command19_0")->isHidden());
    select(8); // USB-1SP2T-591
    EXPECT_FALSE(note->isVisibleTo(form));
    EXPECT_TRUE(button("Command19_0")->isHidden());
    select(5);
    EXPECT_FALSE(button("Command19_0")->isHidden());
}

TEST_F(Form2PanelTest, NoLineSelectedSendsToTheMaster)
{
    list()->clearSelection();
    list()->setCurrentRow(-1);
    unit.clearLog();
    click("Command10_1");
    EXPECT_EQ(hidTexts(), (QStringList{":00:SP2T:A:State:2", ":00:SP2T:A:State?"}));
}

TEST_F(Form2Test, DemoClicksShowTheValueAndSendNothing)
{
    demoMode(QStringLiteral("USB-4SP2T-517H"), 24);
    ASSERT_TRUE(open());
    click("Command11_1");
    EXPECT_EQ(text("Label10"), QStringLiteral("OK"));
    EXPECT_EQ(text("Label11"), QStringLiteral("COM -> 2"));
    EXPECT_EQ(lit("Command11", 2), std::vector<int>{1});
    EXPECT_TRUE(unit.log.empty());
}

// The main window opened again and again over a chain of every panel kind (as
// the restart after a firmware update opens it anew), each time loading the
// chain and selecting a module: what the style keeps of what it drew stays as
// it was after the first openings, however many follow.
TEST_F(Form2Test, MainWindowsOpenedAgainAndAgainKeepNoNewButtonFaces)
{
    chainOf(kModels);
    usbMode();
    const std::vector<size_t> counts = palettesOverOpenings(
        10,
        [&]() -> QWidget * {
            if (!open())
                return nullptr;
            select(1);
            return form;
        },
        [](QWidget *w) { App::instance().unload(w); });
    expectSteadyOverOpenings(counts, 10);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// The Reconnect button's picture is the style's standard icon, the same one
// at every opening: an icon made anew would leave a new scaled image in the
// pixmap cache each time the window opens.
TEST_F(Form2Test, MainWindowsOpenedAgainAndAgainDrawTheOneReconnectIcon)
{
    chainOf(kModels);
    usbMode();
    const std::vector<size_t> counts = iconsOverOpenings(
        10, [&]() -> QWidget * { return open(); }, [](QWidget *w) { App::instance().unload(w); });
    expectSteadyOverOpenings(counts, 10, "icons", 0);
    EXPECT_EQ(counts.front(), 1u);
    EXPECT_TRUE(dialogs.boxes.empty());
}

} // namespace
