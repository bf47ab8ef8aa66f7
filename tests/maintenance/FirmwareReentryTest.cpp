#include "FirmwareUploadFixture.h"
#include "mainwindow/Form2.h"
#include "support/gui/PlatformInput.h"
#include "model/LinkModes.h"

#include <QWindow>

namespace {

using namespace firmware_test;

// The main control window, loaded on the rig's unit, opens the firmware
// window through its "(fw)" label, as a user does: it disables itself and is
// the opener.
class FirmwareReentryTest : public FirmwareUploadTest
{
protected:
    QPointer<Form2> f2;

    void openFromMainWindow()
    {
        state().TransportMode = TransportModes::Usb;
        state().MasterSN = unit().master().serialNumber;
        state().DeviceSN = unit().master().serialNumber;
        App::instance().setWindowFactory(WindowKind::Form2, [] { return new Form2(WindowHost::get()); });
        f2 = qobject_cast<Form2 *>(open(WindowKind::Form2));
        ASSERT_NE(f2, nullptr);
        ASSERT_TRUE(waitFor([&] { return f2->windowHandle() && f2->windowHandle()->isExposed(); }));
        PlatformInput::click(child(f2, "LabelFW"));
        PlatformInput::flush();
        info = find(WindowKind::FirmwareInfoForm);
        ASSERT_NE(info, nullptr);
        ASSERT_FALSE(f2->isEnabled());
        opener = f2.data();
        dialogs.boxes.clear();
        forget();
    }
    // The boot loader finishes with the last record and the application comes
    // back, so the restarted main control window finds the unit as at its load.
    void finishWithRecord(size_t count)
    {
        boot->script = [count](int i) { return size_t(i) + 1 == count ? Answer::Finished : Answer::Ok; };
    }
};

enum class Closed { ProgressWindow, FirmwareWindow, MainWindow };

struct CloseCase
{
    const char *name;
    Closed window;
};

class CloseInTheUploadTest : public FirmwareReentryTest, public ::testing::WithParamInterface<CloseCase>
{};

// The window system's close (Alt+F4) of a window in the middle of the upload
// waits for the upload: it runs to its end with every record, the progress
// window stays up, the main control window stays disabled, and the program
// goes on with the main control window started anew.
TEST_P(CloseInTheUploadTest, WaitsForTheUploadToEnd)
{
    openFromMainWindow();
    const QString path = mainWindowFile(100); // seven records
    const auto records = recordReports(content(path));
    finishWithRecord(records.size());
    bool injected = false;
    bool progressShown = true, mainWindowDisabled = true;
    EventPump::setHook([&] {
        QWidget *fw = find(WindowKind::FWForm);
        const size_t sent = boot->records.size();
        if (fw && sent == 2 && !injected) {
            injected = true;
            QWidget *target = GetParam().window == Closed::ProgressWindow   ? fw
                              : GetParam().window == Closed::FirmwareWindow ? info.data()
                                                                            : f2.data();
            PlatformInput::close(target);
        }
        EventPump::pumpHeld();
        if (sent >= 2 && sent < records.size()) {
            progressShown = progressShown && fw && fw->isVisible() && find(WindowKind::FWForm) == fw;
            mainWindowDisabled = mainWindowDisabled && f2 && !f2->isEnabled();
        }
    });
    update(path);
    EventPump::setHook(nullptr);
    PlatformInput::flush();

    EXPECT_TRUE(injected);
    EXPECT_EQ(bootRecords(), records);
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(mainWindowDisabled);
    EXPECT_EQ(dialogs.texts(), QStringList{kSuccess});
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(state().RestartInProgress, 0);
    QWidget *again = find(WindowKind::Form2);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, static_cast<QWidget *>(f2.data()));
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(find(WindowKind::FirmwareInfoForm), nullptr);
    EXPECT_EQ(find(WindowKind::FWForm), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseInTheUploadTest,
                         ::testing::Values(CloseCase{"ProgressWindow", Closed::ProgressWindow},
                                           CloseCase{"FirmwareWindowWithTheMainWindowDisabled", Closed::FirmwareWindow},
                                           CloseCase{"MainWindow", Closed::MainWindow}),
                         [](const auto &info) { return std::string(info.param.name); });

// The progress window refuses a close while the update runs: a close that
// reaches it from the event loop of the success message (which delivers the
// input held meanwhile) leaves it up; once the update has ended it closes.
TEST_F(FirmwareReentryTest, ProgressWindowRefusesACloseWhileTheUpdateRuns)
{
    openFromMainWindow();
    QPointer<QWidget> fw;
    bool upAfterClose = false;
    ScriptedDialogs spy;
    spy.onBox = [&] {
        fw = find(WindowKind::FWForm);
        if (!fw)
            return;
        PlatformInput::close(fw);
        PlatformInput::flush(); // what the box's own event loop does
        upAfterClose = fw && fw->isVisible() && find(WindowKind::FWForm) == fw;
    };
    const QString path = mainWindowFile(40);
    finishWithRecord(recordReports(content(path)).size());
    update(path);
    ASSERT_EQ(spy.texts(), QStringList{kSuccess});
    EXPECT_TRUE(upAfterClose);
    EXPECT_EQ(exits.count(), 0);

    // Not in an update, it closes.
    auto *idle = qobject_cast<FWForm *>(open(WindowKind::FWForm));
    ASSERT_NE(idle, nullptr);
    QPointer<QWidget> alive(idle);
    ASSERT_TRUE(waitFor([&] { return idle->windowHandle() && idle->windowHandle()->isExposed(); }));
    PlatformInput::close(idle);
    PlatformInput::flush();
    EXPECT_TRUE(!alive || !alive->isVisible());
}

} // namespace
