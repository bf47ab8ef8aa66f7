#pragma once

class Dialogs;
class NetworkSettingsLink;

// What the parts of the network settings window (the load and its reads, the
// configuration in use, "Save") need of the window: whether it runs as a
// demo, the transport the settings go over, the message boxes it shows, and
// the SSH fields, which the window shows and hides by its own rule.
class EthernetFormContext
{
public:
    virtual ~EthernetFormContext() = default;
    // A demo reads and stores nothing.
    virtual bool demo() const = 0;
    // The settings go over the start window's Ethernet link (ETR_Main), else over USB (USB_Main).
    virtual bool overEthernet() const = 0;
    // The link of the settings' transport.
    virtual NetworkSettingsLink &link() const = 0;
    virtual Dialogs &dialogs() = 0;
    // The SSH port and login name with their captions, and the password's caption that goes with them.
    virtual void showSshFields(bool shown) = 0;
};
