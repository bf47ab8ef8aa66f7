/*
 * Builds the start window and starts a run from one of its three columns: USB, Ethernet or Demo.
 * The constructor lays out the controls and ends with load(), which writes the caption and opener
 * into the shared AppState, fills the demo and serial-number lists and places the window. Each
 * start button writes the transport and demo flags into AppState, opens the control window that
 * ModelTable picks for the model name, and hides this window. The Ethernet start goes through
 * ethernetStart(), which checks the address and the chosen port, stores them through EthernetAim,
 * and then calls readIdentity() to fill SN and MN. The search button runs the network search
 * dialog and copies the unit it selected into the boxes.
 */
#include "startup/StartForm.h"

#include "devicelink/ETR_Switch.h"
#include "startup/EthernetAim.h"
#include "model/LinkModes.h"
#include "devicelink/USB_Control.h"
#include "platform/gui/WaitCursor.h"
#include "platform/Dialogs.h"
#include "host/DamagedFirmware.h"
#include "host/Links.h"
#include "host/WindowHost.h"
#include "model/CommandLanguage.h"
#include "model/ModelTable.h"
#include "platform/gui/Controls.h"
#include "platform/gui/WindowPlacement.h"
#include "platform/gui/SharedPalette.h"
#include "startup/EthernetFindDevicesForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {
// Creates a line edit that already holds `text`, then names it and positions it through placed(),
// in the same units as every other placed() call on this form.
QLineEdit *textBox(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h)
{
    return placed(new QLineEdit(text, parent), name, x, y, w, h);
}
} // namespace

// Uses the host's message box with its default buttons and icon.
void StartForm::say(const QString &text) { host_.dialogs().message(text); }

// Built once, on the first call, and returned by reference, so the reference stays valid; load()
// copies the window title into AppState.AppCaption.
const QString &StartForm::caption()
{
    static const QString c = QStringLiteral("Zentriq - Solid State Switch Controller   ( Ver D7 )");
    return c;
}

// Built once from ModelTable; load() adds every entry in this order, so an index here matches an
// index in DemoList.
const QStringList &StartForm::demoEntries()
{
    static const QStringList entries = ModelTable::demoEntryNames();
    return entries;
}

