/*
 * Tests FirmwareFile. split cuts text into records at ":" or ";" marks. check validates a whole
 * file and keeps every record except the end-of-file record, together with each record's end
 * position. reportOf packs one record into a HID report, and read loads a file from disk within a
 * size limit and only when the path is a regular file. Helpers such as hexRecord, hexFile and
 * eofRecord build the records the cases need.
 */
#include "support/FirmwareFileSupport.h"
#include "maintenance/FirmwareFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

struct SplitCase
{
    const char *name;
    QByteArray text;
    std::vector<QByteArray> records;
    QByteArray rest;
};

class SplitTest : public ::testing::TestWithParam<SplitCase>
{};

// The last piece is never a record; it comes back as rest, so a text with a single record yields
// no records at all.
TEST_P(SplitTest, CutsAtEveryMarkAfterMoreThanTwoCharacters)
{
    const FirmwareFile::Split s = FirmwareFile::split(GetParam().text);
    std::vector<QByteArray> got;
    for (const auto &r : s.records)
        got.push_back(r.text);
    EXPECT_EQ(got, GetParam().records);
    EXPECT_EQ(s.rest, GetParam().rest);
}

// A mark cuts only when at least two characters of the current piece precede it. In "::12" the
// second colon follows one character and stays inside. "ab:12" cuts after "ab", while "a:12:34"
// keeps "a:12" together.
INSTANTIATE_TEST_SUITE_P(
    Marks, SplitTest,
    ::testing::Values(SplitCase{"Empty", "", {}, ""},
                      SplitCase{"OneMarkOnly", ":", {}, ":"},
                      SplitCase{"SingleRecordIsTheRest", ":1234\r\n", {}, ":1234\r\n"},
                      SplitCase{"TwoRecords", ":12\r\n:34\r\n", {":12\r\n"}, ":34\r\n"},
                      SplitCase{"DoubleColonStaysTogether", "::12\r\n:34", {"::12\r\n"}, ":34"},
                      SplitCase{"MarkAfterOneCharacterRecord", ":;ab;cd", {":;ab"}, ";cd"},
                      SplitCase{"SemicolonMarks", ";abc\r\n;def\r\n:00", {";abc\r\n", ";def\r\n"}, ":00"},
                      SplitCase{"TwoLeadingCharactersAreARecord", "ab:12", {"ab"}, ":12"},
                      SplitCase{"OneLeadingCharacterJoinsTheFirstRecord", "a:12:34", {"a:12"}, ":34"},
                      SplitCase{"NoMarkAtAll", "abcdef", {}, "abcdef"}),
    [](const auto &info) { return std::string(info.param.name); });

// endPos is the one-based position of the mark that ended the record. ":12\r\n" is 5 characters,
// so the next ":" sits at index 5 and gives 6. The second record ends before index 10, which gives
// 11.
TEST(FirmwareFileSplit, EndPositionIsTheMarkThatEndedTheRecord)
{
    const FirmwareFile::Split s = FirmwareFile::split(":12\r\n:34\r\n:5");
    ASSERT_EQ(s.records.size(), 2u);
    EXPECT_EQ(s.records[0].endPos, 6);
    EXPECT_EQ(s.records[1].endPos, 11);
}

struct FileCase
{
    const char *name;
    QByteArray text;
    bool accepted;
};

// Returns a record of exactly chars characters, counting the leading ";" and no line break.
QByteArray semicolonRecord(int chars) { return ';' + QByteArray(chars - 1, 'x'); }

// 26 data bytes make a ":" record of exactly 63 characters.
QByteArray hex63() { return hexRecord(0, 0, QByteArray(26, '\x11')); }

class CheckTest : public ::testing::TestWithParam<FileCase>
{};

// A refused file must also give a reason in why, which is printed when acceptance differs from the
// case.
TEST_P(CheckTest, AcceptsOnlyWellFormedFiles)
{
    QString why;
    const auto f = FirmwareFile::check(GetParam().text, &why);
    EXPECT_EQ(f.has_value(), GetParam().accepted) << why.toStdString();
    if (!f) {
        EXPECT_FALSE(why.isEmpty());
    }
}

