/*
 * Derives the local subnet's broadcast address. GetSubnetMaskOfLocalIP finds a local address's
 * mask in the machine's address table, and GetBroadcastAddress combines address and mask octet by
 * octet, both as dotted text.
 */
#include "startup/ModuleForNet.h"

#include "platform/NetEnvironment.h"
#include "platform/Numbers.h"

#include <QStringList>
#include <optional>

QString ModuleForNet::IPDWordToString(const std::array<uint8_t, 4> &address)
{
    return QStringLiteral("%1.%2.%3.%4").arg(address[0]).arg(address[1]).arg(address[2]).arg(address[3]);
}

void ModuleForNet::GetSubnetMaskOfLocalIP(const QString &localIP, QString &mask)
{
    mask.clear();
    for (const NetAddressRow &row : NetEnvironment::get().addressTable()) {
        // Rows are compared as dotted text, and the first matching row wins.
        if (IPDWordToString(row.address) == localIP) {
            mask = IPDWordToString(row.mask);
            return;
        }
    }
}

QString ModuleForNet::GetBroadcastAddress(const QString &ip, const QString &mask)
{
    QString ipRest = ip;
    QString maskRest = mask;
    // The next piece of a dotted text; the fourth piece is the rest of the text.
    auto cut = [](QString &rest, bool last) -> std::optional<QString> {
        // The fourth piece takes whatever is left, dots included.
        if (last)
            return rest;
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0)
            return std::nullopt;
        QString piece = rest.left(dot);
        rest = rest.mid(dot + 1);
        return piece;
    };
    QStringList octets;
    for (int i = 0; i < 4; ++i) {
        const auto ipPiece = cut(ipRest, i == 3);
        const auto maskPiece = cut(maskRest, i == 3);
        if (!ipPiece || !maskPiece)
            return QString();
        const auto a = Numbers::toInt16(leadingNumber(*ipPiece));
        const auto m = Numbers::toInt16(leadingNumber(*maskPiece));
        if (!a || !m)
            return QString();
        const int octet = int(*a) | (255 - int(*m));
        // A negative address piece, an address piece above 255, or a negative mask piece that
        // pushes 255 - m past 255 makes the whole result empty.
        if (octet < 0 || octet > 255)
            return QString();
        octets << QString::number(octet);
    }
    return octets.join(u'.');
}
