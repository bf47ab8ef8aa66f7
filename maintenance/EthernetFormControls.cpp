/*
 * Builds every control of the network settings window in code, in four passes that each fill one
 * area. The passes are the identity column with the HTTP examples; the network column with DHCP,
 * the configuration in use, the ports and the password; the static address column with "Save"; and
 * the hidden help frame. Every control sits at a fixed position inside a window of fixed size.
 * Group frames are made before the controls they surround. The struct's fields keep only the
 * controls that the window and its parts use later; the others are held only by their Qt parent.
 */
#include "maintenance/EthernetFormControls.h"

#include "platform/gui/Controls.h"
#include "platform/gui/Twips.h"
#include "platform/gui/SharedPalette.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {
// A line edit placed like any other control, with its length limit: 3 for each address octet, 5
// for a port, 20 for names and the password.
QLineEdit *box(QWidget *parent, const char *name, const QString &text, int maxLength, int x, int y, int w, int h)
{
    auto *e = placed(new QLineEdit(text, parent), name, x, y, w, h);
    e->setMaxLength(maxLength);
    return e;
}

// A centred, boxed label with its own background, used for the four values of the configuration in
// use.
QLabel *framed(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h)
{
    QLabel *l = plainLabel(parent, name, text, x, y, w, h);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    SharedPalette::setBackground(l, bgr(0x00C0FFFF));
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
    // Every label ends up with the same font: the first label's font, shrunk as far as needed.
    QFont f = labels.front()->font();
    auto fits = [&labels](const QFont &font) {
        const QFontMetrics fm(font);
        for (QLabel *l : labels)
            if (fm.horizontalAdvance(l->text()) > l->contentsRect().width())
                return false;
        return true;
    };
    // Shrinks in half-point steps and stops once the size is 5 points or less, even if a text
    // still overflows. For example, 9 points tries 8.5, 8, 7.5 and so on, down to 5 at most.
    while (!fits(f) && f.pointSizeF() > 5.0)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    for (QLabel *l : labels)
        l->setFont(f);
}

// The help shown in the frame; its line breaks are CR LF pairs.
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

EthernetFormControls::EthernetFormControls(QWidget *window)
{
    window->setObjectName(QStringLiteral("EthernetForm"));
    window->setWindowTitle(QStringLiteral("Ethernet Device - Configuration"));
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The fixed size keeps the absolute positions below valid, since the window cannot be resized.
    window->setFixedSize(tw(14175), tw(8235));
    SharedPalette::setBackground(window, bgr(0x00E0E0E0));

    // The help frame is built last, so it lies above the columns when shown.
    buildIdentityColumn(window);
    buildNetworkColumn(window);
    buildStaticColumn(window);
    buildHelpFrame(window);
}

// Left column: identity, help, HTTP examples.
void EthernetFormControls::buildIdentityColumn(QWidget *window)
{
    plainLabel(window, "Label13", QStringLiteral("Model Name:"), 240, 240, 3600, 285);
    // Label14 and Label15 start with sample text; the reader part is handed both.
    Label14 = plainLabel(window, "Label14", QStringLiteral("USB-4SPDT-E29"), 240, 540, 3600, 420);
    plainLabel(window, "Label7", QStringLiteral("Serial Number:"), 240, 1080, 3600, 285);
    Label15 = plainLabel(window, "Label15", QStringLiteral("Not Exist"), 240, 1380, 3600, 420);
    // Both identity values share a bold Arial 12 style, a box and their own text colour.
    for (QLabel *l : {Label14, Label15}) {
        QFont f(QStringLiteral("Arial"), 12);
        f.setBold(true);
        l->setFont(f);
        l->setFrameShape(QFrame::Box);
        SharedPalette::setColour(l, QPalette::WindowText, bgr(0x00800000));
    }
    Command2 = placed(new QPushButton(QStringLiteral("Help"), window), "Command2", 240, 1920, 1200, 375);
    groupBox(window, "HttpExamplesBox", 120, 2400, 3975, 3360);
    plainLabel(window, "Label1_13", QStringLiteral("HTTP Command Examples:"), 240, 2520, 3840, 285);
    // One HTTP example: its label's name, the port it shows, the command path and whether the
    // password suffix follows.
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
    // The examples stack 300 apart from 2820, so after seven of them y is 4920, and the note below
    // starts at 4920+120 = 5040.
    int y = 2820;
    std::vector<QLabel *> exampleLabels;
    for (const Example &e : examples) {
        QString text = QStringLiteral("http://10.0.100.100");
        if (e.port == 800)
            text += QStringLiteral(":800");
        text += QLatin1Char('/') + QString::fromLatin1(e.command);
        if (e.password)
            text += QStringLiteral(";PWD=7361;");
        exampleLabels.push_back(plainLabel(window, e.name, text, 240, y, 3840, 285));
        y += 300;
    }
    // Fitting runs once all texts are set, so the widest text decides the one font that all seven
    // share.
    fitWidth(exampleLabels);
    QLabel *note = plainLabel(window, "Label1_18",
                              QStringLiteral("Note:  If  HTTP Port is 80 it may be omitted from the HTTP command."),
                              240, y + 120, 3840, 600);
    // Word wrap lets the note fill its 600-high box over more than one line.
    note->setWordWrap(true);
}

