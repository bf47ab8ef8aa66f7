#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// Reading numbers out of text: the program's one reader. Independent of the
// locale, never throwing.
//
// The reading: blanks, tabs, line feeds and carriage returns are skipped
// wherever they stand ("1 0" is 10, "\r\n4" is 4: a unit's line end is no
// part of a number); then an optional sign, digits with at most one decimal
// point and an optional exponent (E, a sign, digits); or "&H" followed by hex
// digits. Reading stops at the first character that does not fit; a text
// that does not begin with a number reads 0. A "&H" literal whose value fits
// 16 bits is a signed 16-bit number ("&HFFFF" is -1), one that fits 32 bits a
// signed 32-bit number; more is an overflow, as is a decimal number beyond
// the range of a double.
//
// Places whose rule differs ask for it by name with `Rules`.
class Numbers
{
public:
    struct Rules
    {
        // Decimal digits alone: no sign, point, exponent or "&H" (what a
        // highlight, a chain address and a power-up state read).
        bool digitsOnly = false;
        // "&O" introduces an octal whole number (the sequence windows).
        bool octal = false;
        // The exponent may be written with D as well as E (the sequence windows).
        bool exponentD = false;
        // The first comma of the text counts as the decimal point (the sequence cell rules).
        bool commaAsPoint = false;
        // The whole text is one number: blanks only before and after it, none
        // inside, nothing else; any other text is no number.
        bool whole = false;
    };

    struct Reading
    {
        bool found = false;    // the text begins with (whole: is) a number
        bool overflow = false; // the number lies beyond what can be held
        double value = 0;      // 0 when none was found; plus or minus infinity on an overflow
        // The number read, 0 for none; nothing on an overflow.
        std::optional<double> number() const
        {
            return overflow ? std::nullopt : std::optional<double>(value);
        }
    };

    static Reading read(const QString &text, const Rules &rules);
    static Reading read(const QString &text); // the default rules
    // The reading with the default rules as a plain value (infinite on an
    // overflow, which the rounding below refuses).
    static double leadingNumber(const QString &text);

    // Round half to even; nothing when the result lies outside [lo, hi] or is not finite.
    static std::optional<int64_t> roundHalfEven(double value, int64_t lo, int64_t hi);
    static std::optional<int16_t> toInt16(double value);
    static std::optional<int32_t> toInt32(double value);
    // A whole decimal number made of digits only (no sign, no blanks), within [lo, hi].
    static std::optional<int64_t> strictDecimal(const QString &text, int64_t lo, int64_t hi);
};

inline double leadingNumber(const QString &text) { return Numbers::leadingNumber(text); }
