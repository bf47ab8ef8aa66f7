#include "switchwindows/SwitchChildWindows.h"

#include "devicelink/USB_Control.h"
#include "host/Links.h"
#include "host/SequenceWindowSetup.h"
#include "host/WindowHost.h"
#include "model/SwitchVariants.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "switchwindows/SwitchConnectionPoll.h"
#include "switchwindows/SwitchContext.h"
#include "switchwindows/SwitchRules.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace {
const QString kNoSequence = QStringLiteral("Sequence Mode is not supported in current firmware");
const QString kNoFirmwareInDemo = QStringLiteral("Firmware Info/Upgrade is not avaliable in Demo Mode");
} // namespace

SwitchChildWindows::SwitchChildWindows(WindowHost &host, SwitchContext &context, SwitchConnectionPoll &poll,
                                       const SwitchVariant &variant, const Controls &controls)
    : host_(host), context_(context), poll_(poll), variant_(variant), c_(controls)
{
}

void SwitchChildWindows::openFirmwareWindow()
{
    AppState &s = host_.state();
    if (Links::inDemo(s, Links::Demo::SwitchWindow)) {
        context_.dialogs().message(kNoFirmwareInDemo, Dialogs::Buttons::Ok, Dialogs::Icon::Information);
        return;
    }
    c_.window->setEnabled(false);
    s.setOpener(c_.window, variant_.kind);
    // The firmware window enables its opener again when it closes; without
    // one there is nothing to wait for.
    if (!host_.open(WindowKind::FirmwareInfoForm))
        c_.window->setEnabled(true);
}

void SwitchChildWindows::open(WindowKind kind, bool writeLabels, bool pcControlOnly, const QString &model,
                              const QString &serial)
{
    // The values land once the sequence window is held and shown (its load,
    // which may pump events, has run), before its modal wait.
    host_.open(kind, WindowHost::Show::Modal, [writeLabels, pcControlOnly, model, serial](QWidget *w) {
        SequenceWindowSetup *sequence = WindowHost::sequenceSetup(w);
        if (!sequence)
            return;
        if (writeLabels)
            sequence->showUnit(model, serial);
        if (pcControlOnly)
            sequence->allowPcControlOnly();
    });
}

void SwitchChildWindows::openSequenceWindow()
{
    AppState &s = host_.state();
    USB_Control &usb = host_.USB_Main();
    QPointer<QWidget> window(c_.window);
    // What the sequence window is given: the labels as they read when clicked.
    const QString model = c_.modelName->text();
    const QString serial = c_.serialNumber->text();
    switch (variant_.kind) {
    case WindowKind::TestForm_1to2:
        poll_.stop();
        switch (SwitchVariant::sequenceFor2(model)) {
        case SequenceChoice::Sequence1: open(WindowKind::SequenceForm1, true, false, model, serial); break;
        case SequenceChoice::Sequence2: open(WindowKind::SequenceForm2, true, false, model, serial); break;
        default: open(WindowKind::SequenceForm1, false, true, model, serial); break;
        }
        break;
    case WindowKind::TestForm_1to4: {
        int16_t number = 0;
        QString firmwareText;
        {
            EventPump::Wait run;
            number = usb.GetFirmware();
            firmwareText = context_.askIntoReplyText(QStringLiteral(":Firmware?"));
        }
        if (number < 3 && !Links::inDemo(s, Links::Demo::SwitchWindow)) {
            context_.dialogs().message(kNoSequence, Dialogs::Buttons::Ok, Dialogs::Icon::Information);
            return;
        }
        poll_.stop();
        open(WindowKind::SequenceForm1, true, SwitchRules::pcControlOnly(firmwareText), model, serial);
        break;
    }
    default:
        poll_.stop();
        open(WindowKind::SequenceForm2, false, false, model, serial);
        break;
    }
    // The window, and this part with it, may have gone while the sequence window was open.
    if (!window)
        return;
    // Not around the sequence window: its own timers run while it is open.
    if (variant_.afterSequenceInDemo || !Links::inDemo(host_.state(), Links::Demo::SwitchWindow)) {
        EventPump::Wait run;
        if (const auto index = variant_.afterSequenceIndex(context_.readState()))
            context_.selectPosition(*index);
    }
    poll_.start();
}
