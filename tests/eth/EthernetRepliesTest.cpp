/*
 * Tests the helpers that turn a unit's text replies into numbers, and the checks that vet an
 * address or port before anything is sent. Each parser writes its outputs through pointers in
 * turn. The tests therefore prefill every output with a sentinel and compare afterwards, which
 * shows how far a reply got before it failed. The tests also pin rounding of halves to even, the
 * 16- and 32-bit range limits, how many line-end characters come off, and that the decimal point
 * is read whatever the process locale.
 */
#include "devicelink/EthernetChecks.h"
#include "devicelink/EthernetReplies.h"
#include "platform/Numbers.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <ostream>
#include <vector>

namespace {
// Written into every output before a call, so a slot still holding it afterwards was never
// touched.
constexpr int16_t kUntouched = 99;

// One row: the reply, the character between its parts, whether parts are hex, the expected return
// and every output slot's value afterwards.
struct PartsCase
{
    const char *reply;
    QChar separator;
    bool hex;
    bool ok;
    std::vector<int16_t> expected; // kUntouched where nothing is written
};

// Lets gtest name a failing row by its reply text.
void PrintTo(const PartsCase &c, std::ostream *os) { *os << '"' << c.reply << '"'; }

class PartsTable : public ::testing::TestWithParam<PartsCase>
{
};

TEST_P(PartsTable, WritesInTurnAndStopsAtTheFirstBadPart)
{
    const PartsCase &c = GetParam();
    std::vector<int16_t> out(c.expected.size(), kUntouched);
    bool ok;
    // The number of expected slots picks the four-pointer (dotted address) or six-pointer (MAC)
    // call.
    if (out.size() == 4)
        ok = EthernetReplies::parts(QString::fromLatin1(c.reply), c.separator, {&out[0], &out[1], &out[2], &out[3]}, c.hex);
    else
        ok = EthernetReplies::parts(QString::fromLatin1(c.reply), c.separator,
                                    {&out[0], &out[1], &out[2], &out[3], &out[4], &out[5]}, c.hex);
    EXPECT_EQ(ok, c.ok) << c.reply;
    EXPECT_EQ(out, c.expected) << c.reply;
}

// The rows show that the first part missing from a short reply is written as 0 and the next
// missing one fails, so "10.0.0" succeeds with a trailing 0 while "10.0" stops after three slots.
// A non-numeric part such as "ERROR" reads as 0, a part out of range ("99999", hex "12345") stops
// at its own slot, and a leading space and extra parts are passed over. In hex, 1A is 26, 2B is 43
// and ff is 255.
INSTANTIATE_TEST_SUITE_P(
    DottedAndMac, PartsTable,
    ::testing::Values(
        PartsCase{"10.0.0.7", u'.', false, true, {10, 0, 0, 7}},
        PartsCase{"10.0.0", u'.', false, true, {10, 0, 0, 0}},
        PartsCase{"10.0", u'.', false, false, {10, 0, 0, kUntouched}},
        PartsCase{"", u'.', false, false, {0, 0, kUntouched, kUntouched}},
        PartsCase{"ERROR", u'.', false, false, {0, 0, kUntouched, kUntouched}},
        PartsCase{"10.99999.0.1", u'.', false, false, {10, kUntouched, kUntouched, kUntouched}},
        PartsCase{" 192.168.1.2.3", u'.', false, true, {192, 168, 1, 2}},
        PartsCase{"00-1A-2B-3C-4D-5E", u'-', true, true, {0, 26, 43, 60, 77, 94}},
        PartsCase{"00-1a-ff-3C-4D-5E", u'-', true, true, {0, 26, 255, 60, 77, 94}},
        PartsCase{"00-1A-2B", u'-', true, false, {0, 26, 43, 0, kUntouched, kUntouched}},
        // The failure text holds for "ERROR": 0 and 0 written, then the missing part fails.
        PartsCase{"ERROR", u'-', true, false, {0, 0, kUntouched, kUntouched, kUntouched, kUntouched}},
        PartsCase{"00-1A-2B-3C-4D-12345", u'-', true, false, {0, 26, 43, 60, 77, kUntouched}}));

TEST(CurrentConfig, NeedsThreePartsBeforeWritingAnything)
{
    std::array<int16_t, 12> o;
    auto run = [&](const char *reply) {
        o.fill(kUntouched);
        return EthernetReplies::currentConfig(QString::fromLatin1(reply), {&o[0], &o[1], &o[2], &o[3]},
                                              {&o[4], &o[5], &o[6], &o[7]}, {&o[8], &o[9], &o[10], &o[11]});
    };
    // The reply carries address, mask and gateway separated by ';', each split like the parts
    // table.
    EXPECT_TRUE(run("10.0.0.7;255.255.255.0;10.0.0.1"));
    EXPECT_EQ(o, (std::array<int16_t, 12>{10, 0, 0, 7, 255, 255, 255, 0, 10, 0, 0, 1}));

    // A single address writes none of the twelve slots.
    EXPECT_FALSE(run("10.0.0.7"));
    EXPECT_EQ(o, (std::array<int16_t, 12>{kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched,
                                          kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched}));

    // Two addresses are written in full, and the missing gateway follows the parts rule: 0, 0,
    // then failure.
    EXPECT_FALSE(run("10.0.0.7;255.255.255.0"));
    EXPECT_EQ(o, (std::array<int16_t, 12>{10, 0, 0, 7, 255, 255, 255, 0, 0, 0, kUntouched, kUntouched}));
}

// A=index 0, B=index 1; the unknown token "xx" between them is passed over.
TEST(Counters, LettersGoToTheirIndexAndStopAtTheArraysEnd)
{
    std::vector<int32_t> swc(9, -7);
    EXPECT_TRUE(EthernetReplies::counters(QStringLiteral("A=5 xx B=7"), swc));
    EXPECT_EQ(swc, (std::vector<int32_t>{5, 7, -7, -7, -7, -7, -7, -7, -7}));

    swc.assign(9, -7);
    // A reply that starts at B writes nothing and fails.
    EXPECT_FALSE(EthernetReplies::counters(QStringLiteral("B=7;C=8"), swc));
    EXPECT_EQ(swc, std::vector<int32_t>(9, -7));

    swc.assign(9, -7);
    EXPECT_FALSE(EthernetReplies::counters(
        QStringLiteral("A=1;B=2;C=3;D=4;E=5;F=6;G=7;H=8;I=9;J=10"), swc));
    EXPECT_EQ(swc, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A value beyond 32 bits fails after the earlier letters are written.
    swc.assign(9, -7);
    // 99999999999 exceeds 2147483647, the largest int32.
    EXPECT_FALSE(EthernetReplies::counters(QStringLiteral("A=1;B=99999999999"), swc));
    EXPECT_EQ(swc[0], 1);
    EXPECT_EQ(swc[1], -7);
}

TEST(LineEnds, AtMostTheGivenNumberComeOff)
{
    // Trailing '\r' and '\n' come off in any order, up to the count given: "12\n\r" loses both,
    // while "12\r\n\r\n" keeps its first pair.
    EXPECT_EQ(EthernetReplies::chopLineEnds(QStringLiteral("12\r\n"), 2), QStringLiteral("12"));
    EXPECT_EQ(EthernetReplies::chopLineEnds(QStringLiteral("12\r\n\r\n"), 2), QStringLiteral("12\r\n"));
    EXPECT_EQ(EthernetReplies::chopLineEnds(QStringLiteral("12\n\r"), 2), QStringLiteral("12"));
    EXPECT_EQ(EthernetReplies::chopLineEnds(QStringLiteral("\n"), 2), QString());
    EXPECT_EQ(EthernetReplies::chopLineEnds(QStringLiteral("1\r\n\r\n\n"), INT_MAX), QStringLiteral("1"));
}

TEST(ReplyNumbers, RangeAndRounding)
{
    // Halves round to even: 2.5 gives 2 and 3.5 gives 4. Text with no leading number reads as 0.
    EXPECT_EQ(EthernetReplies::int16Value(QStringLiteral("2.5")), int16_t(2));
    EXPECT_EQ(EthernetReplies::int16Value(QStringLiteral("3.5")), int16_t(4));
    EXPECT_EQ(EthernetReplies::int16Value(QStringLiteral("Incorrect Password")), int16_t(0));
    // 32768 is one past int16's maximum, and 2147483648 one past int32's: both give nullopt rather
    // than a clamped value.
    EXPECT_EQ(EthernetReplies::int16Value(QStringLiteral("32768")), std::nullopt);
    EXPECT_EQ(EthernetReplies::int32Value(QStringLiteral("2147483648")), std::nullopt);
    EXPECT_EQ(EthernetReplies::int32Value(QStringLiteral(" 70000;")), 70000);
}

// The unit writes a decimal point whatever the PC's locale says.
TEST(ReplyNumbers, LeadingNumberIgnoresACommaDecimalLocale)
{
    // Both the Qt default and the C locale are saved so they can be restored before any skip.
    const QLocale before;
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // setlocale returns null when the locale is missing. The checks still run with only Qt's
    // default changed, and the test reports a skip afterwards.
    const bool haveGerman = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    EXPECT_DOUBLE_EQ(leadingNumber(QStringLiteral("2.5")), 2.5);
    // The comma ends the number, so "2,5" reads as 2.
    EXPECT_DOUBLE_EQ(leadingNumber(QStringLiteral("2,5")), 2.0);
    EXPECT_EQ(EthernetReplies::int16Value(QStringLiteral("3.5")), int16_t(4));
    std::setlocale(LC_ALL, cBefore.c_str());
    QLocale::setDefault(before);
    if (!haveGerman)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed; only the Qt default locale was German";
}

struct HostCase
{
    const char *text;
    bool ok;
};

// Hosts are dotted decimal or names of letters, digits, '-' and '.'. Anything with '@', ':', ' ',
// '/', a part over 255, only three parts, or non-ASCII letters is refused.
TEST(EthernetChecks, HostsAndPorts)
{
    for (const HostCase &c : {HostCase{"192.168.9.61", true}, HostCase{"unit-7.lab", true}, HostCase{"localhost", true},
                              HostCase{"10.0.0.0", true}, HostCase{"", false}, HostCase{"80@evil", false},
                              HostCase{"host:80", false}, HostCase{"a b", false}, HostCase{"1.2.3.256", false},
                              HostCase{"1.2.3", false}, HostCase{"host/x", false}, HostCase{"h\xc3\xa9", false}})
        EXPECT_EQ(EthernetChecks::isHost(QString::fromUtf8(c.text)), c.ok) << c.text;

    // Ports are bare decimal 1 to 65535, with no sign, space or suffix.
    EXPECT_EQ(EthernetChecks::port(QStringLiteral("80")), 80);
    EXPECT_EQ(EthernetChecks::port(QStringLiteral("65535")), 65535);
    for (const char *bad : {"0", "65536", "80@host", " 80", "-1", "", "8o", "80/"})
        EXPECT_EQ(EthernetChecks::port(QString::fromLatin1(bad)), std::nullopt) << bad;
}

// libcurl, Qt and libssh read a leading zero as octal and "0x" as hex, and
// take one to three parts as an address: "127.0.0.010" reaches 127.0.0.8.
// Such a text is neither a dotted address nor a host name.
TEST(EthernetChecks, NothingAResolverReadsAsANumberOtherThanPlainDottedDecimal)
{
    // Refused: a leading zero in a part, hex, a single number, short forms, a trailing dot after a
    // numeric address, and a name whose last label is numeric or hex.
    for (const char *bad : {"127.0.0.010", "192.168.001.010", "010.0.0.1", "00.0.0.1", "0x7f.0.0.10", "0x7f000001",
                            "2130706433", "127.1", "127.0.1", "017700000001", "127.0.0.1.", "host.10", "host.0x1f",
                            "a.0x"})
        EXPECT_FALSE(EthernetChecks::isHost(QString::fromLatin1(bad))) << bad;
    // "host." and "10.lab" pass because their last label is not a number.
    for (const char *good : {"0.0.0.0", "127.0.0.10", "0x7f.lab", "unit10.lab", "10.lab", "host."})
        EXPECT_TRUE(EthernetChecks::isHost(QString::fromLatin1(good))) << good;
    // The value is the address as a 32-bit integer: 127<<24 | 10 = 0x7F00000A.
    EXPECT_EQ(EthernetChecks::dottedAddress(QStringLiteral("127.0.0.10")), 0x7F00000Au);
    EXPECT_FALSE(EthernetChecks::dottedAddress(QStringLiteral("127.0.0.010")));
    EXPECT_FALSE(EthernetChecks::dottedAddress(QStringLiteral("localhost")));
}
} // namespace
