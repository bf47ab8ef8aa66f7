#include "switchwindows/SwitchWindow.h"

#include "devicelink/ETR_Switch.h"
#include "devicelink/USB_Control.h"
#include "host/SequenceWindowSetup.h"
#include "host/WindowHost.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ProgramActivation.h"
#include "platform/gui/WindowPlacement.h"
#include "switchwindows/SwitchRules.h"
#include "switchwindows/SwitchSchematic.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <span>

namespace {
const QString kDamaged =
    QStringLiteral("Firmware of current unit appears to be damaged  - Do you want to Recover the firmware? ");
const QString kNotFound =
    QStringLiteral("'Zentriq' USB controlled solid state switch not found, continue in demo mode?");
const QString kAddressRange = QStringLiteral("Address Value must be between 1 to 255");
const QString kAddressChanged = QStringLiteral("Address successfully changed");
const QString kNoSequence = QStringLiteral("Sequence Mode is not supported in current firmware");
const QString kNoFirmwareInDemo = QStringLiteral("Firmware Info/Upgrade is not avaliable in Demo Mode");
const QString kEthernetGone =
    QStringLiteral("Ethernet Device is not found!\r\nPlease ReConnect the Device or Cancel to Exit this Program.");
const QString kUsbGone =
    QStringLiteral("USB Device is not found!\r\nPlease Connect the USB Device or Cancel to Exit this Program.");
// The note under the position buttons when the unit did not take a position.
QString positionNote(SwitchUnit::Sent sent)
{
    switch (sent) {
    case SwitchUnit::Sent::OutOfReach:
        return QStringLiteral("Not sent: over Ethernet the unit can be set to J1 to J4 only. Shown: the last "
                              "position the unit took.");
    case SwitchUnit::Sent::NotConfirmed:
        return QStringLiteral("Sent, but the unit did not confirm it. Shown: the last position the unit took.");
    case SwitchUnit::Sent::Taken: break;
    }
    return QString();
}

// A label that reports clicks, as the layout's clickable labels do.
class ClickLabel : public QLabel
{
public:
    ClickLabel(const QString &text, QWidget *parent, std::function<void()> onClick)
        : QLabel(text, parent), onClick_(std::move(onClick))
    {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            onClick_();
    }

private:
    std::function<void()> onClick_;
};

void setTextColour(QWidget *w, uint32_t colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, bgr(colour));
    w->setPalette(p);
}

void setBackground(QWidget *w, uint32_t colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, bgr(colour));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QFont sized(QFont f, double points, bool bold)
{
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
} // namespace

SwitchWindow::SwitchWindow(WindowKind kind, QWidget *parent)
    : QWidget(parent), variant_(SwitchVariant::of(kind)), host_(WindowHost::get()), unit_(host_)
{
    setObjectName(windowKindName(kind));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(tw(variant_.width), tw(variant_.height));
    setBackground(this, 0x00E0E0E0);
    buildControls();

    PSTimer = new QTimer(this);
    PSTimer->setObjectName(QStringLiteral("PSTimer"));
    PSTimer->setInterval(1000);
    EventPump::onTick(PSTimer, this, &SwitchWindow::PSTimer_Timer);

    auto *activation = new ProgramActivation(this);
    // Right after the activation event, not inside it: the activation may
    // put up message boxes of its own. A posted event also runs inside a
    // wait: the activation's exchanges and poll then follow the exchange
    // under way (they would find its link busy and read the unit as gone).
    connect(
        activation, &ProgramActivation::activated, this,
        [this] {
            QPointer<SwitchWindow> self(this);
            EventPump::whenWaitsEnd([self] {
                if (self)
                    self->Activate();
            });
        },
        Qt::QueuedConnection);
}

SwitchWindow::~SwitchWindow() { PSTimer->stop(); }

