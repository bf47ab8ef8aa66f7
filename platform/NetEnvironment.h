#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// One IPv4 address of this machine with its subnet mask, both as four bytes
// in network order.
struct NetAddressRow
{
    std::array<uint8_t, 4> address{};
    std::array<uint8_t, 4> mask{};
};

// The machine's own IPv4 addresses, as the network search needs them. The
// real one asks the system (NetEnvironmentSystem); tests put in a fixed table
// (NetEnvironmentTable).
class NetEnvironment
{
public:
    virtual ~NetEnvironment() = default;
    // The primary IPv4 address as dotted text (empty when the machine has none).
    virtual QString primaryAddress() = 0;
    // Every IPv4 address of the interfaces that are up, with its mask.
    virtual std::vector<NetAddressRow> addressTable() = 0;

    static NetEnvironment &get();
    // nullptr restores the system one.
    static void set(NetEnvironment *environment);
};
