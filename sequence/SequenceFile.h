#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// The sequence file: 16-bit signed integers, least significant byte first, and
// texts as a 16-bit byte count followed by Windows-1252 bytes, one after the
// other: version, title, row and column counts, every cell row by row from the
// header row, the cycles box, the boxes "Run Continuously", "Forward ",
// "Reverse", "Bi Directional" and, from version 2 on, "High Speed" and "PC
// Control" (0 clear, 1 ticked, 2 greyed).
class SequenceFile
{
public:
    static constexpr int16_t kVersion = 2;
    // A file the program wrote holds a few kilobytes; anything much larger is not one.
    static constexpr qsizetype kMaxFileBytes = 1 << 20;

    struct Content
    {
        int16_t version = kVersion;
        QString title;
        int rows = 0;                 // the count as stored (the cells may have been cut)
        int cols = 0;
        std::vector<QStringList> cells; // rows of cols texts
        QString cycles;
        int16_t continuous = 0, forward = 0, reverse = 0, biDirectional = 0;
        std::optional<int16_t> highSpeed, pcControl; // version 2 on
    };

    static QString baseTitle(); // "Solid State Sequence Mode File"

    // The file's bytes; nothing when a text has no Windows-1252 form (that text
    // in *unencodable) or a count does not fit 16 bits.
    static std::optional<QByteArray> encode(const Content &content, QString *unencodable = nullptr);

    // Reads a whole file before anything is used of it: nothing when the title
    // is not `title`, the file ends early, a count or length asks for more bytes
    // than are left, the table has fewer than two rows or not `columns`
    // columns (0: any), or a box value is not 0, 1 or 2. Rows past `keepRows`
    // are read and checked but not kept. Bytes after the last field are ignored.
    static std::optional<Content> decode(const QByteArray &bytes, const QString &title, int columns = 0,
                                         int keepRows = 101);

    // Reads a file of at most kMaxFileBytes; nothing when it cannot be read
    // (the system's text in *error) or is larger (tooLargeText() in *error).
    static std::optional<QByteArray> readFile(const QString &path, QString *error = nullptr);
    static QString tooLargeText();
    // Writes a new file next to the old one and puts it in place only when
    // complete, so that a failure leaves the old file as it was.
    static bool writeFile(const QString &path, const QByteArray &bytes, QString *error);
};
