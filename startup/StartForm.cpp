#include "startup/StartForm.h"

#include "app/App.h"
#include "devicelink/ETR_Switch.h"
#include "devicelink/LinkError.h"
#include "devicelink/USB_Control.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/gui/Controls.h"
#include "platform/gui/WindowPlacement.h"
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
#include <QRegularExpression>
#include <QStyle>

// Holds the window's buttons disabled while a start waits for a unit, so a
// click that arrives through the event pump cannot begin a second start.
class StartForm::ButtonsHeld
{
public:
    explicit ButtonsHeld(StartForm *f) : f_(f) { set(false); }
    ~ButtonsHeld() { set(true); }
    ButtonsHeld(const ButtonsHeld &) = delete;
    ButtonsHeld &operator=(const ButtonsHeld &) = delete;

private:
    void set(bool enabled)
    {
        for (QPushButton *b : {f_->Command2, f_->Command3, f_->Command4, f_->Command5})
            b->setEnabled(enabled);
    }
    StartForm *f_;
};

namespace {
// The hourglass while a start waits for the unit.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

void say(const QString &text) { Dialogs::get().message(text); }

QLineEdit *textBox(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h)
{
    return placed(new QLineEdit(text, parent), name, x, y, w, h);
}
} // namespace

const QString &StartForm::caption()
{
    static const QString c = QStringLiteral("Zentriq - Solid State Switch Controller   ( Ver D7 )");
    return c;
}

const QStringList &StartForm::demoEntries()
{
    static const QStringList entries = {
        QStringLiteral("Daisy-chain configuration"), QStringLiteral("USB-SP4T-71"),
        QStringLiteral("K2V-1SP4T-517H"),            QStringLiteral("K2V-1SP2T-71VH"),
        QStringLiteral("USB-1SP2T-E57"),             QStringLiteral("wQD-1SP2T-E591"),
        QStringLiteral("USB-2SP2T-LFH"),             QStringLiteral("USB-4SP2T-517H"),
        QStringLiteral("USB-2SP4T-517H"),            QStringLiteral("USB-1SP8T-517H"),
        QStringLiteral("USB-1SP4T-264"),             QStringLiteral("USB-1SP8T-264"),
        QStringLiteral("USB-1SP8T-264SP"),           QStringLiteral("USB-1SP8T-45"),
        QStringLiteral("USB-1SP16T-92H"),            QStringLiteral("NXS-1SP2T-E591"),
    };
    return entries;
}

WindowKind StartForm::chooseWindow(const QString &mn)
{
    auto any = [&](std::initializer_list<const char *> names) {
        for (const char *n : names)
            if (mn.contains(QLatin1String(n), Qt::CaseSensitive))
                return true;
        return false;
    };
    if (any({"USB-1SP8T-517H", "USB-1SP8T-71", "USB-2SP2T-LF"}))
        return WindowKind::Form2;
    if (any({"USB-4SP2T-517H", "USB-4SP2T-71"}))
        return WindowKind::Form2;
    if (any({"K2V-1SP4T-517", "K2V-1SP4T-71", "USB-SP4T-71"}))
        return WindowKind::TestForm_1to4;
    if (any({"USB-1SP16T-92"}))
        return WindowKind::Form2;
    if (any({"1SP2T"}) && any({"K2V"}))
        return WindowKind::TestForm_1to2;
    return WindowKind::Form2;
}

std::optional<int> StartForm::checkedPort(const QString &box, const QString &defaultPort)
{
    const double value = leadingNumber(box.isEmpty() ? defaultPort : box);
    if (value < 1 || value > 65535)
        return std::nullopt;
    const auto port = Numbers::roundHalfEven(value, 1, 65535);
    if (!port)
        return std::nullopt;
    return int(*port);
}

