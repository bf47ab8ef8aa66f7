#include "support/QtPrinting.h"
#include "model/ChainList.h"
#include "model/MainWindowRules.h"
#include "model/PanelLayout.h"
#include "model/PanelTable.h"
#include "model/PowerUpRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

namespace {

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
    for (const PanelRow &other : PanelTable::panels())
        if (std::string_view(other.titleLabel) == p.selectorLabel)
            return other.title;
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
    ASSERT_EQ(PanelTable::panels().size(), std::size(rows));
    for (const Row &r : rows) {
        SCOPED_TRACE(r.number);
        const PanelRow &p = panel(r.number);
        const QString name = switchNameSent(p);
        EXPECT_EQ(name, QString::fromLatin1(r.switchName));
        QStringList shown, hidden, commands;
        for (int i = 0; i < int(p.captions.size()); ++i) {
            const bool isHidden = std::find(p.hidden.begin(), p.hidden.end(), i) != p.hidden.end();
            (isHidden ? hidden : shown) << PanelTable::valueSent(p, i);
            if (!isHidden)
                commands << PanelTable::setCommand(1, name, PanelTable::valueSent(p, i));
        }
        EXPECT_EQ(shown.join(u' '), QString::fromLatin1(r.valuesShown));
        EXPECT_EQ(hidden.join(u' '), QString::fromLatin1(r.valuesHidden));
        ASSERT_EQ(commands.size(), shown.size());
        for (int i = 0; i < int(commands.size()); ++i)
            EXPECT_EQ(commands[i], QStringLiteral(":01:%1:State:%2").arg(QString::fromLatin1(r.switchName), shown[i]));
        EXPECT_EQ(PanelTable::stateQuery(1, name), QStringLiteral(":01:%1:State?").arg(QString::fromLatin1(r.switchName)));
        EXPECT_TRUE(p.toolTips.isEmpty() || p.toolTips.size() == p.captions.size());
    }
    EXPECT_EQ(PanelTable::find(10), nullptr);
    EXPECT_EQ(PanelTable::find(0), nullptr);
    EXPECT_EQ(panel(56).captions[5], QStringLiteral("A: 1,2-3"));
    EXPECT_EQ(panel(56).toolTips[11], QStringLiteral("StateG: 1-4 and 2-3"));
}

// A click's command, its result and the state read back land on the panel
// clicked: no two panels share a button array, a result label or a state label.
TEST(PanelTableTest, PanelsKeepTheirControlsApart)
{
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
    for (const char *m : {"USB-4SPDT-E29", "", "USB", "usb-1sp2t-e57", "USB-1sp2T-E57"})
        EXPECT_FALSE(PanelLayout::choose(QString::fromLatin1(m)).has_value()) << m;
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
    EXPECT_TRUE(PanelLayout::sp8tDisconnectShown(QStringLiteral("USB-1SP8T-45")));
    EXPECT_TRUE(PanelLayout::sp8tDisconnectShown(QStringLiteral("USB-1SP8T-264SP")));
    EXPECT_FALSE(PanelLayout::sp8tDisconnectShown(QStringLiteral("USB-1sp8T-45")));
    EXPECT_FALSE(PanelLayout::sp8tDisconnectShown(QStringLiteral("USB-1SP8T-45H")));
    for (const char *m : {"USB-1SP2T-E591", "USB-1SP2T-45", "USB-1SP2T-264", "USB-1SP2T-E57"})
        EXPECT_TRUE(PanelLayout::sp2tNoteShown(QString::fromLatin1(m))) << m;
    EXPECT_FALSE(PanelLayout::sp2tNoteShown(QStringLiteral("NXS-1SP2T-E591")));
    EXPECT_FALSE(PanelLayout::sp2tDisconnectShown(QStringLiteral("USB-1SP2T-591")));
    EXPECT_TRUE(PanelLayout::sp2tDisconnectShown(QStringLiteral("USB-1SP2T-E57")));
}

TEST(ChainListTest, LineFormat)
{
    EXPECT_EQ(ChainList::line(3, QStringLiteral("USB-1SP16T-92H"), QStringLiteral("123450003")),
              QStringLiteral("  03    USB-1SP16T-92H    123450003"));
    EXPECT_EQ(ChainList::line(0, QStringLiteral("ABCDEFGHIJKLMNOP"), QStringLiteral("7")),
              QStringLiteral("  00    ABCDEFGHIJKLMNOP  7"));
    EXPECT_EQ(ChainList::line(12, QString(), QString()), QStringLiteral("  12                      "));
    EXPECT_EQ(ChainList::addressText(QStringLiteral("  07    X  1")), QStringLiteral("07"));
    EXPECT_EQ(ChainList::chainAddress(QStringLiteral("  07    X  1")), 7);
    EXPECT_EQ(ChainList::chainAddress(QStringLiteral("  7x")), 7);
    EXPECT_EQ(ChainList::chainAddress(QString()), 0);
    EXPECT_EQ(ChainList::chainAddress(QStringLiteral("  -1  X")), 0) << "digits alone";
}

