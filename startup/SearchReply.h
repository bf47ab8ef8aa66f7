#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <optional>

// One unit's answer to the network search, read from its datagram.
//
// The fields are found by their markers (first occurrence in the datagram):
// "IP Address=" up to the next CR and cut at its first space; the HTTP port
// after "Port:" (or "HTTP:" when there is no "Port:") up to the next space;
// the Telnet port after "Telnet:" up to the next space; the SSH port after
// "SSH:" in any letter case up to the next CR, blanks removed. Each value
// starts one character after its colon.
struct SearchReply
{
    QString ip;
    QString http;     // decimal text, or "xx" when the unit names no ports
    QString telnet;   // decimal text; "23" when the reply names none
    std::optional<QString> ssh; // only when the reply names a Telnet and an SSH port
    bool addressOnly = false;   // the "xx" case: only the address is known

    // The line shown in the list.
    QString entryText() const;

    // The reply as listed, or nothing when the datagram is not a unit's
    // reply that can be trusted: a field or terminator missing, the address
    // not a dotted IPv4 address equal to the datagram's sender, or a port
    // that is not a decimal number 1..65535.
    static std::optional<SearchReply> read(const QByteArray &datagram, const QHostAddress &sender);
};