void SwitchWindow::buildControls()
{
    const int W = variant_.width;
    Label12 = plainLabel(this, "Label12", QStringLiteral("Main Control Screen"), 240, 120, W - 480, 495);
    Label12->setAlignment(Qt::AlignCenter);
    Label12->setFont(sized(font(), 18, true));
    setTextColour(Label12, 0x0000FFFF);
    setBackground(Label12, 0x00C00000);

    Label19 = plainLabel(this, "Label19", QStringLiteral("Model Name:"), 240, 780, 3240, 255);
    Label19->setAlignment(Qt::AlignCenter);
    Label19->setFont(sized(font(), 8.25, true));
    ModelName = plainLabel(this, "ModelName", variant_.designModel, 240, 1035, 3240, 420);
    Label18 = plainLabel(this, "Label18", QStringLiteral("Serial Number:"), 3720, 780, 2400, 255);
    Label18->setAlignment(Qt::AlignCenter);
    Label18->setFont(sized(font(), 8.25, true));
    SN = plainLabel(this, "SN", QStringLiteral("Not Exist"), 3720, 1035, 3240, 420);
    for (QLabel *l : {ModelName, SN}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFont(sized(font(), 12, true));
        l->setFrameShape(QFrame::Box);
        setTextColour(l, 0x00800000);
    }
    LabelFW = placed(new ClickLabel(QStringLiteral("(fw)"), this, [this] { LabelFW_Click(); }), "LabelFW", 6120,
                     780, 600, 255);
    LabelFW->setFont(sized(font(), 8.25, true));
    LabelFW->setToolTip(QStringLiteral("Firmware - Update"));
    setTextColour(LabelFW, 0x000000C0);

    const TwRect &af = variant_.addressFrame;
    AddressFrame = placed(new QGroupBox(QStringLiteral("Address (1 to 255):"), this), "AddressFrame", af.x, af.y,
                          af.w, af.h);
    AddressTextbox = placed(new QLineEdit(QStringLiteral("1"), AddressFrame), "AddressTextbox", 240, 360, 975, 375);
    AddressTextbox->setAlignment(Qt::AlignCenter);
    AddressTextbox->setMaxLength(3);
    SetAddressButton =
        placed(new QPushButton(QStringLiteral("Set"), AddressFrame), "SetAddressButton", 1440, 300, 1215, 435);
    connect(SetAddressButton, &QPushButton::clicked, this, &SwitchWindow::SetAddressButton_Click);

    const TwRect &sb = variant_.sequenceButton;
    Command3 = placed(new QPushButton(QStringLiteral("Sequence Mode"), this), "Command3", sb.x, sb.y, sb.w, sb.h);
    Command3->setFont(sized(font(), 9.75, true));
    {
        QPalette p = Command3->palette();
        p.setColor(QPalette::Button, bgr(SwitchColours::kWhite));
        Command3->setPalette(p);
    }
    Command3->setVisible(!variant_.sequenceHiddenAtDesign);
    connect(Command3, &QPushButton::clicked, this, &SwitchWindow::Command3_Click);

    const TwRect &lc = variant_.labelControl;
    LabelControl = plainLabel(this, "LabelControl", QStringLiteral("USB Control"), lc.x, lc.y, lc.w, lc.h);
    LabelControl->setFrameShape(QFrame::Box);
    setBackground(LabelControl, 0x0080FFFF);
    LabelControl->hide();

    schematic_ = new SwitchSchematic(variant_, this);
    connect(schematic_, &SwitchSchematic::hotSpotClicked, this, &SwitchWindow::PositionClick);

    if (variant_.note50Ohm) {
        const TwRect &n = variant_.note;
        Label13 = plainLabel(this, "Label13",
                             QStringLiteral("When \"Disconnect\" is selected, All the ports are connected internally "
                                            "to 50 ohm"),
                             n.x, n.y, n.w, n.h);
        setBackground(Label13, 0x008080FF);
    }

    const TwRect &cf = variant_.connectionFrame;
    ConnectionFrame =
        placed(new QGroupBox(QStringLiteral("Connection"), this), "ConnectionFrame", cf.x, cf.y, cf.w, cf.h);
    for (int i = 0; i < int(variant_.captions.size()); ++i) {
        const TwRect &b = variant_.buttons[size_t(i)];
        auto *pb = new QPushButton(variant_.captions[i], ConnectionFrame);
        pb->setObjectName(variant_.buttonName(i));
        pb->setGeometry(tw(b.x), tw(b.y), tw(b.w), tw(b.h));
        pb->setFont(sized(font(), 9.75, true));
        pb->setAutoFillBackground(true);
        connect(pb, &QPushButton::clicked, this, [this, i] { PositionClick(i); });
        buttons_.push_back(pb);
        colours_.push_back(0);
        setBackColour(i, SwitchColours::kWhite);
    }
    PositionStatus = plainLabel(this, "PositionStatus", QString(), cf.x, cf.y + cf.h + 60, cf.w, 495);
    PositionStatus->setWordWrap(true);
    setTextColour(PositionStatus, 0x000000C0);
    PositionStatus->hide();
}

