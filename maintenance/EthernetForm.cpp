#include "maintenance/EthernetForm.h"

#include "devicelink/ETR_Switch.h"
#include "model/LinkModes.h"
#include "devicelink/NetworkSettingsLink.h"
#include "devicelink/USB_Control.h"
#include "host/Links.h"
#include "host/WindowHost.h"
#include "platform/gui/WaitCursor.h"
#include "platform/Dialogs.h"
#include "platform/ProcessLauncher.h"
#include "platform/Sleeper.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Twips.h"
#include "platform/gui/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>

using S = EthernetSettings;

namespace {
QLineEdit *box(QWidget *parent, const char *name, const QString &text, int maxLength, int x, int y, int w, int h)
{
    auto *e = placed(new QLineEdit(text, parent), name, x, y, w, h);
    e->setMaxLength(maxLength);
    return e;
}

QLabel *framed(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h)
{
    QLabel *l = plainLabel(parent, name, text, x, y, w, h);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, bgr(0x00C0FFFF));
    l->setPalette(p);
    return l;
}

// A box drawn around a group of controls; made before them, so it lies beneath.
QFrame *groupBox(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *f = placed(new QFrame(parent), name, x, y, w, h);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Plain);
    return f;
}

// The largest font, at most the labels' own, at which each label's text fits
// its width: the examples are long addresses in a narrow column.
void fitWidth(const std::vector<QLabel *> &labels)
{
    if (labels.empty())
        return;
    QFont f = labels.front()->font();
    auto fits = [&labels](const QFont &font) {
        const QFontMetrics fm(font);
        for (QLabel *l : labels)
            if (fm.horizontalAdvance(l->text()) > l->contentsRect().width())
                return false;
        return true;
    };
    while (!fits(f) && f.pointSizeF() > 5.0)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    for (QLabel *l : labels)
        l->setFont(f);
}

QString dotted(const int16_t *o)
{
    return QStringLiteral("%1.%2.%3.%4").arg(o[0]).arg(o[1]).arg(o[2]).arg(o[3]);
}

const char *const kHelpText =
    "\r\nControlling the Device with LAN/Ethernet:\r\n"
    "The device is reached by a static or a dynamic IP address. Factory default: Dynamic IP Address using TCP/IP "
    "Port 80 for HTTP Protocol and Port 23 for Telnet Protocol.\r\n\r\n"
    "Dynamic IP:\r\nThe network server gives the device its IP address, subnet mask and network gateway. The user "
    "controls only:\r\n1. HTTP Port - a port other than 80 must be part of every HTTP command. Telnet Port is 23 and "
    "can not be changed.\r\n2. Password - up to 20 characters; factory default: no password.\r\n\r\n"
    "Static IP: All parameters must be specified by the user using the USB Interface:\r\n1. IP Address\r\n"
    "2. Subnet Mask\r\n3. Network Gateway\r\n(Tip: the Windows command \"IPConfig\" shows the subnet mask and the "
    "network gateway.)\r\n4. HTTP Port - a port other than 80 must be part of every HTTP command.\r\n"
    "5. Password\r\n\r\n"
    "The arrow button between the current and the static configuration copies the current configuration into the "
    "static one.\r\nThe Save button stores all Ethernet parameters in the device and resets it, so that they take "
    "effect at once.\r\n\r\n"
    "Communication With the Device with HTTP Protocol:\r\nCommands are HTTP GET or POST requests; a web browser "
    "serves as a tester. Every command starts with http://DeviceIP/ , or with http://DeviceIP:PORT/ when the port "
    "is not 80. The rest is a command (example :SP8T:State:2), a query (example :SP8T:State?) or PWD=[Password].\r\n"
    "Settings:\r\nhttp://10.0.100.100/:SP2T:A:STATE:2\r\nhttp://10.0.100.100:800/:SP8T:STATE:7\r\n"
    "http://10.0.100.100:800/:SP16T:STATE:14;PWD=7361;\r\nQueries:\r\nhttp://10.0.100.100/:SP2T:A:STATE?\r\n"
    "http://10.0.100.100:800/:SP8T:STATE:?\r\nhttp://10.0.100.100:800/:SN?;PWD=7361;\r\n"
    "The device answers a query in ASCII text.\r\n\r\n"
    "Communication With the Device with Telnet Protocol:\r\nOpen a Telnet connection and receive a line feed from "
    "the device. When a password is required the first command is PWD=[Password]. Every command ends with a line "
    "feed.\r\n";
} // namespace

