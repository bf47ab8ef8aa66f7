#include "platform/Numbers.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The rules a place reads by, as the table names them.
enum class By {
    Reply,         // the default rules: unit replies and text boxes
    Digits,        // decimal digits alone: highlight, chain address, power-up state
    WholeDigits,   // a whole decimal number and nothing else: the slave count
    Sequence,      // "&O" and the D exponent: the sequence windows' leading number
    SequenceComma, // and the first comma as the point: the cell rules
    WholeSequence, // the sequence windows' whole-text number
};

Numbers::Rules rulesOf(By by)
{
    Numbers::Rules r;
    r.digitsOnly = by == By::Digits || by == By::WholeDigits;
    r.whole = by == By::WholeDigits || by == By::WholeSequence;
    r.octal = r.exponentD = by == By::Sequence || by == By::SequenceComma || by == By::WholeSequence;
    r.commaAsPoint = by == By::SequenceComma;
    return r;
}

constexpr double kOver = HUGE_VAL; // an overflow: value infinite, number() nothing

struct ReadCase
{
    const char *text;
    By by;
    bool found;
    double value;
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << '"' << QString::fromLatin1(c.text).replace(u'\r', QLatin1String("\\r")).replace(u'\n', QLatin1String("\\n")).toStdString()
        << "\" by rules " << int(c.by);
}

class NumberReading : public ::testing::TestWithParam<ReadCase>
{};

