/*
 * Routes a single-switch window's unit operations to no link in a demo, to ETR_Main over Ethernet,
 * or to USB_Main otherwise, deciding afresh from the host state on each call. The demo check comes
 * first, so a demo touches no link. The results are reduced to Sent values or int16 answers the
 * window can test.
 */
#include "switchwindows/SwitchUnit.h"

#include "devicelink/ETR_Switch.h"
#include "devicelink/USB_Control.h"
#include "host/Links.h"
#include "host/WindowHost.h"

bool SwitchUnit::ethernet() const { return Links::ethernetConnected(host_.state()); }

bool SwitchUnit::demo() const { return Links::sendsNothing(host_.state()); }

SwitchUnit::Sent SwitchUnit::sendPosition(const SwitchRules::PositionPlan &plan)
{
    if (demo())
        return Sent::Taken; // the window draws it; nothing goes to a unit
    auto confirmed = [](bool taken) { return taken ? Sent::Taken : Sent::NotConfirmed; };
    if (ethernet()) {
        ETR_Switch &etr = host_.ETR_Main();
        // A plan outside 0 to 4 is never sent over Ethernet.
        if (!plan.reachesOverEthernet)
            return Sent::OutOfReach;
        return confirmed(SwitchRules::typedPositionAccepted(etr.Set_SP4T_COM_To(plan.ethernetValue)));
    }
    USB_Control &usb = host_.USB_Main();
    // An empty usbCommand selects the typed operation with usbValue. Otherwise the text command is
    // asked, and its acknowledgement is checked.
    if (plan.usbCommand.isEmpty())
        return confirmed(SwitchRules::typedPositionAccepted(usb.Set_SP4T_COM_To(plan.usbValue)));
    const ScpiAnswer a = usb.ask(plan.usbCommand);
    return confirmed(SwitchRules::textPositionAccepted(a.answered, a.reply));
}

int16_t SwitchUnit::address()
{
    if (demo())
        return 0; // as the unconnected USB link answers in a USB demo
    return ethernet() ? host_.ETR_Main().Get_Address() : host_.USB_Main().Get_Address();
}

int16_t SwitchUnit::setAddress(int16_t address)
{
    if (demo())
        return 0;
    if (ethernet()) {
        // The Ethernet answer is a QVariant. A reply that is not an integer gives 0, which callers
        // read as not taken.
        const QVariant r = host_.ETR_Main().Set_Address(address);
        bool ok = false;
        const int v = r.toInt(&ok);
        return ok ? int16_t(v) : int16_t(0);
    }
    return host_.USB_Main().Set_Address(address);
}

void SwitchUnit::closeLink()
{
    // Over Ethernet only the TelNetIsOpen flag is cleared; over USB the link is disconnected.
    if (ethernet())
        host_.ETR_Main().TelNetIsOpen = false;
    else
        host_.USB_Main().Disconnect();
}