// These cases show the rules check enforces. Each record needs a right checksum, an even count of
// hex digits and a matching byte count; types 4 and 5 pass but type 6 fails. The end-of-file
// record must close the file with nothing after it and at least one record before it. Lines end in
// CR LF or LF, never CR alone or LF CR, and no line is empty. A ";" record may hold at most 63
// characters. A file of only ";" records needs no end-of-file record.
INSTANTIATE_TEST_SUITE_P(
    Files, CheckTest,
    ::testing::Values(
        FileCase{"Good", hexFile(3), true},
        FileCase{"ExtendedAddressRecordTypes", hexRecord(4, 0, "\x00\x01") + hexRecord(5, 0, "\x00\x00\x01\x00") + hexFile(1), true},
        FileCase{"LowerCaseHexDigits", hexRecord(0, 0, "\xab\xcd").toLower() + eofRecord(), true},
        FileCase{"BadChecksum", hexRecord(0, 0, "abcd", 1) + eofRecord(), false},
        FileCase{"OddDigitCount", ":0100000041BE0\r\n" + eofRecord(), false},
        FileCase{"ByteCountMismatch", rawRecord({3, 0, 0, 0, 0x41, 0x41}) + eofRecord(), false},
        FileCase{"NotHexDigits", ":0100000041ZZ\r\n" + eofRecord(), false},
        FileCase{"Type06", hexRecord(6, 0, "a") + eofRecord(), false},
        FileCase{"NoEndOfFileRecord", hexFile(2).replace(eofRecord(), ""), false},
        FileCase{"EndOfFileRecordOnly", eofRecord(), false},
        FileCase{"DataAfterEndOfFile", eofRecord() + hexRecord(0, 0, "a") + eofRecord(), false},
        FileCase{"TextAfterEndOfFile", hexFile(1) + "x", false},
        FileCase{"LeadingText", "garbage" + hexFile(1), false},
        FileCase{"LeadingCharacter", "x" + hexFile(1), false},
        // Each line ends in CR LF or in LF (files made on Linux); the last, which is not sent, may end in neither.
        FileCase{"LfLineEnds", hexFile(2).replace("\r\n", "\n"), true},
        FileCase{"NoFinalLineBreak", hexFile(2).chopped(2), true},
        FileCase{"LfLineEndsNoFinalLineBreak", hexFile(2).replace("\r\n", "\n").chopped(1), true},
        FileCase{"MixedLineEnds", hexRecord(0, 0, "a") + hexRecord(0, 1, "b").replace("\r\n", "\n") + eofRecord(), true},
        FileCase{"CrOnlyLineEnds", hexFile(2).replace("\r\n", "\r"), false},
        FileCase{"LfThenCr", hexFile(2).replace("\r\n", "\n\r"), false},
        FileCase{"RecordWithoutLineBreakBeforeTheLast", hexRecord(0, 0, "a").chopped(2) + eofRecord(), false},
        FileCase{"EmptyLineBetweenLfRecords", QByteArray(hexRecord(0, 0, "a") + "\r\n" + eofRecord()).replace("\r\n", "\n"), false},
        FileCase{"EmptyLineAfterTheEnd", hexFile(1) + "\n", false},
        FileCase{"EndOfFileRecordOnlyWithoutLineBreak", eofRecord().chopped(2), false},
        FileCase{"EmptyLineBetweenRecords", hexRecord(0, 0, "a") + "\r\n" + eofRecord(), false},
        FileCase{"Empty", "", false},
        FileCase{"SemicolonRecords", semicolonRecord(10) + "\r\n" + semicolonRecord(30) + "\r\n" + eofRecord(), true},
        FileCase{"SemicolonWithoutLineBreak", semicolonRecord(10) + eofRecord(), false},
        // A file of ";" records alone ends in a ";" line, which is not sent.
        FileCase{"SemicolonOnly", semicolonRecord(10) + "\r\n" + semicolonRecord(20) + "\r\n", true},
        FileCase{"SemicolonOnlyLastLineTooLong", semicolonRecord(10) + "\r\n" + semicolonRecord(64) + "\r\n", false},
        FileCase{"SemicolonOnlyNoFinalLineBreak", semicolonRecord(10) + "\r\n" + semicolonRecord(20), true},
        FileCase{"SemicolonOnlyLf", semicolonRecord(10) + "\n" + semicolonRecord(20) + "\n", true},
        // Behind ":" records a ";" line is no end: the end-of-file record is missing.
        FileCase{"HexRecordsEndingInASemicolonLine", hexRecord(0, 0, "a") + hexRecord(0, 1, "b") + semicolonRecord(10) + "\r\n", false},
        FileCase{"MixedRecordsEndingInASemicolonLine", semicolonRecord(10) + "\r\n" + hexRecord(0, 0, "a") + semicolonRecord(10) + "\r\n", false},
        FileCase{"Hex63CharactersWithLineBreak", hex63() + eofRecord(), true},
        FileCase{"Semicolon63WithLineBreak", semicolonRecord(63) + "\r\n" + eofRecord(), true},
        FileCase{"Semicolon64WithLineBreak", semicolonRecord(64) + "\r\n" + eofRecord(), false},
        FileCase{"Semicolon63WithLf", semicolonRecord(63) + "\n" + eofRecord(), true},
        FileCase{"Semicolon64WithLf", semicolonRecord(64) + "\n" + eofRecord(), false},
        FileCase{"Semicolon62WithLineBreak", semicolonRecord(62) + "\r\n" + eofRecord(), true},
        FileCase{"Semicolon61WithLineBreak", semicolonRecord(61) + "\r\n" + eofRecord(), true}),
    [](const auto &info) { return std::string(info.param.name); });

