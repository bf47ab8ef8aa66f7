/*
 * Builds the Ethernet transport whose Telnet queries wait 3000 ms, and adds the DHCP host-name
 * pair as one stored setting and one text query.
 */
#include "devicelink/ETR_Switch.h"

ETR_Switch::ETR_Switch(Dialogs &dialogs, std::function<void()> endProgram)
    : EthernetLink(dialogs, std::move(endProgram), 3000, false)
{
}

int16_t ETR_Switch::SaveEthernet_DHCPHostName(const QString &DHCPHostName)
{
    return storeSetting(QStringLiteral(":ETHERNET:CONFIG:DHCPHostName:") + DHCPHostName + u';');
}

int16_t ETR_Switch::GetEthernet_DHCPHostName(QString &HostName)
{
    return queryText(QStringLiteral(":ETHERNET:CONFIG:DHCPHostName?"), HostName);
}
