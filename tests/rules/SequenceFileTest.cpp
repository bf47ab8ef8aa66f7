// The sequence file as bytes, and the file picker's path rules.
#include "sequence/BrowsePaths.h"
#include "sequence/SequenceFile.h"

#include "FullFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes the low 16 bits of v as two bytes, low byte first, so le(4) is 04 00 and le(-2) is FE FF;
// every count and flag word in the file has this two-byte form.
QByteArray le(int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)); }
// A string field is its byte count as one le() word followed by the bytes themselves: text("12")
// is 02 00 31 32. The count is the byte size of the Latin-1 input, not a character count of some
// wider encoding.
QByteArray text(const QByteArray &latin) { return le(int(latin.size())) + latin; }

// decode is always given the title it expects, and a file with another title is refused, so this
// constant and the bytes in sampleBytes must stay equal.
const QString kTitle = QStringLiteral("Solid State Sequence Mode File");

// The same content as sampleBytes(2): a header row plus one step row of four columns. The last
// cell holds a non-ASCII micro sign, which tests the single-byte text form.
SequenceFile::Content sample()
{
    SequenceFile::Content c;
    c.title = kTitle;
    c.rows = 2;
    c.cols = 4;
    c.cells = {{"Step", "Com =>", "Dwell Time", "Time Units"}, {"1", "3", "500", QStringLiteral("\u00B5s")}};
    c.cycles = QStringLiteral("12");
    c.continuous = 1;
    c.forward = 1;
    c.highSpeed = 1;
    c.pcControl = 0;
    return c;
}

// The same file written out by hand.
QByteArray sampleBytes(int version = 2)
{
    // Order of the fixed head: the version word, the title field, then the row count (2, header
    // included) and the column count (4).
    QByteArray b = le(version) + text("Solid State Sequence Mode File") + le(2) + le(4);
    b += text("Step") + text("Com =>") + text("Dwell Time") + text("Time Units");
    // The micro-sign cell is built by hand because its length word holds a zero byte, so the byte
    // array needs an explicit length of 4. Its text takes two bytes, B5 and 's', not the three
    // that UTF-8 would use.
    b += text("1") + text("3") + text("500") + QByteArray("\x02\x00\xB5s", 4);
    // After the cells come the cycles text and four words: continuous 1, forward 1, then two zero
    // words that sample() never sets.
    b += text("12") + le(1) + le(1) + le(0) + le(0);
    // Only version 2 carries the high-speed and PC-control words, 1 and 0 here; a version-1 file
    // ends before them.
    if (version > 1)
        b += le(1) + le(0);
    return b;
}

TEST(SequenceFile, WritesTheHandComputedBytes)
{
    const auto b = SequenceFile::encode(sample());
    ASSERT_TRUE(b);
    // Comparing hex text rather than raw bytes makes a failure print the two byte runs side by
    // side, showing where they differ.
    EXPECT_EQ(b->toHex(' '), sampleBytes().toHex(' '));
    // The micro sign is stored as the one byte B5, so the written text matches what a Windows-1252
    // reader expects.
    EXPECT_TRUE(b->contains(QByteArray("\x02\x00\xB5\x73", 4))); // "µs"
}

TEST(SequenceFile, RefusesTextWithoutAWindows1252Form)
{
    SequenceFile::Content c = sample();
    // U+4E00 has no Windows-1252 byte, so encode fails and puts the whole offending field into the
    // out parameter, not just the single character.
    c.cycles = QStringLiteral("1\u4E00");
    QString bad;
    EXPECT_FALSE(SequenceFile::encode(c, &bad));
    EXPECT_EQ(bad, c.cycles);
}

TEST(SequenceFile, ReadsVersionOneAndTwo)
{
    // decode takes the expected title and the window's column count along with the bytes.
    const auto v2 = SequenceFile::decode(sampleBytes(2), kTitle, 4);
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->cells[1][3], QStringLiteral("\u00B5s"));
    EXPECT_EQ(v2->cycles, QStringLiteral("12"));
    EXPECT_EQ(v2->highSpeed.value_or(-1), 1);
    EXPECT_EQ(v2->pcControl.value_or(-1), 0);
    const auto v1 = SequenceFile::decode(sampleBytes(1), kTitle, 4);
    ASSERT_TRUE(v1);
    // For a version-1 file the two later flags stay empty optionals rather than being filled with
    // zero.
    EXPECT_FALSE(v1->highSpeed);
    EXPECT_FALSE(v1->pcControl);
    // Bytes after the last field are ignored.
    const auto trailing = SequenceFile::decode(sampleBytes() + "garbage", kTitle, 4);
    ASSERT_TRUE(trailing);
    // The garbage suffix leaves the cells the same as a plain version-2 read.
    EXPECT_EQ(trailing->cells, v2->cells);
}

