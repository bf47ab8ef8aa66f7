// The windows the single-switch window opens: the firmware window from "(fw)"
// and a sequence window from "Sequence Mode", with what each is given and
// what the window reads again once it has closed.
#include "switchwindows/SwitchWindow.h"

#include "devicelink/USB_Control.h"
#include "host/Links.h"
#include "host/SequenceWindowSetup.h"
#include "host/WindowHost.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "switchwindows/SwitchRules.h"

#include <QLabel>
#include <QPointer>

namespace {
const QString kNoSequence = QStringLiteral("Sequence Mode is not supported in current firmware");
const QString kNoFirmwareInDemo = QStringLiteral("Firmware Info/Upgrade is not avaliable in Demo Mode");
} // namespace

void SwitchWindow::LabelFW_Click()
{
    AppState &s = host_.state();
    if (Links::inDemo(s, Links::Demo::SwitchWindow)) {
        host_.dialogs().message(kNoFirmwareInDemo, Dialogs::Buttons::Ok, Dialogs::Icon::Information);
        return;
    }
    setEnabled(false);
    s.setOpener(this, variant_.kind);
    // The firmware window enables its opener again when it closes; without
    // one there is nothing to wait for.
    if (!host_.open(WindowKind::FirmwareInfoForm))
        setEnabled(true);
}

void SwitchWindow::openSequenceWindow(WindowKind kind, bool writeLabels, bool pcControlOnly, const QString &model,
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

void SwitchWindow::Command3_Click()
{
    AppState &s = host_.state();
    USB_Control &usb = host_.USB_Main();
    QPointer<SwitchWindow> self(this);
    // What the sequence window is given: the labels as they read when clicked.
    const QString model = ModelName->text();
    const QString serial = SN->text();
    switch (variant_.kind) {
    case WindowKind::TestForm_1to2:
        stopPoll();
        switch (SwitchVariant::sequenceFor2(model)) {
        case SequenceChoice::Sequence1:
            openSequenceWindow(WindowKind::SequenceForm1, true, false, model, serial);
            break;
        case SequenceChoice::Sequence2:
            openSequenceWindow(WindowKind::SequenceForm2, true, false, model, serial);
            break;
        default: openSequenceWindow(WindowKind::SequenceForm1, false, true, model, serial); break;
        }
        break;
    case WindowKind::TestForm_1to4: {
        int16_t number = 0;
        QString firmwareText;
        {
            EventPump::Wait run;
            number = usb.GetFirmware();
            firmwareText = askIntoReplyText(QStringLiteral(":Firmware?"));
        }
        if (number < 3 && !Links::inDemo(s, Links::Demo::SwitchWindow)) {
            host_.dialogs().message(kNoSequence, Dialogs::Buttons::Ok, Dialogs::Icon::Information);
            return;
        }
        stopPoll();
        openSequenceWindow(WindowKind::SequenceForm1, true, SwitchRules::pcControlOnly(firmwareText), model, serial);
        break;
    }
    default:
        stopPoll();
        openSequenceWindow(WindowKind::SequenceForm2, false, false, model, serial);
        break;
    }
    if (!self)
        return;
    // Not around the sequence window: its own timers run while it is open.
    if (variant_.afterSequenceInDemo || !Links::inDemo(host_.state(), Links::Demo::SwitchWindow)) {
        EventPump::Wait run;
        if (const auto index = variant_.afterSequenceIndex(readState()))
            PositionClick(*index);
    }
    startPoll();
}
