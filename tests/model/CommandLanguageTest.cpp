/*
 * Checks the helpers that build and read the unit's command texts: the two-digit chain address put
 * before a command, the value read from a reply's fifth character on, and the tests for an illegal
 * or an acknowledged reply. Each test calls the static functions with literal inputs and shares no
 * state.
 */
#include "model/CommandLanguage.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLanguage, AddressedCommandsCarryTheTwoDigitChainAddress)
{
    // The address goes in as ":" and two digits right after nothing else, so 1 becomes ":01" and
    // 24 stays ":24" ahead of the command's own leading colon.
    EXPECT_EQ(CommandLanguage::addressed(1, QStringLiteral(":MN?")), QStringLiteral(":01:MN?"));
    EXPECT_EQ(CommandLanguage::addressed(0, QStringLiteral(":SP4T:State:3")), QStringLiteral(":00:SP4T:State:3"));
    EXPECT_EQ(CommandLanguage::addressed(24, QStringLiteral(":SN?")), QStringLiteral(":24:SN?"));
    EXPECT_EQ(CommandLanguage::addressPrefix(7), QStringLiteral(":07"));
}

TEST(CommandLanguage, ValueIsReadFromTheFifthCharacter)
{
    struct Row
    {
        const char *reply;
        const char *value;
        const char *first1;
    } rows[] = {
        {":01:USB-1SP8T-71", "USB-1SP8T-71", "U"},
        {":00:3", "3", "3"},
        {":00:", "", ""},   // exactly four characters: no value
        {"1234", "", ""},
        {"12", "", ""},      // shorter than five
        {"", "", ""},
    };
    // The value is the reply from index 4 on; the second argument caps its length, so
    // ":01:USB-1SP8T-71" with 1 gives "U". Replies of four characters or fewer give an empty
    // value, not a failure.
    for (const Row &r : rows) {
        const QString reply = QString::fromLatin1(r.reply);
        EXPECT_EQ(CommandLanguage::valueFrom5th(reply), QString::fromLatin1(r.value)) << r.reply;
        EXPECT_EQ(CommandLanguage::valueFrom5th(reply, 1), QString::fromLatin1(r.first1)) << r.reply;
    }
}

TEST(CommandLanguage, IllegalMarksAnUnsupportedCommand)
{
    EXPECT_TRUE(CommandLanguage::isIllegalReply(QStringLiteral("Illegal Command")));
    EXPECT_TRUE(CommandLanguage::isIllegalReply(QStringLiteral(":00:illegal")));
    EXPECT_FALSE(CommandLanguage::isIllegalReply(QStringLiteral(":00:ILLEGAL"))); // case-sensitive
    EXPECT_FALSE(CommandLanguage::isIllegalReply(QStringLiteral(":00:1")));
}

TEST(CommandLanguage, AcknowledgementIsAOneInTheFifthPlace)
{
    EXPECT_TRUE(CommandLanguage::isAcknowledged(QStringLiteral(":01:1")));
    // Only the fifth character counts, so ":01:10" is acknowledged while "1" is too short to be.
    EXPECT_TRUE(CommandLanguage::isAcknowledged(QStringLiteral(":01:10")));
    EXPECT_FALSE(CommandLanguage::isAcknowledged(QStringLiteral(":01:0")));
    EXPECT_FALSE(CommandLanguage::isAcknowledged(QStringLiteral("1")));
    EXPECT_FALSE(CommandLanguage::isAcknowledged(QStringLiteral("")));
}

} // namespace
