#pragma once

#include "devicelink/EthernetLink.h"

// The second Ethernet transport, for the main window's heartbeat (ETR_Poll).
// Its own Telnet socket; Telnet queries wait 5.0 s; Read_ModelName and Read_SN
// drop the first three characters of a reply that is not "-1". It has no DHCP
// host-name pair.
class ETR_Switch2 : public EthernetLink
{
public:
    ETR_Switch2(Dialogs &dialogs, std::function<void()> endProgram);
};
