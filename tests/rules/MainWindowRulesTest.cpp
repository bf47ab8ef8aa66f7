/*
 * Checks the main window's pure rules against fixed inputs. It covers the chain list's line layout
 * and slave-count parsing, the demo chain, and the power-up commands, items, preselection and save
 * judgement. It also covers heartbeat and unit-address checks, operator text, the Ethernet
 * transport caption and how the heartbeat link copies the main link's addressing. Power-up rows
 * are taken from PanelTable by panel number through powerUpOf.
 */
#include "support/QtPrinting.h"
#include "devicelink/ETR_Switch.h"
#include "devicelink/ETR_Switch2.h"
#include "mainwindow/ChainList.h"
#include "mainwindow/MainWindowRules.h"
#include "mainwindow/PowerUpRules.h"
#include "model/LinkModes.h"
#include "model/PanelTable.h"
#include "platform/Dialogs.h"
#include "support/ExitRecorder.h"

#include <gtest/gtest.h>

namespace {

// The power-up row of a panel of the table.
const PowerUpRow &powerUpOf(int panel)
{
    // Panel numbers 1, 2, 5, 8 and 56 are looked up below; the EXPECT names the panel that has no
    // row.
    const PanelRow *p = PanelTable::find(panel);
    EXPECT_NE(p, nullptr) << panel;
    return p->powerUp;
}

TEST(ChainListTest, LineFormat)
{
    // Layout: two blanks, the address as two digits, four blanks, then the model padded to 18
    // columns and the serial. A 14-character model gets four blanks and a 16-character one two.
    EXPECT_EQ(ChainList::line(3, QStringLiteral("USB-1SP16T-92H"), QStringLiteral("123450003")),
              QStringLiteral("  03    USB-1SP16T-92H    123450003"));
    EXPECT_EQ(ChainList::line(0, QStringLiteral("ABCDEFGHIJKLMNOP"), QStringLiteral("7")),
              QStringLiteral("  00    ABCDEFGHIJKLMNOP  7"));
    EXPECT_EQ(ChainList::line(12, QString(), QString()), QStringLiteral("  12                      "));
    // addressText keeps the two digits after the leading blanks. chainAddress reads only the
    // leading digits, so "7x" gives 7, while an empty line or a minus sign gives 0.
    EXPECT_EQ(ChainList::addressText(QStringLiteral("  07    X  1")), QStringLiteral("07"));
    EXPECT_EQ(ChainList::chainAddress(QStringLiteral("  07    X  1")), 7);
    EXPECT_EQ(ChainList::chainAddress(QStringLiteral("  7x")), 7);
    EXPECT_EQ(ChainList::chainAddress(QString()), 0);
    EXPECT_EQ(ChainList::chainAddress(QStringLiteral("  -1  X")), 0) << "digits alone";
}

// An answered reply is a slave count, and the module count adds one for the unit itself, capped at
// 100. So "2" gives 3 and "99" or more, even 20 digits, gives 100. Blanks, CR LF and leading zeros
// are allowed. Anything else makes the reply unreadable with one module, and no answer at all
// gives zero modules without the unreadable mark.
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

// demoModel returns the given model for address 0 and cycles six models by n % 6 for 1..29; 30 and
// -1 both give USB-1SP16T-92H, whatever model is passed.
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
    // The demo serial is 12345 followed by the address as four digits.
    EXPECT_EQ(ChainList::demoSerial(0), QStringLiteral("123450000"));
    EXPECT_EQ(ChainList::demoSerial(7), QStringLiteral("123450007"));
}

