#include "FirmwareUploadFixture.h"
#include "maintenance/FirmwareUpdate.h"
#include "mainwindow/Form2.h"
#include "model/LinkModes.h"
#include "support/gui/WindowOpenings.h"

#include <QObject>

namespace {

using namespace firmware_test;

// What the update reports, in order.
class RecordingProgress : public QObject, public FirmwareUpdate::Progress
{
public:
    QStringList events;
    void started() override { events << QStringLiteral("started"); }
    void advanced(qsizetype k, qsizetype length) override
    {
        events << QStringLiteral("%1/%2").arg(k).arg(length);
    }
    void completed() override { events << QStringLiteral("completed"); }
    void ended() override { events << QStringLiteral("ended"); }
};

// The steps run without any progress window: the progress goes to whatever
// implements the interface, two reports per record.
TEST_F(FirmwareUploadTest, UpdateRunsWithoutTheProgressWindow)
{
    state().TransportMode = TransportModes::Usb;
    state().Form2InUse = -1;
    opener = open(WindowKind::Form2);
    ASSERT_EQ(WindowHost::get().USB_FW().Connect(), 1);
    forget();
    const QByteArray text = hexFile(3);
    const std::optional<FirmwareFile> file = FirmwareFile::check(text);
    ASSERT_TRUE(file);

    RecordingProgress progress;
    FirmwareUpdate update(WindowHost::get(), *file, WindowKind::Form2);
    update.setProgress(&progress, &progress);
    WindowOpenings openings;
    EXPECT_EQ(update.run(), FirmwareUpdate::Outcome::Updated);

    QStringList expected{QStringLiteral("started")};
    for (const auto &r : file->records())
        expected << QStringLiteral("%1/%2").arg(r.endPos).arg(text.size())
                 << QStringLiteral("%1/%2").arg(r.endPos).arg(text.size());
    expected << QStringLiteral("completed") << QStringLiteral("ended");
    EXPECT_EQ(progress.events, expected);
    EXPECT_EQ(bootRecords(), recordReports(text));
    EXPECT_EQ(dialogs.texts(), QStringList{kSuccess});
    ASSERT_FALSE(openings.all().empty());
    EXPECT_EQ(openings.all().back().kind, WindowKind::Form2);
    EXPECT_NE(find(WindowKind::Form2), opener.data());
}

// The progress window going away in the middle of the upload stops neither
// the upload nor the restart.
TEST_F(FirmwareUploadTest, ProgressWindowGoneInTheMiddleLeavesTheUploadGoing)
{
    openFrom(WindowKind::Form2);
    const QString path = mainWindowFile(100); // seven records
    bool deleted = false;
    EventPump::setHook([&] {
        if (boot->records.size() == 2 && !deleted)
            if (QWidget *fw = find(WindowKind::FWForm)) {
                deleted = true;
                delete fw;
            }
    });
    update(path);
    EventPump::setHook(nullptr);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(bootRecords(), recordReports(content(path)));
    EXPECT_EQ(dialogs.texts(), QStringList{kSuccess});
    EXPECT_EQ(exits.count(), 0);
    ASSERT_NE(find(WindowKind::Form2), nullptr);
    EXPECT_NE(find(WindowKind::Form2), opener.data());
}

// The opener says its kind, and that kind is started anew, whatever the
// window's class or object name; a window that did not say it is not guessed
// at: the update is refused before anything reaches the unit.
TEST_F(FirmwareUploadTest, OpenerIsStartedAnewAsTheKindItSaid)
{
    state().TransportMode = TransportModes::Usb;
    QPointer<QWidget> w = new StandInSwitchWindow(WindowKind::TestForm_1to4);
    w->setObjectName(QStringLiteral("NewSwitchWindow"));
    state().setOpener(w, WindowKind::TestForm_1to4);
    w->setEnabled(false);
    info = open(WindowKind::FirmwareInfoForm);
    WindowOpenings openings;
    update(objcopyFile(40, QStringLiteral("SolidState_Unit_Firmware_3.hex")));
    EXPECT_EQ(dialogs.texts(), QStringList{kSuccess});
    EXPECT_EQ(boot->records.size(), 3u);
    ASSERT_FALSE(openings.all().empty());
    EXPECT_EQ(openings.all().back().kind, WindowKind::TestForm_1to4);
    EXPECT_NE(find(WindowKind::TestForm_1to4), nullptr);
    delete w.data();
}

TEST_F(FirmwareUploadTest, OpenerThatDidNotSayItsKindIsRefused_Deviation)
{
    state().TransportMode = TransportModes::Usb;
    QPointer<QWidget> w = new StandInSwitchWindow(WindowKind::TestForm_1to4);
    state().OpenerForm = w;
    info = open(WindowKind::FirmwareInfoForm);
    forget();
    update(objcopyFile(40, QStringLiteral("SolidState_Unit_Firmware_3.hex")));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("The window that opened the firmware window cannot be "
                                                          "started again after the update: nothing was sent to the unit.")});
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(find(WindowKind::FWForm), nullptr);
    EXPECT_TRUE(info->isEnabled());
    EXPECT_EQ(exits.count(), 0);
    delete w.data();
}

// A recovery begun from the main control window's load: the window stays
// enabled beside the firmware window, and its heartbeat may be running (it
// starts it again after its sequence window). The upload stops it: no tick
// between two records reaches the boot loader.
TEST_F(FirmwareUploadTest, MainWindowHeartbeatIsStoppedDuringARecoveryFromItsLoad)
{
    boot->startInBootLoader();
    state().TransportMode = TransportModes::Usb;
    state().MasterSN = unit().master().serialNumber;
    App::instance().setWindowFactory(WindowKind::Form2, [] { return new Form2(WindowHost::get()); });
    dialogs.answer(Dialogs::Answer::Yes); // recover the damaged firmware
    QPointer<Form2> f2 = qobject_cast<Form2 *>(open(WindowKind::Form2));
    ASSERT_NE(f2, nullptr);
    info = find(WindowKind::FirmwareInfoForm);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(state().FirmwareRecovery, 0);
    child<QTimer>(f2, "Timer1")->start();
    dialogs.boxes.clear();
    forget();

    const QString path = objcopyFile(60, QStringLiteral("any.hex")); // four records
    const size_t records = recordReports(content(path)).size();
    boot->script = [records](int i) { return size_t(i) + 1 == records ? Answer::Finished : Answer::Ok; };
    int ticks = 0;
    bool activeDuringUpload = false;
    std::vector<QByteArray> sentDuringUpload;
    EventPump::setHook([&] {
        if (!find(WindowKind::FWForm) || !f2 || f2 != find(WindowKind::Form2))
            return;
        sentDuringUpload = reports();
        // Fake time: a running heartbeat's tick is delivered here, as it would be between two records.
        if (child<QTimer>(f2, "Timer1")->isActive()) {
            activeDuringUpload = true;
            ++ticks;
            QMetaObject::invokeMethod(child<QTimer>(f2, "Timer1"), "timeout", Qt::DirectConnection);
        }
    });
    update(path);
    EventPump::setHook(nullptr);
    EXPECT_FALSE(activeDuringUpload);
    EXPECT_EQ(ticks, 0);
    // Up to the last record's progress the unit received the records and
    // nothing else (the restarted window then reads the unit as at its load).
    EXPECT_EQ(sentDuringUpload, recordReports(content(path)));
    EXPECT_EQ(bootRecords(), recordReports(content(path)));
    EXPECT_EQ(dialogs.texts().value(0), kSuccess);
    EXPECT_EQ(exits.count(), 0);
}

} // namespace
