#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The local subnet's broadcast address, from the machine's address table.
class ModuleForNet
{
public:
    // Dotted text of four bytes, each in decimal, in memory order.
    static QString IPDWordToString(const std::array<uint8_t, 4> &address);
    // Sets `mask` to the subnet mask of the table row whose address is
    // `localIP`, or to an empty text when no row has it. Every row of the
    // table is looked at, however many there are.
    static void GetSubnetMaskOfLocalIP(const QString &localIP, QString &mask);
    // Each octet of `ip` or'ed with 255 minus the same octet of `mask`, as
    // dotted text; an empty text when either is not four dotted numbers or an
    // octet comes out beyond 0..255.
    static QString GetBroadcastAddress(const QString &ip, const QString &mask);
};