StartForm::StartForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StartForm"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(caption());
    setFixedSize(tw(11490), tw(6195));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, bgr(0x00E0E0E0));
    setPalette(pal);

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
    plainLabel(Frame1, "Label1", QStringLiteral("Select S/N:"), 240, 480, 2880, 255);
    Combo1 = placed(new QComboBox(Frame1), "Combo1", 240, 780, 2880, 315);
    Command3 = placed(new QPushButton(QStringLiteral("USB"), Frame1), "Command3", 240, 3840, 2880, 495);

    // Column "Ethernet".
    Frame2 = placed(new QGroupBox(QStringLiteral("Ethernet"), this), "Frame2", 3720, 1320, 4200, 4635);
    plainLabel(Frame2, "Label2", QStringLiteral("IP Address:"), 240, 360, 2400, 255);
    Text5 = textBox(Frame2, "Text5", QString(), 240, 615, 3240, 315);
    Text5->setAlignment(Qt::AlignCenter);
    Command5 = placed(new QPushButton(Frame2), "Command5", 3600, 585, 420, 375);
    Command5->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Command5->setToolTip(QStringLiteral("Search Models on the Local Network"));
    QPalette cyan = Command5->palette();
    cyan.setColor(QPalette::Button, bgr(0x00FFFFC0));
    Command5->setPalette(cyan);
    Command5->setAutoFillBackground(true);
    plainLabel(Frame2, "Label3", QStringLiteral("Password:"), 240, 1020, 2400, 255);
    Text6 = textBox(Frame2, "Text6", QString(), 240, 1275, 3240, 315);
    Text6->setEchoMode(QLineEdit::Password);
    Text6->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    auto *protocols = new QButtonGroup(this);
    const char *optionNames[3] = {"Option1_0", "Option1_1", "Option1_2"};
    const QString optionTexts[3] = {QStringLiteral("Use HTTP, Port:"), QStringLiteral("Use Telnet, Port:"),
                                    QStringLiteral("Use SSH, Port:")};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = placed(new QRadioButton(optionTexts[i], Frame2), optionNames[i], 240, 1740 + 420 * i, 2400, 315);
        protocols->addButton(Option1[i], i);
    }
    Text2 = textBox(Frame2, "Text2", QStringLiteral("80"), 2760, 1740, 1200, 315);
    Text1 = textBox(Frame2, "Text1", QStringLiteral("23"), 2760, 2160, 1200, 315);
    Text3 = textBox(Frame2, "Text3", QStringLiteral("22"), 2760, 2580, 1200, 315);
    Option1[1]->setChecked(true);
    plainLabel(Frame2, "Label4", QStringLiteral("SSH login Name:"), 240, 3060, 1800, 255);
    Text4 = textBox(Frame2, "Text4", QStringLiteral("ssh_user"), 2040, 3030, 1920, 315);
    Command2 = placed(new QPushButton(QStringLiteral("Ethernet"), Frame2), "Command2", 240, 3840, 3720, 495);

    // Column "DEMO".
    Frame3 = placed(new QGroupBox(QStringLiteral("DEMO"), this), "Frame3", 8040, 1320, 3210, 4635);
    plainLabel(Frame3, "Label5", QStringLiteral("Select Model:"), 240, 480, 2730, 255);
    DemoList = placed(new QComboBox(Frame3), "DemoList", 240, 780, 2730, 315);
    Command4 = placed(new QPushButton(QStringLiteral("Demo"), Frame3), "Command4", 240, 3840, 2730, 495);

    connect(Command2, &QPushButton::clicked, this, &StartForm::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &StartForm::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &StartForm::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &StartForm::Command5_Click);

    load();
}

void StartForm::load()
{
    AppState &s = App::state();
    s.AppCaption = windowTitle();
    s.RestartInProgress = 0;
    s.OpenerForm = this;

    DemoList->addItems(demoEntries());
    DemoList->setCurrentIndex(0);

    QString serials;
    if (App::USB_Main().Get_Available_SN_List(serials) > 0 && !serials.isEmpty())
        Combo1->addItems(serials.split(u' '));
    if (Combo1->count() > 0)
        Combo1->setCurrentIndex(0);

    WindowPlacement::place(this);
}

QString StartForm::Combo1Text() const { return Combo1->currentText(); }

void StartForm::open(WindowKind kind) { App::instance().showWindow(kind); }

void StartForm::Command3_Click()
{
    AppState &s = App::state();
    s.DemoMode = 0;
    s.TransportMode = 1;
    s.DemoChosen = 0;
    // The walk and the connection pump events: no second start meanwhile.
    ButtonsHeld held(this);
    USB_Control &usb = App::USB_Main();
    QString serials;
    if (usb.Get_Available_SN_List(serials) == 0) {
        Dialogs::get().message(QStringLiteral("No USB Devices found"), Dialogs::Buttons::Ok,
                               Dialogs::Icon::Information);
        return;
    }
    if (serials == QLatin1String("FN")) {
        Dialogs::get().beep();
        const auto answer = Dialogs::get().message(
            QStringLiteral("Firmware of current unit appears to be damaged  - Do you want to Recover the firmware? "),
            Dialogs::Buttons::YesNo, Dialogs::Icon::Question);
        if (answer == Dialogs::Answer::Yes) {
            s.FirmwareRecovery = -1;
            open(WindowKind::FirmwareInfoForm);
        }
        return;
    }
    const QString sn = Combo1->currentText();
    usb.Connect(sn);
    QString model;
    usb.Read_ModelName(model);
    usb.Disconnect();
    s.DeviceSN = sn;
    open(chooseWindow(model));
    hide();
}

void StartForm::Command2_Click()
{
    AppState &s = App::state();
    s.DemoMode = 0;
    s.TransportMode = 3;
    try {
        ethernetStart();
    } catch (const LinkError &e) {
        say(e.text());
    } catch (const std::exception &e) {
        say(QString::fromLocal8Bit(e.what()));
    }
}

