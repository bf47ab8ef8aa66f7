#pragma once

#include "model/SwitchVariants.h"

#include <QString>

#include <cstdint>
#include <optional>

// The pure rules of the single-switch windows: what a position selection
// does, how the poll reads the unit's replies, the address box and the
// transport caption. The windows read their controls, ask here and write
// the result back.
namespace SwitchRules {

// What selecting one position index does in a window.
struct PositionPlan
{
    bool handled = false;     // the window has a button for the index
    int index = 0;            // the button marked, kept as the position shown
    int port = 0;             // the path lit (1..n); 0 for Disconnect
    QString usbCommand;       // the text command over USB; empty: the typed SP4T operation
    int16_t usbValue = 0;     // the typed operation's position over USB
    int16_t ethernetValue = 0;// Set_SP4T_COM_To's position over Ethernet
    bool reachesOverEthernet = false; // that operation carries the position (0 to 4)
    uint32_t markColour = 0;  // the marked button's back colour
};
PositionPlan planPosition(const SwitchVariant &v, int index);

// The demo count: the window counts the index, in demo mode, when its button
// is not marked as a port already.
bool countsDemoClick(const SwitchVariant &v, int index, bool switchDemo, uint32_t buttonColour);

// Whether the unit took a position: a text command must be answered with
// an acknowledgement (a reply beginning with a number other than 0, and not
// the unit's "illegal command"); a typed operation must report more than 0.
bool textPositionAccepted(bool answered, const QString &reply);
bool typedPositionAccepted(int16_t status);

// The state value of a text state reply: the number it begins with (0 for
// none), rounded to a whole number.
int stateValue(const QString &reply);

// The poll's reading of "swPORT?".
struct PortReading
{
    enum class Kind {
        Failed, // the link's failure reply or any negative number: the unit is gone
        NoMask, // a reply that does not begin with a number: nothing shown
        Mask,   // a port bit mask
    } kind = Kind::NoMask;
    int mask = 0;
};
PortReading readPortReply(const QString &reply);

// A unit's firmware text from which the poll reads the switching counters:
// a first character above "C", or "C" with a second character that is a digit above 2.
bool readsCounters(const QString &firmwareText);

// The 4-position window opens the sequence window in "PC Control" only for
// firmware texts below "A3" (compared character by character; empty counts as below).
bool pcControlOnly(const QString &firmwareText);

// The serial number a window takes in place of a damaged unit's "FN" once
// the attached units' serial list (single blanks between) holds no "FN": the
// first of them; nothing while a damaged unit is attached or none is.
std::optional<QString> serialAfterRecovery(const QString &serialList);

// The address in the address box: its leading number rounded to a whole
// number (a half to the even neighbour); nothing when it lies outside 1..255.
std::optional<int16_t> addressFromBox(const QString &text);

// The transport caption over Ethernet: the protocol in use and its port,
// with three blanks either side.
QString ethernetCaption(int16_t protocol, const QString &ip, const QString &httpPort, const QString &telnetPort,
                        int32_t sshPort);

// The suffix of the caption in demo mode.
QString demoSuffix();

} // namespace SwitchRules
