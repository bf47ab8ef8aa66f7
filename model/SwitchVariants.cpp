/*
 * Holds one fixed row per single-switch window (2, 4, 8 and 16 positions) and the index arithmetic
 * that the windows share. makeVariants builds the rows once, all() caches them and of() finds one
 * by kind. A handler maps a raw button index through handledIndex, then portOf and usbCommand turn
 * it into a port or a command. loadIndex, afterSequenceIndex and maskIndex go the other way, from
 * a reported state to the button to light.
 */
#include "model/SwitchVariants.h"

#include <climits>

namespace {
// Captions come in button-index order, with an optional Disconnect caption first. With it, port k
// lands at index k; without it, port k lands at k - 1.
QStringList portCaptions(int ports, const QString &disconnectFirst, bool spacedFirst)
{
    QStringList c;
    if (!disconnectFirst.isEmpty())
        c << disconnectFirst;
    for (int k = 1; k <= ports; ++k) {
        // The 4- and 8-position windows carry "COM - > J1" (and J5 in the
        // 8-position one) as their layouts have it.
        const bool spaced = spacedFirst && (k == 1 || (ports == 8 && k == 5));
        c << (spaced ? QStringLiteral("COM - > J%1").arg(k) : QStringLiteral("COM -> J%1").arg(k));
    }
    return c;
}

// `count` buttons of the size of `first`, each `pitch` below the one before.
std::vector<TwRect> column(int count, const TwRect &first, int pitch)
{
    std::vector<TwRect> r;
    for (int k = 0; k < count; ++k) {
        TwRect b = first;
        b.y += pitch * k;
        r.push_back(b);
    }
    return r;
}

// Each row sets only what differs from the SwitchVariant defaults. Rows are pushed in WindowKind
// order, so all().front() is the 2-position row.
std::vector<SwitchVariant> makeVariants()
{
    std::vector<SwitchVariant> v;

    SwitchVariant two;
    two.kind = WindowKind::TestForm_1to2;
    two.width = 8925;
    two.height = 7185;
    two.designModel = QStringLiteral("K2V-1SP2T-71VH");
    two.buttonArray = QStringLiteral("CommandA");
    two.captions = {QStringLiteral("Disconnect"), QStringLiteral("COM -> A1"), QStringLiteral("COM -> A2")};
    // Disconnect is index 0 here, so A1 and A2 are indexes 1 and 2, and portOf(2) = 2 - 1 + 1 = 2.
    two.firstPortIndex = 1;
    two.disconnectIndex = 0;
    two.disconnectColour = 0x00C0C0FF;
    two.usbStateCommand = QStringLiteral(":SP2T:State:");
    two.stateQuery = QStringLiteral(":SP2T:STATE?");
    two.zeroStateIndex = 0;
    two.connectedLoadStartsPoll = false;
    two.note50Ohm = true;
    // With INT_MIN, afterSequenceIndex accepts every value but INT_MIN, including 0, which lights
    // zeroStateIndex (Disconnect).
    two.afterSequenceAbove = INT_MIN;
    two.connectionFrame = {.x = 4320, .y = 3000, .w = 2655, .h = 2640};
    two.buttons = column(3, {.x = 300, .y = 420, .w = 2055, .h = 495}, 720); // Disconnect, A1, A2
    two.addressFrame = {.x = 240, .y = 1560, .w = 2895, .h = 855};
    two.sequenceButton = {.x = 4320, .y = 1680, .w = 2655, .h = 495};
    two.labelControl = {.x = 4320, .y = 2340, .w = 4365, .h = 315};
    two.note = {.x = 240, .y = 6810, .w = 8445, .h = 330};
    v.push_back(two);

    SwitchVariant four;
    four.kind = WindowKind::TestForm_1to4;
    four.width = 10185;
    four.height = 7380;
    four.designModel = QStringLiteral("USB-SP4T-71");
    four.buttonArray = QStringLiteral("Command1");
    // Ports take indexes 0..3 and Disconnect is appended at 4, so ports() = 5 - 1 = 4.
    four.captions = portCaptions(4, QString(), true);
    four.captions << QStringLiteral("Disconnect");
    four.disconnectIndex = 4;
    four.stateQuery = QString();        // typed Get_SP4T_State
    four.usbStateCommand = QString();   // typed Set_SP4T_COM_To
    four.zeroStateIndex = 4;
    four.snFromUnit = true;
    four.clearsDemoChosen = false;
    four.sequenceHiddenAtDesign = true;
    four.afterSequenceInDemo = true;
    four.afterSequenceAbove = 0;
    four.connectionFrame = {.x = 7560, .y = 2880, .w = 2415, .h = 3840};
    four.buttons = column(4, {.x = 180, .y = 360, .w = 2055, .h = 495}, 600);
    four.buttons.push_back({.x = 180, .y = 3240, .w = 2055, .h = 495});
    four.addressFrame = {.x = 240, .y = 1560, .w = 2895, .h = 855};
    four.sequenceButton = {.x = 3480, .y = 1680, .w = 2655, .h = 495};
    four.labelControl = {.x = 6360, .y = 1680, .w = 3600, .h = 315};
    v.push_back(four);

    SwitchVariant eight;
    eight.kind = WindowKind::TestForm_1to8;
    eight.width = 15915;
    eight.height = 8835;
    eight.designModel = QStringLiteral("USB-1SP8T-71H");
    eight.buttonArray = QStringLiteral("btn_sp8t");
    eight.captions = portCaptions(8, QString(), true);
    eight.usbStateCommand = QStringLiteral(":SP8T:State:");
    eight.stateQuery = QStringLiteral(":SP8T:STATE?");
    // This row has no Disconnect: state 0 maps to index -1, which has no button.
    eight.zeroStateIndex = -1;
    eight.afterSequenceAbove = 0;
    eight.connectionFrame = {.x = 12360, .y = 1800, .w = 2655, .h = 5400};
    eight.buttons = column(8, {.x = 300, .y = 360, .w = 2055, .h = 495}, 600);
    eight.addressFrame = {.x = 240, .y = 1560, .w = 2895, .h = 855};
    eight.sequenceButton = {.x = 3480, .y = 1680, .w = 2655, .h = 495};
    eight.labelControl = {.x = 6360, .y = 1680, .w = 4365, .h = 315};
    v.push_back(eight);

    SwitchVariant sixteen;
    sixteen.kind = WindowKind::TestForm_1to16;
    sixteen.width = 16875;
    sixteen.height = 9210;
    sixteen.designModel = QStringLiteral("USB-1SP16T-92H");
    sixteen.buttonArray = QStringLiteral("btn_sp16t");
    sixteen.captions = portCaptions(16, QString(), false);
    sixteen.captions << QStringLiteral("Disconnect");
    sixteen.disconnectIndex = 16;
    sixteen.minusOneIsDisconnect = true;
    sixteen.disconnectColour = 0x008080FF;
    sixteen.countsDemoClicks = false;
    sixteen.usbStateCommand = QStringLiteral(":SP16T:State:");
    sixteen.stateQuery = QStringLiteral(":SP16T:STATE?");
    sixteen.zeroStateIndex = -1;
    sixteen.note50Ohm = true;
    sixteen.afterSequenceAbove = -1;
    sixteen.connectionFrame = {.x = 240, .y = 5940, .w = 16080, .h = 2400};
    // Ports 1..8 fill the top row and 9..16 the lower one. Index 11 (row 1, k 3) sits at x 240 +
    // 5760 = 6000, y 960 + 660 = 1620.
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 8; ++k)
            sixteen.buttons.push_back({.x = 240 + 1920 * k, .y = 960 + 660 * row, .w = 1575, .h = 495});
    // Disconnect, near the middle of the top line.
    sixteen.buttons.push_back({.x = 7260, .y = 300, .w = 1575, .h = 495});
    sixteen.addressFrame = {.x = 8640, .y = 720, .w = 2895, .h = 855};
    sixteen.sequenceButton = {.x = 11760, .y = 840, .w = 2055, .h = 495};
    sixteen.labelControl = {.x = 11760, .y = 1440, .w = 4560, .h = 315};
    sixteen.note = {.x = 240, .y = 5610, .w = 8000, .h = 300};
    v.push_back(sixteen);

