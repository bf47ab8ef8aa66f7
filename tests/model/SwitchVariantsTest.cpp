/*
 * Checks the switch variant table, its model-name rules, the schematic geometry derived from a
 * variant, and the lit and unlit path looks against fixed expected values. Each test gets a
 * variant from SwitchVariant::of for a WindowKind and either reads its fields or passes it to
 * SchematicGeometry::of. Every path's shapes are checked as offsets from that port's X and bottom
 * B. Tests share no state and can run in any order.
 */
#include "support/QtPrinting.h"
#include "model/SchematicGeometry.h"
#include "model/SwitchVariants.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

const SwitchVariant &v2() { return SwitchVariant::of(WindowKind::TestForm_1to2); }
const SwitchVariant &v4() { return SwitchVariant::of(WindowKind::TestForm_1to4); }
const SwitchVariant &v8() { return SwitchVariant::of(WindowKind::TestForm_1to8); }
const SwitchVariant &v16() { return SwitchVariant::of(WindowKind::TestForm_1to16); }

// --- the variant table ---

TEST(SwitchVariants, SizesModelsAndButtonCaptions)
{
    // One expected entry per window kind. disconnect is the index of the "Disconnect" caption: 0
    // when it comes first (1to2), 4 or 16 when it is the last of 5 or 17 buttons, and -1 for the
    // 8-button variant, where neither end is Disconnect.
    struct Row
    {
        WindowKind kind;
        int w, h;
        const char *model;
        const char *array;
        int buttons;
        int disconnect;
        const char *first;
        const char *last;
    };
    const Row rows[] = {
        {WindowKind::TestForm_1to2, 8925, 7185, "K2V-1SP2T-71VH", "CommandA", 3, 0, "Disconnect", "COM -> A2"},
        {WindowKind::TestForm_1to4, 10185, 7380, "USB-SP4T-71", "Command1", 5, 4, "COM - > J1", "Disconnect"},
        {WindowKind::TestForm_1to8, 15915, 8835, "USB-1SP8T-71H", "btn_sp8t", 8, -1, "COM - > J1", "COM -> J8"},
        {WindowKind::TestForm_1to16, 16875, 9210, "USB-1SP16T-92H", "btn_sp16t", 17, 16, "COM -> J1", "Disconnect"},
    };
    for (const Row &r : rows) {
        const SwitchVariant &v = SwitchVariant::of(r.kind);
        // The loop checks four kinds in one test, so the trace names the kind that failed.
        SCOPED_TRACE(windowKindName(r.kind).toStdString());
        EXPECT_EQ(v.width, r.w);
        EXPECT_EQ(v.height, r.h);
        EXPECT_EQ(v.designModel, QLatin1String(r.model));
        EXPECT_EQ(v.buttonArray, QLatin1String(r.array));
        // This is an ASSERT because front() and back() below need a non-empty list. A mismatch
        // ends the whole test, and any rows after it go unchecked.
        ASSERT_EQ(int(v.captions.size()), r.buttons);
        EXPECT_EQ(int(v.buttons.size()), r.buttons);
        EXPECT_EQ(v.disconnectIndex, r.disconnect);
        EXPECT_EQ(v.captions.front(), QLatin1String(r.first));
        EXPECT_EQ(v.captions.back(), QLatin1String(r.last));
    }
    // The layouts' own spellings.
    EXPECT_EQ(v8().captions[4], QStringLiteral("COM - > J5"));
    EXPECT_EQ(v8().captions[5], QStringLiteral("COM -> J6"));
    EXPECT_EQ(v4().captions[1], QStringLiteral("COM -> J2"));
    EXPECT_EQ(v16().captions[15], QStringLiteral("COM -> J16"));
    EXPECT_EQ(v2().captions[1], QStringLiteral("COM -> A1"));
}

// --- model-name rules ---

TEST(ModelRules, SequenceWindowAndDisconnect)
{
    // As these cases show, only the exact 2-way model strings select Sequence1 or Sequence2. An
    // empty name, or one with a lowercase prefix, falls through to Sequence1PcControl.
    EXPECT_EQ(SwitchVariant::sequenceFor2(QStringLiteral("K2V-1SP2T-71VH")), SequenceChoice::Sequence1);
    EXPECT_EQ(SwitchVariant::sequenceFor2(QStringLiteral("NXS-1SP2T-58H")), SequenceChoice::Sequence2);
    EXPECT_EQ(SwitchVariant::sequenceFor2(QString()), SequenceChoice::Sequence1PcControl);
    EXPECT_EQ(SwitchVariant::sequenceFor2(QStringLiteral("k2v-1SP2T")), SequenceChoice::Sequence1PcControl);
    // With the K2V 4-way model, firmware B7, C1 and B8-1 show Disconnect after loading, while B6,
    // A9 and an empty firmware string do not.
    for (const char *fw : {"B7", "C1", "B8-1"})
        EXPECT_TRUE(SwitchVariant::showsDisconnectAfterLoad(QStringLiteral("K2V-1SP4T-71H"), QLatin1String(fw)));
    for (const char *fw : {"B6", "A9", ""})
        EXPECT_FALSE(SwitchVariant::showsDisconnectAfterLoad(QStringLiteral("K2V-1SP4T-71H"), QLatin1String(fw)));
    // A different model never shows it, even with firmware that passes above.
    EXPECT_FALSE(SwitchVariant::showsDisconnectAfterLoad(QStringLiteral("USB-SP4T-71"), QStringLiteral("C1")));
    // Only the model without the trailing H hides Disconnect at activation.
    EXPECT_TRUE(SwitchVariant::hidesDisconnectAtActivation(QStringLiteral("USB-SP4T-71")));
    EXPECT_FALSE(SwitchVariant::hidesDisconnectAtActivation(QStringLiteral("USB-SP4T-71H")));
}

