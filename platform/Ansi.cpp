/*
 * Converts between QString and single-byte Windows-1252 text. charOf and byteOf translate one
 * character, using identity outside 0x80..0x9F and a 32-entry table inside it; encode, decode and
 * toUpper loop over them.
 */
#include "platform/Ansi.h"

#include <cstring>

namespace {
// Unicode code points of bytes 0x80..0x9F. The five bytes the code page leaves
// undefined map to the C1 control of the same value, as Windows does.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

QChar Ansi::charOf(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return QChar(kHigh[b - 0x80]);
    return QChar(char16_t(b));
}

// A code point below 0x80 or in 0xA0..0xFF is its own byte. Anything else is found only by
// searching the table, and -1 means it has no entry.
int Ansi::byteOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

std::optional<QByteArray> Ansi::encode(const QString &text, const char *end)
{
    const qsizetype endSize = qsizetype(std::strlen(end));
    // Each character writes exactly one byte, so this size is exact unless an unmappable character
    // returns early. `end` must be NUL-terminated.
    QByteArray out(text.size() + endSize, Qt::Uninitialized);
    char *to = out.data();
    for (QChar c : text) {
        const int b = byteOf(c);
        if (b < 0)
            return std::nullopt;
        *to++ = char(b);
    }
    std::memcpy(to, end, size_t(endSize));
    return out;
}

QString Ansi::decode(const unsigned char *bytes, int count)
{
    QString out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(charOf(bytes[i]));
    return out;
}

QString Ansi::decode(const QByteArray &bytes)
{
    return decode(reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()));
}

QString Ansi::toUpper(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const int b = byteOf(out[i]);
        int up = b;
        // The rules work on byte values, and a character with no byte (b = -1) matches none of
        // them, so it is kept as is.
        if (b >= 'a' && b <= 'z')
            up = b - 0x20;
        else if (b >= 0xE0 && b <= 0xFE && b != 0xF7)
            up = b - 0x20;
        else if (b == 0x9A || b == 0x9C || b == 0x9E)
            up = b - 0x10;
        else if (b == 0xFF)
            up = 0x9F;
        if (up != b)
            out[i] = charOf(static_cast<unsigned char>(up));
    }
    return out;
}