// Each case must make decode return nothing. The last four cases pass a column count of 0, while
// their bytes would fail on their own.
TEST(SequenceFile, RefusesWhatIsNotAWholeFileOfThisWindow)
{
    const QByteArray good = sampleBytes();
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QString title;
        int columns;
    } cases[] = {
        {"empty", QByteArray(), kTitle, 4},
        {"another title", good, kTitle + QStringLiteral("USB-1SP8T-71H"), 4},
        {"cut in the title", good.left(10), kTitle, 4},
        {"cut in the cells", good.left(60), kTitle, 4},
        {"cut before the boxes", good.left(good.size() - 5), kTitle, 4},
        {"cut before PC Control", good.left(good.size() - 1), kTitle, 4},
        {"huge counts", le(2) + text("Solid State Sequence Mode File") + le(32767) + le(32767) + QByteArray(100, '\0'), kTitle, 0},
        {"negative rows", le(2) + text("Solid State Sequence Mode File") + le(-1) + le(4), kTitle, 0},
        {"text past the end", le(2) + text("Solid State Sequence Mode File") + le(2) + le(1) + le(30000) + "ab", kTitle, 0},
        {"negative text length", le(2) + text("Solid State Sequence Mode File") + le(2) + le(1) + le(-2) + "abcd", kTitle, 0},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(SequenceFile::decode(c.bytes, c.title, c.columns)) << c.what;
    // A box value no box holds.
    QByteArray box = good;
    // The byte two from the end is the low byte of the last word (PC Control, 00 00 in the
    // sample); setting it to 7 gives a value that is neither 0 nor 1.
    box[box.size() - 2] = 7;
    EXPECT_FALSE(SequenceFile::decode(box, kTitle, 4));
}

// A table the window cannot hold as its own (another column count than its
// layout, or no step row) is refused like a damaged file.
TEST(SequenceFile, RefusesAnotherColumnCountOrNoStepRow_Deviation)
{
    // The file has four columns, so a window laid out for five refuses it, while the window with
    // four accepts the same bytes.
    EXPECT_FALSE(SequenceFile::decode(sampleBytes(), kTitle, 5));
    EXPECT_TRUE(SequenceFile::decode(sampleBytes(), kTitle, 4));
    // The row count is 1, so only the header row is present. The six zero words after cycles "1"
    // keep every other field whole, so the refusal comes from the missing step row alone.
    const QByteArray oneRow = le(2) + text("Solid State Sequence Mode File") + le(1) + le(4) + text("Step") + text("Com =>") +
                              text("Dwell Time") + text("Time Units") + text("1") + le(0) + le(0) + le(0) + le(0) + le(0) + le(0);
    EXPECT_FALSE(SequenceFile::decode(oneRow, kTitle, 4));
}

TEST(SequenceFile, ReadsAllRowsOfALongFileAndKeepsTheFirst101)
{
    // The file declares 121 rows (a header plus 120 steps). decode must read every row to find
    // where the trailer fields begin, even though it keeps only part of them.
    QByteArray b = le(2) + text("Solid State Sequence Mode File") + le(121) + le(4);
    b += text("Step") + text("Com =>") + text("Dwell Time") + text("Time Units");
    for (int r = 1; r <= 120; ++r)
        b += text(QByteArray::number(r)) + text("1") + text("10") + text("ms");
    // The trailer after the cells: cycles "1", then the continuous, forward and two more words,
    // and the two version-2 flags high speed 1 and PC control 0.
    b += text("1") + le(0) + le(1) + le(0) + le(0) + le(1) + le(0);
    const auto c = SequenceFile::decode(b, kTitle, 4);
    ASSERT_TRUE(c);
    // rows keeps the count read from the file, while cells is cut to 101 entries, the header plus
    // steps 1 to 100, so the two can differ.
    EXPECT_EQ(c->rows, 121);
    ASSERT_EQ(int(c->cells.size()), 101);
    ASSERT_FALSE(c->cells[100].isEmpty());
    EXPECT_EQ(c->cells[100][0], QStringLiteral("100"));
}