TEST(PowerUpRulesTest, CommandsAndItems)
{
    const PowerUpRow &b = powerUpOf(2);
    // The probe asks STATE? and the get and save commands use the panel row's own state name
    // (State2 for panel 2), each after the two-digit address.
    EXPECT_EQ(PowerUpRules::probeCommand(1), QStringLiteral(":01:ONPOWERUP:STATE?"));
    EXPECT_EQ(PowerUpRules::getCommand(1, b), QStringLiteral(":01:ONPOWERUP:State2?"));
    EXPECT_EQ(PowerUpRules::saveCommand(1, b, QStringLiteral("2")), QStringLiteral(":01:ONPOWERUP:State2:2"));
    // The flag adds one item on panel 5 (nine against eight). Panel 8's sixteenth item is port 16,
    // and panel 56 uses the separate HVS list.
    EXPECT_EQ(PowerUpRules::items(powerUpOf(5), true).size(), 9);
    EXPECT_EQ(PowerUpRules::items(powerUpOf(5), false).size(), 8);
    EXPECT_EQ(PowerUpRules::items(powerUpOf(1), true).size(), 2);
    EXPECT_EQ(PowerUpRules::items(powerUpOf(8), true).at(15), QStringLiteral("Switch -> Port 16"));
    EXPECT_EQ(PowerUpRules::items(powerUpOf(56), false), PowerUpRules::hvsItems());
    // Only the exact "Illegal command" text hides the editor; the upper-case "ILLEGAL" and an
    // empty reply do not.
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
    // ":00:N" ticks item N-1. N = 0 ticks the last item only where that list has it (panel 5 with
    // nine items gives 8, with eight items nothing). Numbers past the list, failed or unanswered
    // reads tick nothing. Panel 56 is stricter: a trailing blank or a letter after the digits
    // ticks nothing, where other panels skip blanks, as ":00:1 6" gives 15.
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
        EXPECT_EQ(PowerUpRules::preselect(powerUpOf(c.panel), c.items, c.answered, QString::fromLatin1(c.reply))
                      .value_or(-1),
                  c.ticked);
    }
    // The demo ticks index 2 when there are nine items and nothing for two.
    EXPECT_EQ(PowerUpRules::demoPreselect(9).value_or(-1), 2);
    EXPECT_FALSE(PowerUpRules::demoPreselect(2).has_value());
}

