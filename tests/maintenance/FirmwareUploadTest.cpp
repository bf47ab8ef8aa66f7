#include "FirmwareUploadFixture.h"
#include "mainwindow/Form2.h"
#include "model/LinkModes.h"
#include "support/gui/WindowOpenings.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMouseEvent>

namespace {

using namespace firmware_test;

TEST_F(FirmwareUploadTest, ObjcopyFileGoesRecordByRecordAfterTheMarkAndTheReset)
{
    openFrom(WindowKind::Form2);
    const QString path = mainWindowFile(100);
    const QByteArray text = content(path);
    ASSERT_TRUE(text.endsWith(":00000001FF\r\n"));

    QStringList percents;
    int pumpsWhileShown = 0;
    QString caption, heading;
    EventPump::setHook([&] {
        if (auto *fw = qobject_cast<FWForm *>(find(WindowKind::FWForm))) {
            caption = fw->windowTitle();
            heading = fw->Label7->text();
            ++pumpsWhileShown;
            percents << fw->Label4->text();
        }
    });
    update(path);
    EventPump::setHook(nullptr);

    std::vector<QByteArray> expected{kMark, kReset};
    const auto records = recordReports(text);
    expected.insert(expected.end(), records.begin(), records.end());
    EXPECT_EQ(reports(), expected);
    EXPECT_EQ(records.size(), 7u); // 100 bytes: six of 16, one of 4; the end-of-file record stays
    EXPECT_EQ(bootRecords(), records);
    EXPECT_EQ(boot->resetsToBootLoader, 1);

    // Shown, file step, then two updates per record, each with events pumped.
    EXPECT_EQ(pumpsWhileShown, 2 + 2 * int(records.size()));
    const qsizetype lastMark = text.size() - qsizetype(strlen(":00000001FF\r\n")) + 1;
    const QString lastPercent = QString::number(qRound(100.0 * double(lastMark) / double(text.size()))) + u'%';
    EXPECT_EQ(percents.last(), lastPercent);
    EXPECT_EQ(caption, QStringLiteral("Zentriq  -  Update Firmware"));
    EXPECT_TRUE(heading.startsWith(QStringLiteral("Update Firmware: /"))) << heading.toStdString();
    EXPECT_TRUE(heading.endsWith(u'/' + QFileInfo(path).fileName())) << heading.toStdString();

    EXPECT_EQ(dialogs.texts(), QStringList{kSuccess});
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(state().FirmwareRecovery, 0);
    EXPECT_EQ(state().RestartInProgress, 0);
    ASSERT_NE(find(WindowKind::Form2), nullptr);
    EXPECT_NE(find(WindowKind::Form2), opener.data());
    EXPECT_EQ(find(WindowKind::FirmwareInfoForm), nullptr);
    EXPECT_EQ(find(WindowKind::FWForm), nullptr);
}

// The unit's boot loader runs the new firmware after the upload: by the time
// the windows are restarted the unit is back on the bus in its application,
// answers its serial number, and reports the new firmware.
TEST_F(FirmwareUploadTest, AfterTheUploadTheUnitAnswersWithItsNewFirmware)
{
    openFrom(WindowKind::Form2);
    update(mainWindowFile(100));
    ASSERT_EQ(dialogs.texts(), QStringList{kSuccess});
    // The unit is found again as the unit it was, and reports the new firmware.
    USB_Control usb;
    ASSERT_EQ(usb.Connect(unit().master().serialNumber), 1);
    EXPECT_EQ(boot->firmwareRuns, 1);
    EXPECT_FALSE(boot->inBootLoader());
    EXPECT_FALSE(unit().bootLoaderMode);
    int16_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
    QString doc;
    EXPECT_EQ(usb.GetExtFirmware(a0, a1, a2, a3, doc), 6);
    EXPECT_EQ(doc, QStringLiteral("B8"));
    QString list;
    usb.Get_Available_SN_List(list);
    EXPECT_EQ(list, unit().master().serialNumber);
    EXPECT_EQ(exits.count(), 0);
}

// The heading names the file whole: a path too long for the line is
// shortened in its middle, so the line fits and still ends with the file's own
// name; a short one stands as it is.
TEST_F(FirmwareUploadTest, HeadingShortensALongPathInItsMiddle_Deviation)
{
    const QString folder = dir.filePath(QStringLiteral("a folder with a rather long name ").repeated(4).trimmed());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString ownName = QStringLiteral("SolidState_QR_Firmware_C2.hex");
    const QString path = folder + u'/' + ownName;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(hexFile(2));
    }
    openFrom(WindowKind::Form2);
    QString heading, tip;
    int fits = -1, width = 0;
    EventPump::setHook([&] {
        if (auto *fw = qobject_cast<FWForm *>(find(WindowKind::FWForm))) {
            heading = fw->Label7->text();
            tip = fw->Label7->toolTip();
            fits = fw->Label7->fontMetrics().horizontalAdvance(heading);
            width = fw->Label7->width();
        }
    });
    update(path);
    EventPump::setHook(nullptr);
    ASSERT_EQ(dialogs.texts(), QStringList{kSuccess});
    EXPECT_LE(fits, width) << heading.toStdString();
    EXPECT_TRUE(heading.startsWith(QStringLiteral("Update Firmware: /"))) << heading.toStdString();
    EXPECT_TRUE(heading.endsWith(u'/' + ownName)) << heading.toStdString();
    EXPECT_TRUE(heading.contains(QChar(0x2026))) << heading.toStdString();
    EXPECT_EQ(tip, QStringLiteral("Update Firmware: ") + path);