TEST_P(NumberReading, ReadsByThePlacesRules)
{
    const ReadCase &c = GetParam();
    const Numbers::Reading r = Numbers::read(QString::fromLatin1(c.text), rulesOf(c.by));
    EXPECT_EQ(r.found, c.found);
    if (std::isinf(c.value)) {
        EXPECT_TRUE(r.overflow);
        EXPECT_EQ(r.value, c.value);
        EXPECT_FALSE(r.number().has_value());
    } else {
        EXPECT_FALSE(r.overflow);
        EXPECT_DOUBLE_EQ(r.value, c.value);
        EXPECT_EQ(r.number(), c.value);
    }
    if (c.by == By::Reply) {
        EXPECT_EQ(Numbers::leadingNumber(QString::fromLatin1(c.text)), r.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, NumberReading,
    ::testing::Values(ReadCase{"1", By::Reply, true, 1}, ReadCase{"  \t\n42abc", By::Reply, true, 42},
                      ReadCase{"-3.5;x", By::Reply, true, -3.5}, ReadCase{"+7", By::Reply, true, 7},
                      ReadCase{"2.5e2", By::Reply, true, 250}, ReadCase{"1e", By::Reply, true, 1},
                      ReadCase{".5", By::Reply, true, 0.5}, ReadCase{"1,5", By::Reply, true, 1},
                      ReadCase{"192.168.1.1", By::Reply, true, 192.168}, ReadCase{"abc", By::Reply, false, 0},
                      ReadCase{"", By::Reply, false, 0}, ReadCase{"-", By::Reply, false, 0},
                      ReadCase{"E5", By::Reply, false, 0}, ReadCase{"1D2", By::Reply, true, 1},
                      ReadCase{"1e400", By::Reply, true, kOver}, ReadCase{"-1e400", By::Reply, true, -kOver},
                      ReadCase{"1e-400", By::Reply, true, 0}, ReadCase{"0.0000001e-320", By::Reply, true, 0}));

// "&H" literals: 16-bit signed while the value fits 16 bits, 32-bit signed
// while it fits 32 bits, beyond that an overflow. "&O" is the sequence windows'.
INSTANTIATE_TEST_SUITE_P(
    Radix, NumberReading,
    ::testing::Values(ReadCase{"&HFF", By::Reply, true, 255}, ReadCase{"&hff", By::Reply, true, 255},
                      ReadCase{"&HFFFF", By::Reply, true, -1}, ReadCase{"&H10000", By::Reply, true, 65536},
                      ReadCase{"&HFFFFFFFF", By::Reply, true, -1}, ReadCase{"&H1FFFFFFFF", By::Reply, true, kOver},
                      ReadCase{"&H", By::Reply, false, 0}, ReadCase{"&O17", By::Reply, false, 0},
                      ReadCase{"-&H1", By::Reply, false, 0}, ReadCase{"&O17", By::Sequence, true, 15},
                      ReadCase{"&o777", By::Sequence, true, 511}, ReadCase{"&O", By::Sequence, false, 0},
                      ReadCase{"&O8", By::Sequence, false, 0}));

// Blanks, tabs and line feeds are skipped wherever they stand.
INSTANTIATE_TEST_SUITE_P(
    BlanksAnywhere, NumberReading,
    ::testing::Values(ReadCase{"1 0", By::Reply, true, 10}, ReadCase{"- 5", By::Reply, true, -5},
                      ReadCase{"1\t2\n3", By::Reply, true, 123}, ReadCase{"1 . 5", By::Reply, true, 1.5},
                      ReadCase{"2 e 2", By::Reply, true, 200}, ReadCase{"&H 1 F", By::Reply, true, 31},
                      ReadCase{"12\r\n", By::Reply, true, 12}));

// A carriage return is skipped like a line feed, wherever it stands and by
// every place's rules: a unit's line end before a number is no part of it
// ("\r\n4" is 4, not 0).
TEST(NumberReading, CarriageReturnsAreSkippedLikeLineFeeds_Deviation)
{
    const ReadCase cases[] = {
        {"\r\n4", By::Reply, true, 4},        {"\r12", By::Reply, true, 12},
        {"1\r2", By::Reply, true, 12},         {"\r\n", By::Reply, false, 0},
        {"\r\n2", By::Digits, true, 2},       {"\r\n7\r\n", By::WholeDigits, true, 7},
        {"1\r,5", By::SequenceComma, true, 1.5},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        const Numbers::Reading r = Numbers::read(QString::fromLatin1(c.text), rulesOf(c.by));
        EXPECT_EQ(r.found, c.found);
        EXPECT_DOUBLE_EQ(r.value, c.value);
    }
}

// Decimal digits alone: no sign, point, exponent or "&H"; blanks skipped.
INSTANTIATE_TEST_SUITE_P(
    Digits, NumberReading,
    ::testing::Values(ReadCase{"1 6", By::Digits, true, 16}, ReadCase{"00003", By::Digits, true, 3},
                      ReadCase{" 5", By::Digits, true, 5}, ReadCase{"7x", By::Digits, true, 7},
                      ReadCase{"1.5", By::Digits, true, 1},
                      ReadCase{"2e3", By::Digits, true, 2}, ReadCase{"-1", By::Digits, false, 0},
                      ReadCase{"+1", By::Digits, false, 0}, ReadCase{"&H1", By::Digits, false, 0},
                      ReadCase{"A", By::Digits, false, 0}, ReadCase{" ", By::Digits, false, 0}));

// The whole text is the number: blanks only around it.
INSTANTIATE_TEST_SUITE_P(
    Whole, NumberReading,
    ::testing::Values(ReadCase{" 5 ", By::WholeDigits, true, 5}, ReadCase{"2\r\n", By::WholeDigits, true, 2},
                      ReadCase{"007", By::WholeDigits, true, 7}, ReadCase{"1 2", By::WholeDigits, false, 0},
                      ReadCase{"2x", By::WholeDigits, false, 0}, ReadCase{"-3", By::WholeDigits, false, 0},
                      ReadCase{"1e9", By::WholeDigits, false, 0}, ReadCase{"", By::WholeDigits, false, 0},
                      ReadCase{" 2.5 ", By::WholeSequence, true, 2.5}, ReadCase{"&H1F", By::WholeSequence, true, 31},
                      ReadCase{"1D2", By::WholeSequence, true, 100}, ReadCase{"1E", By::WholeSequence, false, 0},
                      ReadCase{"1 2", By::WholeSequence, false, 0}, ReadCase{"5s", By::WholeSequence, false, 0},
                      ReadCase{"1E999", By::WholeSequence, true, kOver}));

// The sequence windows: the D exponent, and in the cell rules the first comma as the point.
INSTANTIATE_TEST_SUITE_P(
    Sequence, NumberReading,
    ::testing::Values(ReadCase{"1D2", By::Sequence, true, 100}, ReadCase{"1d-1", By::Sequence, true, 0.1},
                      ReadCase{"1D", By::Sequence, true, 1}, ReadCase{"1,5", By::Sequence, true, 1},
                      ReadCase{"E999", By::Sequence, false, 0}, ReadCase{"1E999", By::Sequence, true, kOver},
                      ReadCase{"1,5", By::SequenceComma, true, 1.5}, ReadCase{"1,5,7", By::SequenceComma, true, 1.5},
                      ReadCase{",5", By::SequenceComma, true, 0.5}, ReadCase{"1.5,3", By::SequenceComma, true, 1.5},
                      ReadCase{"abc,", By::SequenceComma, false, 0}));

TEST(NumberReading, ARunOfDigitsBeyondADoubleOverflows)
{
    const Numbers::Reading r = Numbers::read(QString(400, u'9'));
    EXPECT_TRUE(r.found);
    EXPECT_TRUE(r.overflow);
    EXPECT_FALSE(Numbers::toInt32(r.value));
    EXPECT_DOUBLE_EQ(Numbers::read(QStringLiteral("0.") + QString(400, u'0') + u'1').value, 0);
}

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