QPushButton *SwitchWindow::button(int index) const
{
    if (index < 0 || index >= int(buttons_.size()))
        return nullptr;
    return buttons_[size_t(index)];
}

uint32_t SwitchWindow::backColour(int index) const
{
    if (index < 0 || index >= int(colours_.size()))
        return 0;
    return colours_[size_t(index)];
}

void SwitchWindow::setBackColour(int index, uint32_t colour)
{
    QPushButton *b = button(index);
    if (!b)
        return;
    colours_[size_t(index)] = colour;
    QPalette p = b->palette();
    p.setColor(QPalette::Button, bgr(colour));
    b->setPalette(p);
}

void SwitchWindow::setCaption(const QString &text) { setWindowTitle(text); }

void SwitchWindow::endProgram()
{
    // Nothing of this window runs after the end was asked for.
    closing_ = true;
    stopPoll();
    host_.endProgram();
}

void SwitchWindow::startPoll() { PSTimer->start(); }
void SwitchWindow::stopPoll() { PSTimer->stop(); }

bool SwitchWindow::pausePoll()
{
    if (!PSTimer->isActive())
        return false;
    PSTimer->stop();
    return true;
}

void SwitchWindow::resumePoll() { PSTimer->start(); }

void SwitchWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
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

// --- load and activation ---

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

    if (s.DemoChosen != 0) {
        setCaption(windowTitle() + SwitchRules::demoSuffix());
        s.SwitchDemo = 1;
        return;
    }
    if (s.DeviceSN == QLatin1String("FN")) {
        // A recovery's upload shows this window again with "FN" still kept:
        // the unit now reports its serial number, and the window goes on with it.
        QString serials;
        if (host_.USB_Main().Get_Available_SN_List(serials) > 0)
            if (const auto serial = SwitchRules::serialAfterRecovery(serials))
                s.DeviceSN = *serial;
    }
    if (s.DeviceSN == QLatin1String("FN")) {
        Dialogs::get().beep();
        if (Dialogs::get().message(kDamaged, Dialogs::Buttons::YesNo, Dialogs::Icon::Question) ==
            Dialogs::Answer::Yes) {
            s.FirmwareRecovery = -1;
            closing_ = true;
            stopPoll();
            recoverFirmware();
        } else {
            endProgram();
        }
        return;
    }
    if (variant_.clearsDemoChosen)
        s.DemoChosen = 0;
    USB_Control &usb = host_.USB_Main();
    // 2: the unit was still connected and answers (a restart after a firmware
    // update reaches this): as connected as 1.
    const int16_t connected = usb.Connect(s.DeviceSN);
    if (connected == 1 || connected == 2) {
        loadConnected();
        return;
    }
    if (Dialogs::get().message(kNotFound, Dialogs::Buttons::OkCancel, Dialogs::Icon::None) == Dialogs::Answer::Ok) {
        s.DemoChosen = -1;
        setCaption(windowTitle() + SwitchRules::demoSuffix());
        s.SwitchDemo = 1;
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
        QPushButton *disconnect = button(variant_.disconnectIndex);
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

const QString &SwitchWindow::askIntoReplyText(const QString &command)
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
        LabelControl->setText(s.SwitchDemo == 1 ? QStringLiteral("DEMO Mode") : QStringLiteral(" USB Control "));
        setTextColour(LabelFW, 0x00000000);
        if (s.SwitchDemo == 1)
            PositionClick(0);
        AddressTextbox->setText(QString::number(unit_.address()));
        if (sp4t) {
            int16_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
            QString doc;
            Command3->setVisible(host_.USB_Main().GetExtFirmware(a0, a1, a2, a3, doc) >= 3);
        } else {
            Command3->show();
        }
        if (s.SwitchDemo == 1)
            Command3->show();
        if (sp4t && SwitchVariant::hidesDisconnectAtActivation(ModelName->text()))
            button(variant_.disconnectIndex)->hide();
    }
}