TEST(ChainListTest, SlaveCountIsStrictAndClamped)
{
    struct Case
    {
        bool answered;
        const char *reply;
        int modules;
        bool unreadable;
    };
    const Case cases[] = {
        {true, "0", 1, false},       {true, "2", 3, false},         {true, "2\r\n", 3, false},
        {true, " 5 ", 6, false},     {true, "99", 100, false},      {true, "100", 100, false},
        {true, "99999999999999999999", 100, false},                 {true, "007", 8, false},
        {true, "", 1, true},         {true, "ERROR", 1, true},      {true, "2x", 1, true},
        {true, "-3", 1, true},       {true, "1e9", 1, true},        {true, "Illegal command", 1, true},
        {false, "-1", 0, false},     {false, "", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        const auto m = ChainList::modulesFrom(c.answered, QString::fromLatin1(c.reply));
        EXPECT_EQ(m.modules, c.modules);
        EXPECT_EQ(m.unreadable, c.unreadable);
    }
}

TEST(ChainListTest, DemoChain)
{
    const QString model = QStringLiteral("USB-4SP2T-517H");
    EXPECT_EQ(ChainList::demoModel(0, model), model);
    const char *cycle[] = {"USB-4SP2T-517H", "USB-1SP8T-517H", "USB-2SP2T-LFH",
                           "USB-1SP16T-92H", "NXS-1SP2T-E591", "USB-2SP4T-517H"};
    for (int n = 1; n <= 29; ++n)
        EXPECT_EQ(ChainList::demoModel(n, QString()), QString::fromLatin1(cycle[n % 6])) << n;
    EXPECT_EQ(ChainList::demoModel(30, model), QStringLiteral("USB-1SP16T-92H"));
    EXPECT_EQ(ChainList::demoModel(-1, model), QStringLiteral("USB-1SP16T-92H"));
    EXPECT_EQ(ChainList::demoSerial(0), QStringLiteral("123450000"));
    EXPECT_EQ(ChainList::demoSerial(7), QStringLiteral("123450007"));
}

TEST(PowerUpRulesTest, CommandsAndItems)
{
    const PowerUpRow &b = panel(2).powerUp;
    EXPECT_EQ(PowerUpRules::probeCommand(1), QStringLiteral(":01:ONPOWERUP:STATE?"));
    EXPECT_EQ(PowerUpRules::getCommand(1, b), QStringLiteral(":01:ONPOWERUP:State2?"));
    EXPECT_EQ(PowerUpRules::saveCommand(1, b, QStringLiteral("2")), QStringLiteral(":01:ONPOWERUP:State2:2"));
    EXPECT_EQ(PowerUpRules::items(panel(5).powerUp, true).size(), 9);
    EXPECT_EQ(PowerUpRules::items(panel(5).powerUp, false).size(), 8);
    EXPECT_EQ(PowerUpRules::items(panel(1).powerUp, true).size(), 2);
    EXPECT_EQ(PowerUpRules::items(panel(8).powerUp, true).at(15), QStringLiteral("Switch -> Port 16"));
    EXPECT_EQ(PowerUpRules::items(panel(56).powerUp, false), PowerUpRules::hvsItems());
    EXPECT_TRUE(PowerUpRules::probeHidesEditor(QStringLiteral(":00:Illegal command")));
    EXPECT_FALSE(PowerUpRules::probeHidesEditor(QStringLiteral(":00:ILLEGAL")));
    EXPECT_FALSE(PowerUpRules::probeHidesEditor(QString()));
}

TEST(PowerUpRulesTest, Preselection)
{
    struct Case
    {
        int panel, items;
        bool answered;
        const char *reply;
        int ticked;
    };
    const Case cases[] = {
        {5, 9, true, ":00:3", 2},   {5, 9, true, ":00:0", 8},   {5, 8, true, ":00:0", -1},
        {5, 9, true, ":00:9", -1},  {8, 17, true, ":00:16", 15}, {8, 17, true, ":00:17", -1},
        {1, 2, true, ":00:0", -1},  {1, 2, true, ":00:2", 1},   {5, 9, true, ":00: 4", 3},
        {5, 9, false, "-1", -1},    {5, 9, true, "", -1},       {5, 9, true, ":00:Illegal", -1}, // a failed read ticks nothing
        {56, 5, true, ":00:3", 2},  {56, 5, true, ":00:0", 4},  {56, 5, true, ":00:3 ", -1},
        {56, 5, true, ":00:A", -1}, {56, 5, false, ":00:1", -1},
        // The decimal number the leading characters spell, blanks ignored.
        {8, 17, true, ":00:1 6", 15}, {5, 9, true, ":00:00003", 2}, {8, 17, true, ":00:0016", 15},
        {5, 9, true, ":00:3\r\n", 2}, {5, 9, true, ":00:-1", -1},
        {5, 9, true, ":00:99999", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.panel) + " " + c.reply);
        EXPECT_EQ(PowerUpRules::preselect(panel(c.panel).powerUp, c.items, c.answered, QString::fromLatin1(c.reply))
                      .value_or(-1),
                  c.ticked);
    }
    EXPECT_EQ(PowerUpRules::demoPreselect(9).value_or(-1), 2);
    EXPECT_FALSE(PowerUpRules::demoPreselect(2).has_value());
}

