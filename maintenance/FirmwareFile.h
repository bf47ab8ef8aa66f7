#pragma once

#include "platform/HidBackend.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// A firmware file as the boot loader takes it: a text of records, each from a
// record mark (":" Intel HEX, ";" the maker's own) up to the next mark, line
// break included (CR LF, or LF as files made on Linux have it). The file is
// read whole and checked before anything reaches the unit; what is sent is
// exactly the bytes that were checked.
class FirmwareFile
{
public:
    // Far above the largest image the units hold (about 1 MiB as Intel HEX is under 3 MiB).
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;
    // Bytes 1..63 of the boot loader's report carry the record.
    static constexpr int kMaxRecordChars = 63;

    struct Record
    {
        QByteArray text;
        // 1-based position in the file of the character read last when the
        // record was complete (the mark that opens the next record).
        qsizetype endPos = 0;
    };
    // The file cut into records as the boot loader's sender cuts it: a mark
    // ends a record only when the record is longer than 2 characters (so the
    // mark opening the file, and a mark right after a one-character record,
    // stay inside). The text from the last mark on is never sent.
    struct Split
    {
        std::vector<Record> records;
        QByteArray rest;
    };
    static Split split(const QByteArray &text);

    // Checks a whole file: every record starts with a mark and ends with its
    // line break (CR LF or LF; the last line, which is not sent, may lack it);
    // ":" records hold an even number of hex digits whose byte count, record
    // type (00-05) and checksum agree; ";" records are checked for their length
    // only; no record is longer than 63 characters without its line break; the
    // unsent rest is one Intel HEX end-of-file record, with or without its line
    // break, or, in a file of ";" records alone, one ";" line.
    // Returns the records to send, or nothing (with `why` set) when the file is refused.
    static std::optional<FirmwareFile> check(const QByteArray &text, QString *why = nullptr);
    // Reads the whole file (at most kMaxBytes) and checks it.
    static std::optional<FirmwareFile> read(const QString &path, QString *why = nullptr);

    // The boot loader's report of one record: the record's first 63 bytes from
    // byte 1 on, zeros after; no opcode.
    static HidReport reportOf(const QByteArray &record);

    const std::vector<Record> &records() const { return records_; }
    qsizetype length() const { return length_; }

private:
    std::vector<Record> records_;
    qsizetype length_ = 0;
};
