#pragma once

#include "maintenance/EthernetSettings.h"
#include "maintenance/SettingControls.h"

#include <QStringList>
#include <array>

class EthernetFormContext;
class NetworkSettingsLink;
class QLabel;
class QLineEdit;
class WindowHost;

// The reads of the network settings window: the unit's identity, then every
// stored setting over the settings' transport, each shown or marked unread by
// the link's own rule (lastReadAnswered()); and the firmware identity the
// window's checks and stores are made on.
class SettingsReader
{
public:
    using Settings = std::array<SettingControls, EthernetSettings::FieldCount>;
    // The window's controls the reads fill, beside the settings' own boxes.
    struct Controls
    {
        QLabel *modelName;       // Label14
        QLabel *serialNumber;    // Label15
        QLineEdit *telnetPort;   // TelnetPortText
        QLabel *hostNameCaption; // HostNameLabel
        QLineEdit *hostName;     // HostNameText
        QLineEdit *sshPort;      // Text2
        Settings &settings;
    };
    SettingsReader(WindowHost &host, EthernetFormContext &context, const Controls &controls);

    // Reads the unit's model name and serial number, then every stored
    // setting; the fields the unit's firmware has not are shown with the
    // window's own texts and left unread.
    void readAll();
    // The firmware identity, read anew.
    EthernetSettings::Identity readIdentity();
    // The SSH port and login name were read and shown by readAll().
    bool sshRead() const { return sshRead_; }

private:
    // A read through `l` just made: its value shown when the link says it
    // brought one, else the setting is unread.
    void showRead(const NetworkSettingsLink &l, EthernetSettings::Field f, const QStringList &texts);
    SettingControls &setting(EthernetSettings::Field f) { return settings_[size_t(f)]; }

    WindowHost &host_;
    EthernetFormContext &context_;
    QLabel *Label14;
    QLabel *Label15;
    QLineEdit *TelnetPortText;
    QLabel *HostNameLabel;
    QLineEdit *HostNameText;
    QLineEdit *Text2;
    Settings &settings_;
    bool sshRead_ = false;
};
