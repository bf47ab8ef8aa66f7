#include "devicelink/EthernetChecks.h"

#include "platform/Numbers.h"

#include <QStringList>

bool EthernetChecks::isHost(const QString &text)
{
    if (text.isEmpty() || text.size() > 253)
        return false;
    bool digitsAndDots = true;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool digit = u >= u'0' && u <= u'9';
        const bool letter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        if (!digit && !letter && u != u'.' && u != u'-')
            return false;
        if (!digit && u != u'.')
            digitsAndDots = false;
    }
    if (!digitsAndDots)
        return true;
    // Only digits and dots: it must be a complete dotted address.
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return false;
    for (const QString &p : parts)
        if (p.size() > 3 || !Numbers::strictDecimal(p, 0, 255))
            return false;
    return true;
}

std::optional<int> EthernetChecks::port(const QString &text)
{
    const auto p = Numbers::strictDecimal(text, 1, 65535);
    if (!p)
        return std::nullopt;
    return int(*p);
}

bool EthernetChecks::isPlainText(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u <= 0x20 || u >= 0x7F || u == u'#' || u == u'%')
            return false;
    }
    return true;
}
