/*
 * Reads the machine's IPv4 addresses through QNetworkInterface, using only interfaces that are
 * both up and running. primaryAddress() returns the first such address that is not a loopback.
 * addressTable() lists every such address with its mask, as bytes.
 */
#include "platform/NetEnvironmentSystem.h"

#include <QNetworkInterface>

namespace {
std::array<uint8_t, 4> bytesOf(const QHostAddress &a)
{
    const quint32 v = a.toIPv4Address();
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

bool usable(const QNetworkInterface &i)
{
    return i.flags().testFlag(QNetworkInterface::IsUp) && i.flags().testFlag(QNetworkInterface::IsRunning);
}
} // namespace

QString NetEnvironmentSystem::primaryAddress()
{
    QString loopback;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        if (!usable(i))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries()) {
            if (e.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            if (!e.ip().isLoopback())
                return e.ip().toString();
            // Only the first loopback address seen is kept, and it is returned only when no other
            // IPv4 address turns up.
            if (loopback.isEmpty())
                loopback = e.ip().toString();
        }
    }
    // Empty when no usable interface has an IPv4 address.
    return loopback;
}

std::vector<NetAddressRow> NetEnvironmentSystem::addressTable()
{
    std::vector<NetAddressRow> rows;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        if (!usable(i))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                rows.push_back({bytesOf(e.ip()), bytesOf(e.netmask())});
    }
    return rows;
}