// hexFile(3) is three data records followed by the end-of-file record. length() counts the whole
// file. The last record's endPos points at the ":" of the end-of-file record: size − eof size + 1.
TEST(FirmwareFileCheck, SendsEveryRecordButTheEndOfFileRecord)
{
    const QByteArray text = hexFile(3);
    const auto f = FirmwareFile::check(text);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->records().size(), 3u);
    QByteArray joined;
    for (const auto &r : f->records())
        joined += r.text;
    EXPECT_EQ(joined + eofRecord(), text);
    EXPECT_EQ(f->length(), text.size());
    EXPECT_EQ(f->records().back().endPos, text.size() - eofRecord().size() + 1);
}

// Whatever the file's line ends, its records are sent as they stand in the
// file (each with its own line break) and only the end-of-file record is left.
TEST(FirmwareFileCheck, SendsTheFilesOwnRecordsWhateverItsLineEnds)
{
    struct Case
    {
        const char *name;
        QByteArray text;
    } cases[] = {
        {"CR LF", hexFile(3)},
        {"LF", hexFile(3).replace("\r\n", "\n")},
        {"LF, no final line break", hexFile(3).replace("\r\n", "\n").chopped(1)},
        {"CR LF, no final line break", hexFile(3).chopped(2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = FirmwareFile::check(c.text);
        ASSERT_TRUE(f);
        ASSERT_EQ(f->records().size(), 3u);
        QByteArray joined;
        for (const auto &r : f->records()) {
            // Each record keeps the file's own line break, which depends on whether the file holds
            // any CR. The joined records must be a prefix of the file, and the end-of-file record
            // must follow them.
            EXPECT_TRUE(r.text.endsWith(c.text.contains('\r') ? "\r\n" : "\n")) << r.text.toStdString();
            joined += r.text;
        }
        EXPECT_TRUE(c.text.startsWith(joined));
        EXPECT_TRUE(c.text.mid(joined.size()).startsWith(":00000001FF"));
        EXPECT_EQ(f->length(), c.text.size());
    }
}

// Byte 0 of the report is 0, the record's bytes start at byte 1, and every byte after them is
// zero.
TEST(FirmwareFileReport, CarriesTheRecordFromByteOneAndZerosAfter)
{
    const QByteArray rec = hexRecord(0, 0x10, "abc");
    const HidReport r = FirmwareFile::reportOf(rec);
    EXPECT_EQ(r[0], 0);
    for (int i = 0; i < rec.size(); ++i)
        EXPECT_EQ(r[size_t(i + 1)], uint8_t(rec[i]));
    for (size_t i = size_t(rec.size()) + 1; i < r.size(); ++i)
        EXPECT_EQ(r[i], 0) << i;
}

// hex63 is 65 bytes with its CR LF. Only the first 63 characters follow byte 0, so the line break
// is left out and r[64] stays 0.
TEST(FirmwareFileReport, A63CharacterRecordLeavesItsLineBreakOut)
{
    const QByteArray rec = hex63();
    ASSERT_EQ(rec.size(), 65);
    const HidReport r = FirmwareFile::reportOf(rec);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(r.data() + 1), 63), rec.left(63));
    EXPECT_EQ(r[64], 0);
}

TEST(FirmwareFileRead, ReadsTheWholeFileAndRefusesMissingOrHugeOnes)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.hex"));
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(hexFile(100));
    f.close();
    // A file of 100 records must be read whole, giving 100 records.
    const auto file = FirmwareFile::read(good);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->records().size(), 100u);

    QString why;
    EXPECT_FALSE(FirmwareFile::read(dir.filePath(QStringLiteral("missing.hex")), &why));
    EXPECT_FALSE(why.isEmpty());

    const QString huge = dir.filePath(QStringLiteral("huge.hex"));
    QFile h(huge);
    ASSERT_TRUE(h.open(QIODevice::WriteOnly));
    // A file one byte over kMaxBytes is refused with the reason "too large".
    ASSERT_TRUE(h.resize(FirmwareFile::kMaxBytes + 1));
    h.close();
    EXPECT_FALSE(FirmwareFile::read(huge, &why));
    EXPECT_EQ(why, QStringLiteral("too large"));

    // A pipe nobody writes to would block the window thread in its open.
    const QString fifo = dir.filePath(QStringLiteral("fifo.hex"));
    // mkfifo makes a named pipe at the path, which read must refuse with "not a file".
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_FALSE(FirmwareFile::read(fifo, &why));
    EXPECT_EQ(why, QStringLiteral("not a file"));
}

} // namespace
