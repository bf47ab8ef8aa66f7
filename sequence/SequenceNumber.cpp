#include "sequence/SequenceNumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// The text without blanks, tabs and line feeds, and with the first comma made
// a point when asked for.
std::u16string squeezed(const QString &text, bool commaAsPoint)
{
    std::u16string s;
    s.reserve(size_t(text.size()));
    bool commaDone = !commaAsPoint;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (isBlank(c))
            continue;
        if (!commaDone && c == u',') {
            s += u'.';
            commaDone = true;
            continue;
        }
        s += c;
    }
    return s;
}

int digitValue(char16_t c, int base)
{
    int d = 99;
    if (c >= u'0' && c <= u'9')
        d = c - u'0';
    else if (c >= u'a' && c <= u'f')
        d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
    return d < base ? d : -1;
}

// "&H" / "&O" literals: a value that fits 16 bits reads as a signed 16-bit
// number, one that fits 32 bits as a signed 32-bit number; more overflows.
std::optional<double> radixLiteral(const std::u16string &s, size_t from, int base, size_t *end)
{
    uint64_t v = 0;
    size_t k = from;
    bool any = false;
    while (k < s.size()) {
        const int d = digitValue(s[k], base);
        if (d < 0)
            break;
        v = v * uint64_t(base) + uint64_t(d);
        if (v > 0xFFFFFFFFull)
            return std::nullopt;
        any = true;
        ++k;
    }
    if (end)
        *end = any ? k : 0;
    if (!any)
        return 0.0;
    if (v <= 0xFFFF)
        return double(int16_t(uint16_t(v)));
    return double(int32_t(uint32_t(v)));
}

// Reads a number at the start of s; *end is where reading stopped (0: no number).
std::optional<double> readAt(const std::u16string &s, size_t *end)
{
    auto at = [&](size_t k) -> char16_t { return k < s.size() ? s[k] : u'\0'; };
    if (at(0) == u'&' && (at(1) == u'H' || at(1) == u'h'))
        return radixLiteral(s, 2, 16, end);
    if (at(0) == u'&' && (at(1) == u'O' || at(1) == u'o'))
        return radixLiteral(s, 2, 8, end);
    size_t i = 0;
    std::string n;
    bool neg = false;
    if (at(i) == u'+' || at(i) == u'-')
        neg = s[i++] == u'-';
    bool any = false;
    while (at(i) >= u'0' && at(i) <= u'9') {
        n += char(s[i++]);
        any = true;
    }
    if (at(i) == u'.') {
        n += '.';
        ++i;
        while (at(i) >= u'0' && at(i) <= u'9') {
            n += char(s[i++]);
            any = true;
        }
    }
    if (!any) {
        if (end)
            *end = 0;
        return 0.0;
    }
    const char16_t e = at(i);
    if (e == u'e' || e == u'E' || e == u'd' || e == u'D') {
        size_t k = i + 1;
        std::string ex = "e";
        if (at(k) == u'+' || at(k) == u'-')
            ex += char(s[k++]);
        bool digits = false;
        while (at(k) >= u'0' && at(k) <= u'9') {
            ex += char(s[k++]);
            digits = true;
        }
        if (digits) {
            n += ex;
            i = k;
        }
    }
    if (end)
        *end = i;
    if (n[0] == '.')
        n.insert(n.begin(), '0');
    double value = 0;
    const auto res = std::from_chars(n.data(), n.data() + n.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small reads as 0; too large is an overflow.
        if (n.find("e-") == std::string::npos)
            return std::nullopt;
        value = 0;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return neg ? -value : value;
}

} // namespace

std::optional<double> SequenceNumber::read(const QString &text, bool commaAsPoint)
{
    return readAt(squeezed(text, commaAsPoint), nullptr);
}

std::optional<double> SequenceNumber::strict(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const std::u16string s(reinterpret_cast<const char16_t *>(t.utf16()), size_t(t.size()));
    size_t end = 0;
    const auto v = readAt(s, &end);
    if (!v || end == 0 || end != s.size())
        return std::nullopt;
    return v;
}

QString SequenceNumber::wholeNumberText(double value)
{
    const double r = std::round(value); // halves away from zero
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 0);
    QString out = QString::fromLatin1(buf, int(res.ptr - buf));
    if (out == QLatin1String("-0"))
        out = QStringLiteral("0");
    return out;
}
