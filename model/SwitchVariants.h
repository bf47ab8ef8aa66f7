#pragma once

#include "model/WindowKind.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// A rectangle and a line in twips, in the coordinates of their window.
struct TwRect
{
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TwRect &) const = default;
};
struct TwLine
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const TwLine &) const = default;
};

// Colours of the single-switch windows, written &H00BBGGRR&.
namespace SwitchColours {
constexpr uint32_t kWindowText = 0x80000008; // the system window-text colour
constexpr uint32_t kLit = 0x0000C000;        // lit path, closed blade, COM marker
constexpr uint32_t kWhite = 0x00FFFFFF;      // an unmarked position button
constexpr uint32_t kMarkedPort = 0x00C0FFC0; // a marked port button
} // namespace SwitchColours

// Which sequence window "Sequence Mode" of the 2-position window opens, and how.
enum class SequenceChoice {
    Sequence1,            // SequenceForm1, its model and serial labels written
    Sequence2,            // SequenceForm2, its model and serial labels written
    Sequence1PcControl,   // SequenceForm1 in "PC Control" only, its labels not written
};

// What one of the four single-switch windows is: everything in which the
// variants differ is a field of this row, so the window and its schematic are
// one class each.
struct SwitchVariant
{
    WindowKind kind;
    int width = 0, height = 0; // client size, twips
    QString designModel;       // ModelName before a unit is read
    QString buttonArray;       // objectName stem of the position buttons
    QStringList captions;      // position button captions by index
    int firstPortIndex = 0;    // index of the first port (1 in the 2-position window: 0 is Disconnect)
    int disconnectIndex = -1;  // -1: no Disconnect button
    bool minusOneIsDisconnect = false; // an index of -1 selects Disconnect
    uint32_t disconnectColour = SwitchColours::kMarkedPort;
    bool countsDemoClicks = true;

    // Position commands over USB: the text command stem (position appended),
    // or empty for the typed SP4T operation.
    QString usbStateCommand;
    // The state query at load and after the sequence window: text, or empty
    // for the typed SP4T read.
    QString stateQuery;
    int zeroStateIndex = 0;       // index lit at load for state 0
    bool snFromUnit = false;      // SN label read from the unit (else DeviceSN)
    bool clearsDemoChosen = true; // DemoChosen set to 0 before connecting
    bool connectedLoadStartsPoll = true;
    bool sequenceHiddenAtDesign = false;
    bool note50Ohm = false;       // Label13
    // After the sequence window: whether it reads in demo mode, and the
    // lowest state value above which it lights (v > this).
    bool afterSequenceInDemo = false;
    int afterSequenceAbove = 0;

    // --- layout of the shell, twips ---
    TwRect connectionFrame;   // "Connection", holding the position buttons
    std::vector<TwRect> buttons; // by index, inside the frame
    TwRect addressFrame;
    TwRect sequenceButton;
    TwRect labelControl;
    TwRect note;              // Label13, when shown

    int ports() const { return int(captions.size()) - (disconnectIndex >= 0 ? 1 : 0); }
    bool hasDisconnect() const { return disconnectIndex >= 0; }
    QString portName(int port) const;        // "A1", "J3"
    QString buttonName(int index) const;     // "Command1_3"

    // The index a position handler works with: -1 becomes Disconnect where
    // the variant says so; nothing for an index without a button.
    std::optional<int> handledIndex(int index) const;
    // The port (1..ports) of a handled index; 0 for Disconnect.
    int portOf(int handled) const;
    // The index of a port (1..ports).
    int indexOfPort(int port) const { return port - 1 + firstPortIndex; }

    // The index lit at load for the state value v.
    int loadIndex(int v) const { return v == 0 ? zeroStateIndex : indexOfPort(v); }
    // The index lit after the sequence window for the state value v, if any.
    std::optional<int> afterSequenceIndex(int v) const;
    // The index a "swPORT?" mask lights: ports 1..4 by bits 0..3, Disconnect
    // for 0 where the window has one; nothing for other values.
    std::optional<int> maskIndex(int mask) const;

    // The text command a handled index sends over USB (empty: typed operation).
    QString usbCommand(int handled) const;

    // Model-name rules of the variants.
    // Sequence window chosen by the 2-position window.
    static SequenceChoice sequenceFor2(const QString &modelName);
    // The 4-position window reads the firmware identity at a connected load
    // for these models, and shows Disconnect for them from firmware text "B7" on.
    static bool disconnectByFirmware(const QString &modelName);
    static bool showsDisconnectAfterLoad(const QString &modelName, const QString &docFirmware);
    // Every activation of the 4-position window hides Disconnect for this model text.
    static bool hidesDisconnectAtActivation(const QString &modelText);
    // The model text the 4-position window shows at activation for DemoAltSP4T.
    static QString altSP4TModel();

    static const SwitchVariant &of(WindowKind kind);
    static const std::vector<SwitchVariant> &all();
};
