#pragma once

#include "host/AppState.h"

class EthernetLink;
class NetworkSettingsLink;
class ScpiLink;
class USB_Control;

// The one place that picks the link a window talks through, from the program
// state, and that answers "demo: send nothing". Windows ask here and never
// branch on the transport mode themselves.
namespace Links {

// A demo run: nothing is sent to any unit.
bool sendsNothing(const AppState &s);
// The same for the windows of a single-switch unit: also when that window
// found no unit and went on in demo (SwitchDemo 1), whatever the transport.
bool singleSwitchSendsNothing(const AppState &s);

// The main control window's choice by TransportMode: nullptr in a demo, the
// window's own USB object over USB, ETR_Main over Ethernet.
ScpiLink *byTransport(const AppState &s, USB_Control &usb);

// True when the Ethernet link is the one in use (EthConnected set): the
// single-switch windows and the settings window choose by it.
bool ethernetConnected(const AppState &s);

// The network settings window's choice: over Ethernet (TransportMode 3)
// ETR_Main, in every other mode the USB object given.
bool settingsOverEthernet(const AppState &s);
NetworkSettingsLink &networkSettings(const AppState &s, USB_Control &usb);

} // namespace Links
