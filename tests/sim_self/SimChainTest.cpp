/*
 * Tests SimChain, which gives a SimUnit one module per model name. The first name answers as the
 * master, and the others answer as slaves at addresses 01 and up, but only after :ASSIGNADDRESSES.
 */
#include "sim/SimChain.h"

#include <gtest/gtest.h>

namespace {

QString ask(SimUnit &u, const char *c) { return u.answerText(QString::fromLatin1(c)).value_or(QStringLiteral("<none>")); }

TEST(SimChain, SlavesAnswerAtTheirAddressOnceNumbered)
{
    SimUnit u;
    SimChain chain(u, {QStringLiteral("USB-4SP2T-517H"), QStringLiteral("USB-1SP16T-92H"), QStringLiteral("HVD-SP4T-71")});
    EXPECT_EQ(ask(u, ":01:MN?"), QStringLiteral("<none>"));
    EXPECT_EQ(ask(u, ":NumberOfSlaves?"), QStringLiteral("0"));
    EXPECT_EQ(ask(u, ":ASSIGNADDRESSES"), QStringLiteral("1"));
    // Three models give two slaves, because the master is not counted.
    EXPECT_EQ(ask(u, ":NumberOfSlaves?"), QStringLiteral("2"));
    EXPECT_EQ(ask(u, ":mn?"), QStringLiteral("USB-4SP2T-517H"));
    // A prefixed command gets its address echoed before the reply. Each serial here ends in its
    // module's address.
    EXPECT_EQ(ask(u, ":00:SN?"), QStringLiteral(":00:11605280000"));
    EXPECT_EQ(ask(u, ":01:MN?"), QStringLiteral(":01:USB-1SP16T-92H"));
    EXPECT_EQ(ask(u, ":02:sn?"), QStringLiteral(":02:11605280002"));
    EXPECT_EQ(ask(u, ":03:MN?"), QStringLiteral("<none>"));
}

TEST(SimChain, SwitchesPowerUpAndLedsByModel)
{
    SimUnit u;
    SimChain chain(u, {QStringLiteral("USB-4SP2T-517H"), QStringLiteral("USB-1SP16T-92H"), QStringLiteral("HVD-SP4T-71")});
    ask(u, ":ASSIGNADDRESSES");
    EXPECT_EQ(ask(u, ":00:SP2T:D:State:2"), QStringLiteral(":00:1"));
    EXPECT_EQ(ask(u, ":00:SP2T:D:State?"), QStringLiteral(":00:2"));
    // Each module takes only its own model's switch type.
    EXPECT_EQ(ask(u, ":00:SP16T:State?"), QStringLiteral(":00:Illegal command")); // not a switch of the master
    EXPECT_EQ(ask(u, ":01:SP16T:State:12"), QStringLiteral(":01:1"));
    EXPECT_EQ(ask(u, ":01:SP16T:State?"), QStringLiteral(":01:12"));
    EXPECT_EQ(ask(u, ":02:SP4T:State:C"), QStringLiteral(":02:1"));
    EXPECT_EQ(ask(u, ":02:SP4T:State?"), QStringLiteral(":02:C"));
    EXPECT_EQ(ask(u, ":00:ONPOWERUP:State3:2"), QStringLiteral(":00:1"));
    EXPECT_EQ(ask(u, ":00:ONPOWERUP:State3?"), QStringLiteral(":00:2"));
    EXPECT_EQ(ask(u, ":00:ONPOWERUP:STATE?"), QStringLiteral(":00:0"));
    // With power-up unsupported, that module calls ONPOWERUP an illegal command.
    u.modules[1].powerUpSupported = false;
    EXPECT_EQ(ask(u, ":01:ONPOWERUP:STATE?"), QStringLiteral(":01:Illegal command"));
    EXPECT_EQ(ask(u, ":02:led:1"), QStringLiteral(":02:1"));
    EXPECT_TRUE(chain.ledOn(2));
    EXPECT_EQ(ask(u, ":02:Led:0"), QStringLiteral(":02:1"));
    EXPECT_FALSE(chain.ledOn(2));
    // Both LED commands, on and off, are counted.
    EXPECT_EQ(chain.ledCommands(), 2);
}

} // namespace
