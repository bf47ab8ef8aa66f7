#include "maintenance/FirmwareUpdate.h"

#include "devicelink/HidProtocol.h"
#include "devicelink/USB_Control.h"
#include "host/MainWindowView.h"
#include "host/SwitchWindowPoll.h"
#include "host/WindowHost.h"
#include "maintenance/BootLoaderLink.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Sleeper.h"

#include <QWidget>

namespace {
const QString kConnectionError = QStringLiteral("Error Ocurred while trying to create a connection to USB Port");
const QString kUpdateError = QStringLiteral("Error while trying to update firmware - Program will shut down");
const QString kUnplugOthers = QStringLiteral("Please unplug all USB Devices - except the target one");
const QString kSuccess = QStringLiteral("The new firmware was succesfully updated\nThe program will restart ...");
const QString kMarkMayStay = QStringLiteral(
    "The unit did not answer when the boot-loader mark was taken back: it may start its boot loader at its next "
    "reset, and then does not work until it has new firmware. To bring it back then, ");

void sleepMs(int ms) { Sleeper::get().sleepMs(ms); }
} // namespace

QString FirmwareUpdate::recoveryHowTo()
{
    return QStringLiteral("restart this program, click \"USB\" in the start window and answer \"Yes\" when it "
                          "offers to recover the firmware");
}

FirmwareUpdate::FirmwareUpdate(WindowHost &host, const FirmwareFile &file, WindowKind opener)
    : host_(host), file_(file), opener_(opener)
{
}

FirmwareUpdate::~FirmwareUpdate() = default;

void FirmwareUpdate::setProgress(Progress *progress, QObject *lifetime)
{
    progress_ = progress;
    progressLifetime_ = lifetime;
}

FirmwareUpdate::Progress *FirmwareUpdate::progress() const { return progressLifetime_ ? progress_ : nullptr; }

