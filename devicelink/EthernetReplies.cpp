/*
 * Turns the unit's reply texts into numbers for the typed Ethernet operations, keeping no state of
 * its own. Single values take the reply's leading number and check it against the 16- or 32-bit
 * range. parts and currentConfig split dotted or dashed lists into the targets the caller passes.
 * counters looks up lettered fields. chopLineEnds trims the line end the query path leaves on a
 * reply.
 */
#include "devicelink/EthernetReplies.h"

#include "platform/Numbers.h"

#include <QStringList>

std::optional<int16_t> EthernetReplies::int16Value(const QString &reply)
{
    return Numbers::toInt16(Numbers::leadingNumber(reply));
}

bool EthernetReplies::holdsNumber(const QString &reply) { return Numbers::read(reply).found; }

std::optional<int32_t> EthernetReplies::int32Value(const QString &reply)
{
    return Numbers::toInt32(Numbers::leadingNumber(reply));
}

namespace {
std::optional<int16_t> hexPart(const QString &part)
{
    // The part is trimmed first. An empty part, or one with any non-hex character, reads 0 rather
    // than failing. Otherwise the "&H" prefix makes Numbers read the part as hexadecimal, so only
    // a value beyond 16 bits gives nothing.
    const QString p = part.trimmed();
    for (QChar c : p) {
        const char16_t u = c.unicode();
        if (!(u >= u'0' && u <= u'9') && !(u >= u'A' && u <= u'F') && !(u >= u'a' && u <= u'f'))
            return int16_t(0);
    }
    if (p.isEmpty())
        return int16_t(0);
    return Numbers::toInt16(Numbers::leadingNumber(QStringLiteral("&H") + p));
}
} // namespace

bool EthernetReplies::parts(const QString &text, QChar separator, std::initializer_list<int16_t *> out, bool hex)
{
    // Pieces beyond the targets are ignored, so "1.2.3.4.5" fills four targets and returns true.
    const QStringList pieces = (text + separator).split(separator);
    qsizetype k = 0;
    for (int16_t *target : out) {
        if (k >= pieces.size())
            return false;
        const auto v = hex ? hexPart(pieces[k]) : int16Value(pieces[k]);
        if (!v)
            return false;
        *target = *v;
        ++k;
    }
    return true;
}

bool EthernetReplies::currentConfig(const QString &reply, std::initializer_list<int16_t *> ip,
                                    std::initializer_list<int16_t *> mask, std::initializer_list<int16_t *> gateway)
{
    // If a part is missing, the list falls short of the targets. For "a;b" the third piece is
    // empty; "" plus "." splits into just two pieces, so the gateway's third target fails.
    const QStringList pieces = (reply + u';').split(u';');
    if (pieces.size() < 3)
        return false;
    return parts(pieces[0], u'.', ip) && parts(pieces[1], u'.', mask) && parts(pieces[2], u'.', gateway);
}

bool EthernetReplies::counters(const QString &reply, std::span<int32_t> swc)
{
    if (!reply.contains(QLatin1String("A=")))
        return false;
    // Scans the letters A to L. A letter that is absent is skipped and leaves its array slot
    // untouched; the value is read from the text right after that letter's "=".
    for (int k = 0; k < 12; ++k) {
        const QString key = QString(QChar(u'A' + k)) + u'=';
        const qsizetype at = reply.indexOf(key);
        if (at < 0)
            continue;
        if (size_t(k) >= swc.size())
            return false;
        const auto v = int32Value(reply.mid(at + 2));
        if (!v)
            return false;
        swc[size_t(k)] = *v;
    }
    return true;
}

QString EthernetReplies::chopLineEnds(QString text, int most)
{
    // With most = 2, one CR LF pair comes off: "OK\r\n\r\n" leaves "OK\r\n".
    while (most-- > 0 && !text.isEmpty() && (text.back() == u'\n' || text.back() == u'\r'))
        text.chop(1);
    return text;
}