StartForm::StartForm(WindowHost &host, QWidget *parent) : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("StartForm"));
    // Along with setFixedSize below, these flags leave only the title and a close button, so the
    // window cannot be resized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(caption());
    setFixedSize(tw(11490), tw(6195));
    SharedPalette::setBackground(this, bgr(0x00E0E0E0));

    // The maker's logo, then the heading.
    Image1 = plainLabel(this, "Image1", QStringLiteral("Zentriq"), 240, 120, 4800, 615);
    QFont logo = Image1->font();
    logo.setBold(true);
    logo.setPointSize(20);
    Image1->setFont(logo);
    Label6 = plainLabel(this, "Label6", QStringLiteral("Run Program:"), 240, 840, 3000, 375);
    QFont head = Label6->font();
    head.setBold(true);
    head.setPointSize(12);
    Label6->setFont(head);

    // Column "USB".
    Frame1 = placed(new QGroupBox(QStringLiteral("USB"), this), "Frame1", 240, 1320, 3360, 4635);
    QLabel *serialCaption = plainLabel(Frame1, "Label1", QStringLiteral("Select S/N:"), 240, 480, 2880, 255);
    Combo1 = captioned(placed(new QComboBox(Frame1), "Combo1", 240, 780, 2880, 315), serialCaption);
    Command3 = placed(new QPushButton(QStringLiteral("USB"), Frame1), "Command3", 240, 3840, 2880, 495);

    // Column "Ethernet".
    Frame2 = placed(new QGroupBox(QStringLiteral("Ethernet"), this), "Frame2", 3720, 1320, 4200, 4635);
    QLabel *ipCaption = plainLabel(Frame2, "Label2", QStringLiteral("IP Address:"), 240, 480, 2400, 255);
    Text5 = captioned(textBox(Frame2, "Text5", QString(), 240, 780, 3240, 315), ipCaption);
    Text5->setAlignment(Qt::AlignCenter);
    Command5 = placed(new QPushButton(Frame2), "Command5", 3600, 750, 420, 375);
    Command5->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    pictureButton(Command5, QStringLiteral("Search Models on the Local Network"));
    // The cyan face is painted inside the button's own frame.
    Command5->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; "
                                           "border-radius: 2px; } QPushButton:pressed { border-style: inset; }")
                                .arg(bgr(0x00FFFFC0).name()));
    QLabel *passwordCaption = plainLabel(Frame2, "Label3", QStringLiteral("Password:"), 240, 1140, 2400, 255);
    Text6 = captioned(textBox(Frame2, "Text6", QString(), 240, 1395, 3240, 315), passwordCaption);
    Text6->setEchoMode(QLineEdit::Password);
    // This stylesheet property takes a Unicode code point, and 42 is '*'.
    Text6->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    auto *protocols = new QButtonGroup(this);
    const char *optionNames[3] = {"Option1_0", "Option1_1", "Option1_2"};
    const QString optionTexts[3] = {QStringLiteral("Use HTTP, Port:"), QStringLiteral("Use Telnet, Port:"),
                                    QStringLiteral("Use SSH, Port:")};
    // The rows sit at y = 1860, 2280 and 2700, the same heights as Text2, Text1 and Text3. Button
    // id i therefore pairs with HTTP, Telnet and SSH in that order.
    for (int i = 0; i < 3; ++i) {
        Option1[i] = placed(new QRadioButton(optionTexts[i], Frame2), optionNames[i], 240, 1860 + 420 * i, 2400, 315);
        protocols->addButton(Option1[i], i);
    }
    // Each port box is captioned by its protocol's option beside it.
    Text2 = captioned(textBox(Frame2, "Text2", QStringLiteral("80"), 2760, 1860, 1200, 315), optionTexts[0]);
    Text1 = captioned(textBox(Frame2, "Text1", QStringLiteral("23"), 2760, 2280, 1200, 315), optionTexts[1]);
    Text3 = captioned(textBox(Frame2, "Text3", QStringLiteral("22"), 2760, 2700, 1200, 315), optionTexts[2]);
    // Telnet is the default, so ethernetStart() uses it unless the user picks another option.
    Option1[1]->setChecked(true);
    tabEntersAtChecked(protocols);
    QLabel *loginCaption = plainLabel(Frame2, "Label4", QStringLiteral("SSH login Name:"), 240, 3210, 1800, 255);
    Text4 = captioned(textBox(Frame2, "Text4", QStringLiteral("ssh_user"), 2040, 3180, 1920, 315), loginCaption);
    Command2 = placed(new QPushButton(QStringLiteral("Ethernet"), Frame2), "Command2", 240, 3840, 3720, 495);

    // Column "DEMO".
    Frame3 = placed(new QGroupBox(QStringLiteral("DEMO"), this), "Frame3", 8040, 1320, 3210, 4635);
    QLabel *modelCaption = plainLabel(Frame3, "Label5", QStringLiteral("Select Model:"), 240, 480, 2730, 255);
    DemoList = captioned(placed(new QComboBox(Frame3), "DemoList", 240, 780, 2730, 315), modelCaption);
    Command4 = placed(new QPushButton(QStringLiteral("Demo"), Frame3), "Command4", 240, 3840, 2730, 495);

    connect(Command2, &QPushButton::clicked, this, &StartForm::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &StartForm::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &StartForm::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &StartForm::Command5_Click);

    // This call must come last, because load() fills DemoList and Combo1, which must exist by
    // then.
    load();
}

void StartForm::load()
{
    AppState &s = host_.state();
    s.AppCaption = windowTitle();
    // Zero means that closing this window ends the program (see closeEvent).
    s.RestartInProgress = 0;
    s.setOpener(this, WindowKind::StartForm);

    DemoList->addItems(demoEntries());
    DemoList->setCurrentIndex(0);

    QString serials;
    // The serials come back as one space-separated string. For example, "A1 B2" gives two entries;
    // when none are found the combo stays empty.
    if (host_.USB_Main().Get_Available_SN_List(serials) > 0 && !serials.isEmpty())
        Combo1->addItems(serials.split(u' '));
    if (Combo1->count() > 0)
        Combo1->setCurrentIndex(0);

    WindowPlacement::place(this);
}

QString StartForm::Combo1Text() const { return Combo1->currentText(); }

void StartForm::open(WindowKind kind) { host_.open(kind); }

