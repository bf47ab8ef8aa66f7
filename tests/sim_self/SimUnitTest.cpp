/*
 * Checks SimUnit's text answers directly. Identity queries ignore case, address prefixes reach
 * slaves only after numbering, switch and power-up states are stored and read back, and the silent
 * knob suppresses replies.
 */
#include "sim/SimUnit.h"

#include <gtest/gtest.h>

TEST(SimUnit, AnswersIdentityAndRoutesTheAddressPrefix)
{
    SimUnit u;
    u.addSlaves(2);
    EXPECT_EQ(u.answerText(":MN?"), u.master().modelName);
    EXPECT_EQ(u.answerText(":mn?"), u.master().modelName);
    // Slaves answer only once the master has numbered them.
    EXPECT_EQ(u.answerText(":01:SN?"), std::nullopt);
    EXPECT_EQ(u.answerText(":ASSIGNADDRESSES"), QStringLiteral("1"));
    EXPECT_EQ(u.answerText(":NumberOfSlaves?"), QStringLiteral("2"));
    EXPECT_EQ(u.answerText(":02:sn?"), QStringLiteral(":02:") + u.modules[2].serialNumber);
    EXPECT_EQ(u.answerText(":03:sn?"), std::nullopt);
}

TEST(SimUnit, SetsAndReadsSwitchAndPowerUpStates)
{
    SimUnit u;
    EXPECT_EQ(u.answerText(":00:SP2T:A:State:2"), QStringLiteral(":00:1"));
    EXPECT_EQ(u.answerText(":00:SP2T:A:State?"), QStringLiteral(":00:2"));
    // The master has no SP8T, and the reply carries no prefix because the command had none.
    EXPECT_EQ(u.answerText(":SP8T:State?"), QStringLiteral("Illegal command"));
    EXPECT_EQ(u.answerText(":00:ONPOWERUP:State2:1"), QStringLiteral(":00:1"));
    EXPECT_EQ(u.answerText(":00:ONPOWERUP:State2?"), QStringLiteral(":00:1"));
    u.master().powerUpSupported = false;
    EXPECT_TRUE(u.answerText(":00:ONPOWERUP:STATE?")->contains("legal"));
    // With knobs.silent set, even :SN? gets no answer.
    u.knobs.silent = true;
    EXPECT_EQ(u.answerText(":SN?"), std::nullopt);
}