    return v;
}
} // namespace

const std::vector<SwitchVariant> &SwitchVariant::all()
{
    static const std::vector<SwitchVariant> variants = makeVariants();
    return variants;
}

const SwitchVariant &SwitchVariant::of(WindowKind kind)
{
    // A kind with no row, such as StartForm, gets the 2-position row.
    for (const SwitchVariant &v : all())
        if (v.kind == kind)
            return v;
    return all().front();
}

QString SwitchVariant::portName(int port) const
{
    return (kind == WindowKind::TestForm_1to2 ? QStringLiteral("A%1") : QStringLiteral("J%1")).arg(port);
}

QString SwitchVariant::buttonName(int index) const { return buttonArray + u'_' + QString::number(index); }

// The -1 rule runs before the range check. For the 16-position row, -1 gives 16, while 17 or -2
// give nothing.
std::optional<int> SwitchVariant::handledIndex(int index) const
{
    if (index == -1 && minusOneIsDisconnect)
        return disconnectIndex;
    if (index < 0 || index >= int(captions.size()))
        return std::nullopt;
    return index;
}

// Disconnect is tested first because its index may follow the ports. In the 4-position row, index
// 4 gives 0 and index 0 gives port 1.
int SwitchVariant::portOf(int handled) const
{
    if (handled == disconnectIndex)
        return 0;
    return handled - firstPortIndex + 1;
}

