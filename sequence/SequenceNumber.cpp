/*
 * Wraps the program's number reader with the sequence rules, octal "&O" and a D exponent; read
 * takes the leading number and strict takes the whole text. wholeNumberText writes a rounded value
 * in plain decimal.
 */
#include "sequence/SequenceNumber.h"

#include "platform/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace {
// The sequence windows' reading: "&O" octal and the D exponent besides the common rules.
Numbers::Rules sequenceRules(bool commaAsPoint)
{
    Numbers::Rules r;
    r.octal = true;
    r.exponentD = true;
    r.commaAsPoint = commaAsPoint;
    return r;
}
} // namespace

std::optional<double> SequenceNumber::read(const QString &text, bool commaAsPoint)
{
    return Numbers::read(text, sequenceRules(commaAsPoint)).number();
}

std::optional<double> SequenceNumber::strict(const QString &text)
{
    Numbers::Rules r = sequenceRules(false);
    // With whole set, a text that is not one number is not found and gives nothing, where read
    // gives 0.
    r.whole = true;
    const Numbers::Reading n = Numbers::read(text, r);
    if (!n.found)
        return std::nullopt;
    return n.number();
}

QString SequenceNumber::wholeNumberText(double value)
{
    const double r = std::round(value); // halves away from zero
    // Fixed notation of the largest double takes about 310 characters, so 400 hold any value.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 0);
    QString out = QString::fromLatin1(buf, int(res.ptr - buf));
    // -0.4 rounds to -0, which would be written "-0".
    if (out == QLatin1String("-0"))
        out = QStringLiteral("0");
    return out;
}
