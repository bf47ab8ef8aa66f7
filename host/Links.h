#pragma once

#include "host/AppState.h"

class NetworkSettingsLink;
class ScpiLink;
class USB_Control;
class WindowHost;

// The one place that picks the link a window talks through, from the program
// state, and that answers "demo: send nothing". Windows ask here and never
// branch on the transport mode themselves.
namespace Links {

// The demos of a run, each with its own writers and readers. Windows ask and
// set them here only, never through the program state's fields.
enum class Demo {
    // The run's demo mode (DemoMode): the start window's Demo button, or the
    // main window that went on in demo when no unit answered; its USB and
    // Ethernet buttons clear it. The main window and the firmware window act
    // as a demo by it.
    Mode,
    // A demo chosen (DemoChosen): the Demo button, or a single-switch window's
    // offer accepted after no unit answered; the USB button and a single-switch
    // window's load before it connects clear it. A single-switch window's load
    // then connects nothing, and its poll does nothing while it is set.
    Chosen,
    // A single-switch window runs in demo (SwitchDemo), chosen or accepted;
    // the start window's Ethernet start clears it once a unit has answered.
    // The single-switch and sequence windows act as a demo by it, and the main
    // window's "Sequence Mode" reads the selected module again only without it.
    SwitchWindow,
};
bool inDemo(const AppState &s, Demo which);
void setDemo(AppState &s, Demo which, bool on);

// A demo: nothing is sent to any unit, whatever link the program started on.
// The start window's Demo button (TransportMode 0), the main window that went
// on in demo (Demo::Mode), a single-switch window that found no unit and went
// on in demo (Demo::SwitchWindow). Every window that can run in demo asks here.
bool sendsNothing(const AppState &s);
// The start window's Demo button was the start (TransportMode 0): the network
// settings window shows its demo fields by it.
bool demoStart(const AppState &s);

// The main control window's choice by the host's TransportMode: nullptr in a
// demo, the window's own USB object over USB, the host's ETR_Main over Ethernet.
ScpiLink *byTransport(WindowHost &host, USB_Control &usb);

// True when the Ethernet link is the one in use (EthConnected set): the
// single-switch windows and the settings window choose by it.
bool ethernetConnected(const AppState &s);

// The network settings window's choice: over Ethernet (TransportMode 3)
// ETR_Main, in every other mode the USB object given.
bool settingsOverEthernet(const AppState &s);
// The host's ETR_Main over Ethernet, else the USB object given.
NetworkSettingsLink &networkSettings(WindowHost &host, USB_Control &usb);

} // namespace Links