TEST(PowerUpRulesTest, SavedValueAndJudgement)
{
    // The saved value is the item index plus one as text, so panel 8's index 15 saves "16". The
    // last item of panels 5 and 56, and no selection (-1), save "0".
    EXPECT_EQ(PowerUpRules::saveValue(powerUpOf(5), 2), QStringLiteral("3"));
    EXPECT_EQ(PowerUpRules::saveValue(powerUpOf(5), 8), QStringLiteral("0")); // Disconnect
    EXPECT_EQ(PowerUpRules::saveValue(powerUpOf(5), -1), QStringLiteral("0"));
    EXPECT_EQ(PowerUpRules::saveValue(powerUpOf(8), 15), QStringLiteral("16"));
    EXPECT_EQ(PowerUpRules::saveValue(powerUpOf(56), 3), QStringLiteral("4"));
    EXPECT_EQ(PowerUpRules::saveValue(powerUpOf(56), 4), QStringLiteral("0"));
    EXPECT_EQ(PowerUpRules::saveValue(powerUpOf(56), -1), QStringLiteral("0"));

    struct Case
    {
        bool answered;
        const char *reply;
        bool saved;
    };
    // Only a reply of exactly ":00:1", with an optional trailing CR LF, counts as saved; another
    // number, a leading blank, a missing ":00:" or no answer does not.
    const Case cases[] = {
        {true, ":00:1", true}, {true, ":00:1\r\n", true}, {true, ":00:10", false}, {true, ":00:-1", false},
        {true, ":00:0", false}, {true, "1", false},        {false, ":00:1", false}, {true, ":00: 1", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PowerUpRules::saved(c.answered, QString::fromLatin1(c.reply)), c.saved) << c.reply;
}

TEST(MainWindowRulesTest, HeartbeatAddressAndOperatorText)
{
    // Connected only when the poll was answered and the reply is "C8"; a short "C" fails, as does
    // any unanswered poll.
    EXPECT_TRUE(MainWindowRules::heartbeatConnected(true, QStringLiteral("C8")));
    EXPECT_FALSE(MainWindowRules::heartbeatConnected(true, QStringLiteral("C")));
    EXPECT_FALSE(MainWindowRules::heartbeatConnected(false, QStringLiteral("-1")));
    EXPECT_FALSE(MainWindowRules::heartbeatConnected(false, QStringLiteral("ERROR")));

    struct Case
    {
        const char *box;
        int address; // 0: refused
    };
    // value_or(0) turns a refused box into 0 for the table. 1..255 pass, a leading blank is
    // skipped, and "2.5" reads as 2. Zero, 256, empty, letters and a minus sign are refused.
    const Case cases[] = {{"1", 1}, {"255", 255}, {"0", 0}, {"256", 0}, {"", 0}, {"x", 0}, {" 12", 12}, {"2.5", 2}, {"-4", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(MainWindowRules::unitAddress(QString::fromLatin1(c.box)).value_or(0), c.address) << c.box;

    // Text with a CR, LF or tab is not sent, which keeps two commands from going out in one line;
    // plain letters and colons pass.
    EXPECT_TRUE(MainWindowRules::isSendableOperatorText(QStringLiteral(":01:SP2T:A:LABEL:ABcdE")));
    EXPECT_FALSE(MainWindowRules::isSendableOperatorText(QStringLiteral(":01:mn?\r\n:00:led:1")));
    EXPECT_FALSE(MainWindowRules::isSendableOperatorText(QStringLiteral("a\tb")));
    // The first argument picks the protocol: 0 shows HTTP with the HTTP port, 1 Telnet with the
    // Telnet port, and 5 SSH with the number passed last.
    EXPECT_EQ(MainWindowRules::ethernetTransportText(0, QStringLiteral("127.0.0.1"), QStringLiteral("8080"),
                                                     QStringLiteral("23"), 22),
              QStringLiteral(" Ethernet Control - HTTP - 127.0.0.1:8080 "));
    EXPECT_EQ(MainWindowRules::ethernetTransportText(5, QStringLiteral("1.2.3.4"), QString(), QString(), 2222),
              QStringLiteral(" Ethernet Control - SSH - 1.2.3.4:2222 "));
    EXPECT_EQ(MainWindowRules::ethernetTransportText(1, QStringLiteral("1.2.3.4"), QString(), QStringLiteral("23"), 0),
              QStringLiteral(" Ethernet Control - Telnet - 1.2.3.4:23 "));
    // The diagnostic list holds ten commands.
    EXPECT_EQ(MainWindowRules::diagnosticCommandList().size(), 10);
}

TEST(MainWindowRulesTest, TheHeartbeatLinkFollowsTheMainLinksAddressing)
{
    // Both links are built on the same dialogs and exit recorder; only their fields matter here.
    ETR_Switch main{Dialogs::get(), ExitRecorder::end};
    ETR_Switch2 poll{Dialogs::get(), ExitRecorder::end};
    main.DeviceIPAddress = QStringLiteral("127.0.0.5");
    main.DeviceHttpPort = QStringLiteral("81");
    main.DevicePWD = QStringLiteral("PWD=x;");
    main.DeviceTelnetPort = QStringLiteral("2323");
    main.PreferedProtocol = EthProtocols::Telnet;
    // The poll link takes the main link's address, ports and password while its protocol stays
    // HTTP, though the main link prefers Telnet.
    MainWindowRules::aimHeartbeatLink(main, poll);
    EXPECT_EQ(poll.DeviceIPAddress, main.DeviceIPAddress);
    EXPECT_EQ(poll.DeviceHttpPort, main.DeviceHttpPort);
    EXPECT_EQ(poll.DevicePWD, main.DevicePWD);
    EXPECT_EQ(poll.DeviceTelnetPort, main.DeviceTelnetPort);
    EXPECT_EQ(poll.PreferedProtocol, EthProtocols::Http); // the heartbeat link stays on HTTP
}

} // namespace