TEST(SequenceFile, WritesReadsBackAndReportsAFailedWriteWithTheSystemsText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.seq"));
    QString error;
    ASSERT_TRUE(SequenceFile::writeFile(path, sampleBytes(), &error));
    // value_or(QByteArray()) turns a failed read into an empty array that cannot equal the sample,
    // instead of dereferencing an empty optional.
    EXPECT_EQ(SequenceFile::readFile(path).value_or(QByteArray()), sampleBytes());
    // A folder that does not exist: the write fails with the system's text.
    EXPECT_FALSE(SequenceFile::writeFile(dir.filePath(QStringLiteral("no/such/a.seq")), sampleBytes(), &error));
    EXPECT_FALSE(error.isEmpty());
    // A file past the bound is not read.
    QFile big(dir.filePath(QStringLiteral("big.seq")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over kMaxFileBytes is the smallest file that readFile must refuse.
    big.write(QByteArray(SequenceFile::kMaxFileBytes + 1, 'x'));
    big.close();
    error.clear();
    EXPECT_FALSE(SequenceFile::readFile(big.fileName(), &error));
    // The size refusal must report tooLargeText, so the window can tell an oversized file from a
    // missing or unreadable one.
    EXPECT_EQ(error, SequenceFile::tooLargeText()) << "too large, not a foreign file";
    error.clear();
    EXPECT_FALSE(SequenceFile::readFile(dir.filePath(QStringLiteral("missing.seq")), &error));
    EXPECT_FALSE(error.isEmpty());
    // A missing file yields some non-empty system text that differs from the size message.
    EXPECT_NE(error, SequenceFile::tooLargeText());
}

// A save onto a file system without room: the write really fails, the
// failure comes back with the system's text (which the window shows) and the
// file saved before stays as it was. The child process paints nothing.
TEST(SequenceFile, AWriteOnAFullFileSystemFailsWithTheSystemsTextAndKeepsTheOldFile)
{
    // run calls the lambda with a folder path on a file system that fill can exhaust; the
    // assertions are made inside the lambda.
    FullFileSystem::run([](const QString &folder) {
        const QString path = folder + QStringLiteral("/a.seq");
        const auto before = SequenceFile::encode(sample());
        ASSERT_TRUE(before);
        QString error;
        ASSERT_TRUE(SequenceFile::writeFile(path, *before, &error)) << error.toStdString();
        // The first save happens before the folder is filled, so a valid old file exists when the
        // second save fails.
        ASSERT_TRUE(FullFileSystem::fill(folder));
        SequenceFile::Content changed = sample();
        changed.cycles = QStringLiteral("77");
        const auto after = SequenceFile::encode(changed);
        ASSERT_TRUE(after);
        EXPECT_FALSE(SequenceFile::writeFile(path, *after, &error));
        // The error must be exactly the C library's text for ENOSPC, decoded with the local 8-bit
        // codec.
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll().toHex(' '), before->toHex(' ')) << "the old file is kept";
        // Only the saved file and the filler may remain, so a failed write must not leave any
        // extra file in the folder.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"a.seq", "filler"})) << "no temporary file left";
    });
}

TEST(BrowsePaths, JoinsWithOneSlash)
{
    // join adds a slash only when the folder does not already end in one, so "/" and "/home/u/"
    // never produce a double slash.
    EXPECT_EQ(BrowsePaths::join(QStringLiteral("/"), QStringLiteral("a.seq")), QStringLiteral("/a.seq"));
    EXPECT_EQ(BrowsePaths::join(QStringLiteral("/home/u"), QStringLiteral("a.seq")), QStringLiteral("/home/u/a.seq"));
    EXPECT_EQ(BrowsePaths::join(QStringLiteral("/home/u/"), QStringLiteral("a")), QStringLiteral("/home/u/a"));
}

// Each case is a pattern, a file name and whether they must match.
TEST(BrowsePaths, PatternsMatchLikeTheFileList)
{
    struct Case
    {
        const char *pattern, *name;
        bool match;
    } cases[] = {
        {"*.*", "readme", true}, // a name without a dot
        {"*.*", "a.seq", true},
        {"*.*", ".hidden", true},
        {"*.seq", "a.seq", true},
        {"*.seq", "a.txt", false},
        {"ab*.*", "abc", true},  // the file-name box's text plus "*.*"
        {"ab*.*", "abc.seq", true},
        {"ab*.*", "xab", false},
        {"a?c", "abc", true},
        {"a?c", "abbc", false},
        {"*.txt;*.seq", "a.seq", true},
        {"", "a", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BrowsePaths::matches(QString::fromLatin1(c.pattern), QString::fromLatin1(c.name)), c.match)
            << c.pattern << " " << c.name;
}

// The drive box lists "/" and the volumes, and shows the drive of the folder
// it opens in; where the system lists no volume that holds the folder (a
// chroot, some containers: the folder's own root is no mount point there)
// it shows "/", never nothing.
TEST(BrowsePaths, TheDriveBoxShowsTheDriveOfTheFolderAndElseTheRoot)
{
    struct Case
    {
        const char *what;
        QStringList volumes;
        const char *folder;
        QStringList drives;
        const char *shown;
    } cases[] = {
        {"a chroot: only mounts inside it are listed", {"/proc", "/dev/pts"}, "/root/wt", {"/", "/proc", "/dev/pts"}, "/"},
        {"no volume listed at all", {}, "/home/u", {"/"}, "/"},
        {"the root volume", {"/", "/boot"}, "/home/u", {"/", "/boot"}, "/"},
        {"a volume holding the folder", {"/", "/home", "/home/u/mnt"}, "/home/u/x", {"/", "/home", "/home/u/mnt"}, "/home"},
        {"the deepest volume holding it", {"/", "/home", "/home/u/mnt"}, "/home/u/mnt/a", {"/", "/home", "/home/u/mnt"}, "/home/u/mnt"},
        {"the folder is the volume's root", {"/home", "/"}, "/home", {"/", "/home"}, "/home"},
        {"a name that only begins like a volume", {"/home"}, "/homework/a", {"/", "/home"}, "/"},
        {"a volume listed twice", {"/work", "/work", "/"}, "/work/x", {"/", "/work"}, "/work"},
        {"an empty root and a relative one are no drives", {"", "work"}, "/work/x", {"/"}, "/"},
    };
    // drives(volumes, limit) always puts "/" first, keeps each absolute volume once in the order
    // given, and drops empty and relative entries. driveOf then picks the deepest of these that
    // holds the folder at a path-component boundary, so "/homework/a" falls back to "/". For
    // example, "/home/u/mnt/a" gives "/home/u/mnt" rather than "/home".
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A limit of 100 is far above any case here, so nothing is cut off.
        const QStringList drives = BrowsePaths::drives(c.volumes, 100);
        EXPECT_EQ(drives, c.drives);
        EXPECT_EQ(BrowsePaths::driveOf(QString::fromLatin1(c.folder), drives), QString::fromLatin1(c.shown));
    }
    // However many volumes, the list is bounded and keeps the root first.
    QStringList many;
    for (int i = 0; i < 50; ++i)
        many << QStringLiteral("/m%1").arg(i);
    // Fifty volumes with a limit of 10 give "/" plus nine volumes, 10 entries in all.
    const QStringList bounded = BrowsePaths::drives(many, 10);
    EXPECT_EQ(bounded.size(), 10);
    EXPECT_EQ(bounded.front(), QStringLiteral("/"));
}

TEST(BrowsePaths, TheProbeSparesAFileOfItsName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seq"));
    // The user's file is named like the tested path plus an underscore, a name the probe must
    // leave alone.
    QFile user(path + u'_');
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("the user's own file");
    user.close();
    // canCreate must succeed here without overwriting the user's file or leaving a new file, as
    // the next checks confirm by content and by a count of 1 that includes hidden files.
    EXPECT_TRUE(BrowsePaths::canCreate(path));
    ASSERT_TRUE(user.open(QIODevice::ReadOnly));
    EXPECT_EQ(user.readAll(), QByteArray("the user's own file"));
    user.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no probe file left behind";

    EXPECT_TRUE(BrowsePaths::canCreate(dir.filePath(QStringLiteral("fresh"))));
    // After a successful probe for "fresh", no "fresh_" file is left behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("fresh_"))));
    // A path in a folder that does not exist cannot be created, and an empty path is refused
    // outright.
    EXPECT_FALSE(BrowsePaths::canCreate(dir.filePath(QStringLiteral("no/such/x"))));
    EXPECT_FALSE(BrowsePaths::canCreate(QString()));
}

} // namespace