// Middle column: DHCP, the host name, the configuration in use, the ports and the password.
void EthernetFormControls::buildNetworkColumn(QWidget *window)
{
    UseDHCPCheckBox = placed(new QCheckBox(QStringLiteral("Use DHCP ( Dynamic IP)"), window), "UseDHCPCheckBox", 4200, 240, 4200, 315);
    HostNameLabel = plainLabel(window, "HostNameLabel", QStringLiteral("Host Name:"), 4200, 630, 1300, 285);
    // The host name box and its caption start hidden; the reader part is handed both.
    HostNameText =
        captioned(box(window, "HostNameText", QStringLiteral("HostName"), 20, 5600, 600, 2400, 315), HostNameLabel);
    HostNameLabel->hide();
    HostNameText->hide();
    groupBox(window, "CurrentConfigBox", 4155, 1000, 4305, 2240);
    plainLabel(window, "Label1_22", QStringLiteral("Current Configuration:"), 4200, 1080, 4200, 285);
    // Each row pairs a caption with a framed value label, the rows 330 apart from 1380. Row 3, the
    // MAC address, sits at 1380+990 = 2370.
    const char *heads[4][2] = {{"Label1_23", "IP Address:"}, {"Label1_24", "Subnet Mask:"},
                               {"Label1_25", "Network Gateway:"}, {"Label1_26", "MAC Address:"}};
    const char *current[4] = {"IPLabel", "MaskLabel", "NGLabel", "MACLabel"};
    QLabel *cur[4];
    for (int i = 0; i < 4; ++i) {
        plainLabel(window, heads[i][0], QString::fromLatin1(heads[i][1]), 4200, 1380 + 330 * i, 1800, 285);
        // The value labels start with a sample address until the configuration part fills or
        // clears them.
        cur[i] = framed(window, current[i], QStringLiteral("255.255.255.255"), 6000, 1380 + 330 * i, 2400, 285);
    }
    IPLabel = cur[0];
    MaskLabel = cur[1];
    NGLabel = cur[2];
    MACLabel = cur[3];
    Command4 = placed(new QPushButton(QStringLiteral("Refresh"), window), "Command4", 4200, 2760, 1200, 375);

    QLabel *httpCaption = plainLabel(window, "Label1_16", QStringLiteral("HTTP Port:"), 4200, 3330, 1700, 285);
    // A five-character limit holds any port up to 65535, the value the note below names for
    // turning a protocol off.
    PortText = captioned(box(window, "PortText", QStringLiteral("800"), 5, 6000, 3300, 1000, 315), httpCaption);
    QLabel *telnetCaption = plainLabel(window, "Label1_28", QStringLiteral("Telnet Port:"), 4200, 3730, 1700, 285);
    TelnetPortText =
        captioned(box(window, "TelnetPortText", QStringLiteral("800"), 5, 6000, 3700, 1000, 315), telnetCaption);
    QLabel *disable = plainLabel(window, "Label3", QStringLiteral("To disable HTTP / Telnet: Set port to 65535"), 4200,
                                 4100, 4200, 285);
    SharedPalette::setColour(disable, QPalette::WindowText, bgr(0x00000080));
    Label1_31 = plainLabel(window, "Label1_31", QStringLiteral("SSH Port:"), 4200, 4530, 1700, 285);
    Text2 = captioned(box(window, "Text2", QStringLiteral("22"), 5, 6000, 4500, 1000, 315), Label1_31);
    // The SSH port starts read-only; the window's ShowSSHFields(true) makes it editable.
    Text2->setReadOnly(true);
    Label1_32 = plainLabel(window, "Label1_32", QStringLiteral("SSH Username:"), 4200, 4930, 1700, 285);
    Text3 = captioned(box(window, "Text3", QStringLiteral("user1"), 20, 6000, 4900, 2400, 315), Label1_32);
    for (QLineEdit *e : {PortText, TelnetPortText, Text2, Text3})
        e->setAlignment(Qt::AlignCenter);
    Label1_35 = plainLabel(window, "Label1_35", QStringLiteral("Password:"), 4200, 5400, 3600, 285);
    PWDText = captioned(box(window, "PWDText", QStringLiteral("7361"), 20, 4200, 5700, 2100, 315), Label1_35);
    // The password is masked as typed, the window's event filter keeps spaces out, and the limit
    // of 20 matches the hint beside it.
    PWDText->setEchoMode(QLineEdit::Password);
    plainLabel(window, "Label1_12", QStringLiteral("(max 20 characters)"), 6400, 5730, 2100, 285);
    UsePWDCheckBox = placed(new QCheckBox(QStringLiteral("Require password for HTTP / Telnet"), window), "UsePWDCheckBox", 4200, 6150, 4200, 315);
}

