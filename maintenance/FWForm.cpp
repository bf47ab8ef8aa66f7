#include "maintenance/FWForm.h"

#include "devicelink/USB_Control.h"
#include "host/WindowHost.h"
#include "maintenance/BootLoaderLink.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Numbers.h"
#include "platform/Sleeper.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Twips.h"
#include "platform/gui/WindowPlacement.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>

namespace {
const QString kConnectionError = QStringLiteral("Error Ocurred while trying to create a connection to USB Port");
const QString kUpdateError = QStringLiteral("Error while trying to update firmware - Program will shut down");
const QString kUnplugOthers = QStringLiteral("Please unplug all USB Devices - except the target one");

void sleepMs(int ms) { Sleeper::get().sleepMs(ms); }
} // namespace

FWForm::FWForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FWForm"));
    setWindowTitle(QStringLiteral("Zentriq  -  Update Firmware"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(tw(6405), tw(2175));

    Label7 = plainLabel(this, "Label7", QStringLiteral("Avaliable Firmware:"), 120, 120, 6135, 375);
    Label5 = plainLabel(this, "Label5", QStringLiteral("Update Firmware -  in progress:"), 120, 600, 6135, 375);
    Label5->setAlignment(Qt::AlignCenter);
    QFont f = Label5->font();
    f.setBold(true);
    f.setUnderline(true);
    Label5->setFont(f);

    Frame1 = placed(new QFrame(this), "Frame1", 120, 1080, 6135, 495);
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->setAutoFillBackground(true);
    QPalette p = Frame1->palette();
    p.setColor(QPalette::Window, bgr(0x00C0FFFF));
    Frame1->setPalette(p);

    Label6 = plainLabel(Frame1, "Label6", QString(), 0, 0, 0, 495);
    Label6->setFrameShape(QFrame::Box);
    Label6->setAutoFillBackground(true);
    QPalette bar = Label6->palette();
    bar.setColor(QPalette::Window, bgr(0x00FFFF00));
    Label6->setPalette(bar);
    Label3 = plainLabel(Frame1, "Label3", QString(), 0, 0, 6135, 495);
    Label3->setFrameShape(QFrame::Box);
    Label4 = plainLabel(Frame1, "Label4", QStringLiteral("0%"), 0, 0, 6135, 495);
    Label4->setAlignment(Qt::AlignCenter);

    WindowPlacement::place(this);
}

int16_t FWForm::UpdateFirmware(const FirmwareFile &file, WindowKind opener)
{
    WindowHost &host = WindowHost::get();
    AppState &s = host.state();

    // 1. Nothing else may reach the unit while it is in its boot loader.
    if (s.Form2InUse) {
        if (QWidget *form2 = host.find(WindowKind::Form2)) {
            if (auto *t = form2->findChild<QTimer *>(QStringLiteral("Timer1")); t && t->isActive()) {
                t->stop();
                stoppedTimer_ = t;
            }
            disabledForm2_ = form2->isEnabled();
            form2->setEnabled(false);
        }
    } else if (s.OpenerForm) {
        if (auto *t = s.OpenerForm->findChild<QTimer *>(QStringLiteral("PSTimer")); t && t->isActive()) {
            t->stop();
            stoppedTimer_ = t;
        }
    }

    // 2.
    show();
    EventPump::pump();

    // 3, 4.
    const QString path = prepareUnit();
    if (path.isEmpty()) {
        giveBack();
        return 0;
    }
    sleepMs(kAfterPrepareMs);
    std::unique_ptr<BootLoaderLink> link = openDevice(path);
    if (!link) {
        Dialogs::get().message(kConnectionError, Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
        host.endProgram();
        return 0;
    }

    // 5, 6.
    if (s.Form2InUse)
        if (QWidget *form2 = host.find(WindowKind::Form2))
            form2->setEnabled(false);
    EventPump::pump();

    // 7. The records that were checked, in order; the end-of-file record is not among them.
    for (const FirmwareFile::Record &r : file.records()) {
        const uint8_t status = link->sendRecord(FirmwareFile::reportOf(r.text));
        progress(r.endPos, file.length());
        if (status == BootLoaderLink::kFinished)
            break;
        if (status != BootLoaderLink::kAccepted) {
            Dialogs::get().message(kUpdateError);
            host.endProgram();
            return 0;
        }
        progress(r.endPos, file.length());
    }
    link.reset();

    // 9.
    sleepMs(kBeforeSuccessMs);
    Label6->setGeometry(Label3->geometry());
    Dialogs::get().message(QStringLiteral("The new firmware was succesfully updated\nThe program will restart ..."));
    restart(opener);
    return 1;
}

// Marks the unit and resets it into its boot loader, or in a recovery finds
// it. Refuses (empty path, unit untouched) when the unit cannot be told apart
// from others or does not take the mark.
QString FWForm::prepareUnit()
{
    WindowHost &host = WindowHost::get();
    if (host.state().FirmwareRecovery) {
        USB_Control recover;
        // The first unit found would be taken: with two, it may be a running one.
        if (recover.GetNoOfMyHid() > 1) {
            Dialogs::get().message(kUnplugOthers, Dialogs::Buttons::Ok, Dialogs::Icon::Information);
            return QString();
        }
        recover.Connect4Recover(QString());
        const QString path = recover.GetUSBDeviceName();
        recover.Disconnect();
        if (path.isEmpty())
            Dialogs::get().message(kConnectionError, Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
        return path;
    }
    USB_Control &usb = host.USB_FW();
    const QString path = usb.GetUSBDeviceName();
    // The mark echoes its value when the unit took it; without it the reset
    // would bring back the application firmware, which reads records as opcodes.
    if (path.isEmpty() || usb.WriteEEPROM_LastByte('Y') != 'Y') {
        Dialogs::get().message(kConnectionError, Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
        return QString();
    }
    usb.ResetCPU();
    usb.Disconnect();
    return path;
}

std::unique_ptr<BootLoaderLink> FWForm::openDevice(const QString &path)
{
    auto tries = [](const QString &p, int n) -> std::unique_ptr<BootLoaderLink> {
        for (int i = 0; i < n; ++i) {
            sleepMs(kBeforeOpenMs);
            if (auto link = BootLoaderLink::open(p))
                return link;
        }
        return nullptr;
    };
    if (auto link = tries(path, 4))
        return link;
    int16_t total = 0;
    QString first;
    WindowHost::get().USB_FW().GetMyHid_Info(total, 0, first);
    if (total > 1) {
        // The first unit found may be another, running unit.
        Dialogs::get().message(kUnplugOthers, Dialogs::Buttons::Ok, Dialogs::Icon::Information);
    } else if (total == 1) {
        if (auto link = tries(first, 5))
            return link;
    }
    sleepMs(kBeforeLastTryMs);
    return BootLoaderLink::open(path);
}

void FWForm::progress(qsizetype k, qsizetype length)
{
    const float f = float(k) / float(length);
    Label6->setGeometry(Label3->x(), Label3->y(), int(float(Label3->width()) * f), Label3->height());
    const auto percent = Numbers::roundHalfEven(double(f) * 100.0, 0, 100).value_or(0);
    Label4->setText(QString::number(percent) + QLatin1Char('%'));
    EventPump::pump();
}

void FWForm::giveBack()
{
    WindowHost &host = WindowHost::get();
    if (stoppedTimer_)
        stoppedTimer_->start();
    if (disabledForm2_)
        if (QWidget *form2 = host.find(WindowKind::Form2))
            form2->setEnabled(true);
    if (QWidget *info = host.find(WindowKind::FirmwareInfoForm))
        info->setEnabled(true);
    host.unload(this);
}

void FWForm::restart(WindowKind opener)
{
    WindowHost &host = WindowHost::get();
    AppState &s = host.state();
    if (QWidget *info = host.find(WindowKind::FirmwareInfoForm)) {
        if (s.OpenerForm) // what its close handler does
            s.OpenerForm->setEnabled(true);
        host.unload(info);
    }
    s.RestartInProgress = -1;
    const WindowKind again = s.Form2InUse ? WindowKind::Form2 : opener;
    if (s.Form2InUse)
        host.unload(host.find(WindowKind::Form2));
    else if (s.OpenerForm)
        host.unload(s.OpenerForm);
    host.unload(this);
    EventPump::pump();
    sleepMs(kRestartMs);
    s.FirmwareRecovery = 0;
    s.RestartInProgress = 0;
    host.open(again);
}
