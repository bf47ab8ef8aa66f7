/*
 * A single-switch window built from its variant. Position buttons and schematic hot spots all lead
 * to PositionClick, and the window owns the positions, the connection poll and the child windows,
 * which share its unit and variant. On first show Load either connects over USB, enters demo, or
 * offers firmware recovery; the connected path reads the unit's state and selects it. Each program
 * activation later runs Activate once waits end, refreshing the transport controls and starting
 * the poll with an immediate tick. closing_ stops further activation once an end or a recovery has
 * begun.
 */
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
#include "platform/gui/FaceButton.h"
#include "platform/gui/ProgramActivation.h"
#include "platform/gui/Twips.h"
#include "platform/gui/WindowPlacement.h"
#include "switchwindows/SwitchChildWindows.h"
#include "switchwindows/SwitchConnectionPoll.h"
#include "switchwindows/SwitchPositions.h"
#include "switchwindows/SwitchRules.h"
#include "switchwindows/SwitchSchematic.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {
const QString kAddressRange = QStringLiteral("Address Value must be between 1 to 255");
const QString kAddressChanged = QStringLiteral("Address successfully changed");
const QString kNotFound =
    QStringLiteral("'Zentriq' USB controlled solid state switch not found, continue in demo mode?");
} // namespace

SwitchWindow::SwitchWindow(WindowHost &host, WindowKind kind, QWidget *parent)
    : QWidget(parent), variant_(SwitchVariant::of(kind)), host_(host), unit_(host_)
{
    setObjectName(windowKindName(kind));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(tw(variant_.width), tw(variant_.height));
    c_ = SwitchWindowControls::build(this, variant_, [this] { LabelFW_Click(); });
    connect(c_.SetAddressButton, &QPushButton::clicked, this, &SwitchWindow::SetAddressButton_Click);
    connect(c_.Command3, &QPushButton::clicked, this, &SwitchWindow::Command3_Click);
    connect(c_.schematic, &SwitchSchematic::hotSpotClicked, this, &SwitchWindow::PositionClick);
    // Button i selects index i, the same index the matching hot spot emits, so both routes meet in
    // PositionClick.
    for (int i = 0; i < int(c_.buttons.size()); ++i)
        connect(c_.buttons[size_t(i)], &QPushButton::clicked, this, [this, i] { PositionClick(i); });

    // The window itself serves as the SwitchContext that the poll and the child windows call back
    // into.
    SwitchContext &context = *this;
    positions_ = std::make_unique<SwitchPositions>(
        host_, unit_, variant_, SwitchPositions::Controls{this, c_.schematic, c_.buttons, c_.PositionStatus});
    poll_ = new SwitchConnectionPoll(host_, context, unit_, variant_, SwitchConnectionPoll::Controls{this, c_.SN});
    childWindows_ = std::make_unique<SwitchChildWindows>(host_, context, *poll_, variant_,
                                                         SwitchChildWindows::Controls{this, c_.ModelName, c_.SN});

    auto *activation = new ProgramActivation(this);
    // Right after the activation event, not inside it: the activation may
    // put up message boxes of its own. A posted event also runs inside a
    // wait: the activation's exchanges and poll then follow the exchange
    // under way (they would find its link busy and read the unit as gone).
    connect(
        activation, &ProgramActivation::activated, this,
        [this] {
            QPointer<SwitchWindow> self(this);
            // If the window is destroyed before the waits end, self becomes null, and the late
            // callback does nothing.
            EventPump::whenWaitsEnd([self] {
                if (self)
                    self->Activate();
            });
        },
        Qt::QueuedConnection);
}

// The poll is stopped before the window's members are destroyed.
SwitchWindow::~SwitchWindow() { poll_->stop(); }

void SwitchWindow::startPoll() { poll_->start(); }
void SwitchWindow::stopPoll() { poll_->stop(); }

bool SwitchWindow::pausePoll() { return poll_->pause(); }

void SwitchWindow::resumePoll() { poll_->resume(); }

// Each timer tick is handed to the poll.
void SwitchWindow::PSTimer_Timer() { poll_->tick(); }

