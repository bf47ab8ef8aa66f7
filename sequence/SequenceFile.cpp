/*
 * Turns a sequence's table and boxes into the sequence file's bytes and parses them back. Writer
 * appends 16-bit little-endian integers and counted Windows-1252 texts to one buffer. Reader walks
 * a byte array with a cursor, and every read refuses to go past the end. encode and decode take
 * the fields in the same fixed order, so a change to one must be matched in the other; readFile
 * and writeFile move the bytes to and from disk.
 */
#include "sequence/SequenceFile.h"

#include "platform/Ansi.h"

#include <QFile>
#include <QSaveFile>

namespace {

class Writer
{
public:
    bool integer(int v)
    {
        // Values outside 16 bits are refused, not cut; a negative value goes out in two's
        // complement, so -1 gives the bytes 0xFF, 0xFF.
        if (v < -32768 || v > 32767)
            return false;
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
        return true;
    }
    bool text(const QString &t, QString *unencodable)
    {
        const auto b = Ansi::encode(t);
        if (!b) {
            if (unencodable)
                *unencodable = t;
            return false;
        }
        // The byte count, not the character count, is stored, and it too must fit 16 bits.
        if (!integer(int(b->size())))
            return false;
        out.append(*b);
        return true;
    }
    QByteArray out;
};

class Reader
{
public:
    explicit Reader(const QByteArray &b) : bytes_(b) {}
    qsizetype left() const { return bytes_.size() - at_; }
    std::optional<int> integer()
    {
        if (left() < 2)
            return std::nullopt;
        const auto lo = uint8_t(bytes_[at_]);
        const auto hi = uint8_t(bytes_[at_ + 1]);
        at_ += 2;
        // The value is sign-extended through int16_t: the bytes 0xFF, 0xFF read back as -1, which
        // text() then refuses as a length.
        return int(int16_t(uint16_t(lo | hi << 8)));
    }
    std::optional<QString> text()
    {
        const auto n = integer();
        // A negative length, or one longer than the bytes left, fails before anything is decoded.
        if (!n || *n < 0 || *n > left())
            return std::nullopt;
        const QString t = Ansi::decode(reinterpret_cast<const unsigned char *>(bytes_.constData() + at_), *n);
        at_ += *n;
        return t;
    }
    std::optional<int16_t> box()
    {
        const auto v = integer();
        if (!v || *v < 0 || *v > 2)
            return std::nullopt;
        return int16_t(*v);
    }

private:
    // This is a reference, so the array passed in must outlive the reader.
    const QByteArray &bytes_;
    qsizetype at_ = 0;
};

} // namespace

QString SequenceFile::baseTitle() { return QStringLiteral("Solid State Sequence Mode File"); }

std::optional<QByteArray> SequenceFile::encode(const Content &c, QString *unencodable)
{
    Writer w;
    bool ok = w.integer(c.version) && w.text(c.title, unencodable) && w.integer(c.rows) && w.integer(c.cols);
    // The stored row count must match the cells given, and each row must hold exactly cols texts.
    if (!ok || int(c.cells.size()) != c.rows)
        return std::nullopt;
    for (const QStringList &row : c.cells) {
        if (row.size() != c.cols)
            return std::nullopt;
        for (const QString &cell : row)
            if (!w.text(cell, unencodable))
                return std::nullopt;
    }
    ok = w.text(c.cycles, unencodable) && w.integer(c.continuous) && w.integer(c.forward) && w.integer(c.reverse) &&
         w.integer(c.biDirectional);
    if (ok && c.version > 1)
        ok = w.integer(c.highSpeed.value_or(0)) && w.integer(c.pcControl.value_or(0));
    if (!ok)
        return std::nullopt;
    return w.out;
}

std::optional<SequenceFile::Content> SequenceFile::decode(const QByteArray &bytes, const QString &title, int columns,
                                                          int keepRows)
{
    Reader r(bytes);
    Content c;
    const auto version = r.integer();
    const auto t = version ? r.text() : std::nullopt;
    // A missing version also ends here, since the title is then not read.
    if (!t || *t != title)
        return std::nullopt;
    c.version = int16_t(*version);
    c.title = *t;
    const auto rows = r.integer();
    const auto cols = rows ? r.integer() : std::nullopt;
    // Two rows are the header row and at least one step row.
    if (!cols || *rows < 2 || *cols < 1 || (columns > 0 && *cols != columns))
        return std::nullopt;
    // Every cell takes at least its two count bytes: a count the bytes left
    // cannot hold is refused before anything is read.
    if (qint64(*rows) * *cols * 2 > r.left())
        return std::nullopt;
    c.rows = *rows;
    c.cols = *cols;
    // Every row is parsed, so a bad cell anywhere refuses the file. Only the first keepRows rows
    // are kept, while c.rows keeps the stored count.
    for (int i = 0; i < *rows; ++i) {
        QStringList row;
        for (int j = 0; j < *cols; ++j) {
            const auto cell = r.text();
            if (!cell)
                return std::nullopt;
            row << *cell;
        }
        if (i < keepRows)
            c.cells.push_back(row);
    }
    const auto cycles = r.text();
    if (!cycles)
        return std::nullopt;
    c.cycles = *cycles;
    const auto b1 = r.box(), b3 = r.box(), b4 = r.box(), b5 = r.box();
    if (!b1 || !b3 || !b4 || !b5)
        return std::nullopt;
    c.continuous = *b1;
    c.forward = *b3;
    c.reverse = *b4;
    c.biDirectional = *b5;
    // A version 1 file leaves highSpeed and pcControl empty.
    if (c.version > 1) {
        c.highSpeed = r.box();
        c.pcControl = r.box();
        if (!c.highSpeed || !c.pcControl)
            return std::nullopt;
    }
    return c;
}

QString SequenceFile::tooLargeText()
{
    // With 1 << 20 bytes, the text reads "more than 1024 KB".
    return QStringLiteral("File too large for a sequence file (more than %1 KB)").arg(kMaxFileBytes / 1024);
}

std::optional<QByteArray> SequenceFile::readFile(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    // Reading one byte past the limit is enough to tell a larger file without reading it whole; a
    // file of exactly kMaxFileBytes passes.
    QByteArray b = f.read(kMaxFileBytes + 1);
    if (b.size() > kMaxFileBytes) {
        // No sequence fills a file this large: the refusal says so instead of
        // calling it the file of another window.
        if (error)
            *error = tooLargeText();
        return std::nullopt;
    }
    return b;
}

bool SequenceFile::writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    // The save file buffers what is written: a write the file system refuses
    // (no space left) shows only when the buffer goes out, and commit() would
    // put the short file in place all the same. Flushed first, the failure is
    // seen and the old file stays.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush() ||
        f.error() != QFileDevice::NoError || !f.commit()) {
        if (error)
            *error = f.errorString();
        // Discards the partly written temporary file, so the old file stays in place.
        f.cancelWriting();
        return false;
    }
    return true;
}