    FWForm fw;
    fw.setHeading(QStringLiteral("/fw/x.hex"));
    EXPECT_EQ(fw.Label7->text(), QStringLiteral("Update Firmware: /fw/x.hex"));
}

// In the progress window (427 pixels wide) a path too long for the heading
// keeps the file's own name whole, up to its first letter, behind the folder
// shortened in its middle, also when the name takes more than half the line;
// only a name too long for the line by itself is shortened.
enum class NameLength { Ordinary, NearlyTheLine, LongerThanTheLine };

class HeadingTest : public ::testing::TestWithParam<NameLength>
{};

TEST_P(HeadingTest, FileNameStaysWholeAndOnlyTheFolderIsShortened_Deviation)
{
    FWForm fw;
    ASSERT_EQ(fw.width(), 427);
    const QFontMetrics fm = fw.Label7->fontMetrics();
    const int room = fw.Label7->contentsRect().width();
    const QString prefix = QStringLiteral("Update Firmware: ");
    const QString folder = QStringLiteral("/home/operator/firmware images/a folder with a rather long name/") +
                           QStringLiteral("and another level/");
    QString name = QStringLiteral("SolidState_QR_Firmware_good.hex");
    if (GetParam() == NameLength::NearlyTheLine) {
        // As long as fits beside the prefix and a shortened folder.
        while (fm.horizontalAdvance(prefix + QStringLiteral("/\u2026/g") + name) < room)
            name.insert(23, u'g');
        ASSERT_GT(fm.horizontalAdvance(name), room / 2);
    } else if (GetParam() == NameLength::LongerThanTheLine) {
        name = QStringLiteral("SolidState_QR_Firmware_") + QString(80, u'x') + QStringLiteral(".hex");
        ASSERT_GT(fm.horizontalAdvance(name), room);
    }
    const QString path = folder + name;
    fw.setHeading(path);
    const QString heading = fw.Label7->text();
    EXPECT_LE(fm.horizontalAdvance(heading), room) << heading.toStdString();
    EXPECT_EQ(fw.Label7->toolTip(), prefix + path);
    if (GetParam() == NameLength::LongerThanTheLine) {
        EXPECT_TRUE(heading.startsWith(prefix + QStringLiteral("\u2026/SolidState_"))) << heading.toStdString();
        EXPECT_TRUE(heading.endsWith(QStringLiteral("x.hex"))) << heading.toStdString();
        return;
    }
    EXPECT_TRUE(heading.endsWith(u'/' + name)) << heading.toStdString();
    const QString shownFolder = heading.mid(prefix.size()).chopped(name.size() + 1);
    EXPECT_TRUE(shownFolder.contains(QChar(0x2026))) << heading.toStdString();
    if (GetParam() == NameLength::Ordinary) { // room is left for both ends of the folder
        EXPECT_TRUE(shownFolder.startsWith(QStringLiteral("/home/")) && shownFolder.endsWith(QStringLiteral("level")))
            << heading.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Names, HeadingTest,
                         ::testing::Values(NameLength::Ordinary, NameLength::NearlyTheLine,
                                           NameLength::LongerThanTheLine),
                         [](const auto &info) {
                             switch (info.param) {
                             case NameLength::Ordinary: return std::string("OrdinaryName");
                             case NameLength::NearlyTheLine: return std::string("NameNearlyTheLine");
                             case NameLength::LongerThanTheLine: return std::string("NameLongerThanTheLine");
                             }
                             return std::string();
                         });

TEST_F(FirmwareUploadTest, BarIsFullAtSuccessWithThePercentageAsItLastStood)
{
    openFrom(WindowKind::Form2);
    QPointer<FWForm> fw;
    QString atSuccess;
    QRect bar, outline;
    EventPump::setHook([&] {
        if (!fw)
            fw = qobject_cast<FWForm *>(find(WindowKind::FWForm));
    });
    ScriptedDialogs spy;
    spy.onBox = [&] {
        if (fw) {
            atSuccess = fw->Label4->text();
            bar = fw->Label6->geometry();
            outline = fw->Label3->geometry();
        }
    };
    update(mainWindowFile(64));
    EventPump::setHook(nullptr);
    ASSERT_EQ(spy.texts(), QStringList{kSuccess});
    EXPECT_EQ(bar, outline);
    EXPECT_NE(atSuccess, QStringLiteral("100%"));
    EXPECT_TRUE(atSuccess.endsWith(u'%'));
}

TEST_F(FirmwareUploadTest, UnitComingBackUnderANewPathIsFoundAsTheFirstUnit)
{
    boot->newPathOnReturn = true;
    openFrom(WindowKind::Form2);
    const QString oldPath = firstDevice->path;
    const QString path = mainWindowFile(40);
    const int64_t t0 = time.nowMs();
    update(path);
    EXPECT_NE(boot->device().path, oldPath);
    EXPECT_EQ(bootRecords(), recordReports(content(path)));
    EXPECT_EQ(dialogs.texts(), QStringList{kSuccess});
    // 2000 ms after the reset, four tries of 2000 ms on the old path, one on the
    // new, 2000 ms before the message and 2000 ms for the restart.
    EXPECT_EQ(time.nowMs() - t0, 2000 + 4 * 2000 + 2000 + 2000 + 2000);
}

struct StatusCase
{
    const char *name;
    std::function<Answer(int)> script;
    size_t sent;      // records the boot loader received
    bool succeeds;
};

class UploadStatusTest : public FirmwareUploadTest, public ::testing::WithParamInterface<StatusCase>
{};

TEST_P(UploadStatusTest, StatusOfEachRecordDecides)
{
    const StatusCase &c = GetParam();
    openFrom(WindowKind::Form2);
    boot->script = c.script;
    update(mainWindowFile(100)); // seven records
    EXPECT_EQ(boot->records.size(), c.sent);
    if (c.succeeds) {
        EXPECT_EQ(dialogs.texts(), QStringList{kSuccess});
        EXPECT_EQ(exits.count(), 0);
    } else {
        EXPECT_EQ(dialogs.texts(), QStringList{kUpdateError});
        EXPECT_EQ(exits.count(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UploadStatusTest,
    ::testing::Values(
        StatusCase{"FinishedEarly", [](int i) { return i == 2 ? Answer::Finished : Answer::Ok; }, 3, true},
        StatusCase{"AnotherByte", [](int i) { return i == 3 ? Answer::Other : Answer::Ok; }, 4, false},
        StatusCase{"Silence", [](int i) { return i == 1 ? Answer::Silent : Answer::Ok; }, 2, false},
        StatusCase{"StrayReportFirst", [](int) { return Answer::StrayThenOk; }, 7, true},
        StatusCase{"EndlessNonEchoReports", [](int i) { return i == 0 ? Answer::EndlessStrays : Answer::Ok; }, 1,
                   false}),
    [](const auto &info) { return std::string(info.param.name); });

// Reports that echo nothing keep coming; the record still fails 3000 ms after it went out.
TEST_F(FirmwareUploadTest, EndlessNonEchoReportsFailAt3000ms)
{
    openFrom(WindowKind::Form2);
    boot->script = [](int) { return Answer::EndlessStrays; };
    update(mainWindowFile(16));
    ASSERT_EQ(boot->records.size(), 1u);
    int64_t sentAt = 0;
    {
        auto l = unit().lock();
        sentAt = unit().log.back().atMs;
    }
    EXPECT_EQ(time.nowMs() - sentAt, 3000);
    EXPECT_EQ(exits.count(), 1);
}

TEST_F(FirmwareUploadTest, RecoveryNeitherMarksNorResets)
{
    openFrom(WindowKind::StartForm, true);
    EXPECT_EQ(child<QLabel>(info, "Label7_2")->text(), QStringLiteral("Firmware Recovery"));
    const QString path = objcopyFile(50, QStringLiteral("any_name.HEX"));
    update(path);
    EXPECT_EQ(reports(), recordReports(content(path)));
    EXPECT_EQ(boot->resetsToBootLoader, 0);
    EXPECT_EQ(dialogs.texts(), QStringList{kSuccess});
    EXPECT_EQ(state().FirmwareRecovery, 0);
    EXPECT_NE(find(WindowKind::StartForm), nullptr);
}

TEST_F(FirmwareUploadTest, TwoUnitsNormalUploadGoesToTheMarkedUnitOnly)
{
    SimUnit &other = plugUnit(QStringLiteral("11401250002"), QStringLiteral("USB-1SP4T-A63"));
    openFrom(WindowKind::Form2);
    const QString path = mainWindowFile(40);
    update(path);
    EXPECT_EQ(bootRecords(), recordReports(content(path)));
    EXPECT_TRUE(reports(other).empty());
    EXPECT_EQ(dialogs.texts(), QStringList{kSuccess});
}

TEST_F(FirmwareUploadTest, TwoUnitsRecoveryRefusesAndTouchesNoUnit)
{
    SimUnit &other = plugUnit(QStringLiteral("11401250002"), QStringLiteral("USB-1SP4T-A63"));
    openFrom(WindowKind::StartForm, true);
    update(objcopyFile(40, QStringLiteral("x.hex")));
    EXPECT_TRUE(reports().empty());
    EXPECT_TRUE(reports(other).empty());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, kUnplug);
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(find(WindowKind::FWForm), nullptr);
    EXPECT_TRUE(info->isEnabled());
}

TEST_F(FirmwareUploadTest, TwoUnitsFallbackRefusesTheFirstUnit)
{
    SimUnit &other = plugUnit(QStringLiteral("11401250002"), QStringLiteral("USB-1SP4T-A63"));
    boot->newPathOnReturn = true;
    openFrom(WindowKind::Form2);
    update(mainWindowFile(40));
    EXPECT_TRUE(reports(other).empty());
    EXPECT_TRUE(boot->records.empty());
    EXPECT_EQ(dialogs.texts(), (QStringList{kUnplug, kConnectionError}));
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes.back().icon, Dialogs::Icon::Critical);
    EXPECT_EQ(exits.count(), 1);
}

// The mark counts as taken when the unit echoes its opcode within 3000 ms,
// whatever it hands back in byte 2; without the echo the update stops before
// the reset and takes the mark back, so the next reset does not start the
// boot loader. When the taking back goes unanswered too, the message says
// that the unit may start its boot loader at its next reset and how to bring
// it back then.
struct MarkCase
{
    const char *name;
    int answer;  // byte 2 of the echo; -1 the value written
    bool silent; // no echo at all
    bool late;   // the echo comes after 3000 ms
    bool taken;
    bool storedThenSilent = false; // the unit stores the mark and answers nothing more
};

const QString kMarkMayStay = kConnectionError +
    QStringLiteral("\n\nThe unit did not answer when the boot-loader mark was taken back: it may start its boot "
                   "loader at its next reset, and then does not work until it has new firmware. To bring it back "
                   "then, restart this program, click \"USB\" in the start window and answer \"Yes\" when it "
                   "offers to recover the firmware.");

class MarkAnswerTest : public FirmwareUploadTest, public ::testing::WithParamInterface<MarkCase>
{};

TEST_P(MarkAnswerTest, AnyEchoWithinTheWaitTakesTheMark_Deviation)
{
    const MarkCase &c = GetParam();
    openFrom(WindowKind::Form2);
    auto *timer = opener->findChild<QTimer *>(QStringLiteral("Timer1"));
    unit().knobs.eepromWriteAnswer = c.answer;
    unit().knobs.silent = c.silent;
    unit().knobs.lateAnswer = c.late;
    unit().knobs.silentFromEepromWrite = c.storedThenSilent;
    const QString path = mainWindowFile(40);
    update(path);
    if (c.taken) {
        std::vector<QByteArray> expected{kMark, kReset};
        const auto records = recordReports(content(path));
        expected.insert(expected.end(), records.begin(), records.end());
        EXPECT_EQ(reports(), expected);
        EXPECT_EQ(bootRecords(), records);
        EXPECT_EQ(boot->resetsToBootLoader, 1);
        EXPECT_EQ(dialogs.texts(), QStringList{kSuccess});
        EXPECT_EQ(exits.count(), 0);
        return;
    }
    EXPECT_EQ(reports(), (std::vector<QByteArray>{kMark, kUnmark}));
    EXPECT_EQ(unit().eepromLastByte == 'Y', c.storedThenSilent);
    EXPECT_EQ(unit().resets, 0);
    EXPECT_EQ(boot->resetsToBootLoader + boot->resetsToApplication, 0);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // Only a taking back that was answered leaves the unit surely unmarked.
    EXPECT_EQ(dialogs.boxes[0].text, c.silent || c.storedThenSilent ? kMarkMayStay : kConnectionError);
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(find(WindowKind::FWForm), nullptr);
    EXPECT_TRUE(info->isEnabled());
    EXPECT_TRUE(timer->isActive());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MarkAnswerTest,
    ::testing::Values(MarkCase{"EchoesTheValue", -1, false, false, true},
                      MarkCase{"AnswersOne", 1, false, false, true},
                      MarkCase{"AnswersZero", 0, false, false, true},
                      MarkCase{"NoEcho", -1, true, false, false},
                      MarkCase{"EchoAfterTheWait", -1, false, true, false},
                      MarkCase{"TakenUnansweredAndTheTakingBackToo", -1, false, false, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FirmwareUploadTest, UnconnectedFirmwareObjectStopsBeforeAnythingIsSent)
{
    hid.unplug(*firstDevice);
    openFrom(WindowKind::Form2);
    SimUnit &other = plugUnit(QStringLiteral("11401250002"), QStringLiteral("USB-1SP4T-A63"));
    update(mainWindowFile(40));
    EXPECT_TRUE(reports(other).empty());
    EXPECT_EQ(dialogs.texts(), QStringList{kConnectionError});
    EXPECT_EQ(exits.count(), 0);
}

struct BadFileCase
{
    const char *name;
    QByteArray text;
};

class MalformedFileTest : public FirmwareUploadTest, public ::testing::WithParamInterface<BadFileCase>
{};

TEST_P(MalformedFileTest, NothingAtAllIsSent)
{
    openFrom(WindowKind::Form2);
    auto *timer = opener->findChild<QTimer *>(QStringLiteral("Timer1"));
    update(writeFile(QStringLiteral("SolidState_QR_Firmware_bad.hex"), GetParam().text));
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Illegal Firmware HEX file")});
    EXPECT_EQ(find(WindowKind::FWForm), nullptr);
    EXPECT_TRUE(info->isEnabled());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(exits.count(), 0);
}

QByteArray semicolon(int chars) { return ';' + QByteArray(chars - 1, 'x'); }

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedFileTest,
    ::testing::Values(BadFileCase{"BadChecksum", hexRecord(0, 0, "abcd", 1) + eofRecord()},
                      BadFileCase{"OddDigitCount", ":0100000041BE0\r\n" + eofRecord()},
                      BadFileCase{"ByteCountMismatch", rawRecord({3, 0, 0, 0, 0x41, 0x41}) + eofRecord()},
                      BadFileCase{"Type06", hexRecord(6, 0, "a") + eofRecord()},
                      BadFileCase{"NoEndOfFileRecord", hexRecord(0, 0, "a") + hexRecord(0, 1, "b")},
                      BadFileCase{"SemicolonLineInPlaceOfTheEndOfFileRecord",
                                  hexRecord(0, 0, "a") + hexRecord(0, 1, "b") + semicolon(10) + "\r\n"},
                      BadFileCase{"DataAfterEndOfFile", hexFile(1) + hexRecord(0, 0, "a") + eofRecord()},
                      BadFileCase{"LeadingText", "firmware" + hexFile(1)},
                      BadFileCase{"CrOnlyLines", hexFile(2).replace("\r\n", "\r")},
                      BadFileCase{"RecordWithoutLineBreakBeforeTheLast", hexRecord(0, 0, "a").chopped(2) + eofRecord()},
                      BadFileCase{"Record64CharactersWithLineBreak", semicolon(64) + "\r\n" + eofRecord()},
                      BadFileCase{"Record64CharactersWithoutLineBreak", semicolon(64) + eofRecord()},
                      BadFileCase{"Empty", ""},
                      BadFileCase{"OneMarkOnly", ":"}),
    [](const auto &info) { return std::string(info.param.name); });

// A file made on Linux (LF line ends), or one whose last line has no line
// break, is taken as one with CR LF is: the same records go out, each as it
// stands in the file, and the update ends as usual.
struct LineEndCase
{
    const char *name;
    bool lf;         // LF in place of objcopy's CR LF
    bool finalBreak; // the last line ends in its line break
};

class LineEndTest : public FirmwareUploadTest, public ::testing::WithParamInterface<LineEndCase>
{};

TEST_P(LineEndTest, EveryRecordIsSentAsItStandsInTheFile)
{
    const LineEndCase &c = GetParam();
    openFrom(WindowKind::Form2);
    const QString path = mainWindowFile(100);
    const QByteArray crlf = content(path);
    const auto lineEnds = [&c](QByteArray t) { return c.lf ? t.replace("\r\n", "\n") : t; };
    QByteArray text = lineEnds(crlf);
    if (!c.finalBreak)
        text.chop(c.lf ? 1 : 2);
    writeFile(QFileInfo(path).fileName(), text);
    update(path);
    const std::vector<QByteArray> records = recordReports(text);
    ASSERT_EQ(records.size(), 7u); // as many as the CR LF file has: only the end-of-file record stays
    EXPECT_EQ(bootRecords(), records);
    std::vector<QByteArray> asCrLf;
    for (const FirmwareFile::Record &r : FirmwareFile::split(crlf).records)
        asCrLf.push_back(asBytes(FirmwareFile::reportOf(lineEnds(r.text))));
    EXPECT_EQ(records, asCrLf) << "the same records, each with the file's own line end";
    EXPECT_EQ(dialogs.texts(), QStringList{kSuccess});
    EXPECT_EQ(exits.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, LineEndTest,
                         ::testing::Values(LineEndCase{"CrLf", false, true}, LineEndCase{"Lf", true, true},
                                           LineEndCase{"LfWithoutFinalLineBreak", true, false},
                                           LineEndCase{"CrLfWithoutFinalLineBreak", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The 63-character records pass: with their line break a report carries the
// first 63 characters, without it the whole record.
TEST_F(FirmwareUploadTest, Records63CharactersLongAreSent)
{
    openFrom(WindowKind::Form2);
    const QByteArray with = semicolon(63) + "\r\n";
    const QByteArray within = semicolon(61) + "\r\n";
    const QString path = writeFile(QStringLiteral("SolidState_QR_Firmware_63.hex"), with + within + eofRecord());
    update(path);
    ASSERT_EQ(boot->records.size(), 2u);
    EXPECT_EQ(asBytes(boot->records[0]), asBytes(FirmwareFile::reportOf(with.left(63))));
    EXPECT_EQ(asBytes(boot->records[1]), asBytes(FirmwareFile::reportOf(within)));
    EXPECT_EQ(dialogs.texts(), QStringList{kSuccess});
}

TEST_F(FirmwareUploadTest, MissingFileIsAnIllegalFileName)
{
    openFrom(WindowKind::Form2);
    update(dir.filePath(QStringLiteral("SolidState_QR_Firmware_none.hex")));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Illegal File Name")});
    EXPECT_TRUE(reports().empty());
}

TEST_F(FirmwareUploadTest, NameRuleRefusalTouchesNothing)
{
    openFrom(WindowKind::Form2);
    update(objcopyFile(16, QStringLiteral("SolidState_Unit_Firmware_1.hex")));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Illegal Firmware file")});
    EXPECT_TRUE(reports().empty());
    EXPECT_TRUE(info->isEnabled());
}

TEST_F(FirmwareUploadTest, CancelledDialogDoesNothing)
{
    openFrom(WindowKind::Form2);
    update(QString());
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].title, QStringLiteral("Select .hex File"));
    EXPECT_EQ(chooser.asked[0].fileName, QStringLiteral("*.hex"));
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(state().SelectedFile.isEmpty());
}

struct RestartCase
{
    const char *name;
    WindowKind opener;
    bool recovery;
    bool openerClosedFirst; // a single-switch window that closed itself before the firmware window opened
    const char *file;
};

class RestartTest : public FirmwareUploadTest, public ::testing::WithParamInterface<RestartCase>
{};

TEST_P(RestartTest, OpenerStartsAnewAndTheProgramGoesOn)
{
    const RestartCase &c = GetParam();
    state().TransportMode = TransportModes::Usb;
    state().Form2InUse = c.opener == WindowKind::Form2 ? -1 : 0;
    if (c.recovery) {
        boot->startInBootLoader();
        state().FirmwareRecovery = -1;
    }
    opener = open(c.opener);
    state().setOpener(opener, c.opener);
    if (c.openerClosedFirst)
        WindowHost::get().unload(opener);
    info = open(WindowKind::FirmwareInfoForm);
    WindowOpenings openings;
    update(objcopyFile(40, QString::fromLatin1(c.file)));
    EXPECT_EQ(dialogs.texts(), QStringList{kSuccess});
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(state().FirmwareRecovery, 0);
    EXPECT_EQ(state().RestartInProgress, 0);
    ASSERT_FALSE(openings.all().empty());
    EXPECT_EQ(openings.all().back().kind, c.opener);
    QWidget *again = find(c.opener);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, opener.data());
    EXPECT_TRUE(again->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Openers, RestartTest,
    ::testing::Values(
        RestartCase{"MainWindow", WindowKind::Form2, false, false, "SolidState_KT-305_Firmware_1.hex"},
        RestartCase{"MainWindowRecovery", WindowKind::Form2, true, false, "whatever.hex"},
        RestartCase{"StartWindowRecovery", WindowKind::StartForm, true, false, "whatever.hex"},
        RestartCase{"SingleSwitchWindow", WindowKind::TestForm_1to4, false, false, "SolidState_Unit_Firmware_3.hex"},
        RestartCase{"SingleSwitchWindowRecovery", WindowKind::TestForm_1to2, true, true, "whatever.hex"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FirmwareUploadTest, SingleSwitchOpenerLosesItsPollTimer)
{
    openFrom(WindowKind::TestForm_1to4);
    auto *timer = opener->findChild<QTimer *>(QStringLiteral("PSTimer"));
    bool activeDuringUpload = true;
    EventPump::setHook([&] {
        if (find(WindowKind::FWForm) && opener)
            activeDuringUpload = activeDuringUpload && timer->isActive();
    });
    update(objcopyFile(40, QStringLiteral("SolidState_Unit_Firmware_3.hex")));
    EventPump::setHook(nullptr);
    EXPECT_FALSE(activeDuringUpload);
    EXPECT_EQ(dialogs.texts(), QStringList{kSuccess});
}

TEST_F(FirmwareUploadTest, DemoModeShowsTheMainWindowModelAndOffersNoUpdate)
{
    state().DemoMode = -1;
    opener = open(WindowKind::Form2);
    state().setOpener(opener, WindowKind::Form2);
    info = open(WindowKind::FirmwareInfoForm);
    EXPECT_EQ(child<QLabel>(info, "Label7_2")->text(), QStringLiteral("Model: USB-2SP2T-DCH"));
    EXPECT_EQ(child<QLabel>(info, "Label7_1")->text(), QStringLiteral("Demo Mode"));
    EXPECT_FALSE(child<QAbstractButton>(info, "Command1")->isEnabled());
}

TEST_F(FirmwareUploadTest, LoadShowsModelAndFirmwareAndCloseEnablesTheOpener)
{
    unit().idByte = 0;
    openFrom(WindowKind::Form2);
    EXPECT_EQ(child<QLabel>(info, "Label7_2")->text(), QStringLiteral("Model: USB-1SP4T-A63"));
    EXPECT_EQ(child<QLabel>(info, "Label7_1")->text(), QStringLiteral("Firmware: B7"));
    EXPECT_EQ(info->windowTitle(), QStringLiteral("Firmware - Info."));
    EXPECT_FALSE(opener->isEnabled());
    click(info, "Command2");
    EXPECT_TRUE(opener->isEnabled());
}

// --- the hand-over to the external updater ---

class UpdaterTest : public FirmwareUploadTest
{
protected:
    USB_Control m1;
    QString programFolder;

    void SetUp() override
    {
        FirmwareUploadTest::SetUp();
        unit().idByte = 122;
        ASSERT_EQ(m1.Connect(), 1);
        // The main control window's stand-in hands the firmware window this connected object.
        App::instance().setWindowFactory(WindowKind::Form2, [this] { return new StandInMainWindow(&m1); });
        programFolder = dir.filePath(QStringLiteral("my $(prog) dir"));
        ASSERT_TRUE(QDir().mkpath(programFolder));
        launcher.programFile = programFolder + QStringLiteral("/switchcontrol");
    }
    void TearDown() override
    {
        m1.Disconnect();
        FirmwareUploadTest::TearDown();
    }
    QString updater() const { return programFolder + QStringLiteral("/UpgradeFirmware.exe"); }
    // After an updater that did not start: the next try, with an updater
    // that starts, goes straight to it with the same arguments and no reset.
    void secondTryReachesTheUpdaterWithoutAReset(const QString &path)
    {
        launcher.succeeds = true;
        dialogs.boxes.clear();
        forget();
        update(path);
        EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.texts().join(u'|').toStdString();
        ASSERT_EQ(launcher.calls.size(), 2u);
        EXPECT_EQ(launcher.calls[1].program, updater());
        EXPECT_EQ(launcher.calls[1].arguments, launcher.calls[0].arguments);
        EXPECT_EQ(bootLoaderResets(), 0);
    }
    void makeUpdater(bool executable)
    {
        QFile f(updater());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/true\n");
        f.close();
        f.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                    : QFile::ReadOwner | QFile::WriteOwner);
    }
    QString firmwareFile()
    {
        const QString folder = dir.filePath(QStringLiteral("fw $HOME `x`"));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/SolidState_QR_32_Firmware_7.hex");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(hexFile(2));
        return path;
    }
    int bootLoaderResets()
    {
        const auto all = reports();
        return int(std::count(all.begin(), all.end(), reportBytes({HidProtocol::Reset, 0x52, 0x53, 0x54, 0x42})));
    }
};

TEST_F(UpdaterTest, OneArgumentWithTheLiteralBackslashAndNoShell)
{
    makeUpdater(true);
    openFrom(WindowKind::Form2);
    const QString path = firmwareFile();
    update(path);
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].program, updater());
    EXPECT_EQ(launcher.calls[0].arguments,
              QStringList{QStringLiteral("FILE$?") + path + QStringLiteral("GUI$?") + programFolder +
                          QStringLiteral("\\switchcontrol")});
    EXPECT_EQ(bootLoaderResets(), 1);
    EXPECT_EQ(exits.count(), 1);
}

TEST_F(UpdaterTest, MissingUpdaterLeavesTheUnitUntouched)
{
    openFrom(WindowKind::Form2);
    update(firmwareFile());
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_EQ(bootLoaderResets(), 0);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].text.contains(updater()));
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(info->isEnabled());
}

TEST_F(UpdaterTest, NonExecutableUpdaterLeavesTheUnitUntouched)
{
    makeUpdater(false);
    openFrom(WindowKind::Form2);
    update(firmwareFile());
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_EQ(bootLoaderResets(), 0);
    EXPECT_EQ(exits.count(), 0);
}

// An updater that passes the checks but cannot be started (a file the system
// cannot run) fails after the reset: the message says the unit is in its boot
// loader and how to bring it back, and the next try, which can no longer read
// the unit's firmware, goes to the updater again without another reset.
TEST_F(UpdaterTest, UpdaterThatFailsToStartLeavesTheUnitInItsBootLoaderAndIsTriedAgain_Deviation)
{
    makeUpdater(true);
    launcher.succeeds = false;
    openFrom(WindowKind::Form2);
    const QString path = firmwareFile();
    update(path);
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(bootLoaderResets(), 1);
    EXPECT_TRUE(boot->inBootLoader());
    EXPECT_TRUE(unit().bootLoaderMode);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    const QString text = dialogs.boxes[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The firmware updater cannot be started:\n") + updater())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("The unit is now in its boot loader"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("click \"USB\" in the start window and answer \"Yes\" when it offers "
                                             "to recover the firmware")))
        << text.toStdString();
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Critical);
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(info->isEnabled());

    secondTryReachesTheUpdaterWithoutAReset(path);
    EXPECT_TRUE(boot->inBootLoader());
    EXPECT_EQ(exits.count(), 1);
}