EthernetForm::EthernetForm(QWidget *parent) : QWidget(parent)
{
    buildControls();
    load();
}

void EthernetForm::buildControls()
{
    setObjectName(QStringLiteral("EthernetForm"));
    setWindowTitle(QStringLiteral("Ethernet Device - Configuration"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(tw(14175), tw(8235));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, bgr(0x00E0E0E0));
    setPalette(pal);

    // Left column: identity, help, HTTP examples.
    plainLabel(this, "Label13", QStringLiteral("Model Name:"), 240, 240, 3600, 285);
    Label14 = plainLabel(this, "Label14", QStringLiteral("USB-4SPDT-E29"), 240, 540, 3600, 420);
    plainLabel(this, "Label7", QStringLiteral("Serial Number:"), 240, 1080, 3600, 285);
    Label15 = plainLabel(this, "Label15", QStringLiteral("Not Exist"), 240, 1380, 3600, 420);
    for (QLabel *l : {Label14, Label15}) {
        QFont f(QStringLiteral("Arial"), 12);
        f.setBold(true);
        l->setFont(f);
        l->setFrameShape(QFrame::Box);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, bgr(0x00800000));
        l->setPalette(p);
    }
    Command2 = placed(new QPushButton(QStringLiteral("Help"), this), "Command2", 240, 1920, 1200, 375);
    groupBox(this, "HttpExamplesBox", 120, 2400, 3975, 3360);
    plainLabel(this, "Label1_13", QStringLiteral("HTTP Command Examples:"), 240, 2520, 3840, 285);
    struct Example
    {
        const char *name;
        int port;
        const char *command;
        bool password;
    };
    const Example examples[] = {{"Label1_29", 80, ":MN?", false},          {"Label1_30", 80, ":SN?", false},
                                {"Label1_14", 80, ":SP2T:A:STATE:2", false}, {"Label1_20", 80, ":SP2T:A:STATE?", false},
                                {"Label1_21", 800, ":SP8T:STATE:7", true},   {"Label1_15", 800, ":SP8T:STATE:?", true},
                                {"Label1_19", 800, ":SP16T:STATE:14", true}};
    int y = 2820;
    std::vector<QLabel *> exampleLabels;
    for (const Example &e : examples) {
        QString text = QStringLiteral("http://10.0.100.100");
        if (e.port == 800)
            text += QStringLiteral(":800");
        text += QLatin1Char('/') + QString::fromLatin1(e.command);
        if (e.password)
            text += QStringLiteral(";PWD=7361;");
        exampleLabels.push_back(plainLabel(this, e.name, text, 240, y, 3840, 285));
        y += 300;
    }
    fitWidth(exampleLabels);
    QLabel *note = plainLabel(this, "Label1_18",
                              QStringLiteral("Note:  If  HTTP Port is 80 it may be omitted from the HTTP command."),
                              240, y + 120, 3840, 600);
    note->setWordWrap(true);

    // Middle column.
    UseDHCPCheckBox = placed(new QCheckBox(QStringLiteral("Use DHCP ( Dynamic IP)"), this), "UseDHCPCheckBox", 4200, 240, 4200, 315);
    HostNameLabel = plainLabel(this, "HostNameLabel", QStringLiteral("Host Name:"), 4200, 630, 1300, 285);
    HostNameText = box(this, "HostNameText", QStringLiteral("HostName"), 20, 5600, 600, 2400, 315);
    HostNameLabel->hide();
    HostNameText->hide();
    groupBox(this, "CurrentConfigBox", 4155, 1000, 4305, 2240);
    plainLabel(this, "Label1_22", QStringLiteral("Current Configuration:"), 4200, 1080, 4200, 285);
    const char *heads[4][2] = {{"Label1_23", "IP Address:"}, {"Label1_24", "Subnet Mask:"},
                               {"Label1_25", "Network Gateway:"}, {"Label1_26", "MAC Address:"}};
    const char *current[4] = {"IPLabel", "MaskLabel", "NGLabel", "MACLabel"};
    QLabel *cur[4];
    for (int i = 0; i < 4; ++i) {
        plainLabel(this, heads[i][0], QString::fromLatin1(heads[i][1]), 4200, 1380 + 330 * i, 1800, 285);
        cur[i] = framed(this, current[i], QStringLiteral("255.255.255.255"), 6000, 1380 + 330 * i, 2400, 285);
    }
    IPLabel = cur[0];
    MaskLabel = cur[1];
    NGLabel = cur[2];
    MACLabel = cur[3];
    Command4 = placed(new QPushButton(QStringLiteral("Refresh"), this), "Command4", 4200, 2760, 1200, 375);

    plainLabel(this, "Label1_16", QStringLiteral("HTTP Port:"), 4200, 3330, 1700, 285);
    PortText = box(this, "PortText", QStringLiteral("800"), 5, 6000, 3300, 1000, 315);
    plainLabel(this, "Label1_28", QStringLiteral("Telnet Port:"), 4200, 3730, 1700, 285);
    TelnetPortText = box(this, "TelnetPortText", QStringLiteral("800"), 5, 6000, 3700, 1000, 315);
    QLabel *disable = plainLabel(this, "Label3", QStringLiteral("To disable HTTP / Telnet: Set port to 65535"), 4200,
                                 4100, 4200, 285);
    QPalette dp = disable->palette();
    dp.setColor(QPalette::WindowText, bgr(0x00000080));
    disable->setPalette(dp);
    Label1_31 = plainLabel(this, "Label1_31", QStringLiteral("SSH Port:"), 4200, 4530, 1700, 285);
    Text2 = box(this, "Text2", QStringLiteral("22"), 5, 6000, 4500, 1000, 315);
    Text2->setReadOnly(true);
    Label1_32 = plainLabel(this, "Label1_32", QStringLiteral("SSH Username:"), 4200, 4930, 1700, 285);
    Text3 = box(this, "Text3", QStringLiteral("user1"), 20, 6000, 4900, 2400, 315);
    for (QLineEdit *e : {PortText, TelnetPortText, Text2, Text3})
        e->setAlignment(Qt::AlignCenter);
    Label1_35 = plainLabel(this, "Label1_35", QStringLiteral("Password:"), 4200, 5400, 3600, 285);
    PWDText = box(this, "PWDText", QStringLiteral("7361"), 20, 4200, 5700, 2100, 315);
    PWDText->setEchoMode(QLineEdit::Password);
    PWDText->installEventFilter(this);
    plainLabel(this, "Label1_12", QStringLiteral("(max 20 characters)"), 6400, 5730, 2100, 285);
    UsePWDCheckBox = placed(new QCheckBox(QStringLiteral("Require password for HTTP / Telnet"), this), "UsePWDCheckBox", 4200, 6150, 4200, 315);

    // Right column.
    Command3 = placed(new QPushButton(QStringLiteral(">>"), this), "Command3", 8600, 1380, 600, 375);
    Command3->setToolTip(QStringLiteral("Copy..."));
    QLabel *stat = plainLabel(this, "Label1_27", QStringLiteral("Static Configuration:"), 9400, 240, 4400, 285);
    QFont uf = stat->font();
    uf.setUnderline(true);
    stat->setFont(uf);
    const char *groups[3][2] = {{"Label1_0", "IP Address:"}, {"Label1_4", "Subnet Mask:"}, {"Label1_8", "Network Gateway:"}};
    const char *defaults[12] = {"10", "0", "100", "100", "255", "255", "0", "0", "10", "0", "255", "250"};
    for (int g = 0; g < 3; ++g) {
        plainLabel(this, groups[g][0], QString::fromLatin1(groups[g][1]), 9400, 600 + 800 * g, 4400, 285);
        const QByteArray frame = "IPBox_" + QByteArray::number(g);
        groupBox(this, frame.constData(), 9320, 900 + 800 * g, 4020, 435);
        for (int i = 0; i < 4; ++i) {
            const int k = 4 * g + i;
            const QByteArray name = "IPText_" + QByteArray::number(k);
            IPText[size_t(k)] = box(this, name.constData(), QString::fromLatin1(defaults[k]), 3, 9400 + 1050 * i,
                                    960 + 800 * g, 700, 315);
            IPText[size_t(k)]->setAlignment(Qt::AlignCenter);
            if (i < 3)
                plainLabel(this, "", QStringLiteral("."), 10130 + 1050 * i, 990 + 800 * g, 300, 285)->setObjectName(QString());
        }
    }
    plainLabel(this, "Label1_17", QStringLiteral("Save this Ethernet configuration in the device memory:"), 9400,
               5400, 4400, 600)
        ->setWordWrap(true);
    Command7 = placed(new QPushButton(QStringLiteral("Save"), this), "Command7", 9400, 6150, 4400, 900);
    Command7->setFont(QFont(QStringLiteral("Arial"), 18));

    // The help frame.
    Frame1 = placed(new QFrame(this), "Frame1", 360, 120, 11415, 7455);
    Frame1->setAutoFillBackground(true);
    QPalette fp = Frame1->palette();
    fp.setColor(QPalette::Window, bgr(0x00C0FFFF));
    Frame1->setPalette(fp);
    QLabel *fc = plainLabel(Frame1, "Frame1Caption", QStringLiteral("Ethernet - Device Configuration and Settings:"),
                            120, 60, 9000, 285);
    QPalette cp = fc->palette();
    cp.setColor(QPalette::WindowText, bgr(0x00000080));
    fc->setPalette(cp);
    Text1 = placed(new QTextEdit(Frame1), "Text1", 120, 420, 11175, 6900);
    Text1->setReadOnly(true);
    Text1->setAcceptRichText(false);
    Text1->setPlainText(QString::fromLatin1(kHelpText));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Command1 = placed(new QPushButton(QStringLiteral("X"), Frame1), "Command1", 10935, 30, 360, 330);
    Command1->setToolTip(QStringLiteral("close"));
    Frame1->hide();

    connect(Command2, &QPushButton::clicked, this, [this] {
        Frame1->setGeometry(tw(360), tw(120), tw(11415), tw(7455));
        Frame1->show();
        Frame1->raise();
    });
    connect(Command1, &QPushButton::clicked, Frame1, &QWidget::hide);
    connect(Command3, &QPushButton::clicked, this, &EthernetForm::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &EthernetForm::Command4_Click);
    connect(Command7, &QPushButton::clicked, this, &EthernetForm::Command7_Click);
    // The rule follows the box's state, so a state set by code applies it as a click does.
    connect(UseDHCPCheckBox, &QCheckBox::stateChanged, this, &EthernetForm::UseDHCPCheckBox_Changed);

    // Each setting with its controls: what the user fills is checked and stored.
    for (int g = 0; g < 3; ++g)
        setting(S::Field(S::IPAddress + g))
            .bind(this, {IPText[size_t(4 * g)], IPText[size_t(4 * g + 1)], IPText[size_t(4 * g + 2)],
                         IPText[size_t(4 * g + 3)]});
    setting(S::HttpPort).bind(this, {PortText});
    setting(S::TelnetPort).bind(this, {TelnetPortText});
    setting(S::SshPort).bind(this, {Text2});
    setting(S::SshLoginName).bind(this, {Text3});
    setting(S::HostName).bind(this, {HostNameText});
    setting(S::Password).bind(this, {PWDText});
    setting(S::UsePassword).bind(this, UsePWDCheckBox);
    setting(S::UseDhcp).bind(this, UseDHCPCheckBox);
}