// Right column: the copy button, the static configuration, "Save".
void EthernetFormControls::buildStaticColumn(QWidget *window)
{
    // The copy button sits between the configuration in use and the static boxes, level with the
    // address row at 1380.
    Command3 = placed(new QPushButton(QStringLiteral(">>"), window), "Command3", 8600, 1380, 600, 375);
    Command3->setToolTip(QStringLiteral("Copy..."));
    QLabel *stat = plainLabel(window, "Label1_27", QStringLiteral("Static Configuration:"), 9400, 240, 4400, 285);
    QFont uf = stat->font();
    uf.setUnderline(true);
    stat->setFont(uf);
    const char *groups[3][2] = {{"Label1_0", "IP Address:"}, {"Label1_4", "Subnet Mask:"}, {"Label1_8", "Network Gateway:"}};
    // Default octets for the three groups in order, four each. For example, k = 4 to 7 give the
    // mask 255.255.0.0.
    const char *defaults[12] = {"10", "0", "100", "100", "255", "255", "0", "0", "10", "0", "255", "250"};
    for (int g = 0; g < 3; ++g) {
        QLabel *caption =
            plainLabel(window, groups[g][0], QString::fromLatin1(groups[g][1]), 9400, 600 + 800 * g, 4400, 285);
        const QByteArray frame = "IPBox_" + QByteArray::number(g);
        groupBox(window, frame.constData(), 9320, 900 + 800 * g, 4020, 435);
        for (int i = 0; i < 4; ++i) {
            // k runs from 0 to 11 across the groups. For example, g = 2, i = 1 gives k = 9 and the
            // box IPText_9 at x = 9400+1050 = 10450.
            const int k = 4 * g + i;
            const QByteArray name = "IPText_" + QByteArray::number(k);
            IPText[size_t(k)] = box(window, name.constData(), QString::fromLatin1(defaults[k]), 3, 9400 + 1050 * i,
                                    960 + 800 * g, 700, 315);
            IPText[size_t(k)]->setAlignment(Qt::AlignCenter);
            // The four boxes share their group's caption: each is named as its part of the address.
            captioned(IPText[size_t(k)], QStringLiteral("%1 %2 of 4").arg(readerName(caption->text())).arg(i + 1));
            if (i == 0)
                caption->setBuddy(IPText[size_t(k)]);
            if (i < 3)
                plainLabel(window, "", QStringLiteral("."), 10130 + 1050 * i, 990 + 800 * g, 300, 285)->setObjectName(QString());
        }
    }
    plainLabel(window, "Label1_17", QStringLiteral("Save this Ethernet configuration in the device memory:"), 9400,
               5400, 4400, 600)
        ->setWordWrap(true);
    Command7 = placed(new QPushButton(QStringLiteral("Save"), window), "Command7", 9400, 6150, 4400, 900);
    Command7->setFont(QFont(QStringLiteral("Arial"), 18));
}

// The help frame, hidden until "Help".
void EthernetFormControls::buildHelpFrame(QWidget *window)
{
    // Frame1 covers most of the window; Command2_Click places it again at the same position and
    // size before showing it.
    Frame1 = placed(new QFrame(window), "Frame1", 360, 120, 11415, 7455);
    SharedPalette::setBackground(Frame1, bgr(0x00C0FFFF));
    QLabel *fc = plainLabel(Frame1, "Frame1Caption", QStringLiteral("Ethernet - Device Configuration and Settings:"),
                            120, 60, 9000, 285);
    SharedPalette::setColour(fc, QPalette::WindowText, bgr(0x00000080));
    Text1 = captioned(placed(new QTextEdit(Frame1), "Text1", 120, 420, 11175, 6900), fc);
    Text1->setReadOnly(true);
    Text1->setAcceptRichText(false);
    // Set as plain text, so the CR LF pairs stay line breaks and nothing is read as markup.
    Text1->setPlainText(QString::fromLatin1(kHelpText));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The X button sits at the frame's top-right corner; the window wires it to hide the frame.
    Command1 = placed(new QPushButton(QStringLiteral("X"), Frame1), "Command1", 10935, 30, 360, 330);
    Command1->setToolTip(QStringLiteral("close"));
    Frame1->hide();
}
