#pragma once

#include <QString>
#include <optional>

// How the sequence windows read numbers out of the step table and the cycles
// box: the program's reader (platform/Numbers) with two additions of these
// windows, "&O" introducing an octal whole number and an exponent written
// with D as well as E. A number beyond the range of a double is a failure
// (nothing), never infinity; a text that does not begin with a number reads 0.
class SequenceNumber
{
public:
    // The leading number; with commaAsPoint the first comma counts as the point.
    static std::optional<double> read(const QString &text, bool commaAsPoint);
    // The reading of the cell rules: the first comma is the decimal point.
    static std::optional<double> ParseNumber(const QString &text) { return read(text, true); }
    // The leading number without the comma rule (cycles box, dwell and port cells
    // where they are converted for the unit).
    static std::optional<double> leading(const QString &text) { return read(text, false); }
    // The whole text as one number (surrounding blanks allowed, nothing after
    // it); nothing when it is no number or out of range.
    static std::optional<double> strict(const QString &text);
    // The value rounded to a whole number, a half away from zero, written in
    // decimal without separators ("-3" for -2.5).
    static QString wholeNumberText(double value);
};
