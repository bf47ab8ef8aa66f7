#pragma once

#include <QString>
#include <optional>

// What the Ethernet transport accepts before it sends anything. The address,
// the ports and the password prefix come from the user or from a search
// reply off the network; nothing in them may reshape a request or redirect it.
class EthernetChecks
{
public:
    // A dotted IPv4 address of four decimal octets, or a host name of letters,
    // digits, "." and "-".
    static bool isHost(const QString &text);
    // A decimal port number 1..65535 (digits only).
    static std::optional<int> port(const QString &text);
    static bool isPort(int port) { return port >= 1 && port <= 65535; }
    // Printable ASCII without blank, "#" and "%": a command or password prefix
    // that goes into a URL path or a line as it stands.
    static bool isPlainText(const QString &text);
};
