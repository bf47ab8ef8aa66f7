#include "platform/Numbers.h"

#include <cmath>
#include <charconv>
#include <string>

double Numbers::leadingNumber(const QString &raw)
{
    // Blanks, tabs and line feeds do not count wherever they stand ("1 0" is
    // 10); a carriage return is a character like any other and ends the number.
    QString text;
    text.reserve(raw.size());
    for (QChar c : raw)
        if (c != u' ' && c != u'\t' && c != u'\n')
            text.append(c);
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto at = [&](qsizetype k) -> char16_t { return k < n ? text[k].unicode() : u'\0'; };
    if (at(i) == u'&' && (at(i + 1) == u'H' || at(i + 1) == u'h')) {
        qsizetype k = i + 2;
        uint64_t v = 0;
        int digits = 0;
        while (k < n && digits < 16) {
            const char16_t c = at(k);
            int d;
            if (c >= u'0' && c <= u'9')
                d = c - u'0';
            else if (c >= u'a' && c <= u'f')
                d = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                d = c - u'A' + 10;
            else
                break;
            v = v * 16 + uint64_t(d);
            ++digits;
            ++k;
        }
        if (digits == 0)
            return 0;
        // Hex literals of up to four digits are 16-bit signed, up to eight 32-bit signed.
        if (digits <= 4)
            return double(int16_t(uint16_t(v)));
        if (digits <= 8)
            return double(int32_t(uint32_t(v)));
        return double(v);
    }
    std::string s;
    if (at(i) == u'+' || at(i) == u'-')
        s += char(at(i++));
    bool any = false;
    while (at(i) >= u'0' && at(i) <= u'9') {
        s += char(at(i++));
        any = true;
    }
    if (at(i) == u'.') {
        s += '.';
        ++i;
        while (at(i) >= u'0' && at(i) <= u'9') {
            s += char(at(i++));
            any = true;
        }
    }
    if (!any)
        return 0;
    if (at(i) == u'e' || at(i) == u'E') {
        qsizetype k = i + 1;
        std::string e = "e";
        if (at(k) == u'+' || at(k) == u'-')
            e += char(at(k++));
        bool expDigits = false;
        while (at(k) >= u'0' && at(k) <= u'9') {
            e += char(at(k++));
            expDigits = true;
        }
        if (expDigits)
            s += e;
    }
    // from_chars is locale-independent.
    const bool neg = s[0] == '-';
    const size_t from = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    double value = 0;
    const auto res = std::from_chars(s.data() + from, s.data() + s.size(), value);
    if (res.ec == std::errc::result_out_of_range)
        value = s.find("e-") != std::string::npos ? 0.0 : HUGE_VAL;
    return neg ? -value : value;
}

std::optional<int64_t> Numbers::roundHalfEven(double value, int64_t lo, int64_t hi)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::nearbyint(value); // default rounding mode: to nearest, ties to even
    if (r < double(lo) || r > double(hi))
        return std::nullopt;
    return int64_t(r);
}

std::optional<int16_t> Numbers::toInt16(double value)
{
    auto r = roundHalfEven(value, -32768, 32767);
    if (!r)
        return std::nullopt;
    return int16_t(*r);
}

std::optional<int32_t> Numbers::toInt32(double value)
{
    auto r = roundHalfEven(value, INT32_MIN, INT32_MAX);
    if (!r)
        return std::nullopt;
    return int32_t(*r);
}

std::optional<int64_t> Numbers::strictDecimal(const QString &text, int64_t lo, int64_t hi)
{
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    int64_t v = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    if (v < lo || v > hi)
        return std::nullopt;
    return v;
}
