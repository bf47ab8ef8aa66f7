/*
 * Parses a unit's reply to the network search. The decoded text is scanned for an address marker,
 * an HTTP port marker, and optional Telnet and SSH markers; entryText renders the result for the
 * list. Any malformed field rejects the whole reply rather than listing it half filled.
 */
#include "startup/SearchReply.h"

#include "devicelink/EthernetChecks.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"

#include <QStringList>

namespace {
// Leading and trailing spaces removed (only spaces).
QString trimSpaces(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

std::optional<QString> port(const QString &text)
{
    // Re-rendered from the parsed number, so the stored text is that number's plain decimal form.
    const auto p = Numbers::strictDecimal(text, 1, 65535);
    if (!p)
        return std::nullopt;
    return QString::number(*p);
}

// The value from one character after a marker up to `end`; nothing when the
// end character does not follow.
std::optional<QString> valueAfter(const QString &text, qsizetype marker, qsizetype markerSize, QChar end)
{
    // The +1 skips the character right after the marker, the blank in "Port: 80"; a start at or
    // past the end finds no end character and gives nothing.
    const qsizetype start = marker + markerSize + 1;
    if (start > text.size())
        return std::nullopt;
    const qsizetype stop = text.indexOf(end, start);
    if (stop < 0)
        return std::nullopt;
    return text.mid(start, stop - start);
}
} // namespace

QString SearchReply::entryText() const
{
    if (addressOnly)
        return ip;
    QString s = ip + u':' + http + QStringLiteral(" Telnet: ") + telnet;
    if (ssh)
        s += QStringLiteral(" SSH: ") + *ssh;
    return s;
}

std::optional<SearchReply> SearchReply::read(const QByteArray &datagram, const QHostAddress &sender)
{
    const QString text = Ansi::decode(datagram);

    // Address: up to the next CR, cut at its first space, which must be there.
    const qsizetype ipMarker = text.indexOf(QStringLiteral("IP Address="));
    if (ipMarker < 0)
        return std::nullopt;
    // 11 is the length of "IP Address=".
    const qsizetype ipStart = ipMarker + 11;
    const qsizetype ipCr = text.indexOf(u'\r', ipStart);
    if (ipCr < 0)
        return std::nullopt;
    const QString ipLine = text.mid(ipStart, ipCr - ipStart);
    const qsizetype ipSpace = ipLine.indexOf(u' ');
    if (ipSpace < 0)
        return std::nullopt;
    SearchReply r;
    r.ip = ipLine.left(ipSpace);

    // Only a unit that names its own address is listed: the address decides
    // where the password goes at the next Ethernet start.
    bool ok = false;
    const quint32 from = sender.toIPv4Address(&ok);
    const auto address = EthernetChecks::dottedAddress(r.ip);
    // The named address must equal the datagram's sender; a mismatch, or a sender that isn't IPv4,
    // drops the reply.
    if (!ok || !address || *address != from)
        return std::nullopt;

    qsizetype httpMarker = text.indexOf(QStringLiteral("Port:"));
    if (httpMarker < 0)
        httpMarker = text.indexOf(QStringLiteral("HTTP:"));
    if (httpMarker < 0)
        return std::nullopt;
    // "Port:" and "HTTP:" are both five characters, so one length serves either marker; the value
    // runs to the next space.
    const auto http = valueAfter(text, httpMarker, 5, u' ');
    if (!http)
        return std::nullopt;

    std::optional<QString> telnet;
    const qsizetype telnetMarker = text.indexOf(QStringLiteral("Telnet:"));
    if (telnetMarker >= 0) {
        telnet = valueAfter(text, telnetMarker, 7, u' ');
        if (!telnet)
            return std::nullopt;
    }
    std::optional<QString> ssh;
    const qsizetype sshMarker = text.indexOf(QStringLiteral("SSH:"), 0, Qt::CaseInsensitive);
    if (sshMarker >= 0) {
        // The SSH value runs to the CR rather than a space, and is then trimmed of spaces.
        ssh = valueAfter(text, sshMarker, 4, u'\r');
        if (!ssh)
            return std::nullopt;
        ssh = trimSpaces(*ssh);
    }

    // An HTTP value of "xx" marks an address-only reply; the Telnet and SSH values found above are
    // then neither checked nor kept.
    if (*http == QStringLiteral("xx")) {
        r.http = *http;
        r.addressOnly = true;
        return r;
    }
    const auto httpPort = port(*http);
    if (!httpPort)
        return std::nullopt;
    r.http = *httpPort;
    const bool hasTelnet = telnet && !telnet->isEmpty();
    const bool hasSsh = ssh && !ssh->isEmpty();
    std::optional<QString> telnetPort, sshPort;
    if (hasTelnet && !(telnetPort = port(*telnet)))
        return std::nullopt;
    if (hasSsh && !(sshPort = port(*ssh)))
        return std::nullopt;
    // Telnet falls back to "23" when absent or empty. SSH is kept only when Telnet was given too,
    // so an SSH-only reply lists no SSH port.
    r.telnet = hasTelnet ? *telnetPort : QStringLiteral("23");
    if (hasTelnet && hasSsh)
        r.ssh = sshPort;
    return r;
}
