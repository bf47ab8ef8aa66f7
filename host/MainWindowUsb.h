#pragma once

class USB_Control;

// The main control window's own USB object, through which the firmware
// window's update button counts the attached devices, reads the firmware and
// resets the unit into its boot loader. The main control window registers it
// while it lives; before that (or when it was never loaded in this run) the
// firmware window gets an object of its own that no one has connected, which
// is what the main control window's object is until it first connects.
namespace MainWindowUsb {
USB_Control &get();
void set(USB_Control *usb);
// Forgets `usb` if it is the one registered (a main control window started
// anew registers its own before the old one is deleted).
void release(USB_Control *usb);
} // namespace MainWindowUsb
