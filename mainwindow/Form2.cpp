// The main control window: its construction, its load and close, the command
// path its parts send through, the unit address and the child windows.
#include "mainwindow/Form2.h"

#include "model/CommandLanguage.h"
#include "devicelink/ETR_Switch.h"
#include "host/DamagedFirmware.h"
#include "host/Links.h"
#include "host/StartWindowView.h"
#include "host/WindowHost.h"
#include "mainwindow/ChainListing.h"
#include "mainwindow/Diagnostics.h"
#include "mainwindow/Heartbeat.h"
#include "mainwindow/ModuleSelection.h"
#include "mainwindow/ChainList.h"
#include "mainwindow/MainWindowRules.h"
#include "platform/Dialogs.h"
#include "platform/gui/Controls.h"
#include "platform/gui/WindowPlacement.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

Form2::Form2(WindowHost &host, QWidget *parent) : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);

    c_ = Form2Controls::build(
        this, *this, [this] { selection_->List1_Click(); }, [this] { LabelFW_Click(); });

    // The hidden test controls; the window owns them. Their LED loop reads the count of the modules.
    new Diagnostics(*this, this, c_.Label1[6]);

    heartbeat_ = new Heartbeat(host_, *this, this, c_.Label88);
    selection_ = new ModuleSelection(host_, *this,
                                     {.window = this,
                                      .list = c_.List1,
                                      .modelName = c_.LabelSM,
                                      .serialNumber = c_.LabelSN,
                                      .address = c_.Label29,
                                      .sp2tNote = c_.Label45,
                                      .frames = c_.frames,
                                      .panels = c_.panels});
    chain_ = new ChainListing(host_, m1, *heartbeat_, *selection_,
                              {.window = this,
                               .masterModelName = c_.Label1[2],
                               .masterSerialNumber = c_.Label1[4],
                               .moduleCount = c_.Label1[6],
                               .indicator = c_.Label88,
                               .list = c_.List1});

    connect(c_.Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
    connect(c_.SetAddressButton, &QPushButton::clicked, this, &Form2::SetAddressButton_Click);
    connect(c_.Command20, &QPushButton::clicked, this, &Form2::Command20_Click);
    connect(c_.Ethernet_Command, &QPushButton::clicked, this, &Form2::Ethernet_Command_Click);
    load();
}

Form2::~Form2() = default;

// ---------------------------------------------------------------------------
// What other windows read

QString Form2::masterModelName() const { return c_.Label1[2]->text(); }
QString Form2::masterSerialNumber() const { return c_.Label1[4]->text(); }
QString Form2::selectedModelName() const { return c_.LabelSM->text(); }
QString Form2::selectedSerialNumber() const { return c_.LabelSN->text(); }
QString Form2::selectedAddressText() const { return c_.Label29->text(); }

bool Form2::pauseHeartbeat() { return heartbeat_->pause(); }
void Form2::resumeHeartbeat() { heartbeat_->resume(); }

// ---------------------------------------------------------------------------
// Load and close

void Form2::load()
{
    AppState &s = host_.state();
    if (QWidget *start = host_.find(WindowKind::StartForm))
        setWindowTitle(start->windowTitle());
    else
        setWindowTitle(s.AppCaption);
    s.Form2InUse = -1;

    // The panels that stand in Frame1's place keep their sizes.
    for (const char *name : {"Frame3", "Frame4", "Frame7", "Frame18"})
        frame(QString::fromLatin1(name))->move(frame(QStringLiteral("Frame1"))->pos());
    resize(tw(11500), tw(9400));
    WindowPlacement::place(this);

    // A link that fails the same way at every exchange of the load (an SSH
    // connection that cannot be opened) tells it once, not once per command.
    linkMessages_.rearm();
    OnceOnlyMessages::Scope once(linkMessages_, host_.dialogs());

    ScpiLink *link = Links::byTransport(host_, m1);
    QString transportText = c_.LabelControl->text();
    if (link == &m1) {
        QString list;
        m1.Get_Available_SN_List(list);
        if (list == CommandLanguage::kDamagedFirmwareSerial) {
            DamagedFirmware::offerRecovery(host_, DamagedFirmware::Declined::LeavesRecoverySet);
            return;
        }
        if (s.FirmwareRecovery != 0)
            return;
        // The serial number chosen in the start window's box.
        if (StartWindowView *start = host_.startWindow())
            s.MasterSN = start->Combo1Text();
        m1.Connect(s.MasterSN);
        c_.AddressTextbox->setText(QString::number(m1.Get_Address()));
    } else if (!link) {
        transportText = QStringLiteral("Demo Mode");
    } else {
        ETR_Switch &e = host_.ETR_Main();
        transportText = MainWindowRules::ethernetTransportText(e.PreferedProtocol, e.DeviceIPAddress,
                                                               e.DeviceHttpPort, e.DeviceTelnetPort, e.DeviceSSHPort);
        c_.AddressTextbox->setText(QString::number(e.Get_Address()));
    }
    c_.Label88->setText(transportText);

    if (!chain_->enumerate())
        return; // the program ends
    if (c_.List1->count() > 0) {
        selection_->selectFirstLine();
    }
    if (c_.LabelSM->text().startsWith(u'N'))
        c_.Ethernet_Command->show();
    heartbeat_->resume();
}