// If no unit answers, a message is shown and the window stays open. Otherwise the link is opened
// to the selected serial only long enough to read the model name, and it is closed again before
// the control window opens.
void StartForm::Command3_Click()
{
    AppState &s = host_.state();
    Links::setDemo(s, Links::Demo::Mode, false);
    s.TransportMode = TransportModes::Usb;
    Links::setDemo(s, Links::Demo::Chosen, false);
    USB_Control &usb = host_.USB_Main();
    QString serials;
    if (usb.Get_Available_SN_List(serials) == 0) {
        host_.dialogs().message(QStringLiteral("No USB Devices found"), Dialogs::Buttons::Ok,
                                Dialogs::Icon::Information);
        return;
    }
    // The whole list is compared, so this branch runs only when that special serial is the only
    // one reported. Recovery is then offered instead of a connection.
    if (serials == CommandLanguage::kDamagedFirmwareSerial) {
        DamagedFirmware::offerRecovery(host_, DamagedFirmware::Declined::ChangesNothing);
        return;
    }
    const QString sn = Combo1->currentText();
    usb.Connect(sn);
    QString model;
    usb.Read_ModelName(model);
    usb.Disconnect();
    s.DeviceSN = sn;
    open(ModelTable::chooseWindow(model));
    hide();
}

void StartForm::Command2_Click()
{
    AppState &s = host_.state();
    Links::setDemo(s, Links::Demo::Mode, false);
    s.TransportMode = TransportModes::Ethernet;
    // The transports trap their own errors and report failure values.
    ethernetStart();
}

void StartForm::ethernetStart()
{
    AppState &s = host_.state();
    // Only addresses shorter than two characters are refused here. For example, "1" is refused and
    // "10" goes on.
    if (Text5->text().size() < 2) {
        say(QStringLiteral("Illegal IP Address"));
        return;
    }
    ETR_Switch &etr = host_.ETR_Main();
    // Only the chosen protocol's box is defaulted and checked; the other two
    // are taken as they stand (a fall-back that needs one fails on its own).
    struct Choice
    {
        QRadioButton *option;
        int16_t protocol;
        QLineEdit *box;
        const char *dflt;
        const char *refusal;
    };
    // HTTP has no option pointer, so it is both the starting choice and the result when neither
    // the Telnet nor the SSH option is checked.
    const Choice choices[] = {
        {Option1[1], EthProtocols::Telnet, Text1, "23", "Illegal Telnet Port"},
        {Option1[2], EthProtocols::Ssh, Text3, "22", "Illegal SSH Port"},
        {nullptr, EthProtocols::Http, Text2, "80", "Illegal Http Port"},
    };
    const Choice *chosen = &choices[2];
    for (const Choice &c : choices)
        if (c.option && c.option->isChecked()) {
            chosen = &c;
            break;
        }
    // Only the chosen protocol's open flag on the link is cleared.
    if (chosen->protocol == EthProtocols::Telnet)
        etr.TelNetIsOpen = false;
    if (chosen->protocol == EthProtocols::Ssh)
        etr.SshIsOpen = false;
    s.EthProtocol = chosen->protocol;
    // An empty box is filled with its default before the check. For example, an empty Telnet box
    // becomes "23", and "23" is what gets checked.
    if (chosen->box->text().isEmpty())
        chosen->box->setText(QLatin1String(chosen->dflt));
    // An empty result stops the start with the refusal that names the protocol; no state has been
    // written yet at that point.
    const std::optional<int> port = EthernetAim::checkedPort(chosen->box->text(), QLatin1String(chosen->dflt));
    if (!port) {
        say(QLatin1String(chosen->refusal));
        return;
    }

    // The port checked is kept as the decimal number it stands for.
    EthernetBoxes boxes{Text5->text(), Text2->text(), Text1->text(), Text3->text(), Text6->text(), Text4->text(),
                        chosen->protocol};
    // Only the field of the checked box gets the normalised number. The other ports go to
    // EthernetAim exactly as typed.
    QString &checked = chosen->box == Text1 ? boxes.telnetPort : chosen->box == Text3 ? boxes.sshPort : boxes.httpPort;
    checked = QString::number(*port);
    const EthernetAim aim = EthernetAim::fromBoxes(boxes);
    // The address and ports reach both AppState and the link before the SSH password check. A
    // refusal below therefore leaves them stored.
    s.EthIP = aim.EthIP;
    s.EthHttpPort = aim.EthHttpPort;
    s.EthTelnetPort = aim.EthTelnetPort;
    s.EthSshPort = aim.EthSshPort;
    aim.applyTo(etr);

    if (chosen->protocol == EthProtocols::Ssh && Text6->text().isEmpty()) {
        say(QStringLiteral("SSH protocol, required password!, please enter a valid password."));
        return;
    }
    // readIdentity() fills SN and MN. On failure it has already shown its message, and this window
    // stays open.
    if (!readIdentity(etr))
        return;
    open(ModelTable::chooseWindow(MN));
    hide();
}

