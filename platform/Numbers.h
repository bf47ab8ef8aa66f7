#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// Reading numbers out of text the way the unit's replies are read: independent
// of the locale, never throwing.
class Numbers
{
public:
    // The number at the start of `text`: blanks, tabs and line feeds skipped
    // wherever they stand (not carriage returns), an optional sign, digits, one
    // decimal point and an exponent; or "&H" followed by hex digits. Reading
    // stops at the first other character; no number gives 0.
    static double leadingNumber(const QString &text);
    // Round half to even; nothing when the result lies outside [lo, hi] or is not finite.
    static std::optional<int64_t> roundHalfEven(double value, int64_t lo, int64_t hi);
    static std::optional<int16_t> toInt16(double value);
    static std::optional<int32_t> toInt32(double value);
    // A whole decimal number made of digits only (no sign, no blanks), within [lo, hi].
    static std::optional<int64_t> strictDecimal(const QString &text, int64_t lo, int64_t hi);
};

inline double leadingNumber(const QString &text) { return Numbers::leadingNumber(text); }
