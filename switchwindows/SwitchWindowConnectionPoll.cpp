// The single-switch window's connection poll PSTimer: once a second the
// position the unit reports over Ethernet, or whether the USB unit still
// answers; the prompt when the unit is gone.
#include "switchwindows/SwitchWindow.h"

#include "devicelink/ETR_Switch.h"
#include "devicelink/USB_Control.h"
#include "host/Links.h"
#include "host/WindowHost.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/TimerPause.h"
#include "switchwindows/SwitchRules.h"

#include <QLabel>
#include <QTimer>

#include <span>

namespace {
const QString kEthernetGone =
    QStringLiteral("Ethernet Device is not found!\r\nPlease ReConnect the Device or Cancel to Exit this Program.");
const QString kUsbGone =
    QStringLiteral("USB Device is not found!\r\nPlease Connect the USB Device or Cancel to Exit this Program.");
} // namespace

void SwitchWindow::startPoll() { PSTimer->start(); }
void SwitchWindow::stopPoll() { PSTimer->stop(); }

bool SwitchWindow::pausePoll() { return TimerPause::pause(*PSTimer); }

void SwitchWindow::resumePoll() { TimerPause::resume(*PSTimer); }

void SwitchWindow::PSTimer_Timer()
{
    // A tick inside any handler's run or exchange is skipped by the pump's
    // rule (onTick). What remains is no exchange: once the end of the program
    // was asked for, or the window closed for the recovery, a tick already
    // queued finds nothing to do.
    if (closing_)
        return;
    EventPump::Wait run;
    const AppState &s = host_.state();
    if (Links::inDemo(s, Links::Demo::Chosen))
        return;
    if (unit_.ethernet()) {
        ethernetPoll();
        return;
    }
    if (Links::inDemo(s, Links::Demo::SwitchWindow))
        return;
    usbCheck();
}

void SwitchWindow::ethernetPoll()
{
    ETR_Switch &etr = host_.ETR_Main();
    // The raw reply, not ask(): the link's failure reply "-1" (the unit is
    // gone) and an empty reply or "ERROR" (nothing lit) lead to different
    // things, and an unanswered ask() leaves no text to tell them apart by.
    auto read = [&etr] {
        QString reply;
        etr.Send_SCPI(QStringLiteral("swPORT?"), reply);
        return SwitchRules::readPortReply(reply);
    };
    SwitchRules::PortReading r = read();
    while (r.kind == SwitchRules::PortReading::Kind::Failed) {
        stopPoll();
        if (host_.dialogs().message(kEthernetGone, Dialogs::Buttons::OkCancel, Dialogs::Icon::Information) !=
            Dialogs::Answer::Ok) {
            endProgram();
            return;
        }
        etr.CloseTelNet();
        r = read();
        // The activation shows the link and address again; its own poll
        // would read the unit a second time inside this one.
        if (r.kind != SwitchRules::PortReading::Kind::Failed)
            activate(false);
    }
    if (r.kind == SwitchRules::PortReading::Kind::Mask)
        if (const auto index = variant_.maskIndex(r.mask))
            PositionClick(*index);
    if (SwitchRules::readsCounters(etr.GetFirmware()))
        etr.GetAllSwitchCounters(std::span<int32_t>(host_.state().SwitchCounters));
}

void SwitchWindow::usbCheck()
{
    USB_Control &usb = host_.USB_Main();
    if (usb.GetUSBConnectionStatus() == 1)
        return;
    stopPoll();
    if (host_.dialogs().message(kUsbGone, Dialogs::Buttons::OkCancel, Dialogs::Icon::Information) ==
        Dialogs::Answer::Ok) {
        host_.state().DeviceSN = SN->text();
        usb.Disconnect();
        Load();
    } else {
        usb.Disconnect();
        endProgram();
    }
}