void Form2::closeEvent(QCloseEvent *event)
{
    event->accept();
    heartbeat_->pause();
    if (host_.state().RestartInProgress == 0)
        host_.endProgram();
}

// ---------------------------------------------------------------------------
// Command path

ScpiLink *Form2::commandPath()
{
    const AppState &s = host_.state();
    // A demo reaches no unit, not even to connect to it: whatever is plugged
    // in hears nothing from a demo.
    if (demo())
        return nullptr;
    ScpiLink *link = Links::byTransport(host_, m1);
    if (link == &m1)
        m1.Connect(s.MasterSN); // its status is not examined: the exchange tells
    return link;
}

bool Form2::demo() const { return Links::sendsNothing(host_.state()); }

int Form2::chainAddress() const { return ChainList::chainAddress(selection_->selectedLine()); }

QString Form2::caption(const char *labelName) const
{
    const QLabel *l = findChild<QLabel *>(QString::fromLatin1(labelName));
    return l ? l->text() : QString();
}

bool Form2::overUsb(const ScpiLink *link) const { return link == &m1; }

OnceOnlyMessages &Form2::linkMessages() { return linkMessages_; }

Dialogs &Form2::dialogs() { return host_.dialogs(); }

QFrame *Form2::frame(const QString &name) const { return c_.frames.at(name); }

// ---------------------------------------------------------------------------
// Chain enumeration

void Form2::Command2_Click()
{
    // The user asked anew: a failure is told again, once for the whole enumeration.
    linkMessages_.rearm();
    OnceOnlyMessages::Scope once(linkMessages_, host_.dialogs());
    chain_->enumerate();
}

// ---------------------------------------------------------------------------
// Unit address and child windows

void Form2::SetAddressButton_Click()
{
    const AppState &s = host_.state();
    const std::optional<int16_t> address = MainWindowRules::unitAddress(c_.AddressTextbox->text());
    if (!address) {
        host_.dialogs().message(MainWindowRules::addressRangeMessage());
        return;
    }
    if (demo())
        return; // a demo writes nothing into a unit, also one that is plugged in
    const bool done = Links::ethernetConnected(s) ? host_.ETR_Main().Set_Address(*address).toDouble() > 0
                                                   : m1.Set_Address(*address) > 0;
    if (done)
        host_.dialogs().message(MainWindowRules::addressChangedMessage());
}

void Form2::Command20_Click()
{
    QPointer<Form2> self(this);
    heartbeat_->pause();
    host_.open(WindowKind::SequenceForm2, WindowHost::Show::Modal);
    if (!self)
        return;
    if (!Links::inDemo(host_.state(), Links::Demo::SwitchWindow))
        selection_->List1_Click();
    heartbeat_->resume();
}

void Form2::Ethernet_Command_Click()
{
    setEnabled(false);
    // The settings window enables this window again when it closes.
    if (!host_.open(WindowKind::EthernetForm))
        setEnabled(true);
}

void Form2::LabelFW_Click()
{
    setEnabled(false);
    host_.state().setOpener(this, WindowKind::Form2);
    if (!host_.open(WindowKind::FirmwareInfoForm))
        setEnabled(true);
}
