#pragma once

#include "maintenance/EthernetSettings.h"
#include "maintenance/SettingsReader.h"

#include <array>

class ConfigurationInUse;
class EthernetFormContext;
class QCheckBox;
class QLineEdit;
class WindowHost;

// "Save" of the network settings window: the checks of what the boxes hold,
// the stores field by field (what was neither read nor filled in stays as it
// is in the unit, and is named before the reset) and the unit's reset, after
// which the configuration in use is polled or the program started again.
class SettingsSave
{
public:
    // The window's boxes that "Save" reads.
    struct Controls
    {
        std::array<QLineEdit *, 12> octets; // IPText_0 to IPText_11
        QLineEdit *httpPort;                // PortText
        QLineEdit *telnetPort;              // TelnetPortText
        QLineEdit *sshPort;                 // Text2
        QLineEdit *sshLoginName;            // Text3
        QLineEdit *hostName;                // HostNameText
        QLineEdit *password;                // PWDText
        QCheckBox *usePassword;             // UsePWDCheckBox
        QCheckBox *useDhcp;                 // UseDHCPCheckBox
        const SettingsReader::Settings &settings;
    };
    // `reader` reads the firmware identity the checks and stores are made on;
    // `current` polls the configuration in use after the reset.
    SettingsSave(WindowHost &host, EthernetFormContext &context, SettingsReader &reader, ConfigurationInUse &current,
                 const Controls &controls);

    // "Save".
    void Command7_Click();

private:
    EthernetSettings::Boxes boxes() const;
    bool store(const EthernetSettings::Store &s);

    WindowHost &host_;
    EthernetFormContext &context_;
    SettingsReader &reader_;
    ConfigurationInUse &current_;
    std::array<QLineEdit *, 12> IPText;
    QLineEdit *PortText;
    QLineEdit *TelnetPortText;
    QLineEdit *Text2;
    QLineEdit *Text3;
    QLineEdit *HostNameText;
    QLineEdit *PWDText;
    QCheckBox *UsePWDCheckBox;
    QCheckBox *UseDHCPCheckBox;
    const SettingsReader::Settings &settings_;
};
