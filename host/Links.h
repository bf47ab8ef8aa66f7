#pragma once

#include "host/AppState.h"

class NetworkSettingsLink;
class ScpiLink;
class USB_Control;

// The one place that picks the link a window talks through, from the program
// state, and that answers "demo: send nothing". Windows ask here and never
// branch on the transport mode themselves.
namespace Links {

// A demo: nothing is sent to any unit, whatever link the program started on.
// The start window's Demo button (TransportMode 0), the main window that went
// on in demo (DemoMode set), a single-switch window that found no unit and
// went on in demo (SwitchDemo 1). Every window that can run in demo asks here.
bool sendsNothing(const AppState &s);
// The start window's Demo button was the start (TransportMode 0): the network
// settings window shows its demo fields by it.
bool demoStart(const AppState &s);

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
