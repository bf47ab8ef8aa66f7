#include "maintenance/FirmwareInfoForm.h"

#include "devicelink/USB_Control.h"
#include "host/Links.h"
#include "host/MainWindowView.h"
#include "host/WindowHost.h"
#include "maintenance/FWForm.h"
#include "maintenance/FirmwareFile.h"
#include "maintenance/FirmwareUpdate.h"
#include "maintenance/FirmwareNameRules.h"
#include "maintenance/UpdaterCommand.h"
#include "platform/gui/WaitCursor.h"
#include "platform/Dialogs.h"
#include "platform/ProcessLauncher.h"
#include "platform/Sleeper.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FileChooser.h"
#include "platform/gui/Twips.h"
#include "platform/gui/WindowPlacement.h"
#include "platform/gui/SharedPalette.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {
const QString kUpdaterNotStarted = QStringLiteral("The firmware updater cannot be started:\n");
const QString kLeftInBootLoader =
    QStringLiteral("The unit is now in its boot loader and does not work until it has new firmware. Try the update "
                   "again once the updater can be started, or bring the unit back with the firmware recovery: ") +
    FirmwareUpdate::recoveryHowTo() + QLatin1Char('.');
const QString kNoWindowToReturnTo = QStringLiteral(
    "The window that opened the firmware window cannot be started again after the update: nothing was sent to the unit.");

// The main control window's own USB object, through which the update button
// counts the attached devices, reads the firmware and resets the unit into its
// boot loader; without a main window loaded, an object no one has connected
// (what the main window's object is until it first connects).
USB_Control &mainWindowUsb(WindowHost &host)
{
    if (MainWindowView *main = host.mainWindow())
        return main->usb();
    static USB_Control unconnected;
    return unconnected;
}
} // namespace

void FirmwareInfoForm::say(const QString &text, Dialogs::Icon icon)
{
    host_.dialogs().message(text, Dialogs::Buttons::Ok, icon);
}

FirmwareInfoForm::FirmwareInfoForm(WindowHost &host, QWidget *parent) : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("FirmwareInfoForm"));
    setWindowTitle(QStringLiteral("Firmware - Info."));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(tw(5430), tw(4230));
    SharedPalette::setBackground(this, bgr(0x00E0E0E0));

    Label7[2] = plainLabel(this, "Label7_2", QStringLiteral("Model"), 240, 240, 4935, 315);
    Label7[1] = plainLabel(this, "Label7_1", QStringLiteral("Firmware:"), 240, 600, 4935, 315);
    Label7[0] = plainLabel(this, "Label7_0", QStringLiteral("Latest Firmware Avaliable for This Model:"), 240, 960,
                           4935, 315);
    Label7[3] = plainLabel(this, "Label7_3", QStringLiteral("SN"), 240, 1320, 4935, 315);
    Label7[4] = plainLabel(this, "Label7_4", QStringLiteral("Firmware:"), 240, 1320, 4935, 315);
    Label7[0]->hide();
    Label7[3]->hide();
    Label7[4]->hide();
    Label2 = plainLabel(this, "Label2",
                        QStringLiteral("Note: The firmware update process has the potential to render the device "
                                       "inoperable in the event of a communication faliure. Update should only be "
                                       "carried out with a stable PC and USB connection and in-line with Zentriq "
                                       "recommendations. For help see www.zentriq.example or write to "
                                       "support@zentriq.example."),
                        240, 1680, 4935, 1455);
    Label2->setWordWrap(true);
    Label1 = plainLabel(this, "Label1",
                        QStringLiteral("Note: It is strongly recommended to update firmware only when using a UPS "
                                       "for the PC and the device."),
                        240, 1680, 4935, 615);
    Label1->hide();
    Command1 = placed(new QPushButton(QStringLiteral("Update Firmware"), this), "Command1", 240, 3240, 2400, 495);
    Command1->setToolTip(QStringLiteral("Click to change status"));
    Command2 = placed(new QPushButton(QStringLiteral("Exit"), this), "Command2", 2775, 3240, 2400, 495);
    Command2->setToolTip(QStringLiteral("Click to change status"));

    connect(Command1, &QPushButton::clicked, this, &FirmwareInfoForm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    load();
}

void FirmwareInfoForm::load()
{
    const AppState &s = host_.state();
    // As the opener said it: a single-switch window that opens this one for a
    // recovery has already closed itself, so no longer counts as loaded.
    opener_ = s.openerKind();
    WindowPlacement::place(this);

    if (Links::inDemo(s, Links::Demo::Mode)) {
        Command1->setEnabled(false);
        const MainWindowView *form2 = host_.mainWindow();
        const QString model = form2 ? form2->masterModelName() : QString();
        Label7[2]->setText(QStringLiteral("Model: ") + model);
        Label7[1]->setText(QStringLiteral("Demo Mode"));
        return;
    }

    USB_Control &usb = host_.USB_FW();
    usb.Connect(QString());
    if (s.FirmwareRecovery) {
        Label7[2]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        QFont f = Label7[2]->font();
        f.setUnderline(true);
        Label7[2]->setFont(f);
        Label7[2]->setText(QStringLiteral("Firmware Recovery"));
        Label7[1]->hide();
        Label7[3]->hide();
        Command1->setEnabled(true);
        return;
    }
    QString model;
    usb.Read_ModelName(model);
    if (!model.isEmpty())
        Label7[2]->setText(QStringLiteral("Model: ") + model);
    ShowFirmwareVersion();
}

