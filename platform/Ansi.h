#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Text on the wire is Windows-1252: one byte per character. Every transport
// goes through these functions so that a character the code page cannot carry
// fails the operation before anything is sent.
class Ansi
{
public:
    // The bytes of `text` followed by those of `end`, or nothing when a
    // character of `text` has no Windows-1252 byte.
    static std::optional<QByteArray> encode(const QString &text, const char *end = "");
    // One character per byte; every byte value maps to a character.
    static QString decode(const QByteArray &bytes);
    static QString decode(const unsigned char *bytes, int count);
    // Byte of one character, or -1 when it has none.
    static int byteOf(QChar c);
    static QChar charOf(unsigned char b);
    // Upper case inside the code page, character by character: the length never changes.
    static QString toUpper(const QString &text);
};
