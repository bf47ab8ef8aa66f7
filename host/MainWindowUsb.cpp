/*
 * Holds one registered USB_Control, with a static unregistered object returned when none is set.
 */
#include "host/MainWindowUsb.h"

#include "devicelink/USB_Control.h"

namespace {
USB_Control *&registered()
{
    static USB_Control *usb = nullptr;
    return usb;
}
} // namespace

namespace MainWindowUsb {
USB_Control &get()
{
    static USB_Control unconnected;
    return registered() ? *registered() : unconnected;
}

void set(USB_Control *usb) { registered() = usb; }

void release(USB_Control *usb)
{
    // A release by any other object leaves the current registration.
    if (registered() == usb)
        registered() = nullptr;
}
} // namespace MainWindowUsb
