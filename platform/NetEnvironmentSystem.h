#pragma once

#include "platform/NetEnvironment.h"

// The machine's addresses through QNetworkInterface.
class NetEnvironmentSystem : public NetEnvironment
{
public:
    // The first IPv4 address of an interface that is up and is not the
    // loopback; the loopback address when there is no other.
    QString primaryAddress() override;
    std::vector<NetAddressRow> addressTable() override;
};
