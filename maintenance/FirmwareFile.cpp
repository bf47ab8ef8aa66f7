#include "maintenance/FirmwareFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
bool isMark(char c) { return c == ':' || c == ';'; }

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Whether a record needs its line break: every record does but the file's last.
enum class LineBreak { Required, Optional };

// The body of a record between its mark and its line break (CR LF, or LF as
// files made on Linux have it); nothing when it has no line break at its end
// (unless it may end without one) or one anywhere else.
std::optional<QByteArray> body(const QByteArray &record, LineBreak lineBreak = LineBreak::Required)
{
    qsizetype end = record.size();
    if (record.endsWith("\r\n"))
        end -= 2;
    else if (record.endsWith('\n'))
        end -= 1;
    else if (lineBreak == LineBreak::Required)
        return std::nullopt;
    if (end < 2)
        return std::nullopt;
    QByteArray b = record.mid(1, end - 1);
    if (b.contains('\r') || b.contains('\n'))
        return std::nullopt;
    return b;
}

// Checks one ":" record body; its record type, or -1 when it is malformed.
int intelHexType(const QByteArray &b)
{
    if (b.size() % 2 != 0 || b.size() < 10)
        return -1;
    std::vector<int> bytes;
    for (qsizetype i = 0; i < b.size(); i += 2) {
        const int hi = hexDigit(b[i]), lo = hexDigit(b[i + 1]);
        if (hi < 0 || lo < 0)
            return -1;
        bytes.push_back(hi * 16 + lo);
    }
    if (size_t(bytes[0]) + 5 != bytes.size())
        return -1;
    int sum = 0;
    for (int v : bytes)
        sum += v;
    if ((sum & 0xFF) != 0)
        return -1;
    const int type = bytes[3];
    return type <= 5 ? type : -1;
}

void say(QString *why, const QString &text)
{
    if (why)
        *why = text;
}
} // namespace

FirmwareFile::Split FirmwareFile::split(const QByteArray &text)
{
    Split s;
    QByteArray record;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char c = text[k];
        record.append(c);
        if (isMark(c) && record.size() > 2) {
            record.chop(1);
            s.records.push_back({record, k + 1});
            record = QByteArray(1, c);
        }
    }
    s.rest = record;
    return s;
}

std::optional<FirmwareFile> FirmwareFile::check(const QByteArray &text, QString *why)
{
    Split s = split(text);
    if (s.records.empty()) {
        say(why, QStringLiteral("no record to send"));
        return std::nullopt;
    }
    for (size_t i = 0; i < s.records.size(); ++i) {
        const QByteArray &r = s.records[i].text;
        const QString where = QStringLiteral("record %1").arg(i + 1);
        if (!isMark(r[0])) {
            say(why, where + QStringLiteral(": text before the first record mark"));
            return std::nullopt;
        }
        const std::optional<QByteArray> b = body(r);
        if (!b) {
            say(why, where + QStringLiteral(": not one line ending in a line break"));
            return std::nullopt;
        }
        if (b->size() + 1 > kMaxRecordChars) {
            say(why, where + QStringLiteral(": longer than %1 characters").arg(kMaxRecordChars));
            return std::nullopt;
        }
        if (r[0] == ':') {
            const int type = intelHexType(*b);
            if (type < 0) {
                say(why, where + QStringLiteral(": malformed Intel HEX record"));
                return std::nullopt;
            }
            if (type == 1) {
                say(why, where + QStringLiteral(": data after the end-of-file record"));
                return std::nullopt;
            }
        }
    }
    // The part after the last mark is never sent: in an Intel HEX file it
    // must be the end-of-file record, so that no data record is left out
    // unnoticed. Only a file of ";" records alone ends in a ";" line, checked
    // for its length only: behind ":" records a ";" line would hide a missing
    // end-of-file record.
    const bool semicolonFile = std::all_of(s.records.begin(), s.records.end(),
                                           [](const Record &r) { return r.text.startsWith(';'); });
    const std::optional<QByteArray> end =
        isMark(s.rest.isEmpty() ? '\0' : s.rest[0]) ? body(s.rest, LineBreak::Optional) : std::nullopt;
    const bool semicolonEnd = semicolonFile && s.rest.startsWith(';') && end && end->size() + 1 <= kMaxRecordChars;
    const bool hexEnd = s.rest.startsWith(':') && end && end->size() + 1 <= kMaxRecordChars &&
                        intelHexType(*end) == 1 && end->left(2) == "00";
    if (!semicolonEnd && !hexEnd) {
        say(why, QStringLiteral("no end-of-file record at the end of the file"));
        return std::nullopt;
    }
    FirmwareFile f;
    f.records_ = std::move(s.records);
    f.length_ = text.size();
    return f;
}

std::optional<FirmwareFile> FirmwareFile::read(const QString &path, QString *why)
{
    // Only a plain file: opening a pipe or a device would wait for a writer.
    if (!QFileInfo(path).isFile()) {
        say(why, QStringLiteral("not a file"));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        say(why, QStringLiteral("cannot be read"));
        return std::nullopt;
    }
    // One byte more than allowed tells a file that is too large.
    const QByteArray text = file.read(kMaxBytes + 1);
    if (text.size() > kMaxBytes) {
        say(why, QStringLiteral("too large"));
        return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError) {
        say(why, QStringLiteral("cannot be read"));
        return std::nullopt;
    }
    return check(text, why);
}

HidReport FirmwareFile::reportOf(const QByteArray &record)
{
    HidReport r{};
    const qsizetype n = std::min<qsizetype>(record.size(), kMaxRecordChars);
    for (qsizetype i = 0; i < n; ++i)
        r[size_t(i + 1)] = uint8_t(record[i]);
    return r;
}