// The unit left in its boot loader by an updater that did not start stays
// known as such when the firmware window is closed: the window opened anew
// shows the firmware the unit had, and its next try goes to the updater
// without another reset.
TEST_F(UpdaterTest, UnitLeftInItsBootLoaderIsKnownToAFirmwareWindowOpenedAnew_Deviation)
{
    makeUpdater(true);
    launcher.succeeds = false;
    openFrom(WindowKind::Form2);
    const QString path = firmwareFile();
    update(path);
    ASSERT_EQ(bootLoaderResets(), 1);
    ASSERT_TRUE(boot->inBootLoader());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    ASSERT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("The unit is now in its boot loader")));
    click(info, "Command2"); // "Exit"
    ASSERT_EQ(find(WindowKind::FirmwareInfoForm), nullptr);
    EXPECT_TRUE(opener->isEnabled());

    time.advance(boot->backAfterMs); // the boot loader is on the bus: the window opens it, and it answers nothing
    opener->setEnabled(false);       // as its "(fw)" label does
    info = open(WindowKind::FirmwareInfoForm);
    ASSERT_TRUE(WindowHost::get().USB_FW().hid().isOpen());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(child<QLabel>(info, "Label7_1")->text(), QStringLiteral("Firmware: B7-ID122 - in boot loader"));
    secondTryReachesTheUpdaterWithoutAReset(path);
    EXPECT_EQ(exits.count(), 1);
}