TEST(PowerUpRulesTest, SavedValueAndJudgement)
{
    EXPECT_EQ(PowerUpRules::saveValue(panel(5).powerUp, 2), QStringLiteral("3"));
    EXPECT_EQ(PowerUpRules::saveValue(panel(5).powerUp, 8), QStringLiteral("0")); // Disconnect
    EXPECT_EQ(PowerUpRules::saveValue(panel(5).powerUp, -1), QStringLiteral("0"));
    EXPECT_EQ(PowerUpRules::saveValue(panel(8).powerUp, 15), QStringLiteral("16"));
    EXPECT_EQ(PowerUpRules::saveValue(panel(56).powerUp, 3), QStringLiteral("4"));
    EXPECT_EQ(PowerUpRules::saveValue(panel(56).powerUp, 4), QStringLiteral("0"));
    EXPECT_EQ(PowerUpRules::saveValue(panel(56).powerUp, -1), QStringLiteral("0"));

    struct Case
    {
        bool answered;
        const char *reply;
        bool saved;
    };
    const Case cases[] = {
        {true, ":00:1", true}, {true, ":00:1\r\n", true}, {true, ":00:10", false}, {true, ":00:-1", false},
        {true, ":00:0", false}, {true, "1", false},        {false, ":00:1", false}, {true, ":00: 1", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PowerUpRules::saved(c.answered, QString::fromLatin1(c.reply)), c.saved) << c.reply;
}

TEST(MainWindowRulesTest, HeartbeatAddressAndOperatorText)
{
    EXPECT_TRUE(MainWindowRules::heartbeatConnected(true, QStringLiteral("C8")));
    EXPECT_FALSE(MainWindowRules::heartbeatConnected(true, QStringLiteral("C")));
    EXPECT_FALSE(MainWindowRules::heartbeatConnected(false, QStringLiteral("-1")));
    EXPECT_FALSE(MainWindowRules::heartbeatConnected(false, QStringLiteral("ERROR")));

    struct Case
    {
        const char *box;
        int address; // 0: refused
    };
    const Case cases[] = {{"1", 1}, {"255", 255}, {"0", 0}, {"256", 0}, {"", 0}, {"x", 0}, {" 12", 12}, {"2.5", 2}, {"-4", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(MainWindowRules::unitAddress(QString::fromLatin1(c.box)).value_or(0), c.address) << c.box;

    EXPECT_TRUE(MainWindowRules::isSendableOperatorText(QStringLiteral(":01:SP2T:A:LABEL:ABcdE")));
    EXPECT_FALSE(MainWindowRules::isSendableOperatorText(QStringLiteral(":01:mn?\r\n:00:led:1")));
    EXPECT_FALSE(MainWindowRules::isSendableOperatorText(QStringLiteral("a\tb")));
    EXPECT_EQ(MainWindowRules::ethernetTransportText(0, QStringLiteral("127.0.0.1"), QStringLiteral("8080"),
                                                     QStringLiteral("23"), 22),
              QStringLiteral(" Ethernet Control - HTTP - 127.0.0.1:8080 "));
    EXPECT_EQ(MainWindowRules::ethernetTransportText(5, QStringLiteral("1.2.3.4"), QString(), QString(), 2222),
              QStringLiteral(" Ethernet Control - SSH - 1.2.3.4:2222 "));
    EXPECT_EQ(MainWindowRules::ethernetTransportText(1, QStringLiteral("1.2.3.4"), QString(), QStringLiteral("23"), 0),
              QStringLiteral(" Ethernet Control - Telnet - 1.2.3.4:23 "));
    EXPECT_EQ(MainWindowRules::diagnosticCommandList().size(), 10);
}

} // namespace