// --- position selection ---

void SwitchWindow::PositionClick(int index)
{
    // Called while the unit's link is in an exchange (by code; the user's
    // clicks wait for the exchange to end): the position is an exchange after
    // it, never one refused.
    if (EventPump::deferWhileExchange(this, [this, index] { PositionClick(index); }))
        return;
    stopPoll();
    EventPump::Wait run;
    AppState &s = host_.state();
    schematic_->resetDrawing();
    if (SwitchRules::countsDemoClick(variant_, index, s.SwitchDemo, backColour(index)))
        s.SwitchCounters[size_t(index)] += 1;
    const SwitchRules::PositionPlan plan = SwitchRules::planPosition(variant_, index);
    if (!plan.handled) {
        startPoll();
        return;
    }
    // What the window shows again when the unit does not take it, taken
    // before the exchange.
    const int shownPort =
        backColour(litIndex_) != SwitchColours::kWhite ? SwitchRules::planPosition(variant_, litIndex_).port : 0;
    if (plan.port > 0)
        schematic_->lightPort(plan.port);
    const SwitchUnit::Sent sent = unit_.sendPosition(plan);
    if (s.SwitchDemo != 0 || sent == SwitchUnit::Sent::Taken) {
        setBackColour(litIndex_, SwitchColours::kWhite);
        setBackColour(plan.index, plan.markColour);
        litIndex_ = int16_t(plan.index);
        showPositionNote(SwitchUnit::Sent::Taken);
    } else {
        // The unit did not take it: the window keeps showing what it has.
        schematic_->resetDrawing();
        if (shownPort > 0)
            schematic_->lightPort(shownPort);
        showPositionNote(sent);
    }
    startPoll();
}

void SwitchWindow::showPositionNote(SwitchUnit::Sent sent)
{
    const QString note = positionNote(sent);
    PositionStatus->setText(note);
    // As high as its wrapped text, within the window.
    const int room = height() - PositionStatus->y();
    const int lines = PositionStatus->heightForWidth(PositionStatus->width());
    PositionStatus->resize(PositionStatus->width(), std::clamp(lines, tw(495), std::max(tw(495), room)));
    PositionStatus->setVisible(!note.isEmpty());
}

// --- the poll ---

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
    if (s.DemoChosen == -1)
        return;
    if (unit_.ethernet()) {
        ethernetPoll();
        return;
    }
    if (s.SwitchDemo == 1)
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
        if (Dialogs::get().message(kEthernetGone, Dialogs::Buttons::OkCancel, Dialogs::Icon::Information) !=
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
    if (Dialogs::get().message(kUsbGone, Dialogs::Buttons::OkCancel, Dialogs::Icon::Information) ==
        Dialogs::Answer::Ok) {
        host_.state().DeviceSN = SN->text();
        usb.Disconnect();
        Load();
    } else {
        usb.Disconnect();
        endProgram();
    }
}

// --- address, firmware and sequence ---

void SwitchWindow::SetAddressButton_Click()
{
    const auto address = SwitchRules::addressFromBox(AddressTextbox->text());
    if (!address) {
        Dialogs::get().message(kAddressRange);
        return;
    }
    int16_t written = 0;
    {
        EventPump::Wait run;
        written = unit_.setAddress(*address);
    }
    if (written > 0)
        Dialogs::get().message(kAddressChanged);
}

void SwitchWindow::LabelFW_Click()
{
    AppState &s = host_.state();
    if (s.SwitchDemo == 1) {
        Dialogs::get().message(kNoFirmwareInDemo, Dialogs::Buttons::Ok, Dialogs::Icon::Information);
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
        if (number < 3 && s.SwitchDemo == 0) {
            Dialogs::get().message(kNoSequence, Dialogs::Buttons::Ok, Dialogs::Icon::Information);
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
    if (variant_.afterSequenceInDemo || host_.state().SwitchDemo == 0) {
        EventPump::Wait run;
        if (const auto index = variant_.afterSequenceIndex(readState()))
            PositionClick(*index);
    }
    startPoll();
}