// For the 4-position row (threshold 0), v = 0 gives nothing and v = 3 gives indexOfPort(3) = 2.
std::optional<int> SwitchVariant::afterSequenceIndex(int v) const
{
    if (v <= afterSequenceAbove)
        return std::nullopt;
    return v == 0 ? std::optional<int>(zeroStateIndex) : std::optional<int>(indexOfPort(v));
}

// Only the masks 1, 2, 4 and 8 match. Mask 4 is port 3, which the 2-position row lacks, so it
// gives nothing there; mask 3 gives nothing anywhere.
std::optional<int> SwitchVariant::maskIndex(int mask) const
{
    if (mask == 0)
        return hasDisconnect() ? std::optional<int>(disconnectIndex) : std::nullopt;
    for (int port = 1; port <= 4; ++port)
        if (mask == 1 << (port - 1))
            return port <= ports() ? std::optional<int>(indexOfPort(port)) : std::nullopt;
    return std::nullopt;
}

// An empty stem (the 4-position row) yields empty. In the 8-position row, index 2 gives
// ":SP8T:State:3"; the 16-position Disconnect gives ":SP16T:State:0".
QString SwitchVariant::usbCommand(int handled) const
{
    if (usbStateCommand.isEmpty())
        return QString();
    return usbStateCommand + QString::number(portOf(handled));
}

SequenceChoice SwitchVariant::sequenceFor2(const QString &modelName)
{
    // K2V is tested first, so a name containing both substrings gets Sequence1.
    if (modelName.contains(QLatin1String("K2V")))
        return SequenceChoice::Sequence1;
    if (modelName.contains(QLatin1String("NXS-1SP2T-58")))
        return SequenceChoice::Sequence2;
    return SequenceChoice::Sequence1PcControl;
}

bool SwitchVariant::disconnectByFirmware(const QString &modelName)
{
    return modelName.contains(QLatin1String("K2V-1SP4T-"));
}

bool SwitchVariant::showsDisconnectAfterLoad(const QString &modelName, const QString &docFirmware)
{
    // QString::compare is ordinal and case-sensitive, so "B7" and "C1" pass but "B10" does not,
    // because '1' sorts before '7'.
    return disconnectByFirmware(modelName) && docFirmware.compare(QLatin1String("B7")) >= 0;
}

bool SwitchVariant::hidesDisconnectAtActivation(const QString &modelText)
{
    return modelText == QLatin1String("USB-SP4T-71");
}

QString SwitchVariant::altSP4TModel() { return QStringLiteral("K2V-1SP4T-71H"); }
