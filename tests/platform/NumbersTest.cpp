#include "platform/Numbers.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

struct LeadingCase
{
    const char *text;
    double value;
};

void PrintTo(const LeadingCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class LeadingNumberTest : public ::testing::TestWithParam<LeadingCase>
{};

TEST_P(LeadingNumberTest, ReadsTheNumberAtTheStart)
{
    EXPECT_DOUBLE_EQ(Numbers::leadingNumber(QString::fromUtf8(GetParam().text)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Replies, LeadingNumberTest,
                         ::testing::Values(LeadingCase{"1", 1}, LeadingCase{"  \t\n42abc", 42},
                                           LeadingCase{"-3.5;x", -3.5}, LeadingCase{"+7", 7},
                                           LeadingCase{"2.5e2", 250}, LeadingCase{"1e", 1},
                                           LeadingCase{".5", 0.5}, LeadingCase{"abc", 0}, LeadingCase{"", 0},
                                           LeadingCase{"-", 0}, LeadingCase{"&HFF", 255},
                                           LeadingCase{"&HFFFF", -1}, LeadingCase{"&H", 0},
                                           LeadingCase{"1,5", 1}, LeadingCase{"192.168.1.1", 192.168}));

// Blanks, tabs and line feeds are skipped wherever they stand; a carriage
// return is not one of them and ends the number like any other character.
INSTANTIATE_TEST_SUITE_P(BlanksAnywhere, LeadingNumberTest,
                         ::testing::Values(LeadingCase{"1 0", 10}, LeadingCase{"- 5", -5},
                                           LeadingCase{"1\t2\n3", 123}, LeadingCase{"1 . 5", 1.5},
                                           LeadingCase{"2 e 2", 200}, LeadingCase{"&H 1 F", 31},
                                           LeadingCase{"\r12", 0}, LeadingCase{"1\r2", 1},
                                           LeadingCase{"12\r\n", 12}));

TEST(LeadingNumber, IgnoresACommaDecimalLocale)
{
    const char *old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE"))
        GTEST_SKIP() << "no comma-decimal locale installed";
    EXPECT_DOUBLE_EQ(Numbers::leadingNumber(QStringLiteral("2.5")), 2.5);
    EXPECT_DOUBLE_EQ(Numbers::leadingNumber(QStringLiteral("2,5")), 2);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(RoundHalfEven, RoundsTiesToEvenAndChecksTheRange)
{
    EXPECT_EQ(Numbers::roundHalfEven(2.5, -10, 10), 2);
    EXPECT_EQ(Numbers::roundHalfEven(3.5, -10, 10), 4);
    EXPECT_EQ(Numbers::roundHalfEven(-2.5, -10, 10), -2);
    EXPECT_EQ(Numbers::roundHalfEven(2.4999, -10, 10), 2);
    EXPECT_EQ(Numbers::toInt16(32767.4), 32767);
    EXPECT_FALSE(Numbers::toInt16(32767.5)); // rounds to 32768
    EXPECT_FALSE(Numbers::toInt16(-32769));
    EXPECT_FALSE(Numbers::toInt16(Numbers::leadingNumber(QStringLiteral("1e400"))));
}

TEST(StrictDecimal, AcceptsDigitsOnly)
{
    EXPECT_EQ(Numbers::strictDecimal(QStringLiteral("8080"), 1, 65535), 8080);
    EXPECT_FALSE(Numbers::strictDecimal(QStringLiteral("23abc"), 1, 65535));
    EXPECT_FALSE(Numbers::strictDecimal(QStringLiteral("0"), 1, 65535));
    EXPECT_FALSE(Numbers::strictDecimal(QStringLiteral("65536"), 1, 65535));
    EXPECT_FALSE(Numbers::strictDecimal(QStringLiteral(" 80"), 1, 65535));
    EXPECT_FALSE(Numbers::strictDecimal(QString(), 1, 65535));
}

} // namespace
