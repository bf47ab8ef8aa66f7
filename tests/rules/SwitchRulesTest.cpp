/*
 * Table-driven checks of the pure rules behind the switch windows, with no window shown. They
 * cover how a button index on each switch variant becomes the command text, typed value, lit port
 * and mark colour, and which demo clicks are counted. They also cover how state and poll replies
 * turn into button indices, how firmware text picks counter, sequence and recovery behaviour, and
 * how the address box and Ethernet caption are read and built. Each test feeds fixed inputs to
 * SwitchRules or SwitchVariant and compares the results with a row of expected values.
 */
#include "support/QtPrinting.h"
#include "model/LinkModes.h"
#include "model/SwitchVariants.h"
#include "switchwindows/SwitchRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>


namespace {

using SwitchRules::PortReading;

// Rows below keep a reference to what these return, so SwitchVariant::of must hand back an object
// that outlives each table.
const SwitchVariant &v2() { return SwitchVariant::of(WindowKind::TestForm_1to2); }
const SwitchVariant &v4() { return SwitchVariant::of(WindowKind::TestForm_1to4); }
const SwitchVariant &v8() { return SwitchVariant::of(WindowKind::TestForm_1to8); }
const SwitchVariant &v16() { return SwitchVariant::of(WindowKind::TestForm_1to16); }

// --- position selection: (variant, index) to what is sent, marked and lit ---

struct PlanCase
{
    WindowKind kind;
    int index;
    // When false, the test stops after this check, so the remaining fields of an unhandled row are
    // placeholders and never compared.
    bool handled;
    int marked;        // the position marked after it
    int port;          // lit path, 0 none
    const char *usb;   // text command, "" typed
    int typed;         // typed USB value
    // Always equal to typed in the table below: both paths carry the same position number.
    int ethernet;      // Set_SP4T_COM_To over Ethernet
    // Compared with markColour exactly; most handled rows use G, and the 2-position index 0 and
    // the 16-position index 16 or -1 each use their own value.
    uint32_t colour;
};

// Lets gtest name each parameter in failure output by window kind and index instead of dumping raw
// bytes.
std::ostream &operator<<(std::ostream &os, const PlanCase &c)
{
    return os << windowKindName(c.kind).toStdString() << " index " << c.index;
}

class PositionPlanTable : public ::testing::TestWithParam<PlanCase>
{
};

TEST_P(PositionPlanTable, SendsMarksAndLights)
{
    const PlanCase &c = GetParam();
    // The plan is built from the variant looked up by kind, so each row exercises the same variant
    // object the windows use.
    const auto p = SwitchRules::planPosition(SwitchVariant::of(c.kind), c.index);
    ASSERT_EQ(p.handled, c.handled);
    if (!c.handled)
        return;
    EXPECT_EQ(p.index, c.marked);
    EXPECT_EQ(p.port, c.port);
    // usbCommand is compared as text, so an empty expected string means the plan sends no text
    // command and relies on the typed value.
    EXPECT_EQ(p.usbCommand, QLatin1String(c.usb));
    EXPECT_EQ(p.usbValue, c.typed);
    EXPECT_EQ(p.ethernetValue, c.ethernet);
    EXPECT_EQ(p.markColour, c.colour);
}

// Cases per variant: 1to2 maps index straight to port (2 gives port 2). 1to4 shifts by one (0
// gives port 1, 3 gives port 4) and its index 4 lights nothing with port 0. 1to16 also accepts -1
// as another way to reach index 16, but rejects -2 and 17.
constexpr uint32_t G = 0x00C0FFC0;
INSTANTIATE_TEST_SUITE_P(
    AllVariants, PositionPlanTable,
    ::testing::Values(
        PlanCase{WindowKind::TestForm_1to2, 0, true, 0, 0, ":SP2T:State:0", 0, 0, 0x00C0C0FF},
        PlanCase{WindowKind::TestForm_1to2, 1, true, 1, 1, ":SP2T:State:1", 1, 1, G},
        PlanCase{WindowKind::TestForm_1to2, 2, true, 2, 2, ":SP2T:State:2", 2, 2, G},
        PlanCase{WindowKind::TestForm_1to2, 3, false, 0, 0, "", 0, 0, 0},
        PlanCase{WindowKind::TestForm_1to2, -1, false, 0, 0, "", 0, 0, 0},
        PlanCase{WindowKind::TestForm_1to4, 0, true, 0, 1, "", 1, 1, G},
        PlanCase{WindowKind::TestForm_1to4, 3, true, 3, 4, "", 4, 4, G},
        PlanCase{WindowKind::TestForm_1to4, 4, true, 4, 0, "", 0, 0, G},
        PlanCase{WindowKind::TestForm_1to4, 5, false, 0, 0, "", 0, 0, 0},
        PlanCase{WindowKind::TestForm_1to4, -1, false, 0, 0, "", 0, 0, 0},
        PlanCase{WindowKind::TestForm_1to8, 0, true, 0, 1, ":SP8T:State:1", 1, 1, G},
        PlanCase{WindowKind::TestForm_1to8, 7, true, 7, 8, ":SP8T:State:8", 8, 8, G},
        PlanCase{WindowKind::TestForm_1to8, 8, false, 0, 0, "", 0, 0, 0},
        PlanCase{WindowKind::TestForm_1to8, -1, false, 0, 0, "", 0, 0, 0},
        PlanCase{WindowKind::TestForm_1to16, 0, true, 0, 1, ":SP16T:State:1", 1, 1, G},
        PlanCase{WindowKind::TestForm_1to16, 15, true, 15, 16, ":SP16T:State:16", 16, 16, G},
        PlanCase{WindowKind::TestForm_1to16, 16, true, 16, 0, ":SP16T:State:0", 0, 0, 0x008080FF},
        PlanCase{WindowKind::TestForm_1to16, -1, true, 16, 0, ":SP16T:State:0", 0, 0, 0x008080FF},
        PlanCase{WindowKind::TestForm_1to16, 17, false, 0, 0, "", 0, 0, 0},
        PlanCase{WindowKind::TestForm_1to16, -2, false, 0, 0, "", 0, 0, 0}));

TEST(DemoCount, CountsUnmarkedButtonsInDemoOnly)
{
    // A click counts only with the mode argument at 1, an index that has a button on the variant,
    // and a colour other than the marked one; the 16-position variant refuses all.
    EXPECT_TRUE(SwitchRules::countsDemoClick(v4(), 2, 1, SwitchColours::kWhite));
    EXPECT_FALSE(SwitchRules::countsDemoClick(v4(), 2, 1, SwitchColours::kMarkedPort)) << "already marked";
    EXPECT_FALSE(SwitchRules::countsDemoClick(v4(), 2, 0, SwitchColours::kWhite)) << "not in demo";
    EXPECT_FALSE(SwitchRules::countsDemoClick(v4(), 5, 1, SwitchColours::kWhite)) << "no button";
    EXPECT_FALSE(SwitchRules::countsDemoClick(v4(), -1, 1, SwitchColours::kWhite)) << "no button";
    EXPECT_FALSE(SwitchRules::countsDemoClick(v16(), 2, 1, SwitchColours::kWhite)) << "the 16-position window counts nothing";
    // The 2-position Disconnect is marked in its own colour, so it counts again.
    EXPECT_TRUE(SwitchRules::countsDemoClick(v2(), 0, 1, 0x00C0C0FF));
    EXPECT_TRUE(SwitchRules::countsDemoClick(v8(), 7, 1, SwitchColours::kWhite));
}

// --- the state read back at load and after the sequence window ---

TEST(StateIndex, AtLoadAndAfterTheSequenceWindow)
{
    // after is empty where the variant keeps no position once the sequence window closes; for
    // example v4 state 0 loads index 4 but gives nullopt afterwards.
    struct Row
    {
        const SwitchVariant &v;
        int state;
        int load;
        std::optional<int> after;
    };
    const Row rows[] = {
        {v2(), 0, 0, 0},   {v2(), 2, 2, 2},    {v2(), 3, 3, 3},
        {v4(), 0, 4, std::nullopt}, {v4(), 3, 2, 2}, {v4(), 4, 3, 3},
        {v8(), 0, -1, std::nullopt}, {v8(), 8, 7, 7},
        {v16(), 0, -1, -1}, {v16(), 16, 15, 15}, {v16(), -1, -2, std::nullopt},
    };
    for (const Row &r : rows) {
        // Labels each row's failures with variant and state, since one loop checks every row.
        SCOPED_TRACE(windowKindName(r.v.kind).toStdString() + " state " + std::to_string(r.state));
        EXPECT_EQ(r.v.loadIndex(r.state), r.load);
        EXPECT_EQ(r.v.afterSequenceIndex(r.state), r.after);
    }
}

TEST(StateIndex, StateValueOfATextReply)
{
    EXPECT_EQ(SwitchRules::stateValue(QStringLiteral("2")), 2);
    // Leading blanks are skipped; empty or non-numeric text gives 0, and "2.5" keeps only its
    // whole part 2.
    EXPECT_EQ(SwitchRules::stateValue(QStringLiteral("  3")), 3);
    EXPECT_EQ(SwitchRules::stateValue(QString()), 0);
    EXPECT_EQ(SwitchRules::stateValue(QStringLiteral("x")), 0);
    EXPECT_EQ(SwitchRules::stateValue(QStringLiteral("2.5")), 2);
    // A huge reply must come out below -1, so it matches no button index on any variant.
    EXPECT_LT(SwitchRules::stateValue(QStringLiteral("1e9")), -1) << "a value no window has a button for";
}

// --- the poll ---

TEST(PollReply, SwPortReplies)
{
    struct Row
    {
        const char *reply;
        PortReading::Kind kind;
        int mask;
    };
    // Negative numbers read as Failed; empty, non-numeric or out-of-range text reads as NoMask; a
    // trailing line end is ignored. Fractions between -1 and 0, such as "-0.5", still read as mask
    // 0, while "-2.5" is Failed.
    const Row rows[] = {
        {"4", PortReading::Kind::Mask, 4},       {" 8", PortReading::Kind::Mask, 8},
        {"0", PortReading::Kind::Mask, 0},       {"255", PortReading::Kind::Mask, 255},
        {"-1", PortReading::Kind::Failed, 0},    {"-5", PortReading::Kind::Failed, 0},
        {"", PortReading::Kind::NoMask, 0},      {"ERROR", PortReading::Kind::NoMask, 0},
        {"abc", PortReading::Kind::NoMask, 0},   {"99999999", PortReading::Kind::NoMask, 0},
        {"4\r\n", PortReading::Kind::Mask, 4},  {"&H", PortReading::Kind::NoMask, 0},
        {"1e999", PortReading::Kind::NoMask, 0},
        {"-99999", PortReading::Kind::Failed, 0}, {"-1e9", PortReading::Kind::Failed, 0},
        {" -2.5", PortReading::Kind::Failed, 0}, {"-0.4", PortReading::Kind::Mask, 0},
        {"-0.5", PortReading::Kind::Mask, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.reply);
        const PortReading p = SwitchRules::readPortReply(QLatin1String(r.reply));
        EXPECT_EQ(p.kind, r.kind);
        // The mask is compared only for Mask rows; for Failed and NoMask its value is not part of
        // the contract.
        if (r.kind == PortReading::Kind::Mask) {
            EXPECT_EQ(p.mask, r.mask);
        }
    }
}

// A line end before the mask is no part of it: "\r\n4" is port 3, not Disconnect.
TEST(PollReply, LineEndBeforeTheMask_Deviation)
{
    // Leading CR LF is skipped before the number, so the mask is still 4.
    const PortReading p = SwitchRules::readPortReply(QStringLiteral("\r\n4"));
    EXPECT_EQ(p.kind, PortReading::Kind::Mask);
    EXPECT_EQ(p.mask, 4);
    EXPECT_EQ(SwitchRules::readPortReply(QStringLiteral("\r\n-1")).kind, PortReading::Kind::Failed);
    EXPECT_EQ(SwitchRules::readPortReply(QStringLiteral("\r\n")).kind, PortReading::Kind::NoMask);
}

TEST(PollReply, MaskToPosition)
{
    struct Row
    {
        const SwitchVariant &v;
        int mask;
        std::optional<int> index;
    };
    // A mask is accepted only with a single bit the variant owns, or 0 where the variant has a
    // disconnect index. For example v4 mask 8 gives index 3 and mask 0 gives index 4, while mask 3
    // has two bits and gives nullopt; v8 has no index for mask 0.
    const Row rows[] = {
        {v2(), 1, 1},  {v2(), 2, 2},  {v2(), 4, std::nullopt}, {v2(), 8, std::nullopt}, {v2(), 0, 0},
        {v4(), 1, 0},  {v4(), 4, 2},  {v4(), 8, 3},  {v4(), 0, 4},  {v4(), 3, std::nullopt},
        {v4(), 16, std::nullopt}, {v4(), 255, std::nullopt},
        {v8(), 8, 3},  {v8(), 0, std::nullopt},  {v8(), 16, std::nullopt},
        {v16(), 1, 0}, {v16(), 8, 3}, {v16(), 0, 16}, {v16(), 32, std::nullopt},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(windowKindName(r.v.kind).toStdString() + " mask " + std::to_string(r.mask));
        EXPECT_EQ(r.v.maskIndex(r.mask), r.index);
    }
}

TEST(PollReply, CounterRuleByFirmwareText)
{
    // Matching rows: C3 and above, any D, Z and lower-case c read counters; C2, C0, bare C, CX,
    // lower letters and digits do not.
    for (const char *reads : {"C3", "C9", "D", "D1", "Z", "c", "c0"})
        EXPECT_TRUE(SwitchRules::readsCounters(QLatin1String(reads))) << reads;
    for (const char *not_ : {"C2x", "C2", "C0", "C", "CX", "B9", "A", "-1", "", "3"})
        EXPECT_FALSE(SwitchRules::readsCounters(QLatin1String(not_))) << not_;
}

TEST(SequenceRule, PcControlOnlyBelowA3)
{
    // Empty text, bare A, A2 and a non-letter version count as below A3; A3 itself, later letters
    // and lower-case "a1" do not.
    for (const char *below : {"", "A2", "A", "9", "A2-1"})
        EXPECT_TRUE(SwitchRules::pcControlOnly(QLatin1String(below))) << below;
    for (const char *not_ : {"A3", "A3-1", "B1", "a1", "C8"})
        EXPECT_FALSE(SwitchRules::pcControlOnly(QLatin1String(not_))) << not_;
}

TEST(RecoveryRule, SerialAfterRecovery)
{
    // The first blank-separated word is the serial, and any FN word or empty text gives no serial.
    EXPECT_EQ(SwitchRules::serialAfterRecovery(QStringLiteral("11707060031")), QStringLiteral("11707060031"));
    EXPECT_EQ(SwitchRules::serialAfterRecovery(QStringLiteral("117 118")), QStringLiteral("117"));
    EXPECT_EQ(SwitchRules::serialAfterRecovery(QStringLiteral("FN")), std::nullopt);
    EXPECT_EQ(SwitchRules::serialAfterRecovery(QStringLiteral("117 FN")), std::nullopt);
    EXPECT_EQ(SwitchRules::serialAfterRecovery(QString()), std::nullopt);
}

// --- the address box ---

TEST(AddressBox, RangeAndRounding)
{
    struct Row
    {
        const char *text;
        std::optional<int16_t> address;
    };
    // The range 1 to 255 is checked on the number as typed, so 0.9 and 255.5 fail. Accepted halves
    // round to the even neighbour: 3.5 gives 4, 12.5 gives 12. Trailing junk after the number is
    // ignored.
    const Row rows[] = {
        {"0", std::nullopt},  {"256", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
        {"-3", std::nullopt}, {"0.9", std::nullopt}, {"255.5", std::nullopt},
        {"255", 255},         {"1", 1},              {"3.5", 4},            {"12.5", 12},
        {"13.5", 14},         {" 7", 7},             {"9z", 9},
    };
    for (const Row &r : rows)
        EXPECT_EQ(SwitchRules::addressFromBox(QLatin1String(r.text)), r.address) << r.text;
}

// --- the transport caption ---

TEST(TransportCaption, NamesTheProtocolAndPortInUse_Deviation)
{
    const QString ip = QStringLiteral("10.0.0.7");
    // The port shown depends on the protocol: HTTP takes the first port string, Telnet the second
    // and SSH the integer. The caption is padded with three spaces on each side.
    EXPECT_EQ(SwitchRules::ethernetCaption(EthProtocols::Http, ip, QStringLiteral("8080"), QStringLiteral("2323"),
                                           2222),
              QStringLiteral("   Ethernet Control - HTTP - 10.0.0.7:8080   "));
    EXPECT_EQ(SwitchRules::ethernetCaption(EthProtocols::Telnet, ip, QStringLiteral("8080"), QStringLiteral("2323"),
                                           2222),
              QStringLiteral("   Ethernet Control - Telnet - 10.0.0.7:2323   "));
    EXPECT_EQ(SwitchRules::ethernetCaption(EthProtocols::Ssh, ip, QStringLiteral("8080"), QStringLiteral("2323"),
                                           2222),
              QStringLiteral("   Ethernet Control - SSH - 10.0.0.7:2222   "));
}

} // namespace
