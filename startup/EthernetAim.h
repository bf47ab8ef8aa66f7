#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class EthernetLink;

// The texts an Ethernet start is made from: the address box, the three port
// boxes (the chosen protocol's box already defaulted and checked by the
// caller), the password and the SSH login name, and the chosen protocol.
struct EthernetBoxes
{
    QString address;
    QString httpPort;
    QString telnetPort;
    QString sshPort;
    QString password;
    QString sshUser;
    int16_t protocol = 0;
};

// Where an Ethernet link is aimed: the program-state texts and the link's
// connection properties, computed from the boxes in one pure step and then
// applied to a link in the order the properties are listed.
struct EthernetAim
{
    // Program state.
    QString EthIP;
    QString EthHttpPort;
    QString EthTelnetPort;
    QString EthSshPort;
    int16_t EthProtocol = 0;

    // Connection properties of the link.
    QString DeviceIPAddress;
    QString DeviceHttpPort;
    int16_t PreferedProtocol = 0;
    QString DeviceTelnetPort;
    int32_t DeviceSSHPort = 0;
    QString DeviceSSH_PWD;
    QString DeviceSSH_User;
    QString DevicePWD;

    // The address up to its first ":", the port boxes as given; the SSH port
    // as the number its box begins with (0 when none or out of range); the SSH
    // password without leading and trailing blanks; the password prefix
    // "PWD=" + password + ";" (empty for an empty password).
    static EthernetAim fromBoxes(const EthernetBoxes &boxes);

    // Writes the connection properties into the link, in their order.
    void applyTo(EthernetLink &link) const;

    // The port a port box names: the number its text begins with (an empty
    // box stands for `defaultPort`, a text without a number for 0), rounded;
    // nothing when outside 1..65535.
    static std::optional<int> checkedPort(const QString &box, const QString &defaultPort);
};
