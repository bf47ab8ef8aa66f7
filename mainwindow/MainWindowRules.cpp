/*
 * Pure functions behind the main window's small rules: judging a heartbeat reply, reading the
 * address box, building the Ethernet transport caption, vetting operator command text, and copying
 * the main Ethernet link's target onto the heartbeat's link. They keep no state apart from
 * function-local constant strings and lists, so they can be called in any order.
 */
#include "mainwindow/MainWindowRules.h"

#include "devicelink/EthernetLink.h"
#include "model/LinkModes.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"

// A reply counts only when the link answered and it holds at least two characters, so an empty or
// one-character reply leaves the indicator red.
bool MainWindowRules::heartbeatConnected(bool answered, const QString &reply) { return answered && reply.size() >= 2; }

std::optional<int16_t> MainWindowRules::unitAddress(const QString &box)
{
    const double v = Numbers::leadingNumber(box);
    // The range is checked on the unrounded number, so 0.7 is refused although it would round to
    // 1, and 255.4 is refused although it would round to 255.
    if (v < 1 || v > 255)
        return std::nullopt;
    const auto rounded = Numbers::roundHalfEven(v, 1, 255);
    // A rounding that gives no result also leaves the box without an address.
    if (!rounded)
        return std::nullopt;
    return int16_t(*rounded);
}

const QString &MainWindowRules::addressRangeMessage()
{
    static const QString m = QStringLiteral("Address Value must be between 1 to 255");
    return m;
}

const QString &MainWindowRules::addressChangedMessage()
{
    static const QString m = QStringLiteral("Address successfully changed");
    return m;
}

QString MainWindowRules::ethernetTransportText(int protocol, const QString &ip, const QString &httpPort,
                                               const QString &telnetPort, int sshPort)
{
    QString t;
    // Only Telnet and SSH are matched; any other protocol value falls back to HTTP. The SSH port
    // arrives as a number, the other two as text.
    if (protocol == EthProtocols::Telnet)
        t = QStringLiteral(" Ethernet Control - Telnet - ") + ip + QStringLiteral(":") + telnetPort;
    else if (protocol == EthProtocols::Ssh)
        t = QStringLiteral(" Ethernet Control - SSH - ") + ip + QStringLiteral(":") + QString::number(sshPort);
    else
        t = QStringLiteral(" Ethernet Control - HTTP - ") + ip + QStringLiteral(":") + httpPort;
    return t + QStringLiteral(" ");
}

const QStringList &MainWindowRules::diagnosticCommandList()
{
    static const QStringList l = {
        QStringLiteral(":00:sn?"),   QStringLiteral(":02:sn?"),   QStringLiteral(":00:mn?"),
        QStringLiteral(":01:mn?"),   QStringLiteral(":00:led:1"), QStringLiteral(":01:led:1"),
        QStringLiteral(":02:led:1"), QStringLiteral(":00:Led:0"), QStringLiteral(":01:Led:0"),
        QStringLiteral(":00:SlavesNo?"),
    };
    return l;
}

bool MainWindowRules::isSendableOperatorText(const QString &text)
{
    // Refuses C0 controls (below U+0020, so tab, CR and LF too), DEL (U+007F) and C1 controls
    // (U+0080 to U+009F).
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            return false;
    return true;
}

const QString &MainWindowRules::refusedOperatorTextMessage()
{
    static const QString m = QStringLiteral("The command holds control characters and was not sent");
    return m;
}

std::optional<QString> MainWindowRules::operatorTextRefusal(const QString &text, bool overUsb)
{
    if (!isSendableOperatorText(text))
        return refusedOperatorTextMessage();
    // A negative byte from Ansi::byteOf marks a character with no Windows-1252 byte; the first
    // such character is named in at least four upper-case hex digits, so code 0x3A9 reads as
    // U+03A9.
    for (QChar c : text)
        if (Ansi::byteOf(c) < 0)
            return QStringLiteral("The command holds the character U+%1, which cannot be sent, and was not sent")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    // Checked last and only over USB: 63 characters pass, 64 are refused.
    if (overUsb && text.size() > kUsbCommandChars)
        return QStringLiteral("The command is longer than %1 characters (one USB report) and was not sent")
            .arg(kUsbCommandChars);
    return std::nullopt;
}

QString MainWindowRules::silentModuleMessage(int chainAddress)
{
    // Zero-padded to two digits, so chain address 3 reads as "Module 03"; the same text fills both
    // %1 places.
    const QString nn = QStringLiteral("%1").arg(chainAddress, 2, 10, QLatin1Char('0'));
    return QStringLiteral("Module %1 does not answer - the modules from %1 on are not listed").arg(nn);
}

void MainWindowRules::aimHeartbeatLink(const EthernetLink &main, EthernetLink &heartbeat)
{
    // Only these four fields are copied; every other field of the heartbeat link keeps its own
    // value.
    heartbeat.DeviceIPAddress = main.DeviceIPAddress;
    heartbeat.DeviceHttpPort = main.DeviceHttpPort;
    heartbeat.DevicePWD = main.DevicePWD;
    heartbeat.DeviceTelnetPort = main.DeviceTelnetPort;
}
