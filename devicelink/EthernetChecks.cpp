#include "devicelink/EthernetChecks.h"

#include "platform/Ansi.h"
#include "platform/Numbers.h"

#include <QStringList>

namespace {
bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A part that some resolver reads as a number: decimal (or octal) digits, or
// "0x" and hex digits.
bool numericPart(const QString &p)
{
    if (p.isEmpty())
        return false;
    if (p.size() >= 2 && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X')) {
        for (qsizetype i = 2; i < p.size(); ++i)
            if (!isHexDigit(p[i]))
                return false;
        return true;
    }
    for (QChar c : p)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool hasControl(const QString &text)
{
    for (QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}
} // namespace

std::optional<quint32> EthernetChecks::dottedAddress(const QString &text)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    quint32 v = 0;
    for (const QString &p : parts) {
        if (p.size() > 3)
            return std::nullopt;
        const auto octet = Numbers::strictDecimal(p, 0, 255);
        if (!octet || p != QString::number(*octet))
            return std::nullopt;
        v = (v << 8) | quint32(*octet);
    }
    return v;
}

bool EthernetChecks::isHost(const QString &text)
{
    if (text.isEmpty() || text.size() > 253)
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool digit = u >= u'0' && u <= u'9';
        const bool letter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        if (!digit && !letter && u != u'.' && u != u'-')
            return false;
    }
    if (dottedAddress(text))
        return true;
    // Resolvers read a name whose last label is a number (a trailing dot
    // aside) as an IPv4 address in one of its older forms; no real host name
    // ends so.
    QStringList labels = text.split(u'.');
    if (labels.size() > 1 && labels.last().isEmpty())
        labels.removeLast();
    return !numericPart(labels.last());
}

std::optional<int> EthernetChecks::port(const QString &text)
{
    const auto p = Numbers::strictDecimal(text, 1, 65535);
    if (!p)
        return std::nullopt;
    return int(*p);
}

std::optional<QByteArray> EthernetChecks::lineBytes(const QString &text, const char *end)
{
    if (hasControl(text))
        return std::nullopt;
    return Ansi::encode(text, end);
}

std::optional<QByteArray> EthernetChecks::requestTarget(const QString &text)
{
    const auto bytes = lineBytes(text);
    if (!bytes)
        return std::nullopt;
    // What RFC 3986 lets stand in a path and query: the unreserved characters,
    // the sub-delimiters, ":", "@", "/" and "?".
    static const QByteArray kept = "-._~!$&'()*+,;=:@/?";
    QByteArray out = "/";
    out.reserve(bytes->size() + 1);
    for (char ch : *bytes) {
        const auto b = uchar(ch);
        const bool alnum = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
        if (alnum || kept.contains(char(b))) {
            out += char(b);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}