void EthernetForm::Setting::bind(QObject *context, std::vector<QLineEdit *> boxes)
{
    boxes_ = std::move(boxes);
    // Any change that is not the window's own counts as the user's: typing,
    // a paste, an undo, or a screen reader setting the text (which does not
    // count as an edit).
    for (QLineEdit *e : boxes_)
        QObject::connect(e, &QLineEdit::textChanged, context, [this] {
            if (!byCode_)
                known_ = true;
        });
}

void EthernetForm::Setting::bind(QObject *context, QCheckBox *box)
{
    check_ = box;
    QObject::connect(box, &QCheckBox::stateChanged, context, [this] {
        if (byCode_)
            return;
        if (check_->checkState() != Qt::PartiallyChecked)
            check_->setTristate(false);
        known_ = true;
    });
}

void EthernetForm::Setting::set(const QStringList &texts)
{
    const QScopedValueRollback<bool> own(byCode_, true);
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setText(i < size_t(texts.size()) ? texts[qsizetype(i)] : QString());
    known_ = true;
}

void EthernetForm::Setting::fill(const QString &text)
{
    set(text);
    known_ = false;
}

void EthernetForm::Setting::setTicked(bool ticked)
{
    const QScopedValueRollback<bool> own(byCode_, true);
    if (check_) {
        check_->setTristate(false);
        check_->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    known_ = true;
}

void EthernetForm::Setting::unread()
{
    const QScopedValueRollback<bool> own(byCode_, true);
    for (QLineEdit *e : boxes_)
        e->clear();
    if (check_) {
        check_->setTristate(true);
        check_->setCheckState(Qt::PartiallyChecked);
    }
    known_ = false;
}

void EthernetForm::showRead(const NetworkSettingsLink &l, S::Field f, const QStringList &texts)
{
    if (l.lastReadAnswered())
        setting(f).set(texts);
    else
        setting(f).unread();
}

bool EthernetForm::demo() const { return Links::demoStart(WindowHost::get().state()); }

bool EthernetForm::overEthernet() const { return Links::settingsOverEthernet(WindowHost::get().state()); }

NetworkSettingsLink &EthernetForm::link() const
{
    return Links::networkSettings(WindowHost::get().state(), WindowHost::get().USB_Main());
}

S::Identity EthernetForm::readIdentity()
{
    WindowHost &host = WindowHost::get();
    S::Identity id;
    if (overEthernet()) {
        id.text = host.ETR_Main().GetFirmware();
        return id;
    }
    int16_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
    host.USB_Main().GetExtFirmware(a0, a1, a2, a3, id.text);
    id.idByte = a1;
    return id;
}

void EthernetForm::load()
{
    WindowHost &host = WindowHost::get();
    const AppState &s = host.state();
    if (demo())
        Label14->setText(QStringLiteral("Demo Mode"));
    WaitCursor wait;
    WindowPlacement::place(this);
    ShowSSHFields(false);
    if (demo()) {
        ShowSSHFields(true);
        return;
    }

    QString model, serial;
    if (overEthernet()) {
        host.ETR_Main().Read_ModelName(model);
        host.ETR_Main().Read_SN(serial);
    } else {
        host.USB_Main().Connect(s.MasterSN);
        host.USB_Main().Read_ModelName(model);
        host.USB_Main().Read_SN(serial);
    }
    Label14->setText(model);
    Label15->setText(serial);

    // Every read is judged by the link's own rule (lastReadAnswered()), never
    // by its result: over SSH an unanswered read reports "done" with a
    // failure text for its value.
    NetworkSettingsLink &l = link();
    // One set of four octets goes to the three reads in turn: over USB the
    // mask and gateway reads send what they are handed.
    int16_t o[4] = {0, 0, 0, 0};
    auto octets = [&o] {
        return QStringList{QString::number(o[0]), QString::number(o[1]), QString::number(o[2]), QString::number(o[3])};
    };
    l.GetEthernet_IPAddress(o[0], o[1], o[2], o[3]);
    showRead(l, S::IPAddress, octets());
    l.GetEthernet_SubNetMask(o[0], o[1], o[2], o[3]);
    showRead(l, S::SubnetMask, octets());
    l.GetEthernet_NetworkGateway(o[0], o[1], o[2], o[3]);
    showRead(l, S::NetworkGateway, octets());
    // Each read first, then its value: the value is what the read left.
    int32_t port = 0;
    l.GetEthernet_TCPIPPort(port);
    showRead(l, S::HttpPort, {QString::number(port)});

    const S::Identity id = readIdentity();
    if (id.extended()) {
        l.GetEthernet_TELNETPort(port);
        showRead(l, S::TelnetPort, {QString::number(port)});
        TelnetPortText->setEnabled(true);
        HostNameLabel->show();
        HostNameText->show();
        QString name;
        if (Links::ethernetConnected(s)) {
            host.ETR_Main().GetEthernet_DHCPHostName(name);
            showRead(host.ETR_Main(), S::HostName, {name});
        } else {
            host.USB_Main().GetEthernet_DHCPHostName(name);
            showRead(host.USB_Main(), S::HostName, {name});
        }
        ShowSSHFields(true);
        sshShown_ = true;
        l.GetEthernet_SSHPort(port);
        showRead(l, S::SshPort, {QString::number(port)});
        Text2->setEnabled(true);
        QString login;
        l.GetEthernet_SSHLoginName(login);
        showRead(l, S::SshLoginName, {login});
    } else {
        // Shown, but not read from the unit: a unit whose firmware read
        // failed here and answers at "Save" would otherwise get them stored.
        setting(S::TelnetPort).fill(QStringLiteral("23"));
        TelnetPortText->setEnabled(false);
        HostNameLabel->hide();
        HostNameText->hide();
        setting(S::SshPort).fill(QStringLiteral("22"));
        Text2->setEnabled(false);
        setting(S::SshLoginName).fill(QStringLiteral("ssh_user"));
    }

    QString pwd;
    l.GetEthernet_PWD(pwd);
    showRead(l, S::Password, {pwd});
    // A flag read ticks its box for 1 and leaves it unticked for any other value read.
    for (auto [f, read] : {std::pair{S::UsePassword, &NetworkSettingsLink::GetEthernet_UsePWD},
                           std::pair{S::UseDhcp, &NetworkSettingsLink::GetEthernet_UseDHCP}}) {
        const int16_t value = (l.*read)();
        if (l.lastReadAnswered())
            setting(f).setTicked(value == 1);
        else
            setting(f).unread();
    }
    refresh();
}

void EthernetForm::ShowSSHFields(bool shown)
{
    for (QWidget *w : std::initializer_list<QWidget *>{Label1_31, Text2, Label1_32, Text3})
        w->setVisible(shown);
    if (shown) {
        Label1_35->setText(QStringLiteral("Password ( must use for SSH ):"));
        Text2->setReadOnly(false);
    } else {
        Label1_35->setText(QStringLiteral("Password:"));
    }
}

void EthernetForm::UseDHCPCheckBox_Changed()
{
    const Qt::CheckState st = UseDHCPCheckBox->checkState();
    if (st == Qt::PartiallyChecked)
        return;
    const bool enabled = st == Qt::Unchecked;
    for (QLineEdit *e : IPText)
        e->setEnabled(enabled);
    Command3->setEnabled(enabled);
}

void EthernetForm::Command3_Click()
{
    QLabel *from[3] = {IPLabel, MaskLabel, NGLabel};
    for (int g = 0; g < 3; ++g) {
        const QString caption = from[g]->text();
        // An empty caption is a configuration that could not be read: the
        // group keeps what it holds.
        if (caption.isEmpty())
            continue;
        QStringList parts;
        for (int i = 0; i < 4; ++i)
            parts << S::getOctet(caption, i);
        setting(S::Field(S::IPAddress + g)).set(parts);
    }
}

void EthernetForm::Command4_Click()
{
    if (demo())
        return;
    refresh();
}

void EthernetForm::showCurrent(const std::optional<std::array<int16_t, 12>> &c)
{
    IPLabel->setText(c ? dotted(c->data()) : QString());
    MaskLabel->setText(c ? dotted(c->data() + 4) : QString());
    NGLabel->setText(c ? dotted(c->data() + 8) : QString());
}

void EthernetForm::showMac()
{
    int16_t m[6] = {0, 0, 0, 0, 0, 0};
    NetworkSettingsLink &l = link();
    l.GetEthernet_MACAddress(m[0], m[1], m[2], m[3], m[4], m[5]);
    if (!l.lastReadAnswered()) {
        MACLabel->setText(QString());
        return;
    }
    QStringList parts;
    for (int16_t v : m)
        parts << S::byteToHex2(v);
    MACLabel->setText(parts.join(u'-'));
}

void EthernetForm::refresh()
{
    std::array<int16_t, 12> c{};
    NetworkSettingsLink &l = link();
    l.GetEthernet_CurrentConfig(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
    showCurrent(l.lastReadAnswered() ? std::optional(c) : std::nullopt);
    showMac();
}

S::Boxes EthernetForm::boxes() const
{
    S::Boxes b;
    for (int i = 0; i < 12; ++i)
        b.octets[size_t(i)] = IPText[size_t(i)]->text();
    b.httpPort = PortText->text();
    b.telnetPort = TelnetPortText->text();
    b.sshPort = Text2->text();
    b.sshLoginName = Text3->text();
    b.hostName = HostNameText->text();
    b.password = PWDText->text();
    b.usePassword = UsePWDCheckBox->checkState() == Qt::Checked;
    b.useDhcp = UseDHCPCheckBox->checkState() == Qt::Checked;
    b.hostNameVisible = !HostNameText->isHidden();
    b.sshShown = sshShown_;
    for (int f = 0; f < S::FieldCount; ++f)
        b.known[size_t(f)] = settings_[size_t(f)].known();
    return b;
}

// One store on the settings' transport (the host name on its own one). True
// when the link reports it done: over USB its result, over Ethernet the
// status of the set path.
bool EthernetForm::store(const S::Store &s)
{
    WindowHost &host = WindowHost::get();
    NetworkSettingsLink &l = link();
    const auto &n = s.n;
    int16_t r = 0;
    switch (s.field) {
    case S::HostName:
        if (Links::ethernetConnected(host.state())) {
            host.ETR_Main().SaveEthernet_DHCPHostName(s.text);
            return host.ETR_Main().lastSetStatus() > 0;
        }
        return host.USB_Main().SaveEthernet_DHCPHostName(s.text) == 1;
    case S::IPAddress: r = l.SaveEthernet_IPAddress(int16_t(n[0]), int16_t(n[1]), int16_t(n[2]), int16_t(n[3])); break;
    case S::SubnetMask: r = l.SaveEthernet_SubnetMask(int16_t(n[0]), int16_t(n[1]), int16_t(n[2]), int16_t(n[3])); break;
    case S::NetworkGateway: r = l.SaveEthernet_NetworkGateway(int16_t(n[0]), int16_t(n[1]), int16_t(n[2]), int16_t(n[3])); break;
    case S::HttpPort: r = l.SaveEthernet_TCPIPPort(n[0]); break;
    case S::TelnetPort: r = l.SaveEthernet_TELNETPort(n[0]); break;
    case S::SshPort: r = l.SaveEthernet_SSHPort(n[0]); break;
    case S::SshLoginName: r = l.SaveEthernet_SSHLoginName(s.text); break;
    case S::UsePassword: r = l.SaveEthernet_UsePWD(int16_t(n[0])); break;
    case S::Password: r = l.SaveEthernet_PWD(s.text); break;
    case S::UseDhcp: r = l.SaveEthernet_UseDHCP(int16_t(n[0])); break;
    case S::FieldCount: return false;
    }
    if (overEthernet())
        return host.ETR_Main().lastSetStatus() > 0;
    return r == 1;
}

void EthernetForm::Command7_Click()
{
    WindowHost &host = WindowHost::get();
    Dialogs &d = Dialogs::get();
    if (demo()) {
        d.message(QStringLiteral("Operation does not availiable in Demo mode"), Dialogs::Buttons::Ok, Dialogs::Icon::Information);
        return;
    }
    const S::Boxes b = boxes();
    std::optional<S::Refusal> refusal = S::checkNumbers(b);
    const S::Identity atCheck = refusal ? S::Identity{} : readIdentity();
    if (!refusal)
        refusal = S::checkHostName(b, atCheck);
    if (!refusal)
        refusal = S::checkTexts(b, atCheck, overEthernet() || Links::ethernetConnected(host.state()));
    if (refusal) {
        d.message(refusal->text, Dialogs::Buttons::Ok, refusal->icon);
        return;
    }

    std::optional<WaitCursor> wait(std::in_place);
    auto storeAll = [&](const std::vector<S::Store> &stores) {
        for (const S::Store &s : stores) {
            if (!store(s)) {
                wait.reset();
                d.message(QStringLiteral("The %1 could not be stored in the device.\nNothing after it was stored, "
                                         "and the device was not reset.")
                              .arg(S::fieldName(s.field)),
                          Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
                return false;
            }
        }
        return true;
    };
    // The fields whose reads failed and that nobody filled in stay as they
    // are in the unit; the user hears which before the unit is reset.
    std::vector<S::Field> left;
    const std::vector<S::Store> first = S::firstStores(b, atCheck, &left);
    if (!storeAll(first))
        return;
    const S::Identity atStore = readIdentity();
    const std::vector<S::Store> later = S::laterStores(b, atStore, &left);
    if (!storeAll(later))
        return;
    if (first.empty() && later.empty()) {
        wait.reset();
        d.message(QStringLiteral("Nothing was stored: the settings could not be read from the device and none was "
                                 "filled in.\nThe device was not reset."),
                  Dialogs::Buttons::Ok, Dialogs::Icon::Information);
        return;
    }
    if (!left.empty()) {
        QStringList names;
        for (S::Field f : left)
            names << S::fieldName(f);
        wait.reset();
        d.message(QStringLiteral("These settings could not be read from the device and were not filled in; they were "
                                 "left as they are in the device:\n") +
                      names.join(u'\n'),
                  Dialogs::Buttons::Ok, Dialogs::Icon::Information);
        wait.emplace();
    }

    if (!overEthernet() && atStore.idByte != HidProtocol::kExtendedIdByte) {
        host.USB_Main().ResetCPU();
        configurationPoll(true);
        return;
    }
    wait.reset();
    if (d.message(QStringLiteral("Reset CPU now?"), Dialogs::Buttons::YesNo, Dialogs::Icon::Information) ==
        Dialogs::Answer::Yes) {
        if (overEthernet())
            host.ETR_Main().ResetCPU();
        else
            host.USB_Main().ResetCPU();
        ProcessLauncher &launcher = ProcessLauncher::get();
        const QString self = launcher.ownProgramFile();
        if (!launcher.startDetached(self, {}))
            d.message(QStringLiteral("The program could not be started again:\n") + self, Dialogs::Buttons::Ok,
                      Dialogs::Icon::Critical);
        host.endProgram();
        return;
    }
    wait.emplace();
    configurationPoll(false);
}

// Up to 16 reads, 300 ms apart, until the address in use has a fourth octet
// other than 0. After a USB reset the unit comes back as a new device, so the
// link is connected again by its serial number before each read. Only values
// actually read are shown.
void EthernetForm::configurationPoll(bool reconnectUsb)
{
    WindowHost &host = WindowHost::get();
    WaitCursor wait;
    if (reconnectUsb)
        host.USB_Main().Disconnect();
    std::optional<std::array<int16_t, 12>> last;
    for (int i = 0; i < kPollReads; ++i) {
        Sleeper::get().sleepMs(kPollWaitMs);
        if (reconnectUsb && host.USB_Main().Connect(host.state().MasterSN) == 0)
            continue;
        std::array<int16_t, 12> c{};
        NetworkSettingsLink &l = link();
        l.GetEthernet_CurrentConfig(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
        if (!l.lastReadAnswered())
            continue;
        last = c;
        if (c[3] != 0)
            break;
    }
    showCurrent(last);
    showMac();
}

bool EthernetForm::eventFilter(QObject *watched, QEvent *event)
{
    // The space key never reaches the password box.
    if (watched == PWDText && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space)
        return true;
    return QWidget::eventFilter(watched, event);
}

void EthernetForm::closeEvent(QCloseEvent *event)
{
    if (QWidget *form2 = WindowHost::get().find(WindowKind::Form2))
        form2->setEnabled(true);
    event->accept();
}