void StartForm::ethernetStart()
{
    AppState &s = App::state();
    if (Text5->text().size() < 2) {
        say(QStringLiteral("Illegal IP Address"));
        return;
    }
    ETR_Switch &etr = App::ETR_Main();
    // The chosen protocol's port; HTTP's port too whenever HTTP can carry the
    // exchanges (the Telnet fall-back and the heartbeat go by HTTP).
    std::optional<int> http, telnet, ssh;
    auto check = [](QLineEdit *box, const QString &dflt, std::optional<int> &port) {
        if (box->text().isEmpty())
            box->setText(dflt);
        port = checkedPort(box->text(), dflt);
        return port.has_value();
    };
    int16_t protocol = 0;
    if (Option1[1]->isChecked()) {
        etr.TelNetIsOpen = false;
        protocol = 1;
        s.EthProtocol = protocol;
        if (!check(Text1, QStringLiteral("23"), telnet)) {
            say(QStringLiteral("Illegal Telnet Port"));
            return;
        }
    } else if (Option1[2]->isChecked()) {
        etr.SshIsOpen = false;
        protocol = 5;
        s.EthProtocol = protocol;
        if (!check(Text3, QStringLiteral("22"), ssh)) {
            say(QStringLiteral("Illegal SSH Port"));
            return;
        }
    } else {
        s.EthProtocol = protocol;
    }
    if (protocol != 5 && !check(Text2, QStringLiteral("80"), http)) {
        say(QStringLiteral("Illegal Http Port"));
        return;
    }

    // The ports checked are kept as the decimal number they stand for.
    s.EthIP = Text5->text().section(u':', 0, 0);
    s.EthHttpPort = http ? QString::number(*http) : Text2->text();
    s.EthTelnetPort = telnet ? QString::number(*telnet) : Text1->text();
    s.EthSshPort = ssh ? QString::number(*ssh) : Text3->text();

    const QString password = Text6->text();
    etr.DeviceIPAddress = s.EthIP;
    etr.DeviceHttpPort = s.EthHttpPort;
    etr.PreferedProtocol = s.EthProtocol;
    etr.DeviceTelnetPort = s.EthTelnetPort;
    etr.DeviceSSHPort = Numbers::toInt32(leadingNumber(s.EthSshPort)).value_or(0);
    etr.DeviceSSH_PWD = QString(password).remove(QRegularExpression(QStringLiteral("^ +| +$")));
    etr.DeviceSSH_User = Text4->text();
    etr.DevicePWD = password.isEmpty() ? QString() : QStringLiteral("PWD=") + password + u';';

    if (protocol == 5 && password.isEmpty()) {
        say(QStringLiteral("SSH protocol, required password!, please enter a valid password."));
        return;
    }

    // Telnet waits let events run: no second start meanwhile.
    ButtonsHeld held(this);
    {
        WaitCursor hourglass;
        if (etr.Read_SN(SN).toInt() == 0)
            etr.Read_SN(SN);
    }
    if (SN.contains(QLatin1String("Incorrect Password"))) {
        say(QStringLiteral("Incorrect Password!"));
        return;
    }
    if (SN == QLatin1String("-1") || SN.isEmpty()) {
        say(QStringLiteral("Device is not found!"));
        return;
    }
    etr.Read_ModelName(MN);
    etr.Read_ModelName(MN);
    // The link's own failure texts are no model name.
    if (MN.isEmpty() || MN == QLatin1String("-1") || MN == QLatin1String("ERROR")) {
        say(QStringLiteral("Device is not found!"));
        return;
    }
    s.DeviceSN = SN;
    s.MasterSN = SN;
    s.EthConnected = -1;
    s.SwitchDemo = 0;
    open(chooseWindow(MN));
    hide();
}

void StartForm::Command4_Click()
{
    hide();
    AppState &s = App::state();
    s.TransportMode = 0;
    s.DemoChosen = -1;
    s.DemoMode = -1;
    const QString entry = DemoList->currentText();
    if (entry == QLatin1String("Daisy-chain configuration")) {
        s.DemoModel = QStringLiteral("USB-4SP2T-517H");
        s.DemoSlaves = 24;
        open(WindowKind::Form2);
    } else if (entry == QLatin1String("USB-SP4T-71")) {
        s.DemoModel = entry;
        open(WindowKind::TestForm_1to4);
    } else if (entry == QLatin1String("K2V-1SP4T-517H")) {
        s.DemoModel = entry;
        s.DemoAltSP4T = -1;
        open(WindowKind::TestForm_1to4);
    } else if (entry == QLatin1String("K2V-1SP2T-71VH")) {
        open(WindowKind::TestForm_1to2);
    } else {
        s.DemoModel = entry;
        s.DemoSlaves = 0;
        open(WindowKind::Form2);
    }
}

void StartForm::Command5_Click()
{
    if (!search_)
        search_ = new EthernetFindDevicesForm(this);
    search_->exec();
    // Only a unit chosen with "Select" replaces what the boxes hold.
    if (search_->selected()) {
        const AppState &s = App::state();
        Text5->setText(s.EthIP);
        if (!search_->chosen().addressOnly) {
            Text1->setText(s.EthTelnetPort);
            Text2->setText(s.EthHttpPort);
            if (search_->chosen().ssh)
                Text3->setText(s.EthSshPort);
        }
    }
    if (search_->unloaded())
        delete search_.data();
}

void StartForm::closeEvent(QCloseEvent *event)
{
    if (App::state().RestartInProgress == 0)
        App::endProgram();
    event->accept();
}
