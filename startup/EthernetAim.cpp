/*
 * Turns the texts of the Ethernet start boxes into program-state values and the link's connection
 * properties, then copies those properties onto an EthernetLink; checkedPort checks a single port
 * box on its own.
 */
#include "startup/EthernetAim.h"

#include "devicelink/EthernetLink.h"
#include "platform/Numbers.h"

EthernetAim EthernetAim::fromBoxes(const EthernetBoxes &b)
{
    EthernetAim a;
    a.EthIP = b.address.section(u':', 0, 0);
    a.EthHttpPort = b.httpPort;
    a.EthTelnetPort = b.telnetPort;
    a.EthSshPort = b.sshPort;
    a.EthProtocol = b.protocol;

    a.DeviceIPAddress = a.EthIP;
    a.DeviceHttpPort = a.EthHttpPort;
    a.PreferedProtocol = a.EthProtocol;
    a.DeviceTelnetPort = a.EthTelnetPort;
    a.DeviceSSHPort = Numbers::toInt32(leadingNumber(a.EthSshPort)).value_or(0);
    // Only spaces are stripped, and only for the SSH password; DevicePWD below is built from the
    // untrimmed text.
    QString trimmed = b.password;
    while (trimmed.startsWith(u' '))
        trimmed.remove(0, 1);
    while (trimmed.endsWith(u' '))
        trimmed.chop(1);
    a.DeviceSSH_PWD = trimmed;
    a.DeviceSSH_User = b.sshUser;
    a.DevicePWD = b.password.isEmpty() ? QString() : QStringLiteral("PWD=") + b.password + u';';
    return a;
}

void EthernetAim::applyTo(EthernetLink &link) const
{
    link.DeviceIPAddress = DeviceIPAddress;
    link.DeviceHttpPort = DeviceHttpPort;
    link.PreferedProtocol = PreferedProtocol;
    link.DeviceTelnetPort = DeviceTelnetPort;
    link.DeviceSSHPort = DeviceSSHPort;
    link.DeviceSSH_PWD = DeviceSSH_PWD;
    link.DeviceSSH_User = DeviceSSH_User;
    link.DevicePWD = DevicePWD;
}

std::optional<int> EthernetAim::checkedPort(const QString &box, const QString &defaultPort)
{
    const double value = leadingNumber(box.isEmpty() ? defaultPort : box);
    // The range is checked on the unrounded value, so 0.6 or 65535.4 is refused before any
    // rounding.
    if (value < 1 || value > 65535)
        return std::nullopt;
    const auto port = Numbers::roundHalfEven(value, 1, 65535);
    if (!port)
        return std::nullopt;
    return int(*port);
}
