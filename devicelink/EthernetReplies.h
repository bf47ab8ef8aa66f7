#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

// How the typed Ethernet operations read the unit's reply texts. Each
// function writes its results in turn and stops at the first part that is
// missing or out of range, leaving what it wrote so far.
class EthernetReplies
{
public:
    // The text the query path gives when a command got no answer.
    static inline const QString kFailed = QStringLiteral("-1");

    // The number at the start of the reply, rounded half to even; nothing when
    // it lies outside the integer's range.
    static std::optional<int16_t> int16Value(const QString &reply);
    static std::optional<int32_t> int32Value(const QString &reply);
    // True when the reply begins with a number (an empty or a text reply does not).
    static bool holdsNumber(const QString &reply);

    // `separator` appended to the text, then split at it: part k goes to out[k]
    // as a decimal number (or, with `hex`, a hexadecimal one; a part that is not
    // hexadecimal digits throughout reads 0). False on a missing part or a value
    // beyond 16 bits. "10.0.0" gives 10, 0, 0, 0 (the appended separator makes
    // an empty fourth part).
    static bool parts(const QString &text, QChar separator, std::initializer_list<int16_t *> out, bool hex = false);

    // Address, mask and gateway joined by ";", each a dotted address.
    static bool currentConfig(const QString &reply, std::initializer_list<int16_t *> ip,
                              std::initializer_list<int16_t *> mask, std::initializer_list<int16_t *> gateway);

    // Counters "A=" to "L=": letter k goes to swc[k]. False when the reply has
    // no "A=", a letter lies beyond the array or a value beyond 32 bits.
    static bool counters(const QString &reply, std::span<int32_t> swc);

    // Removes line feeds and carriage returns from the end, at most `most` of them.
    static QString chopLineEnds(QString text, int most);
};
