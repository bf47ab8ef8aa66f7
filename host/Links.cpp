/*
 * Carries out the link choices and demo flags the windows ask for, reading and writing only
 * AppState and the host's ETR_Main. Every demo read and write goes through one field selector, so
 * the two representations, -1 flags and SwitchDemo's 1, stay inside setDemo.
 */
#include "host/Links.h"

#include "devicelink/ETR_Switch.h"
#include "model/LinkModes.h"
#include "devicelink/USB_Control.h"
#include "host/WindowHost.h"

namespace Links {

bool demoStart(const AppState &s) { return s.TransportMode == TransportModes::Demo; }

namespace {
// The field that holds a demo. DemoMode and DemoChosen are flags (-1 set);
// SwitchDemo holds 1 when set, its own representation, which only these two
// functions know.
template <class State>
auto &field(State &s, Demo which)
{
    // The SwitchWindow case breaks to the final return, which also takes any value outside the
    // three named ones.
    switch (which) {
    case Demo::Mode: return s.DemoMode;
    case Demo::Chosen: return s.DemoChosen;
    case Demo::SwitchWindow: break;
    }
    return s.SwitchDemo;
}
} // namespace

bool inDemo(const AppState &s, Demo which) { return field(s, which) != 0; }

void setDemo(AppState &s, Demo which, bool on)
{
    // For example, setDemo(s, Demo::Chosen, true) stores -1 and setDemo(s, Demo::SwitchWindow,
    // true) stores 1; turning any of the three off stores 0.
    const int16_t set = which == Demo::SwitchWindow ? 1 : -1;
    field(s, which) = on ? set : 0;
}

bool sendsNothing(const AppState &s)
{
    return demoStart(s) || inDemo(s, Demo::Mode) || inDemo(s, Demo::SwitchWindow);
}

ScpiLink *byTransport(WindowHost &host, USB_Control &usb)
{
    switch (host.state().TransportMode) {
    case TransportModes::Usb: return &usb;
    case TransportModes::Ethernet: return &host.ETR_Main();
    default: return nullptr;
    }
}

bool ethernetConnected(const AppState &s) { return s.EthConnected != 0; }

bool settingsOverEthernet(const AppState &s) { return s.TransportMode == TransportModes::Ethernet; }

NetworkSettingsLink &networkSettings(WindowHost &host, USB_Control &usb)
{
    if (settingsOverEthernet(host.state()))
        return host.ETR_Main();
    return usb;
}

} // namespace Links
