// The single-switch window's load (the unit over USB, a demo, or the offer to
// recover damaged firmware) and its activation (the transport, the address
// and the buttons the unit has, then the poll).
#include "switchwindows/SwitchWindow.h"

#include "devicelink/ETR_Switch.h"
#include "devicelink/USB_Control.h"
#include "host/DamagedFirmware.h"
#include "host/Links.h"
#include "host/WindowHost.h"
#include "model/CommandLanguage.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/gui/ClickLabel.h"
#include "platform/gui/Twips.h"
#include "platform/gui/WindowPlacement.h"
#include "switchwindows/SwitchPositions.h"
#include "switchwindows/SwitchRules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {
const QString kNotFound =
    QStringLiteral("'Zentriq' USB controlled solid state switch not found, continue in demo mode?");
} // namespace

void SwitchWindow::Load()
{
    EventPump::Wait run;
    WindowPlacement::place(this);
    AppState &s = host_.state();
    setCaption(s.AppCaption);
    s.FirmwareRecovery = 0;
    if (QWidget *start = host_.find(WindowKind::StartForm))
        start->hide();
    s.setOpener(this, variant_.kind);

    if (Links::inDemo(s, Links::Demo::Chosen)) {
        setCaption(windowTitle() + SwitchRules::demoSuffix());
        Links::setDemo(s, Links::Demo::SwitchWindow, true);
        return;
    }
    if (s.DeviceSN == CommandLanguage::kDamagedFirmwareSerial) {
        // A recovery's upload shows this window again with "FN" still kept:
        // the unit now reports its serial number, and the window goes on with it.
        QString serials;
        if (host_.USB_Main().Get_Available_SN_List(serials) > 0)
            if (const auto serial = SwitchRules::serialAfterRecovery(serials))
                s.DeviceSN = *serial;
    }
    if (s.DeviceSN == CommandLanguage::kDamagedFirmwareSerial) {
        DamagedFirmware::offerRecovery(
            host_, DamagedFirmware::Declined::EndsProgram,
            [this] {
                closing_ = true;
                stopPoll();
                recoverFirmware();
            },
            [this] { endProgram(); });
        return;
    }
    if (variant_.clearsDemoChosen)
        Links::setDemo(s, Links::Demo::Chosen, false);
    USB_Control &usb = host_.USB_Main();
    // 2: the unit was still connected and answers (a restart after a firmware
    // update reaches this): as connected as 1.
    const int16_t connected = usb.Connect(s.DeviceSN);
    if (connected == 1 || connected == 2) {
        loadConnected();
        return;
    }
    if (host_.dialogs().message(kNotFound, Dialogs::Buttons::OkCancel, Dialogs::Icon::None) == Dialogs::Answer::Ok) {
        Links::setDemo(s, Links::Demo::Chosen, true);
        setCaption(windowTitle() + SwitchRules::demoSuffix());
        Links::setDemo(s, Links::Demo::SwitchWindow, true);
        usb.Disconnect();
    } else {
        endProgram();
    }
}

void SwitchWindow::loadConnected()
{
    AppState &s = host_.state();
    USB_Control &usb = host_.USB_Main();
    QString model;
    usb.Read_ModelName(model);
    ModelName->setText(model);
    if (variant_.snFromUnit) {
        QString serial;
        usb.Read_SN(serial);
        SN->setText(serial);
    } else {
        SN->setText(s.DeviceSN);
    }
    if (variant_.kind == WindowKind::TestForm_1to4) {
        QPushButton *disconnect = positions_->button(variant_.disconnectIndex);
        disconnect->hide();
        if (SwitchVariant::disconnectByFirmware(model)) {
            int16_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
            QString doc;
            usb.GetExtFirmware(a0, a1, a2, a3, doc);
            if (SwitchVariant::showsDisconnectAfterLoad(model, doc))
                disconnect->show();
        }
    }
    PositionClick(variant_.loadIndex(readState()));
    if (variant_.connectedLoadStartsPoll)
        startPoll();
}

int SwitchWindow::readState()
{
    if (variant_.stateQuery.isEmpty())
        return host_.USB_Main().Get_SP4T_State();
    return SwitchRules::stateValue(askIntoReplyText(variant_.stateQuery));
}

QString SwitchWindow::askIntoReplyText(const QString &command)
{
    if (const ScpiAnswer a = host_.USB_Main().ask(command))
        replyText_ = a.reply;
    return replyText_;
}

void SwitchWindow::recoverFirmware()
{
    // The window closes without ending the program and the firmware window
    // takes over; after the handler that is showing this window has returned.
    QPointer<SwitchWindow> self(this);
    WindowHost *host = &host_;
    QTimer::singleShot(0, this, [self, host] {
        if (!self)
            return;
        host->unload(self);
        host->open(WindowKind::FirmwareInfoForm);
    });
}

void SwitchWindow::Activate() { activate(true); }

void SwitchWindow::activate(bool pollNow)
{
    if (closing_)
        return;
    {
        EventPump::Wait run;
        activateControls();
    }
    startPoll();
    if (pollNow)
        PSTimer_Timer();
}

void SwitchWindow::activateControls()
{
    AppState &s = host_.state();
    const bool sp4t = variant_.kind == WindowKind::TestForm_1to4;
    if (sp4t && s.DemoAltSP4T == -1)
        ModelName->setText(SwitchVariant::altSP4TModel());
    if (unit_.ethernet()) {
        ETR_Switch &etr = host_.ETR_Main();
        LabelControl->setText(SwitchRules::ethernetCaption(etr.PreferedProtocol, etr.DeviceIPAddress,
                                                           etr.DeviceHttpPort, etr.DeviceTelnetPort,
                                                           etr.DeviceSSHPort));
        LabelFW->hide();
        AddressTextbox->setText(QString::number(unit_.address()));
        // The transport caption is the one thing that tells the user which
        // link the window works over: shown, sized to its text, inside the window.
        LabelControl->adjustSize();
        const int right = width() - tw(240);
        if (LabelControl->x() + LabelControl->width() > right)
            LabelControl->move(std::max(0, right - LabelControl->width()), LabelControl->y());
        LabelControl->show();
    } else {
        LabelControl->setText(Links::inDemo(s, Links::Demo::SwitchWindow) ? QStringLiteral("DEMO Mode")
                                                                          : QStringLiteral(" USB Control "));
        setTextColour(LabelFW, 0x00000000);
        if (Links::inDemo(s, Links::Demo::SwitchWindow))
            PositionClick(0);
        AddressTextbox->setText(QString::number(unit_.address()));
        if (sp4t) {
            int16_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
            QString doc;
            Command3->setVisible(host_.USB_Main().GetExtFirmware(a0, a1, a2, a3, doc) >= 3);
        } else {
            Command3->show();
        }
        if (Links::inDemo(s, Links::Demo::SwitchWindow))
            Command3->show();
        if (sp4t && SwitchVariant::hidesDisconnectAtActivation(ModelName->text()))
            positions_->button(variant_.disconnectIndex)->hide();
    }
}