void FirmwareInfoForm::ShowFirmwareVersion()
{
    int16_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
    QString doc;
    host_.USB_FW().GetExtFirmware(a0, a1, a2, a3, doc);
    // An unanswered query leaves the text's characters zero: nothing to show.
    doc.remove(QChar(0));
    // A unit this run left in its boot loader answers nothing: it shows the
    // firmware it had, and where it is.
    const std::optional<QString> &before = host_.state().FirmwareBeforeBootLoader;
    if (doc.isEmpty() && before)
        doc = *before + QStringLiteral(" - in boot loader");
    Label7[1]->setText(QStringLiteral("Firmware: ") + doc);
    Label7[4]->setText(QString()); // the latest-firmware lookup finds nothing
}

void FirmwareInfoForm::Command1_Click()
{
    AppState &s = host_.state();
    if (Links::inDemo(s, Links::Demo::Mode)) {
        Command1->setEnabled(false);
        return;
    }
    USB_Control &m1 = mainWindowUsb(host_);
    if (m1.CheckHowManyPID_0x12_Exist() > 0) {
        say(QStringLiteral("Please unplug all USB Devices - except the target one"), Dialogs::Icon::Information);
        return;
    }
    s.SelectedFile.clear();
    const QString chosen = host_.fileChooser().openFile(this, QStringLiteral("Select .hex File"), QStringLiteral("*.hex"));
    if (chosen.isEmpty())
        return;
    s.SelectedFile = chosen;
    if (s.SelectedFile == QLatin1String("*.hex"))
        return;
    const QString path = s.SelectedFile;
    if (!QFileInfo::exists(path)) {
        say(QStringLiteral("Illegal File Name"));
        return;
    }
    // A unit already reset into its boot loader for the updater answers no
    // firmware query: it is judged by the firmware it had.
    QString firmware = s.FirmwareBeforeBootLoader.value_or(QString());
    if (!s.FirmwareBeforeBootLoader) {
        int16_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
        m1.GetExtFirmware(a0, a1, a2, a3, firmware);
    }
    const FirmwareNameRules::Verdict v = FirmwareNameRules::judge(path, firmware, s.Form2InUse != 0, s.FirmwareRecovery != 0);
    if (!v.ok()) {
        say(v.refusal);
        return;
    }
    if (v.route == FirmwareNameRules::Route::ExternalUpdater) {
        handOver(path, firmware);
        return;
    }
    // The whole file is read and checked before anything reaches the unit.
    const std::optional<FirmwareFile> file = FirmwareFile::read(path);
    if (!file) {
        say(QStringLiteral("Illegal Firmware HEX file"));
        return;
    }
    setEnabled(false);
    StartFirmwareUpdate(path, *file);
}

// The updater is checked before the unit is reset into its boot loader, and
// the program ends only once it has started. An updater that cannot be
// started all the same leaves the unit in its boot loader: the message says
// so and how to bring the unit back, and the program state keeps it, so the
// next try (in this window or one opened anew) goes to the updater again
// without another reset.
void FirmwareInfoForm::handOver(const QString &path, const QString &firmware)
{
    AppState &s = host_.state();
    const UpdaterCommand c = UpdaterCommand::build(ProcessLauncher::get().ownProgramFile(), path);
    if (!c.startable()) {
        say(kUpdaterNotStarted + c.program, Dialogs::Icon::Critical);
        return;
    }
    {
        WaitCursor wait;
        if (!s.FirmwareBeforeBootLoader) {
            mainWindowUsb(host_).ResetCPU_BL();
            s.FirmwareBeforeBootLoader = firmware;
        }
        setEnabled(false);
        Sleeper::get().sleepMs(kBeforeUpdaterMs);
        if (!ProcessLauncher::get().startDetached(c.program, {c.argument})) {
            setEnabled(true);
            say(kUpdaterNotStarted + c.program + QStringLiteral("\n\n") + kLeftInBootLoader, Dialogs::Icon::Critical);
            return;
        }
        Sleeper::get().sleepMs(kAfterUpdaterMs);
    }
    host_.endProgram();
}

void FirmwareInfoForm::StartFirmwareUpdate(const QString &path, const FirmwareFile &file)
{
    // The window to start anew after the update: the main control window, or
    // the opener as it said its kind. Without either the update would end
    // with no window to go back to.
    if (!host_.state().Form2InUse && !opener_) {
        setEnabled(true);
        say(kNoWindowToReturnTo);
        return;
    }
    WaitCursor wait;
    auto *fw = qobject_cast<FWForm *>(host_.open(WindowKind::FWForm));
    if (!fw) {
        setEnabled(true);
        return;
    }
    fw->Label6->resize(0, fw->Label6->height());
    fw->setHeading(path);
    // The update lives here, not in either window: it runs to its end even
    // when a window closes meanwhile. Nothing of this window is touched after it.
    FirmwareUpdate update(host_, file, opener_.value_or(WindowKind::Form2));
    update.setProgress(fw, fw);
    update.run();
}

void FirmwareInfoForm::closeEvent(QCloseEvent *event)
{
    if (QWidget *opener = host_.state().OpenerForm)
        opener->setEnabled(true);
    event->accept();
}
