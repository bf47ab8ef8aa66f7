#pragma once

#include "devicelink/EthernetLink.h"

// The Ethernet transport that carries every Ethernet exchange of the windows
// (ETR_Main). Telnet queries wait 3.0 s for their reply.
class ETR_Switch : public EthernetLink
{
public:
    ETR_Switch(Dialogs &dialogs, std::function<void()> endProgram);

    int16_t SaveEthernet_DHCPHostName(const QString &DHCPHostName);
    int16_t GetEthernet_DHCPHostName(QString &HostName);
};
