/*
 * Checks what selecting a switch position does in each switch window kind over USB, HTTP and demo:
 * which commands reach the simulated unit, which position button carries the mark colour, which
 * path the schematic lights and which demo counter rises. A table of SelectCase rows drives the
 * main test through the fixture: prepare picks transport and model, open builds the window, the
 * unit's log is cleared, and then the click goes through the position button or straight to
 * PositionClick. Further tests pin exact command strings, hot-spot buttons, repeated selection,
 * refused, silent or illegal replies, and the pixels of the rendered schematic.
 */
#include "SwitchWindowFixture.h"

#include "support/FakeTime.h"

#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <vector>

namespace {

// One position selected in one window over one transport, and what must follow.
struct SelectCase
{
    WindowKind kind;
    Via via;
    // May be negative or past the last caption; such rows expect nothing sent, except the
    // 16-position rows where -1 and 16 both send the Disconnect state.
    int index;
    const char *usbText;  // the text command over USB ("" none)
    int usbOpcode;        // the typed SP4T operation's opcode over USB (-1 none)
    const char *http;     // the HTTP command ("" none)
    int marked;           // the button marked afterwards (-1 none)
    // Lit ports count from 1 while buttons count from 0: in the four-position window index 3 marks
    // button 3 and lights port 4, and Disconnect lights 0.
    int litPort;          // the path lit afterwards (0 none)
    // In demo rows of the 2-, 4- and 8-position windows this equals the index; the 16-position
    // demo row expects no counter to rise.
    int counted;          // the demo counter that went up (-1 none)
};

// Prints a row as window, transport and index, so gtest reports a failing parameter readably.
std::ostream &operator<<(std::ostream &os, const SelectCase &c)
{
    return os << windowKindName(c.kind).toStdString() << " over " << viaName(c.via) << " index " << c.index;
}

// Each instance runs the window fixture with one SelectCase as its parameter.
class PositionTable : public SwitchWindowTest, public ::testing::WithParamInterface<SelectCase>
{
};

// Gives the model string the fixture simulates for a window kind; any kind not listed falls to the
// last model.
QString modelFor(WindowKind k)
{
    switch (k) {
    case WindowKind::TestForm_1to2: return QStringLiteral("K2V-1SP2T-71VH");
    case WindowKind::TestForm_1to4: return QStringLiteral("K2V-1SP4T-71H"); // Disconnect shown from firmware B7
    case WindowKind::TestForm_1to8: return QStringLiteral("USB-1SP8T-71H");
    default: return QStringLiteral("USB-1SP16T-92H");
    }
}

TEST_P(PositionTable, SendsMarksLightsAndCounts)
{
    const SelectCase &c = GetParam();
    prepare(c.via, modelFor(c.kind));
    SwitchWindow *w = open(c.kind);
    ASSERT_NE(w, nullptr);
    const SwitchVariant &v = w->variant();
    // The mark and whether any button was coloured are taken before the click, so rows that expect
    // no change compare against the starting state.
    const int markedBefore = markedPosition(w);
    bool anyMarkedBefore = false;
    for (int i = 0; i < int(v.captions.size()); ++i)
        anyMarkedBefore |= colourOf(positionButton(w, i)) != bgr(SwitchColours::kWhite);
    // Counters are copied, not referenced, so the later comparison sees the values from before the
    // click.
    const auto countersBefore = state().SwitchCounters;
    // Clearing the log drops what opening the window sent, leaving only the selection's commands.
    unit.clearLog();

    // An index outside the captions has no button, and a hidden button cannot be clicked, so both
    // go to PositionClick; this lets out-of-range rows test the window's own range handling.
    QPushButton *b = (c.index >= 0 && c.index < int(v.captions.size())) ? positionButton(w, c.index) : nullptr;
    if (b && b->isVisible())
        b->click();
    else
        w->PositionClick(c.index);

    // What reached the unit.
    std::vector<QString> usbTexts;
    // Empty entries are dropped so only text commands are compared; typed operations are checked
    // through hidOpcodes.
    for (const QString &t : sent(SimTransport::Hid))
        if (!t.isEmpty())
            usbTexts.push_back(t);
    if (*c.usbText) {
        EXPECT_EQ(usbTexts, std::vector<QString>{QLatin1String(c.usbText)});
    } else {
        EXPECT_TRUE(usbTexts.empty());
    }
    // A row with a text command and no opcode asserts nothing about opcodes.
    if (c.usbOpcode >= 0) {
        EXPECT_EQ(hidOpcodes(), std::vector<int>{c.usbOpcode});
    } else if (!*c.usbText) {
        EXPECT_TRUE(hidOpcodes().empty());
    }
    if (*c.http) {
        EXPECT_EQ(sent(SimTransport::Http), std::vector<QString>{QLatin1String(c.http)});
    } else {
        EXPECT_TRUE(sent(SimTransport::Http).empty());
    }

    // The marking: exactly the button of the position shown, or what there was before.
    const int marked = c.marked;
    // Exactly one button carries the colour planPosition gives for that position, and every other
    // button is white.
    if (marked >= 0) {
        EXPECT_EQ(markedPosition(w), marked);
        const uint32_t colour = SwitchRules::planPosition(v, marked).markColour;
        EXPECT_EQ(colourOf(positionButton(w, marked)), bgr(colour));
        for (int i = 0; i < int(v.captions.size()); ++i) {
            if (i != marked) {
                EXPECT_EQ(colourOf(positionButton(w, i)), bgr(SwitchColours::kWhite)) << "button " << i;
            }
        }
    } else {
        // A selection that is refused leaves the mark as it was; all buttons are required white
        // only if none was coloured before opening.
        EXPECT_EQ(markedPosition(w), markedBefore) << "the marking unchanged";
        if (!anyMarkedBefore) {
            for (int i = 0; i < int(v.captions.size()); ++i)
                EXPECT_EQ(colourOf(positionButton(w, i)), bgr(SwitchColours::kWhite)) << "button " << i;
        }
    }
    // Checked in both branches: a refused selection must leave the drawing at 0 too.
    EXPECT_EQ(drawnPort(w), c.litPort);

    // The demo counters.
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(state().SwitchCounters[size_t(k)], countersBefore[size_t(k)] + (k == c.counted ? 1 : 0))
            << "counter " << k;
    // Also checked for rejected indexes, where nothing was sent.
    EXPECT_TRUE(timer(w)->isActive()) << "the poll runs again after every selection";
}

using K = WindowKind;
// Text commands carry the lit port, 0 for Disconnect: the 8-position row with index 7 sends
// State:8. The HTTP value is a port mask: port 1 gives SETP=1, port 4 gives SETP=8, and Disconnect
// gives 0.
INSTANTIATE_TEST_SUITE_P(
    Windows, PositionTable,
    ::testing::Values(
        // 2 positions: Disconnect, A1, A2.
        SelectCase{K::TestForm_1to2, Via::Usb, 2, ":SP2T:State:2", -1, "", 2, 2, -1},
        SelectCase{K::TestForm_1to2, Via::Usb, 0, ":SP2T:State:0", -1, "", 0, 0, -1},
        SelectCase{K::TestForm_1to2, Via::Http, 1, "", -1, "SETP=1", 1, 1, -1},
        SelectCase{K::TestForm_1to2, Via::Http, 0, "", -1, "SETP=0", 0, 0, -1},
        SelectCase{K::TestForm_1to2, Via::Demo, 2, "", -1, "", 2, 2, 2},
        SelectCase{K::TestForm_1to2, Via::Usb, -1, "", -1, "", -1, 0, -1},
        SelectCase{K::TestForm_1to2, Via::Usb, 3, "", -1, "", -1, 0, -1},
        // 4 positions: J1..J4, Disconnect; the typed operation over USB.
        SelectCase{K::TestForm_1to4, Via::Usb, 0, "", 1, "", 0, 1, -1},
        SelectCase{K::TestForm_1to4, Via::Usb, 4, "", 0, "", 4, 0, -1},
        SelectCase{K::TestForm_1to4, Via::Http, 3, "", -1, "SETP=8", 3, 4, -1},
        SelectCase{K::TestForm_1to4, Via::Http, 4, "", -1, "SETP=0", 4, 0, -1},
        SelectCase{K::TestForm_1to4, Via::Demo, 3, "", -1, "", 3, 4, 3},
        SelectCase{K::TestForm_1to4, Via::Demo, -1, "", -1, "", -1, 0, -1},
        SelectCase{K::TestForm_1to4, Via::Usb, 5, "", -1, "", -1, 0, -1},
        // 8 positions, no Disconnect.
        SelectCase{K::TestForm_1to8, Via::Usb, 7, ":SP8T:State:8", -1, "", 7, 8, -1},
        SelectCase{K::TestForm_1to8, Via::Http, 3, "", -1, "SETP=8", 3, 4, -1},
        SelectCase{K::TestForm_1to8, Via::Demo, 7, "", -1, "", 7, 8, 7},
        SelectCase{K::TestForm_1to8, Via::Usb, -1, "", -1, "", -1, 0, -1},
        SelectCase{K::TestForm_1to8, Via::Demo, 8, "", -1, "", -1, 0, -1},
        // 16 positions and Disconnect; -1 is Disconnect; nothing is counted.
        SelectCase{K::TestForm_1to16, Via::Usb, 15, ":SP16T:State:16", -1, "", 15, 16, -1},
        SelectCase{K::TestForm_1to16, Via::Usb, -1, ":SP16T:State:0", -1, "", 16, 0, -1},
        SelectCase{K::TestForm_1to16, Via::Usb, 16, ":SP16T:State:0", -1, "", 16, 0, -1},
        SelectCase{K::TestForm_1to16, Via::Http, 0, "", -1, "SETP=1", 0, 1, -1},
        SelectCase{K::TestForm_1to16, Via::Demo, 5, "", -1, "", 5, 6, -1},
        SelectCase{K::TestForm_1to16, Via::Usb, -2, "", -1, "", -1, 0, -1},
        SelectCase{K::TestForm_1to16, Via::Demo, 17, "", -1, "", -1, 0, -1}));

// Over Ethernet the one position operation carries ports 1 to 4: a higher
// port reaches no unit, so the window does not claim it was set.
class EthernetHighPorts_Deviation : public SwitchWindowTest, public ::testing::WithParamInterface<SelectCase>
{
};

// Starts from a known mark on J2, then clicks a port above 4 and expects that nothing is sent on
// either transport and that the window shows the out-of-reach note.
TEST_P(EthernetHighPorts_Deviation, NothingSentAndTheMarkingStays)
{
    const SelectCase &c = GetParam();
    prepare(Via::Http, modelFor(c.kind));
    SwitchWindow *w = open(c.kind);
    ASSERT_NE(w, nullptr);
    positionButton(w, 1)->click(); // J2, which the unit takes
    ASSERT_EQ(markedPosition(w), 1);
    unit.clearLog();

    // Index 4, 7 and 9 are ports 5, 8 and 10.
    positionButton(w, c.index)->click();

    EXPECT_TRUE(sent(SimTransport::Http).empty());
    EXPECT_TRUE(sent(SimTransport::Hid).empty());
    EXPECT_EQ(markedPosition(w), 1);
    EXPECT_EQ(colourOf(positionButton(w, 1)), bgr(SwitchColours::kMarkedPort));
    EXPECT_EQ(colourOf(positionButton(w, c.index)), bgr(SwitchColours::kWhite));
    // Port 2 is J2, the button at index 1 marked before.
    EXPECT_EQ(drawnPort(w), 2) << "the drawing shows the position the unit has";
    QLabel *note = child<QLabel>(w, QStringLiteral("PositionStatus"));
    EXPECT_TRUE(note->isVisibleTo(w));
    EXPECT_EQ(note->text(), kNoteOutOfReach) << "not sent, which is not a unit that failed to confirm";
}

// Only kind and index are read by this test; the other fields are left empty.
INSTANTIATE_TEST_SUITE_P(Windows, EthernetHighPorts_Deviation,
                         ::testing::Values(SelectCase{K::TestForm_1to8, Via::Http, 4, "", -1, "", -1, 0, -1},
                                           SelectCase{K::TestForm_1to8, Via::Http, 7, "", -1, "", -1, 0, -1},
                                           SelectCase{K::TestForm_1to16, Via::Http, 9, "", -1, "", -1, 0, -1}));

// The exact commands of two windows.
TEST_F(SwitchWindowTest, TwoPositionsOverUsbSendTheStateCommands)
{
    prepare(Via::Usb, QStringLiteral("K2V-1SP2T-71VH"));
    SwitchWindow *w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    child<QPushButton>(w, QStringLiteral("CommandA_2"))->click();
    EXPECT_EQ(sent(SimTransport::Hid), std::vector<QString>{QStringLiteral(":SP2T:State:2")});
    // The unit's stored state changes too, so the command was taken, not only logged.
    EXPECT_EQ(unit.master().switchStates[QStringLiteral("SP2T")], QStringLiteral("2"));
    unit.clearLog();

    // The COM marker selects Disconnect.
    child<QAbstractButton>(w, QStringLiteral("Label2_0"))->click();
    EXPECT_EQ(sent(SimTransport::Hid), std::vector<QString>{QStringLiteral(":SP2T:State:0")});
    EXPECT_EQ(markedPosition(w), 0);
    // The Disconnect button's colour is pinned here as a literal rather than taken from
    // planPosition.
    EXPECT_EQ(colourOf(child<QPushButton>(w, QStringLiteral("CommandA_0"))), bgr(0x00C0C0FF));
    unit.clearLog();

    // A port's hot-spot selects the port.
    child<QAbstractButton>(w, QStringLiteral("Label2_1"))->click();
    EXPECT_EQ(sent(SimTransport::Hid), std::vector<QString>{QStringLiteral(":SP2T:State:1")});
    // The COM marker clicked before sent 0, so this port-1 hot-spot shows the drawing moves again.
    EXPECT_EQ(drawnPort(w), 1);
}

TEST_F(SwitchWindowTest, FourPositionsOverHttpSendThePortMaskWithThePassword)
{
    prepare(Via::Http, QStringLiteral("K2V-1SP4T-71H"));
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    child<QPushButton>(w, QStringLiteral("Command1_3"))->click();
    const auto requests = httpRequests();
    ASSERT_EQ(requests.size(), 1u);
    // Only the start of the request line is pinned: the password field, then the mask for J4.
    EXPECT_TRUE(requests[0].startsWith("GET /PWD=abc;SETP=8 ")) << requests[0].toStdString();
    EXPECT_EQ(unit.portMask, 8);
    // The button keeps its caption after the click.
    EXPECT_EQ(child<QPushButton>(w, QStringLiteral("Command1_3"))->text(), QStringLiteral("COM -> J4"));
}

TEST_F(SwitchWindowTest, HotSpotsSelectTheirPorts)
{
    prepare(Via::Usb, QStringLiteral("USB-1SP16T-92H"));
    SwitchWindow *w = open(WindowKind::TestForm_1to16);
    ASSERT_NE(w, nullptr);
    // Hot-spot 12 is the thirteenth port: mark 12, command 13.
    child<QAbstractButton>(w, QStringLiteral("Label2_12"))->click();
    EXPECT_EQ(sent(SimTransport::Hid), std::vector<QString>{QStringLiteral(":SP16T:State:13")});
    EXPECT_EQ(markedPosition(w), 12);
    // Looking up the name returns null, so a hot-spot index 16 is absent.
    EXPECT_EQ(w->findChild<QAbstractButton *>(QStringLiteral("Label2_16")), nullptr)
        << "no hot-spot selects Disconnect here";
}

// The same port twice: drawn and sent again, marked as before; in demo not counted again.
TEST_F(SwitchWindowTest, TheMarkedPortAgain)
{
    // Demo needs no model, so prepare gets none.
    prepare(Via::Demo);
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    const int before = state().SwitchCounters[2];
    positionButton(w, 2)->click();
    positionButton(w, 2)->click();
    // The second click draws again but does not count again, so the counter rose by one.
    EXPECT_EQ(state().SwitchCounters[2], before + 1);
    // Index 2 draws port 3.
    EXPECT_EQ(drawnPort(w), 3);
    EXPECT_TRUE(sent(SimTransport::Hid).empty() && hidOpcodes().empty() && sent(SimTransport::Http).empty());
}

// --- a send the unit does not take keeps the last position it took ---

TEST_F(SwitchWindowTest, RefusedTextCommandKeepsTheMarking_Deviation)
{
    prepare(Via::Usb, QStringLiteral("USB-1SP8T-71H"));
    SwitchWindow *w = open(WindowKind::TestForm_1to8);
    ASSERT_NE(w, nullptr);
    positionButton(w, 2)->click();
    ASSERT_EQ(markedPosition(w), 2);
    QLabel *status = child<QLabel>(w, QStringLiteral("PositionStatus"));
    EXPECT_FALSE(status->isVisibleTo(w));

    // With this knob set, the unit answers "0" to a setting.
    unit.knobs.refuseSettings = true; // answered "0"
    positionButton(w, 5)->click();
    // The command still goes out (index 5 is port 6), but the mark stays on 2 and the drawing
    // stays on port 3.
    EXPECT_EQ(sent(SimTransport::Hid).back(), QStringLiteral(":SP8T:State:6"));
    EXPECT_EQ(markedPosition(w), 2);
    EXPECT_EQ(colourOf(positionButton(w, 2)), bgr(SwitchColours::kMarkedPort));
    EXPECT_EQ(colourOf(positionButton(w, 5)), bgr(SwitchColours::kWhite));
    EXPECT_EQ(drawnPort(w), 3);
    EXPECT_TRUE(status->isVisibleTo(w));
    EXPECT_EQ(status->text(), kNoteNotConfirmed);

    // Taking the same position again while the unit accepts moves the mark and hides the note.
    unit.knobs.refuseSettings = false;
    positionButton(w, 5)->click();
    EXPECT_EQ(markedPosition(w), 5);
    EXPECT_FALSE(status->isVisibleTo(w)) << "the next position the unit takes clears the note";
}

TEST_F(SwitchWindowTest, SilentUnitKeepsTheMarkingOfTheTypedOperation_Deviation)
{
    // The unit already holds state 2 when the window opens, which the window marks as button 1.
    prepare(Via::Usb, QStringLiteral("USB-SP4T-71"));
    unit.sp4tState = 2;
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(markedPosition(w), 1);
    unit.knobs.silent = true;
    // With fake time the waits for a reply end at once, so the silent unit fails at once.
    FakeTime time; // the USB waits run out at once
    positionButton(w, 3)->click();
    EXPECT_EQ(markedPosition(w), 1);
    EXPECT_EQ(colourOf(positionButton(w, 1)), bgr(SwitchColours::kMarkedPort));
    EXPECT_EQ(drawnPort(w), 2);
    EXPECT_TRUE(child<QLabel>(w, QStringLiteral("PositionStatus"))->isVisibleTo(w));
    EXPECT_EQ(text(w, "PositionStatus"), kNoteNotConfirmed);
}

TEST_F(SwitchWindowTest, IllegalReplyCountsAsRefused_Deviation)
{
    prepare(Via::Usb, QStringLiteral("K2V-1SP2T-71VH"));
    // Without a stored state the state commands are refused even while opening, so nothing is
    // marked from the start.
    unit.master().switchStates.erase(QStringLiteral("SP2T")); // "Illegal command" to the state commands
    SwitchWindow *w = open(WindowKind::TestForm_1to2);
    ASSERT_NE(w, nullptr);
    positionButton(w, 1)->click();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(colourOf(positionButton(w, i)), bgr(SwitchColours::kWhite));
    // The refused click leaves every button white and the drawing at 0.
    EXPECT_EQ(drawnPort(w), 0);
}

// --- the drawing ---

std::pair<int, int> lineMiddle(const TwLine &l) { return {(l.x1 + l.x2) / 2, (l.y1 + l.y2) / 2}; }
// Integer division rounds down for these values: a rect at x 100 with width 15 gives 107.
std::pair<int, int> rectCentre(const TwRect &r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Selects J2 in demo, grabs the schematic and reads pixels at the geometry's points to check each
// path's elements.
TEST_F(SwitchWindowTest, RenderingShowsTheLitBladeClosedAndTheOthersOpen)
{
    prepare(Via::Demo);
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    positionButton(w, 1)->click(); // J2
    SwitchSchematic *s = schematic(w);
    ASSERT_EQ(drawnPort(w), 2);
    const QImage img = s->grab().toImage();
    ASSERT_FALSE(img.isNull());
    // Geometry is in twips; drawnAt maps twips to the grabbed image's pixels, which only match
    // with a ratio of 1.
    ASSERT_EQ(img.devicePixelRatio(), 1.0) << "96 dpi, 15 twips a pixel";

    auto at = [&](int x, int y) {
        const QPointF p = drawnAt(w, x, y);
        return img.pixelColor(int(p.x()), int(p.y()));
    };
    // Same midpoint as lineMiddle, kept local to the test.
    auto mid = [](const TwLine &l) { return std::pair{(l.x1 + l.x2) / 2, (l.y1 + l.y2) / 2}; };
    const SchematicGeometry geometry = SchematicGeometry::of(w->variant());
    // Paths are indexed from 0, so index 1 is the J2 path lit by the click and index 2 is an unlit
    // neighbour.
    const SchematicPath &lit = geometry.paths[1];
    const SchematicPath &unlit = geometry.paths[2];
    // The lit colour and the background are pinned as literals.
    const QColor green = bgr(0x0000C000);
    const QColor background = bgr(0x00E0E0E0);

    auto [lx, ly] = mid(lit.closedBlade);
    EXPECT_EQ(at(lx, ly), green) << "the closed blade of the lit path";
    auto [ux, uy] = mid(unlit.closedBlade);
    EXPECT_EQ(at(ux, uy), background) << "no closed blade on an unlit path";
    auto [ox, oy] = mid(unlit.openBlade);
    EXPECT_EQ(at(ox, oy), w->palette().color(QPalette::WindowText)) << "the open blade of an unlit path";
    auto [olx, oly] = mid(lit.openBlade);
    EXPECT_EQ(at(olx, oly), background) << "no open blade on the lit path";
    auto [vx, vy] = mid(lit.portLine);
    EXPECT_EQ(at(vx, vy), green) << "the lit port line";
    auto [wx, wy] = mid(unlit.portLine);
    EXPECT_EQ(at(wx, wy), w->palette().color(QPalette::WindowText));

    // The other elements of a path: green on the lit path, the window text
    // colour on every other path.
    const QColor windowText = w->palette().color(QPalette::WindowText);
    using Point = std::pair<int, int>;
    // Each entry names an element and gives the function that picks its point on a path, so one
    // loop checks all five on every path.
    const std::pair<const char *, Point (*)(const SchematicPath &)> elements[] = {
        {"fan line", [](const SchematicPath &q) { return lineMiddle(q.fan); }},
        {"vertical line", [](const SchematicPath &q) { return lineMiddle(q.vertical); }},
        {"upper contact", [](const SchematicPath &q) { return rectCentre(q.upperContact); }},
        {"lower contact", [](const SchematicPath &q) { return rectCentre(q.lowerContact); }},
        {"port circle", [](const SchematicPath &q) { return rectCentre(q.portCircle); }},
    };
    // A one-pixel slanted line may pass beside the rounded point: the pixels
    // around it count.
    auto around = [&](Point twips) {
        // Collects the 3 by 3 block, 9 pixels, around the mapped point.
        const QPointF c = drawnAt(w, twips.first, twips.second);
        std::vector<QColor> found;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                found.push_back(img.pixelColor(int(c.x()) + dx, int(c.y()) + dy));
        return found;
    };
    auto has = [](const std::vector<QColor> &v, const QColor &c) {
        return std::find(v.begin(), v.end(), c) != v.end();
    };
    for (const auto &[name, point] : elements) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(has(around(point(lit)), green)) << "lit path";
        EXPECT_FALSE(has(around(point(lit)), windowText)) << "lit path";
        // Paths are told apart by port number, and every one but the lit one must be in the window
        // text colour.
        for (const SchematicPath &other : geometry.paths) {
            if (other.port == lit.port)
                continue;
            EXPECT_TRUE(has(around(point(other)), windowText)) << "unlit path " << other.port;
            EXPECT_FALSE(has(around(point(other)), green)) << "unlit path " << other.port;
        }
    }

    // Disconnect: every blade open.
    positionButton(w, 4)->click();
    // Index 4 is Disconnect in the four-position window; a fresh grab shows the former lit blade's
    // point as background.
    const QImage off = s->grab().toImage();
    const QPointF p = drawnAt(w, lx, ly);
    EXPECT_EQ(off.pixelColor(int(p.x()), int(p.y())), background);
    EXPECT_EQ(drawnPort(w), 0);
}

} // namespace
