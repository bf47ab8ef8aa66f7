#include "host/Links.h"

#include "devicelink/ETR_Switch.h"
#include "model/LinkModes.h"
#include "devicelink/USB_Control.h"
#include "host/WindowHost.h"

namespace Links {

bool demoStart(const AppState &s) { return s.TransportMode == TransportModes::Demo; }

bool sendsNothing(const AppState &s) { return demoStart(s) || s.DemoMode != 0 || s.SwitchDemo == 1; }

ScpiLink *byTransport(const AppState &s, USB_Control &usb)
{
    switch (s.TransportMode) {
    case TransportModes::Usb: return &usb;
    case TransportModes::Ethernet: return &WindowHost::get().ETR_Main();
    default: return nullptr;
    }
}

bool ethernetConnected(const AppState &s) { return s.EthConnected != 0; }

bool settingsOverEthernet(const AppState &s) { return s.TransportMode == TransportModes::Ethernet; }

NetworkSettingsLink &networkSettings(const AppState &s, USB_Control &usb)
{
    if (settingsOverEthernet(s))
        return WindowHost::get().ETR_Main();
    return usb;
}

} // namespace Links