// --- the schematic geometry, a pure function of the variant ---

struct PathCase
{
    WindowKind kind;
    int port;
    int x;      // X
    int b;      // B
    int lower;  // contacts, blades, vertical line, pictures lower by this
    // Whether the resistor and ohms pictures exist for this path.
    bool pictures;
};

// Gives gtest a readable name for each parameter, such as the kind and port, in failure output.
std::ostream &operator<<(std::ostream &os, const PathCase &c)
{
    return os << windowKindName(c.kind).toStdString() << " port " << c.port;
}

class SchematicGeometryTable : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(SchematicGeometryTable, FollowsTheLayoutRule)
{
    const PathCase &c = GetParam();
    const SchematicGeometry g = SchematicGeometry::of(SwitchVariant::of(c.kind));
    // port is 1-based, so the path at index port-1 must exist before it is read.
    ASSERT_GE(int(g.paths.size()), c.port);
    const SchematicPath &p = g.paths[size_t(c.port - 1)];
    const int X = c.x, B = c.b, d = c.lower;
    EXPECT_EQ(p.x, X);
    EXPECT_EQ(p.bottom, B);
    // Rects are {x, y, w, h}. For 1to2 port 1 (X=1560, B=6240) the circle is {1440, 6120, 255,
    // 255}.
    EXPECT_EQ(p.portCircle, (TwRect{X - 120, B - 120, 255, 255}));
    EXPECT_EQ(p.portLabel, (TwRect{X - 240, B + 120, 495, 375}));
    EXPECT_EQ(p.hotSpot, (TwRect{X - 240, B - 240, 495, 735}));
    // With a drop, the port line runs from B up to B-720. Without one, it starts at the circle's
    // top, B-120, and ends at B-840. For 1to8 port 1 this gives {1455, 6240, 1455, 5520}.
    EXPECT_EQ(p.portLine, d ? (TwLine{X, B, X, B - 720}) : (TwLine{X, B - 120, X, B - 840}));
    // Adding d moves these shapes down. For 1to8 port 1 the lower contact's y is 6240-1080+120 =
    // 5280.
    EXPECT_EQ(p.lowerContact, (TwRect{X - 120, B - 1080 + d, 255, 255}));
    EXPECT_EQ(p.closedBlade, (TwLine{X, B - 960 + d, X - 480, B - 1320 + d}));
    EXPECT_EQ(p.upperContact, (TwRect{X - 600, B - 1440 + d, 255, 255}));
    EXPECT_EQ(p.vertical, (TwLine{X - 480, B - 1440 + d, X - 480, B - 2160 + d}));
    EXPECT_EQ(p.openBlade, (TwLine{X, B - 960 + d, X - 360, B - 600 + d}));
    EXPECT_EQ(p.fan.x2, X - 480);
    EXPECT_EQ(p.fan.y2, B - 2160 + d);
    // The fan ends at the top of the vertical line, at X-480 and B-2160+d. It begins at the centre
    // x of the COM marker.
    EXPECT_EQ(p.fan.x1, g.comMarker.x + g.comMarker.w / 2) << "the fan starts at the COM marker";
    EXPECT_EQ(p.resistor.has_value(), c.pictures);
    // ohms is dereferenced without its own has_value check, so the test relies on both pictures
    // existing together.
    if (c.pictures) {
        EXPECT_EQ(*p.resistor, (TwRect{X - 980, B - 720 + d, 705, 345}));
        EXPECT_EQ(*p.ohms, (TwRect{X - 980, B - 480 + d, 570, 405}));
    }
    // The port circle sits on the box's bottom edge, inside the box.
    EXPECT_GT(X, g.left);
    EXPECT_LT(X, g.right);
}

