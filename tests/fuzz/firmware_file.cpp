// Feeds arbitrary files to the firmware file check. Oracle: an accepted file
// sends only records that pass the check on their own (a record mark, at most
// 63 characters without the line break, CR LF or LF at the end, and for ":" a
// well-formed Intel HEX record of type 00 or 02-05), the records and a last
// line make up the whole file, and that last line (whose line break may be
// missing) is never among the records sent: an Intel HEX end-of-file record,
// or a ";" line in a file whose records are all ";" records.
#include "maintenance/FirmwareFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
int hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// -1 when malformed, else the record type (":") or 0 (";").
int recordType(const QByteArray &r, bool lastLine = false)
{
    const qsizetype breakLength = r.endsWith("\r\n") ? 2 : r.endsWith('\n') ? 1 : 0;
    if ((breakLength == 0 && !lastLine) || r.size() - breakLength < 2 || r.size() - breakLength > 63)
        return -1;
    const QByteArray body = r.mid(1, r.size() - breakLength - 1);
    if (body.contains('\n') || body.contains('\r'))
        return -1;
    if (r[0] == ';')
        return 0;
    if (r[0] != ':' || body.size() % 2 || body.size() < 10)
        return -1;
    int sum = 0;
    std::vector<int> b;
    for (qsizetype i = 0; i < body.size(); i += 2) {
        if (hex(body[i]) < 0 || hex(body[i + 1]) < 0)
            return -1;
        b.push_back(hex(body[i]) * 16 + hex(body[i + 1]));
        sum += b.back();
    }
    if ((sum & 0xFF) || size_t(b[0]) + 5 != b.size() || b[3] > 5)
        return -1;
    return b[3];
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto f = FirmwareFile::check(text);
    if (!f)
        return 0;
    QByteArray joined;
    bool onlySemicolons = true;
    for (const auto &r : f->records()) {
        onlySemicolons = onlySemicolons && r.text.startsWith(';');
        const int type = recordType(r.text);
        if (type < 0 || type == 1)
            abort();
        if (FirmwareFile::reportOf(r.text)[64] != 0)
            abort();
        joined += r.text;
    }
    if (f->records().empty() || !text.startsWith(joined))
        abort();
    const QByteArray rest = text.mid(joined.size());
    const bool hexEnd = rest.startsWith(':') && recordType(rest, true) == 1;
    const bool semicolonEnd = onlySemicolons && rest.startsWith(';') && recordType(rest, true) == 0;
    if (!hexEnd && !semicolonEnd)
        abort();
    return 0;
}
