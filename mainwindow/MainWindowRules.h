#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class EthernetLink;

// Small rules of the main control window outside the panels: the heartbeat's
// judgement, the address box, the diagnostic controls' commands.
class MainWindowRules
{
public:
    // The indicator is green for an answered reply of two characters or more.
    // The link's own failure replies ("-1", "ERROR", empty) are not answers.
    static bool heartbeatConnected(bool answered, const QString &reply);

    // The address the box asks for: its leading number, rounded, within 1..255.
    static std::optional<int16_t> unitAddress(const QString &box);
    static const QString &addressRangeMessage();
    static const QString &addressChangedMessage();

    // The transport text of the indicator over Ethernet (protocol 1 Telnet,
    // 5 SSH, anything else HTTP), with its trailing blank.
    static QString ethernetTransportText(int protocol, const QString &ip, const QString &httpPort,
                                         const QString &telnetPort, int sshPort);

    // The fixed command list of the first diagnostic button.
    static const QStringList &diagnosticCommandList();
    // Operator text for the raw command boxes must hold no control characters.
    static bool isSendableOperatorText(const QString &text);
    static const QString &refusedOperatorTextMessage();
    // Why the link cannot carry the operator text as it is typed, or nothing
    // when it can: control characters, a character without a Windows-1252
    // byte, or over USB more characters than one report holds.
    static std::optional<QString> operatorTextRefusal(const QString &text, bool overUsb);
    static constexpr int kUsbCommandChars = 63;

    // A module of the chain that answers neither its model nor its serial
    // number query ends the list there.
    static QString silentModuleMessage(int chainAddress);

    // Over Telnet the heartbeat asks its own link by HTTP: it takes the
    // address, HTTP port, password prefix and Telnet port of the main link.
    static void aimHeartbeatLink(const EthernetLink &main, EthernetLink &heartbeat);
};