// Each variant is sampled at its first and last port. Ports are 1440 apart for 2, 4 and 8 ports,
// for example (11535-1455)/7 = 1440, and 960 apart for 16. For 16 ports, ports 8 and 9 show the
// bottom moving from 5040 to 5070.
INSTANTIATE_TEST_SUITE_P(
    AllVariants, SchematicGeometryTable,
    ::testing::Values(PathCase{WindowKind::TestForm_1to2, 1, 1560, 6240, 0, true},
                      PathCase{WindowKind::TestForm_1to2, 2, 3000, 6240, 0, true},
                      PathCase{WindowKind::TestForm_1to4, 1, 2040, 6240, 0, true},
                      PathCase{WindowKind::TestForm_1to4, 4, 6360, 6240, 0, true},
                      PathCase{WindowKind::TestForm_1to8, 1, 1455, 6240, 120, true},
                      PathCase{WindowKind::TestForm_1to8, 8, 11535, 6240, 120, true},
                      PathCase{WindowKind::TestForm_1to16, 1, 1095, 5040, 120, false},
                      PathCase{WindowKind::TestForm_1to16, 8, 7815, 5040, 120, false},
                      PathCase{WindowKind::TestForm_1to16, 9, 8775, 5070, 120, false},
                      PathCase{WindowKind::TestForm_1to16, 16, 15495, 5070, 120, false}));

TEST(SchematicGeometry, BoxComAndPorts)
{
    struct Row
    {
        WindowKind kind;
        // comX and comY are the marker's centre. For 1to16, comX 7815 equals port 8's X.
        int left, top, right, ports, comX, comY;
        bool comHotSpot;
    };
    const Row rows[] = {
        {WindowKind::TestForm_1to2, 480, 3000, 3360, 2, 1800, 3000, true},
        {WindowKind::TestForm_1to4, 720, 3000, 7200, 4, 3720, 3000, false},
        {WindowKind::TestForm_1to8, 120, 3000, 11880, 8, 6000, 3240, false},
        {WindowKind::TestForm_1to16, 240, 1920, 16320, 16, 7815, 1920, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(windowKindName(r.kind).toStdString());
        const SchematicGeometry g = SchematicGeometry::of(SwitchVariant::of(r.kind));
        EXPECT_EQ(g.left, r.left);
        EXPECT_EQ(g.top, r.top);
        EXPECT_EQ(g.right, r.right);
        EXPECT_EQ(int(g.paths.size()), r.ports);
        // The centre uses integer halving of the width and height.
        EXPECT_EQ(g.comMarker.x + g.comMarker.w / 2, r.comX);
        EXPECT_EQ(g.comMarker.y + g.comMarker.h / 2, r.comY);
        EXPECT_EQ(g.comHotSpot.has_value(), r.comHotSpot);
        // Comparing against marker.y+1 lets the label's bottom touch the marker's top without
        // failing.
        EXPECT_LT(g.comLabel.y + g.comLabel.h, g.comMarker.y + 1) << "the COM label stands above the marker";
        // The window holds the whole drawing.
        const TwRect b = g.bounds();
        const SwitchVariant &v = SwitchVariant::of(r.kind);
        EXPECT_GE(b.x, 0);
        EXPECT_GE(b.y, 0);
        EXPECT_LE(b.x + b.w, v.width);
        EXPECT_LE(b.y + b.h, v.height);
    }
    // Both tests use copies of the path lists, and the sizes are asserted before indexing. Names
    // follow the captions: A-prefixed for the 2-way switch, J-prefixed for 16.
    const auto two = SchematicGeometry::of(v2()).paths;
    const auto sixteen = SchematicGeometry::of(v16()).paths;
    ASSERT_GE(two.size(), 2u);
    ASSERT_GE(sixteen.size(), 16u);
    EXPECT_EQ(two[1].name, QStringLiteral("A2"));
    EXPECT_EQ(sixteen[15].name, QStringLiteral("J16"));
}

TEST(SchematicLook, ResetAndLitRules)
{
    // Unlit, every part is drawn 1 wide in kWindowText, and only the open blade is shown.
    const PathLook off = PathLook::of(false);
    EXPECT_EQ(off.lineWidth, 1);
    EXPECT_EQ(off.lineColour, SwitchColours::kWindowText);
    EXPECT_EQ(off.contactColour, SwitchColours::kWindowText);
    EXPECT_FALSE(off.closedShown);
    EXPECT_TRUE(off.openShown);
    EXPECT_EQ(off.portLineWidth, 1);
    EXPECT_EQ(off.circleColour, SwitchColours::kWindowText);
    EXPECT_EQ(off.labelColour, SwitchColours::kWindowText);

    // Lit, every part is drawn 3 wide in 0x0000C000, and only the closed blade is shown.
    const PathLook on = PathLook::of(true);
    EXPECT_EQ(on.lineWidth, 3);
    EXPECT_EQ(on.lineColour, 0x0000C000u);
    EXPECT_EQ(on.contactColour, 0x0000C000u);
    EXPECT_TRUE(on.closedShown);
    EXPECT_FALSE(on.openShown);
    EXPECT_EQ(on.portLineWidth, 3);
    EXPECT_EQ(on.portLineColour, 0x0000C000u);
    EXPECT_EQ(on.circleColour, 0x0000C000u);
    EXPECT_EQ(on.labelColour, 0x0000C000u);
}

} // namespace
