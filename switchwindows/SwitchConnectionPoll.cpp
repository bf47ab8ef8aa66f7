#include "switchwindows/SwitchConnectionPoll.h"

#include "devicelink/ETR_Switch.h"
#include "devicelink/USB_Control.h"
#include "host/Links.h"
#include "host/WindowHost.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/TimerPause.h"
#include "switchwindows/SwitchContext.h"
#include "switchwindows/SwitchRules.h"
#include "switchwindows/SwitchUnit.h"

#include <QLabel>
#include <QTimer>

#include <span>

namespace {
const QString kEthernetGone =
    QStringLiteral("Ethernet Device is not found!\r\nPlease ReConnect the Device or Cancel to Exit this Program.");
const QString kUsbGone =
    QStringLiteral("USB Device is not found!\r\nPlease Connect the USB Device or Cancel to Exit this Program.");
} // namespace

SwitchConnectionPoll::SwitchConnectionPoll(WindowHost &host, SwitchContext &context, SwitchUnit &unit,
                                           const SwitchVariant &variant, const Controls &controls)
    : QObject(controls.window), host_(host), context_(context), unit_(unit), variant_(variant),
      SN(controls.serialNumber)
{
    PSTimer = new QTimer(controls.window);
    PSTimer->setObjectName(QStringLiteral("PSTimer"));
    PSTimer->setInterval(1000);
    EventPump::onTick(PSTimer, this, &SwitchConnectionPoll::tick);
}

void SwitchConnectionPoll::start() { PSTimer->start(); }
void SwitchConnectionPoll::stop() { PSTimer->stop(); }

bool SwitchConnectionPoll::pause() { return TimerPause::pause(*PSTimer); }

void SwitchConnectionPoll::resume() { TimerPause::resume(*PSTimer); }

void SwitchConnectionPoll::tick()
{
    // A tick inside any handler's run or exchange is skipped by the pump's
    // rule (onTick). What remains is no exchange: once the end of the program
    // was asked for, or the window closed for the recovery, a tick already
    // queued finds nothing to do.
    if (context_.closing())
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

void SwitchConnectionPoll::ethernetPoll()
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
        stop();
        if (context_.dialogs().message(kEthernetGone, Dialogs::Buttons::OkCancel, Dialogs::Icon::Information) !=
            Dialogs::Answer::Ok) {
            context_.endProgram();
            return;
        }
        etr.CloseTelNet();
        r = read();
        // The activation shows the link and address again; its own poll
        // would read the unit a second time inside this one.
        if (r.kind != SwitchRules::PortReading::Kind::Failed)
            context_.activateAgain();
    }
    if (r.kind == SwitchRules::PortReading::Kind::Mask)
        if (const auto index = variant_.maskIndex(r.mask))
            context_.selectPosition(*index);
    if (SwitchRules::readsCounters(etr.GetFirmware()))
        etr.GetAllSwitchCounters(std::span<int32_t>(host_.state().SwitchCounters));
}

void SwitchConnectionPoll::usbCheck()
{
    USB_Control &usb = host_.USB_Main();
    if (usb.GetUSBConnectionStatus() == 1)
        return;
    stop();
    if (context_.dialogs().message(kUsbGone, Dialogs::Buttons::OkCancel, Dialogs::Icon::Information) ==
        Dialogs::Answer::Ok) {
        host_.state().DeviceSN = SN->text();
        usb.Disconnect();
        context_.loadAgain();
    } else {
        usb.Disconnect();
        context_.endProgram();
    }
}