bool StartForm::readIdentity(ETR_Switch &etr)
{
    AppState &s = host_.state();
    {
        // The wait cursor covers only the serial-number probes.
        WaitCursor hourglass;
        // The start asks whether a unit is there: a web server's error page is none.
        if (etr.probeSN(SN).toInt() == 0)
            etr.probeSN(SN);
    }
    // The password refusal is tested before the not-found replies, so a reply that contains it is
    // reported as a password error.
    if (SN.contains(QLatin1String("Incorrect Password"))) {
        say(QStringLiteral("Incorrect Password!"));
        return false;
    }
    if (SN == QLatin1String("-1") || SN.isEmpty()) {
        say(QStringLiteral("Device is not found!"));
        return false;
    }
    // The model name is asked twice in a row, and MN is checked only after the second ask.
    etr.probeModelName(MN);
    etr.probeModelName(MN);
    // A model-name reply of "-1" goes on; only an empty one means no unit.
    if (MN.isEmpty()) {
        say(QStringLiteral("Device is not found!"));
        return false;
    }
    s.DeviceSN = SN;
    s.MasterSN = SN;
    s.EthConnected = -1;
    Links::setDemo(s, Links::Demo::SwitchWindow, false);
    return true;
}

// The window is hidden first. Fields that the demo entry leaves empty keep whatever values
// AppState already held; DemoAltSP4T is only ever set here, never cleared.
void StartForm::Command4_Click()
{
    hide();
    AppState &s = host_.state();
    s.TransportMode = TransportModes::Demo;
    Links::setDemo(s, Links::Demo::Chosen, true);
    Links::setDemo(s, Links::Demo::Mode, true);
    const ModelTable::DemoEntry entry = ModelTable::demoEntry(DemoList->currentText());
    if (entry.demoModel)
        s.DemoModel = *entry.demoModel;
    if (entry.demoSlaves)
        s.DemoSlaves = *entry.demoSlaves;
    if (entry.altSP4T)
        s.DemoAltSP4T = -1;
    open(entry.window);
}

void StartForm::Command5_Click()
{
    // A search left by "Cancel" is only hidden: it is shown again as it was.
    auto *search = findWindow<EthernetFindDevicesForm>(host_, WindowKind::EthernetFindDevicesForm);
    // An existing search window is shown again modally, keeping its list; otherwise the host opens
    // a new one modally.
    if (search)
        search->exec();
    else
        search = qobject_cast<EthernetFindDevicesForm *>(host_.open(WindowKind::EthernetFindDevicesForm,
                                                                    WindowHost::Show::Modal));
    if (!search)
        return;
    // Only a unit chosen with "Select" replaces what the boxes hold.
    if (search->selected()) {
        const AppState &s = host_.state();
        Text5->setText(s.EthIP);
        // The boxes are filled from AppState, while chosen() only decides which boxes change. An
        // address-only unit changes just the address, and the SSH box changes only when the reply
        // named an SSH port.
        if (!search->chosen().addressOnly) {
            Text1->setText(s.EthTelnetPort);
            Text2->setText(s.EthHttpPort);
            if (search->chosen().ssh)
                Text3->setText(s.EthSshPort);
        }
    }
    // The search window is unloaded only when it reports that it was unloaded; otherwise it stays
    // for the next search.
    if (search->unloaded())
        host_.unload(search);
}

void StartForm::closeEvent(QCloseEvent *event)
{
    // The close is always accepted. The program ends only when no restart is in progress, so a
    // restart can close this window without ending the run.
    if (host_.state().RestartInProgress == 0)
        host_.endProgram();
    event->accept();
}