FirmwareUpdate::Outcome FirmwareUpdate::run()
{
    const auto end = [this](Outcome o) {
        if (Progress *p = progress())
            p->ended();
        return o;
    };

    // Nothing else reaches the unit from here on; the progress is shown.
    stopPolling();
    if (Progress *p = progress())
        p->started();
    EventPump::pump();

    // The unit marked and reset into its boot loader (or, in a recovery,
    // found), then its boot loader opened.
    const QString path = prepare();
    if (path.isEmpty()) {
        giveBack();
        return end(Outcome::GivenBack);
    }
    sleepMs(kAfterPrepareMs);
    std::unique_ptr<BootLoaderLink> link = open(path);
    if (!link) {
        host_.dialogs().message(kConnectionError, Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
        host_.endProgram();
        return end(Outcome::Ended);
    }

    // The main control window stays disabled while the records go out.
    if (host_.state().Form2InUse)
        if (QWidget *form2 = host_.find(WindowKind::Form2))
            form2->setEnabled(false);
    EventPump::pump();

    // The records, one by one; any answer but "accepted" or "finished" ends the program.
    const bool sent = send(*link);
    link.reset();
    if (!sent) {
        host_.dialogs().message(kUpdateError);
        host_.endProgram();
        return end(Outcome::Ended);
    }

    // Success: the bar drawn full, the message, the windows started anew.
    sleepMs(kBeforeSuccessMs);
    if (Progress *p = progress())
        p->completed();
    host_.dialogs().message(kSuccess);
    end(Outcome::Updated);
    restart();
    return Outcome::Updated;
}

void FirmwareUpdate::stopPolling()
{
    const AppState &s = host_.state();
    // Nothing else may reach the unit while it is in its boot loader: a
    // heartbeat would go to the boot loader between two records.
    if (s.Form2InUse) {
        if (QWidget *form2 = host_.find(WindowKind::Form2)) {
            if (MainWindowView *main = host_.mainWindow(); main && main->pauseHeartbeat())
                resumePoll_ = [window = QPointer<QWidget>(form2), main] {
                    if (window)
                        main->resumeHeartbeat();
                };
            disabledForm2_ = form2->isEnabled();
            form2->setEnabled(false);
        }
    } else if (s.OpenerForm) {
        if (SwitchWindowPoll *poll = WindowHost::switchPoll(s.OpenerForm); poll && poll->pausePoll())
            resumePoll_ = [window = s.OpenerForm, poll] {
                if (window)
                    poll->resumePoll();
            };
    }
}

bool FirmwareUpdate::writeMark(USB_Control &usb, int value)
{
    // The report of WriteEEPROM_LastByte, judged by its echo: what a unit
    // hands back in byte 2 differs between firmware versions (the value
    // written, or 1 for done), and a unit that echoes the opcode has the mark.
    HidExchange::Guard g(usb.hid());
    if (!g)
        return false;
    HidReport io;
    return usb.hid().transact(io,
                              {HidProtocol::EepromWrite, HidProtocol::kEepromWriteGuard, HidProtocol::kEepromLastByte, 1,
                               value},
                              HidExchange::kCompletion);
}

// Refuses (empty path, unit untouched) when the unit cannot be told apart
// from others or does not take the mark.
QString FirmwareUpdate::prepare()
{
    if (host_.state().FirmwareRecovery) {
        USB_Control recover;
        // The first unit found would be taken: with two, it may be a running one.
        if (recover.GetNoOfMyHid() > 1) {
            host_.dialogs().message(kUnplugOthers, Dialogs::Buttons::Ok, Dialogs::Icon::Information);
            return QString();
        }
        recover.Connect4Recover(QString());
        const QString path = recover.GetUSBDeviceName();
        recover.Disconnect();
        if (path.isEmpty())
            host_.dialogs().message(kConnectionError, Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
        return path;
    }
    USB_Control &usb = host_.USB_FW();
    const QString path = usb.GetUSBDeviceName();
    // Without the mark the reset would bring back the application firmware,
    // which reads records as opcodes.
    if (path.isEmpty()) {
        host_.dialogs().message(kConnectionError, Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
        return QString();
    }
    if (!writeMark(usb, 'Y')) {
        // A unit that took the mark without its echo reaching us would start
        // its boot loader at its next reset: the mark is taken back. When
        // that goes unanswered too, the mark may still be there.
        const bool takenBack = writeMark(usb, 0);
        host_.dialogs().message(takenBack ? kConnectionError
                                          : kConnectionError + QStringLiteral("\n\n") + kMarkMayStay + recoveryHowTo() +
                                                QLatin1Char('.'),
                                Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
        return QString();
    }
    usb.ResetCPU();
    usb.Disconnect();
    return path;
}

std::unique_ptr<BootLoaderLink> FirmwareUpdate::open(const QString &path)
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
    host_.USB_FW().GetMyHid_Info(total, 0, first);
    if (total > 1) {
        // The first unit found may be another, running unit.
        host_.dialogs().message(kUnplugOthers, Dialogs::Buttons::Ok, Dialogs::Icon::Information);
    } else if (total == 1) {
        if (auto link = tries(first, 5))
            return link;
    }
    sleepMs(kBeforeLastTryMs);
    return BootLoaderLink::open(path);
}

void FirmwareUpdate::advanced(qsizetype k)
{
    if (Progress *p = progress())
        p->advanced(k, file_.length());
    EventPump::pump();
}

bool FirmwareUpdate::send(BootLoaderLink &link)
{
    // The records that were checked, in order; the end-of-file record is not among them.
    for (const FirmwareFile::Record &r : file_.records()) {
        const uint8_t status = link.sendRecord(FirmwareFile::reportOf(r.text));
        advanced(r.endPos);
        if (status == BootLoaderLink::kFinished)
            return true;
        if (status != BootLoaderLink::kAccepted)
            return false;
        advanced(r.endPos);
    }
    return true;
}

void FirmwareUpdate::giveBack()
{
    if (resumePoll_)
        resumePoll_();
    if (disabledForm2_)
        if (QWidget *form2 = host_.find(WindowKind::Form2))
            form2->setEnabled(true);
    if (QWidget *info = host_.find(WindowKind::FirmwareInfoForm))
        info->setEnabled(true);
    host_.unload(host_.find(WindowKind::FWForm));
}

void FirmwareUpdate::restart()
{
    AppState &s = host_.state();
    if (QWidget *info = host_.find(WindowKind::FirmwareInfoForm)) {
        if (s.OpenerForm) // what its close handler does
            s.OpenerForm->setEnabled(true);
        host_.unload(info);
    }
    s.RestartInProgress = -1;
    const WindowKind again = s.Form2InUse ? WindowKind::Form2 : opener_;
    if (s.Form2InUse)
        host_.unload(host_.find(WindowKind::Form2));
    else if (s.OpenerForm)
        host_.unload(s.OpenerForm);
    host_.unload(host_.find(WindowKind::FWForm));
    EventPump::pump();
    sleepMs(kRestartMs);
    s.FirmwareRecovery = 0;
    s.RestartInProgress = 0;
    host_.open(again);
}
