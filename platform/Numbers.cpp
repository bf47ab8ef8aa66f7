/*
 * Reads numbers out of text by hand, so the locale never enters. A Cursor walks the text: it skips
 * blanks between characters unless the whole text must be the number, and it shows the first comma
 * as a point when asked. read() sends "&H" and "&O" literals to radixLiteral() and everything else
 * to decimal(), then applies the whole-text rule. decimal() gathers the digits into plain text for
 * std::from_chars. The rounding helpers turn values into bounded integers and refuse anything out
 * of range or not finite.
 */
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <string>

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Walks the text as the reading sees it: blanks skipped (unless the whole
// text must be the number) and the first comma seen as a point where asked.
class Cursor
{
public:
    // comma_ is the index of the first comma, or -1 when commas are not points or the text has
    // none.
    Cursor(const QString &text, const Numbers::Rules &rules)
        : t_(text), skip_(!rules.whole), comma_(rules.commaAsPoint ? text.indexOf(u',') : -1)
    {
        while (i_ < t_.size() && isBlank(t_[i_].unicode())) // blanks before the number, in every mode
            ++i_;
    }
    char16_t peek()
    {
        settle();
        if (i_ >= t_.size())
            return u'\0';
        // Returns '\0' at the end, which stops every digit loop. Only the first comma reads as
        // '.', so a second comma ends the number.
        return i_ == comma_ ? u'.' : t_[i_].unicode();
    }
    void take()
    {
        settle();
        ++i_;
    }
    qsizetype mark()
    {
        settle();
        return i_;
    }
    // Returns to a position from mark(). mark() settles first, so the saved position is never a
    // skippable blank.
    void back(qsizetype to) { i_ = to; }
    bool restIsBlank() const
    {
        for (qsizetype k = i_; k < t_.size(); ++k)
            if (!isBlank(t_[k].unicode()))
                return false;
        return true;
    }

private:
    void settle()
    {
        // Blanks inside the number are passed only when skip_ is set: "1 0" reads 10 by default,
        // but under whole it stops after 1 and restIsBlank() then fails.
        if (skip_)
            while (i_ < t_.size() && isBlank(t_[i_].unicode()))
                ++i_;
    }
    const QString &t_;
    const bool skip_;
    const qsizetype comma_;
    qsizetype i_ = 0;
};

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int digitIn(char16_t c, int base)
{
    // d starts above any base used here, so a character that is no hex digit gives -1. 'F' in base
    // 8 gives 15, which is not below 8, so it also gives -1.
    int d = 99;
    if (c >= u'0' && c <= u'9')
        d = c - u'0';
    else if (c >= u'a' && c <= u'f')
        d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
    return d < base ? d : -1;
}

Numbers::Reading overflowed(bool negative)
{
    // Both found and overflow are set, and the value is infinity with the number's sign.
    return {true, true, negative ? -HUGE_VAL : HUGE_VAL};
}

// "&H" and "&O" literals, read after their prefix.
Numbers::Reading radixLiteral(Cursor &c, int base)
{
    uint64_t v = 0;
    bool any = false;
    bool tooBig = false;
    for (int d = digitIn(c.peek(), base); d >= 0; d = digitIn(c.peek(), base)) {
        // Past 32 bits the value stops growing, so more digits cannot wrap the 64-bit total. The
        // digits are still taken.
        if (!tooBig) {
            v = v * uint64_t(base) + uint64_t(d);
            tooBig = v > 0xFFFFFFFFull;
        }
        any = true;
        c.take();
    }
    if (!any)
        return {};
    if (tooBig)
        return overflowed(false);
    // The bits are read as signed: &HFFFF is 65535, fits 16 bits and gives -1; &H10000 gives 65536
    // as a 32-bit number.
    if (v <= 0xFFFF)
        return {true, false, double(int16_t(uint16_t(v)))};
    return {true, false, double(int32_t(uint32_t(v)))};
}

Numbers::Reading decimal(Cursor &c, const Numbers::Rules &rules)
{
    bool negative = false;
    // Under digitsOnly a sign is not read, so "-5" finds no number.
    if (!rules.digitsOnly && (c.peek() == u'+' || c.peek() == u'-')) {
        negative = c.peek() == u'-';
        c.take();
    }
    std::string mantissa;
    int intDigits = 0;   // digits before the point
    int firstSignificant = -1; // index among all digits of the first one that is not 0
    int digits = 0;
    auto digitRun = [&](bool integerPart) {
        while (isDigit(c.peek())) {
            const char d = char(c.peek());
            if (d != '0' && firstSignificant < 0)
                firstSignificant = digits;
            mantissa += d;
            ++digits;
            if (integerPart)
                ++intDigits;
            c.take();
        }
    };
    digitRun(true);
    if (!rules.digitsOnly && c.peek() == u'.') {
        mantissa += '.';
        c.take();
        digitRun(false);
    }
    // A sign or point with no digits, such as "-" or ".", is no number.
    if (digits == 0)
        return {};
    long exponent = 0;
    const char16_t e = c.peek();
    if (!rules.digitsOnly && (e == u'e' || e == u'E' || (rules.exponentD && (e == u'd' || e == u'D')))) {
        const qsizetype before = c.mark();
        c.take();
        bool minus = false;
        if (c.peek() == u'+' || c.peek() == u'-') {
            minus = c.peek() == u'-';
            c.take();
        }
        bool any = false;
        while (isDigit(c.peek())) {
            exponent = std::min(exponent * 10 + (c.peek() - u'0'), 1000000L); // far beyond any double
            any = true;
            c.take();
        }
        if (!any) {
            c.back(before); // "1E" is 1 and the E is not read
            exponent = 0;
        } else if (minus) {
            exponent = -exponent;
        }
    }
    // Every digit was 0, so the value is 0 whatever the exponent. The sign is dropped, so "-0"
    // reads as plain 0.
    if (firstSignificant < 0)
        return {true, false, 0.0};
    // The sign stays out of this text and is applied at the end: "-12.5E3" builds "12.5e3".
    const std::string text = mantissa + 'e' + std::to_string(exponent);
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value); // locale-independent
    if (res.ec == std::errc::result_out_of_range) {
        // Too large overflows; too small reads as 0.
        if (long(intDigits) - firstSignificant + exponent > 0)
            return overflowed(negative);
        value = 0;
    }
    return {true, false, negative ? -value : value};
}

} // namespace