void SwitchWindow::LabelFW_Click() { childWindows_->openFirmwareWindow(); }

void SwitchWindow::Command3_Click() { childWindows_->openSequenceWindow(); }

Dialogs &SwitchWindow::dialogs() { return host_.dialogs(); }

void SwitchWindow::setCaption(const QString &text) { setWindowTitle(text); }

void SwitchWindow::endProgram()
{
    // Nothing of this window runs after the end was asked for.
    closing_ = true;
    // The poll is stopped before the host ends the program.
    stopPoll();
    host_.endProgram();
}

void SwitchWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Load runs on the first show only. activateWindow is skipped when Load has already started an
    // end or a recovery.
    if (loaded_)
        return;
    loaded_ = true;
    Load();
    if (!closing_)
        activateWindow();
}

void SwitchWindow::closeEvent(QCloseEvent *event)
{
    // Code unloads these windows through the host, which runs no close
    // handler: a close event is the user's.
    unit_.closeLink();
    stopPoll();
    event->accept();
    if (host_.state().RestartInProgress == 0)
        endProgram();
}

void SwitchWindow::Load()
{
    // The wait covers the whole load, so the exchanges below finish before queued work runs.
    EventPump::Wait run;
    WindowPlacement::place(this);
    AppState &s = host_.state();
    setCaption(s.AppCaption);
    s.FirmwareRecovery = 0;
    if (QWidget *start = host_.find(WindowKind::StartForm))
        start->hide();
    s.setOpener(this, variant_.kind);

    // Demo was already chosen: the caption gains the demo suffix, the switch window is marked as
    // in demo, and no USB connect is tried.
    if (Links::inDemo(s, Links::Demo::Chosen)) {
        setCaption(windowTitle() + SwitchRules::demoSuffix());
        Links::setDemo(s, Links::Demo::SwitchWindow, true);
        return;
    }
    if (s.DeviceSN == CommandLanguage::kDamagedFirmwareSerial) {
        // A recovery's upload shows this window again with "FN" still kept:
        // the unit now reports its serial number, and the window goes on with it.
        QString serials;
        // The serial list is read only when the link reports at least one unit.
        // serialAfterRecovery may then replace the kept "FN".
        if (host_.USB_Main().Get_Available_SN_List(serials) > 0)
            if (const auto serial = SwitchRules::serialAfterRecovery(serials))
                s.DeviceSN = *serial;
    }
    if (s.DeviceSN == CommandLanguage::kDamagedFirmwareSerial) {
        // Accepting sets closing_ and stops the poll before recoverFirmware, so no activation or
        // tick follows. Declining ends the program.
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
    // Any answer other than 1 or 2 counts as not found.
    if (connected == 1 || connected == 2) {
        loadConnected();
        return;
    }
    // Ok enters demo in both senses and disconnects USB. Cancel ends the program.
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
    c_.ModelName->setText(model);
    if (variant_.snFromUnit) {
        QString serial;
        usb.Read_SN(serial);
        c_.SN->setText(serial);
    } else {
        c_.SN->setText(s.DeviceSN);
    }
    if (variant_.kind == WindowKind::TestForm_1to4) {
        QPushButton *disconnect = positions_->button(variant_.disconnectIndex);
        // Disconnect starts hidden. It is shown again only when the model takes Disconnect by
        // firmware and the extended firmware text allows it.
        disconnect->hide();
        if (SwitchVariant::disconnectByFirmware(model)) {
            int16_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
            QString doc;
            usb.GetExtFirmware(a0, a1, a2, a3, doc);
            if (SwitchVariant::showsDisconnectAfterLoad(model, doc))
                disconnect->show();
        }
    }
    // The unit's state is mapped to a position index and selected as if clicked, so the buttons
    // and drawing match the unit.
    PositionClick(variant_.loadIndex(readState()));
    if (variant_.connectedLoadStartsPoll)
        startPoll();
}

int SwitchWindow::readState()
{
    // An empty stateQuery reads the state through the typed operation. Otherwise the text query's
    // reply goes through stateValue.
    if (variant_.stateQuery.isEmpty())
        return host_.USB_Main().Get_SP4T_State();
    return SwitchRules::stateValue(askIntoReplyText(variant_.stateQuery));
}

QString SwitchWindow::askIntoReplyText(const QString &command)
{
    // An unanswered ask keeps the previous replyText_, so the state then reads from the last reply
    // that did arrive.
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
    // The zero-delay timer runs after the current handler returns. The host is captured by
    // pointer, and self is checked because the window may already be gone.
    QTimer::singleShot(0, this, [self, host] {
        if (!self)
            return;
        host->unload(self);
        host->open(WindowKind::FirmwareInfoForm);
    });
}

void SwitchWindow::Activate() { activate(true); }

// pollNow runs one tick at once instead of waiting for the timer.
void SwitchWindow::activate(bool pollNow)
{
    if (closing_)
        return;
    {
        // The wait's scope ends before startPoll, so the poll begins only after these exchanges.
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
    // A DemoAltSP4T of -1 shows the alternate model name.
    if (sp4t && s.DemoAltSP4T == -1)
        c_.ModelName->setText(SwitchVariant::altSP4TModel());
    if (unit_.ethernet()) {
        ETR_Switch &etr = host_.ETR_Main();
        c_.LabelControl->setText(SwitchRules::ethernetCaption(etr.PreferedProtocol, etr.DeviceIPAddress,
                                                           etr.DeviceHttpPort, etr.DeviceTelnetPort,
                                                           etr.DeviceSSHPort));
        c_.LabelFW->hide();
        c_.AddressTextbox->setText(QString::number(unit_.address()));
        // The transport caption is the one thing that tells the user which
        // link the window works over: shown, sized to its text, inside the window.
        c_.LabelControl->adjustSize();
        // The caption must end left of 240 twips from the right edge. With right at 480 px and a
        // caption at x 400 that is 120 wide, its end at 520 moves it to x 360, never left of 0.
        const int right = width() - tw(240);
        if (c_.LabelControl->x() + c_.LabelControl->width() > right)
            c_.LabelControl->move(std::max(0, right - c_.LabelControl->width()), c_.LabelControl->y());
        c_.LabelControl->show();
    } else {
        c_.LabelControl->setText(Links::inDemo(s, Links::Demo::SwitchWindow) ? QStringLiteral("DEMO Mode")
                                                                          : QStringLiteral(" USB Control "));
        SwitchWindowControls::setTextColour(c_.LabelFW, 0x00000000);
        // In a switch-window demo, each activation selects index 0.
        if (Links::inDemo(s, Links::Demo::SwitchWindow))
            PositionClick(0);
        c_.AddressTextbox->setText(QString::number(unit_.address()));
        if (sp4t) {
            int16_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
            QString doc;
            // On TestForm_1to4, Command3 shows only when GetExtFirmware returns at least 3. Other
            // variants always show it, and a demo shows it regardless.
            c_.Command3->setVisible(host_.USB_Main().GetExtFirmware(a0, a1, a2, a3, doc) >= 3);
        } else {
            c_.Command3->show();
        }
        if (Links::inDemo(s, Links::Demo::SwitchWindow))
            c_.Command3->show();
        // The model name tested is the one shown, which may be the alternate demo model set above.
        if (sp4t && SwitchVariant::hidesDisconnectAtActivation(c_.ModelName->text()))
            positions_->button(variant_.disconnectIndex)->hide();
    }
}

void SwitchWindow::PositionClick(int index)
{
    // The poll is stopped around the selection, which runs inside a wait, so the poll does not
    // exchange during it.
    stopPoll();
    EventPump::Wait run;
    positions_->select(index);
    startPoll();
}

void SwitchWindow::SetAddressButton_Click()
{
    const auto address = SwitchRules::addressFromBox(c_.AddressTextbox->text());
    // An address outside 1..255 only shows the range message; nothing is sent.
    if (!address) {
        host_.dialogs().message(kAddressRange);
        return;
    }
    int16_t written = 0;
    {
        EventPump::Wait run;
        written = unit_.setAddress(*address);
    }
    // A result of 0 or less shows nothing.
    if (written > 0)
        host_.dialogs().message(kAddressChanged);
}
