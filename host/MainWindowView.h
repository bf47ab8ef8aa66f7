#pragma once

#include <QString>

class USB_Control;

// What other windows read of the main control window and ask of it: the
// identity of the master and of the selected module as the window shows them,
// its heartbeat stopped for a while (the firmware upload), and its own USB
// object (the firmware window's update checks). The main
// control window implements it; WindowHost::mainWindow() hands it out.
class MainWindowView
{
public:
    // The master's model name and serial number.
    virtual QString masterModelName() const = 0;
    virtual QString masterSerialNumber() const = 0;
    // The selected module's model name, serial number and chain address text
    // (the address label's text, whatever it holds).
    virtual QString selectedModelName() const = 0;
    virtual QString selectedSerialNumber() const = 0;
    virtual QString selectedAddressText() const = 0;

    // Stops the heartbeat if it runs; true when it did.
    virtual bool pauseHeartbeat() = 0;
    // Starts the heartbeat again.
    virtual void resumeHeartbeat() = 0;

    // The window's own USB object, through which the firmware window's update
    // button counts the attached devices, reads the firmware and resets the
    // unit into its boot loader.
    virtual USB_Control &usb() = 0;

protected:
    ~MainWindowView() = default;
};