Numbers::Reading Numbers::read(const QString &text) { return read(text, Rules()); }

double Numbers::leadingNumber(const QString &text) { return read(text).value; }

Numbers::Reading Numbers::read(const QString &text, const Rules &rules)
{
    Cursor c(text, rules);
    Reading r;
    // A "&" followed by neither H nor an allowed O leaves r empty: no number is found.
    if (!rules.digitsOnly && c.peek() == u'&') {
        c.take();
        const char16_t k = c.peek();
        if (k == u'H' || k == u'h') {
            c.take();
            r = radixLiteral(c, 16);
        } else if (rules.octal && (k == u'O' || k == u'o')) {
            c.take();
            r = radixLiteral(c, 8);
        }
    } else {
        r = decimal(c, rules);
    }
    // Under whole, only a found number with nothing but blanks after it counts.
    if (rules.whole && (!r.found || !c.restIsBlank()))
        return {};
    return r;
}

std::optional<int64_t> Numbers::roundHalfEven(double value, int64_t lo, int64_t hi)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    const double r = std::nearbyint(value); // default rounding mode: to nearest, ties to even
    if (r < double(lo) || r > double(hi))
        return std::nullopt;
    return int64_t(r);
}

std::optional<int16_t> Numbers::toInt16(double value)
{
    // 32767.4 gives 32767, but 32767.5 rounds to 32768 and gives nothing.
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
    // At most 18 digits keeps v*10 inside int64, since eighteen nines lie below 2^63. Leading
    // zeros count toward the 18.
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
