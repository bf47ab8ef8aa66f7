/*
 * Checks the main window's panel rules and layout. PanelTable rows describe each switch panel by
 * number: its button captions, which buttons are hidden, the labels it writes and the switch name
 * its commands carry; the tests build set commands and state queries from these rows and turn
 * replies into state label texts and the button to highlight. PanelLayout maps a model text to the
 * frames and panels shown and to list and window heights, and answers a few per-model rules about
 * which buttons and notes appear. The helpers panel and switchNameSent turn a number into its row
 * and a row into the name its commands carry.
 */
#include "support/QtPrinting.h"
#include "model/PanelLayout.h"
#include "model/PanelTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

namespace {

// Looks up the row for panel n, recording a failure that names n when the table has none.
const PanelRow &panel(int n)
{
    const PanelRow *p = PanelTable::find(n);
    EXPECT_NE(p, nullptr) << n;
    return *p;
}

// The switch name a panel's buttons send: the caption of its selector label,
// which is the title label of a panel (its own, or for HVS the SP4T panel's).
QString switchNameSent(const PanelRow &p)
{
    // Compares characters through string_view, not pointers, so the selector label must equal some
    // panel's title label by text; the HVS panel's selector names the SP4T panel's title.
    for (const PanelRow &other : PanelTable::panels())
        if (std::string_view(other.titleLabel) == p.selectorLabel)
            return other.title;
    // With no match the name is empty, and the expectations on the name and commands below fail as
    // well.
    ADD_FAILURE() << p.number << ": no panel's title label is " << p.selectorLabel;
    return QString();
}

// What each panel's buttons do: the commands the buttons shown at design send
// (to the unit at chain address 1, in the order of the buttons), and the
// switch name its state is read back by.
TEST(PanelTableTest, WhatEachPanelsButtonsSend)
{
    struct Row
    {
        int number;
        const char *switchName;
        const char *valuesShown; // the values the buttons shown at design send, in their order
        // The values of the hidden buttons, in their order; they send no command at design.
        const char *valuesHidden;
    };
    const Row rows[] = {
        {1, "SP2T:A", "1 2", ""},
        {2, "SP2T:B", "1 2", ""},
        {3, "SP2T:C", "1 2", ""},
        {4, "SP2T:D", "1 2", ""},
        {5, "SP8T", "1 2 3 4 5 6 7 8", "0"}, // no Disconnect on the SP8T panel
        {6, "SP4T:A", "0 1 2 3 4", ""},
        {7, "SP4T:B", "0 1 2 3 4", ""},
        {8, "SP16T", "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", ""},
        {9, "SP2T", "0 1 2", ""},
        {55, "SP4T", "0 1 2 3 4", ""},
        {56, "SP4T", "0 1 2 3 4", "A B C D E F G"}, // HVS sends as the SP4T panel; its combined states wait hidden
    };
    // A row per panel, so a panel added to the table without a row here fails.
    ASSERT_EQ(PanelTable::panels().size(), std::size(rows));
    for (const Row &r : rows) {
        SCOPED_TRACE(r.number);
        const PanelRow &p = panel(r.number);
        const QString name = switchNameSent(p);
        EXPECT_EQ(name, QString::fromLatin1(r.switchName));
        QStringList shown, hidden, commands;
        for (int i = 0; i < int(p.captions.size()); ++i) {
            // A button is hidden when its index is in the row's hidden list; its value goes to the
            // hidden list and it adds no command.
            const bool isHidden = std::find(p.hidden.begin(), p.hidden.end(), i) != p.hidden.end();
            (isHidden ? hidden : shown) << PanelTable::valueSent(p, i);
            if (!isHidden)
                commands << PanelTable::setCommand(1, name, PanelTable::valueSent(p, i));
        }
        EXPECT_EQ(shown.join(u' '), QString::fromLatin1(r.valuesShown));
        EXPECT_EQ(hidden.join(u' '), QString::fromLatin1(r.valuesHidden));
        ASSERT_EQ(commands.size(), shown.size());
        // Each command is the two-digit address, the switch name, ":State:" and the value: panel
        // 8's button 12 gives ":01:SP16T:State:12".
        for (int i = 0; i < int(commands.size()); ++i)
            EXPECT_EQ(commands[i], QStringLiteral(":01:%1:State:%2").arg(QString::fromLatin1(r.switchName), shown[i]));
        EXPECT_EQ(PanelTable::stateQuery(1, name), QStringLiteral(":01:%1:State?").arg(QString::fromLatin1(r.switchName)));
        // Tool tips are optional, but when a panel has them there is one per caption.
        EXPECT_TRUE(p.toolTips.isEmpty() || p.toolTips.size() == p.captions.size());
    }
    // Panel numbers run 1 to 9 and then 55 and 56, so 0 and 10 find nothing.
    EXPECT_EQ(PanelTable::find(10), nullptr);
    EXPECT_EQ(PanelTable::find(0), nullptr);
    // Index 5 is the HVS panel's first combined state, after the five SP4T buttons 0 to 4; index
    // 11 is its last, G.
    EXPECT_EQ(panel(56).captions[5], QStringLiteral("A: 1,2-3"));
    EXPECT_EQ(panel(56).toolTips[11], QStringLiteral("StateG: 1-4 and 2-3"));
}

// A click's command, its result and the state read back land on the panel
// clicked: no two panels share a button array, a result label or a state label.
TEST(PanelTableTest, PanelsKeepTheirControlsApart)
{
    // insert returns false as its second member when the name is already in the set, which marks
    // two panels sharing a control.
    std::set<std::string> buttons, results, states;
    for (const PanelRow &p : PanelTable::panels()) {
        SCOPED_TRACE(p.number);
        EXPECT_TRUE(buttons.insert(p.buttons).second) << p.buttons;
        EXPECT_TRUE(results.insert(p.resultLabel).second) << p.resultLabel;
        EXPECT_TRUE(states.insert(p.stateLabel).second) << p.stateLabel;
    }
}

TEST(PanelTableTest, ValueSentByIndex)
{
    struct Case
    {
        int panel, index;
        const char *value;
    };
    // Panels 1 to 4 have no Disconnect, so their first button sends "1"; panel 5's first button
    // sends "0" though it is hidden; the HVS panel's buttons from index 5 send letters, A at 5 up
    // to G at 11.
    const Case cases[] = {
        {1, 0, "1"}, {1, 1, "2"}, {4, 1, "2"},  {5, 0, "0"},  {5, 8, "8"},  {8, 12, "12"}, {8, 16, "16"},
        {9, 2, "2"}, {55, 4, "4"}, {56, 0, "0"}, {56, 4, "4"}, {56, 5, "A"}, {56, 11, "G"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PanelTable::valueSent(panel(c.panel), c.index), QString::fromLatin1(c.value))
            << c.panel << "/" << c.index;
}

TEST(PanelTableTest, CommandsCarryThePrefixAndTheSelector)
{
    // A set command takes the address, switch name and value as given; the state query uses the
    // same prefix and name with ":State?".
    EXPECT_EQ(PanelTable::setCommand(1, QStringLiteral("SP2T:A"), QStringLiteral("2")), QStringLiteral(":01:SP2T:A:State:2"));
    EXPECT_EQ(PanelTable::setCommand(3, QStringLiteral("SP16T"), QStringLiteral("12")), QStringLiteral(":03:SP16T:State:12"));
    EXPECT_EQ(PanelTable::stateQuery(0, QStringLiteral("SP4T")), QStringLiteral(":00:SP4T:State?"));
}

TEST(PanelTableTest, StateLabelTakesThePanelsCharacters)
{
    struct Case
    {
        int panel;
        const char *reply, *click, *readBack;
    };
    // The label is "COM -> " and the reply's value from the fifth character, cut to the panel's
    // width: the SP8T panel keeps "1" of ":01:12", SP16T keeps "12". "ERROR" leaves "R", "-1"
    // leaves nothing, and a trailing carriage return is kept.
    const Case cases[] = {
        {1, ":01:2", "COM -> 2", "COM -> 2"},
        {5, ":01:12", "COM -> 1", "COM -> 1"},   // one character on the SP8T panel
        {8, ":03:12", "COM -> 12", "COM -> 12"}, // two on SP16T
        {9, ":00:2\r", "COM -> 2\r", "COM -> 2\r"},
        {56, ":02:3", "COM -> 3", "3"},          // the HVS read-back shows the bare state
        {6, "-1", "COM -> ", "COM -> "},         // no value in a short reply
        {6, "ERROR", "COM -> R", "COM -> R"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(PanelTable::stateAfterClick(panel(c.panel), QString::fromLatin1(c.reply)), QString::fromLatin1(c.click));
        EXPECT_EQ(PanelTable::stateAfterReadBack(panel(c.panel), QString::fromLatin1(c.reply)),
                  QString::fromLatin1(c.readBack));
    }
    // In demo mode there is no reply: the label is built from the clicked button's index.
    EXPECT_EQ(PanelTable::demoStateAfterClick(panel(2), 1), QStringLiteral("COM -> 2"));
    EXPECT_EQ(PanelTable::demoStateAfterClick(panel(56), 7), QStringLiteral("COM -> 7"));
}

TEST(PanelTableTest, HighlightRules)
{
    struct Case
    {
        int panel;
        const char *label;
        int lit; // -1 none
    };
    // The button lit follows the number after "COM -> ": on panel 1 value 1 lights button 0 and 0
    // lights none, while on panels 5 and 8 value n lights button n and values past the last button
    // light none. Nothing after the arrow lights none, text that reads as no number such as "A",
    // "-1" or a bare line end lights button 0, trailing text after a number is ignored, and the
    // HVS panel never lights a button.
    const Case cases[] = {
        {1, "COM -> 1", 0},  {1, "COM -> 2", 1},  {1, "COM -> 0", -1}, {1, "COM -> ", -1},
        {5, "COM -> 0", 0},  {5, "COM -> 8", 8},  {5, "COM -> 9", -1}, {5, "COM -> A", 0},
        {5, "COM -> ", -1},  // nothing read: nothing lit
        {8, "COM -> 12", 12}, {8, "COM -> 5", 5}, {8, "COM -> 16", 16}, {8, "COM -> 17", -1},
        {8, "COM -> 0", 0},  {9, "COM -> 2", 2},  {55, "COM -> 4", 4}, {56, "COM -> 3", -1},
        {6, "", -1},
        {8, "COM -> 1 ", 1}, {8, "COM -> -1", 0}, {8, "COM -> 1.", 1}, {8, "COM -> \r\n", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.panel) + " " + c.label);
        const auto lit = PanelTable::highlighted(panel(c.panel), QString::fromLatin1(c.label));
        EXPECT_EQ(lit.value_or(-1), c.lit);
    }
}

TEST(PanelLayoutTest, TheCodeTable)
{
    struct Case
    {
        const char *model;
        QStringList frames;
        std::vector<int> panels;
    };
    // Each model maps to the frames shown and the panels they hold; both HVD models get the HVS
    // panel 56, while the other SP4T models get panel 55.
    const Case cases[] = {
        {"USB-1SP2T-E57", {"Frame6"}, {9}},
        {"USB-2SP4T-517H", {"Frame4"}, {6, 7}},
        {"USB-2SP2T-LFH", {"Frame1"}, {1, 2}},
        {"USB-4SP2T-517H", {"Frame1", "Frame2"}, {1, 2, 3, 4}},
        {"USB-1SP8T-517H", {"Frame3"}, {5}},
        {"USB-SP4T-71", {"Frame7"}, {55}},
        {"HVD-SP4T-71", {"Frame18"}, {56}},
        {"USB-1SP4T-264", {"Frame7"}, {55}},
        {"ZHV-1SP4T-HVD-SP4T", {"Frame18"}, {56}},
        {"USB-1SP16T-92H", {"Frame5"}, {8}},
        {"NXS-1SP2T-E591", {"Frame6"}, {9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        const auto l = PanelLayout::choose(QString::fromLatin1(c.model));
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->frames, c.frames);
        EXPECT_EQ(l->panels, c.panels);
    }
    // The codes match in capitals only, so a lower-case or mixed-case model, or one with no known
    // code, has no layout.
    for (const char *m : {"USB-4SPDT-E29", "", "USB", "usb-1sp2t-e57", "USB-1sp2T-E57"})
        EXPECT_FALSE(PanelLayout::choose(QString::fromLatin1(m)).has_value()) << m;
    // The code is up to five characters from index 4: "USB-1SP16T-92H" gives "1SP16", and
    // "USB-1SP" gives just "1SP".
    EXPECT_EQ(PanelLayout::switchConfigCode(QStringLiteral("USB-1SP16T-92H")), QStringLiteral("1SP16"));
    EXPECT_EQ(PanelLayout::switchConfigCode(QStringLiteral("USB-SP4T-71")), QStringLiteral("SP4T-"));
    EXPECT_EQ(PanelLayout::switchConfigCode(QStringLiteral("USB-1SP")), QStringLiteral("1SP"));
}

TEST(PanelLayoutTest, ListAndWindowHeightsByCode)
{
    using P = PanelLayoutRow;
    struct Case
    {
        const char *model;
        P::Place place;
        P::ListHeight list;
        const char *listFrame;
        int listFixed, windowMargin, windowFixed, listAfterWindow;
        bool sp2tOrder;
    };
    // Only the 4SP2T model fixes both list and window heights and adds no margin; the others size
    // the list from a frame and add a window margin. Only the 2SP4T model sets a list height after
    // the window, and only the 1SP2T-E57 uses the SP2T order. USB-SP4T-71 sizes its list from
    // Frame18 though its panel sits in Frame7.
    const Case cases[] = {
        {"USB-1SP2T-E57", P::Place::Frame6BesideFrame4, P::ListHeight::FrameHeight, "Frame6", 0, 1400, 0, 0, true},
        {"USB-2SP4T-517H", P::Place::AsLoaded, P::ListHeight::TwiceFrameHeight, "Frame1", 0, 1100, 0, 6000, false},
        {"USB-2SP2T-LFH", P::Place::AsLoaded, P::ListHeight::FrameHeight, "Frame1", 0, 1100, 0, 0, false},
        {"USB-4SP2T-517H", P::Place::AsLoaded, P::ListHeight::Fixed, "", 6150, 0, 9550, 0, false},
        {"USB-1SP8T-517H", P::Place::AsLoaded, P::ListHeight::FrameHeight, "Frame3", 0, 1100, 0, 0, false},
        {"HVD-SP4T-71", P::Place::AsLoaded, P::ListHeight::FrameHeight, "Frame18", 0, 1100, 0, 0, false},
        {"USB-SP4T-71", P::Place::AsLoaded, P::ListHeight::FrameHeight, "Frame18", 0, 1100, 0, 0, false},
        {"USB-1SP4T-264", P::Place::AsLoaded, P::ListHeight::FrameHeight, "Frame7", 0, 1100, 0, 0, false},
        {"USB-1SP16T-92H", P::Place::Frame5AtFrame4, P::ListHeight::FrameHeight, "Frame5", 0, 1100, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        const auto l = PanelLayout::choose(QString::fromLatin1(c.model));
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->place, c.place);
        EXPECT_EQ(l->list, c.list);
        EXPECT_EQ(l->listFrame, QString::fromLatin1(c.listFrame));
        EXPECT_EQ(l->listFixed, c.listFixed);
        EXPECT_EQ(l->windowMargin, c.windowMargin);
        EXPECT_EQ(l->windowFixed, c.windowFixed);
        EXPECT_EQ(l->listAfterWindow, c.listAfterWindow);
        EXPECT_EQ(l->sp2tOrder, c.sp2tOrder);
    }
}

TEST(PanelLayoutTest, ModelRules)
{
    // The SP8T Disconnect shows for the -45 and -264SP models but not for -45H, and the model's
    // case matters.
    EXPECT_TRUE(PanelLayout::sp8tDisconnectShown(QStringLiteral("USB-1SP8T-45")));
    EXPECT_TRUE(PanelLayout::sp8tDisconnectShown(QStringLiteral("USB-1SP8T-264SP")));
    EXPECT_FALSE(PanelLayout::sp8tDisconnectShown(QStringLiteral("USB-1sp8T-45")));
    EXPECT_FALSE(PanelLayout::sp8tDisconnectShown(QStringLiteral("USB-1SP8T-45H")));
    for (const char *m : {"USB-1SP2T-E591", "USB-1SP2T-45", "USB-1SP2T-264", "USB-1SP2T-E57"})
        EXPECT_TRUE(PanelLayout::sp2tNoteShown(QString::fromLatin1(m))) << m;
    // The SP2T note shows for the USB single-SP2T models listed and not for the NXS one.
    EXPECT_FALSE(PanelLayout::sp2tNoteShown(QStringLiteral("NXS-1SP2T-E591")));
    // The SP2T Disconnect shows for the E57 model and not for the -591 one.
    EXPECT_FALSE(PanelLayout::sp2tDisconnectShown(QStringLiteral("USB-1SP2T-591")));
    EXPECT_TRUE(PanelLayout::sp2tDisconnectShown(QStringLiteral("USB-1SP2T-E57")));
}

} // namespace
