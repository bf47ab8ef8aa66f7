#pragma once

#include <array>
#include <cstdint>
#include <optional>

class EthernetFormContext;
class QLabel;
class WindowHost;

// The configuration a unit uses, as the network settings window shows it:
// its address, mask and gateway, and its MAC address, read by "Refresh" and
// by the load, and polled after a store until the unit has its address. A
// read that brought no value shows its label empty.
class ConfigurationInUse
{
public:
    // The window's labels the configuration fills.
    struct Controls
    {
        QLabel *address; // IPLabel
        QLabel *mask;    // MaskLabel
        QLabel *gateway; // NGLabel
        QLabel *mac;     // MACLabel
    };
    // The poll after a store: reads at most this often, this far apart.
    static constexpr int kPollReads = 16;
    static constexpr int kPollWaitMs = 300;

    ConfigurationInUse(WindowHost &host, EthernetFormContext &context, const Controls &controls);

    // "Refresh": reads nothing in a demo.
    void Command4_Click();
    // Reads the configuration in use and the MAC address.
    void refresh();
    // The poll after a store; `reconnectUsb` after a USB reset, where the unit
    // comes back as a new device.
    void configurationPoll(bool reconnectUsb);

private:
    void showCurrent(const std::optional<std::array<int16_t, 12>> &config);
    void showMac();

    WindowHost &host_;
    EthernetFormContext &context_;
    QLabel *IPLabel;
    QLabel *MaskLabel;
    QLabel *NGLabel;
    QLabel *MACLabel;
};