TEST_F(FirmwareUploadTest, CountedProductAttachedRefusesTheUpdate)
{
    openFrom(WindowKind::Form2);
    hid.plugDevice(kUnitVendorId, kCountedProductId);
    update(mainWindowFile(16));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, kUnplug);
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Information);
    EXPECT_TRUE(chooser.asked.empty());
}

} // namespace

namespace {

// The real main control window: its own USB object, connected by its load,
// tells the firmware window that the unit takes the external updater.
TEST_F(UpdaterTest, MainWindowsOwnUsbObjectChoosesTheUpdater)
{
    makeUpdater(true);
    state().TransportMode = TransportModes::Usb;
    state().MasterSN = unit().master().serialNumber;
    state().DeviceSN = unit().master().serialNumber;
    App::instance().setWindowFactory(WindowKind::Form2, [] { return new Form2(WindowHost::get()); });
    auto *f2 = qobject_cast<Form2 *>(open(WindowKind::Form2));
    ASSERT_NE(f2, nullptr);
    child<QTimer>(f2, "Timer1")->stop();
    QWidget *fw = child(f2, "LabelFW");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(fw, &press);
    QCoreApplication::sendEvent(fw, &release);
    info = find(WindowKind::FirmwareInfoForm);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(f2->isEnabled());
    dialogs.boxes.clear();
    update(firmwareFile());
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].program, updater());
    EXPECT_EQ(exits.count(), 1);
}

} // namespace
