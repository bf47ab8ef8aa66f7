#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What the Ethernet transport accepts before it sends anything. The address,
// the ports and the password prefix come from the user or from a search
// reply off the network; nothing in them may reshape a request or redirect it.
class EthernetChecks
{
public:
    // Four decimal octets 0..255 joined by ".", each written without leading
    // zeros (libcurl, Qt and libssh read "010" as octal 8): the address as a
    // number, or nothing.
    static std::optional<quint32> dottedAddress(const QString &text);
    // A dotted address as above, or a host name of letters, digits, "." and
    // "-" that no resolver would read as a number ("0x7f.1", "127.1",
    // "2130706433", "host.010" are refused).
    static bool isHost(const QString &text);
    // A decimal port number 1..65535 (digits only).
    static std::optional<int> port(const QString &text);
    static bool isPort(int port) { return port >= 1 && port <= 65535; }
    // The bytes of a Telnet or SSH line: every character but the control
    // characters (which could end or change the line), in Windows-1252;
    // nothing when a control character or a character without a byte is there.
    // `end` (the line's end, if any) follows the bytes.
    static std::optional<QByteArray> lineBytes(const QString &text, const char *end = "");
    // An HTTP request target from "/" + `text`: Windows-1252 bytes, those that
    // a request target cannot hold percent-encoded (blank as "%20", "#" as
    // "%23", "%" as "%25", "é" as "%E9"); nothing when a control character or
    // a character without a byte is there.
    static std::optional<QByteArray> requestTarget(const QString &text);
};
