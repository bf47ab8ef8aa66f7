// EthernetLink's network-settings operations: each reads or stores one item
// through the query path or the set path (EthernetLinkExchange.cpp), as the
// operations in EthernetLink.cpp do. They are members, not a class of their
// own, because their names are the NetworkSettingsLink interface the settings
// window calls on an EthernetLink.
#include "devicelink/EthernetLink.h"

#include "devicelink/EthernetReplies.h"

namespace {
// Takes int64_t so that both the int16_t bytes and the int32_t ports widen without loss before
// formatting; a negative value keeps its sign, so -1 is written as "-1".
QString number(int64_t n) { return QString::number(n); }

QString dotted(int16_t b1, int16_t b2, int16_t b3, int16_t b4)
{
    return number(b1) + u'.' + number(b2) + u'.' + number(b3) + u'.' + number(b4);
}
} // namespace

// ---------------------------------------------------------------------------
// Network settings

int16_t EthernetLink::GetEthernet_IPAddress(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4)
{
    // The lambda fills b1 to b4 in order and stops at the first part that is missing or beyond 16
    // bits. On a failed read the earlier bytes may already hold new values while the later ones
    // keep the caller's. The result is 1 only when all four parts parsed.
    return readParts(QStringLiteral(":ETHERNET:CONFIG:IP?"),
                     [&](const QString &reply) { return EthernetReplies::parts(reply, u'.', {&b1, &b2, &b3, &b4}); });
}

int16_t EthernetLink::GetEthernet_SubNetMask(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4)
{
    return readParts(QStringLiteral(":ETHERNET:CONFIG:SM?"),
                     [&](const QString &reply) { return EthernetReplies::parts(reply, u'.', {&b1, &b2, &b3, &b4}); });
}

int16_t EthernetLink::GetEthernet_NetworkGateway(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4)
{
    return readParts(QStringLiteral(":ETHERNET:CONFIG:NG?"),
                     [&](const QString &reply) { return EthernetReplies::parts(reply, u'.', {&b1, &b2, &b3, &b4}); });
}

int16_t EthernetLink::GetEthernet_CurrentConfig(int16_t &IP1, int16_t &IP2, int16_t &IP3, int16_t &IP4,
                                                int16_t &Mask1, int16_t &Mask2, int16_t &Mask3, int16_t &Mask4,
                                                int16_t &Gateway1, int16_t &Gateway2, int16_t &Gateway3,
                                                int16_t &Gateway4)
{
    return readParts(QStringLiteral(":ETHERNET:CONFIG:LISTEN?"), [&](const QString &reply) {
        return EthernetReplies::currentConfig(reply, {&IP1, &IP2, &IP3, &IP4}, {&Mask1, &Mask2, &Mask3, &Mask4},
                                              {&Gateway1, &Gateway2, &Gateway3, &Gateway4});
    });
}

int16_t EthernetLink::GetEthernet_MACAddress(int16_t &MAC1, int16_t &MAC2, int16_t &MAC3, int16_t &MAC4,
                                             int16_t &MAC5, int16_t &MAC6)
{
    return readParts(QStringLiteral(":ETHERNET:CONFIG:MAC?"), [&](const QString &reply) {
        // The parts are split at "-" and read as hexadecimal. A part holding any other character
        // reads 0 instead of failing the read, so a malformed byte still returns 1.
        return EthernetReplies::parts(reply, u'-', {&MAC1, &MAC2, &MAC3, &MAC4, &MAC5, &MAC6}, true);
    });
}

// Gives 1 with p set, or 0 on the failure text or a value beyond 32 bits; on 0, p keeps the value
// the caller passed in.
int16_t EthernetLink::GetEthernet_TCPIPPort(int32_t &p) { return queryPort(QStringLiteral(":ETHERNET:CONFIG:HTPort?"), p); }
int16_t EthernetLink::GetEthernet_TELNETPort(int32_t &p) { return queryPort(QStringLiteral(":ETHERNET:CONFIG:TELNETPORT?"), p); }
int16_t EthernetLink::GetEthernet_SSHPort(int32_t &p) { return queryPort(QStringLiteral(":ETHERNET:CONFIG:SSHPORT?"), p); }

// An empty reply is a valid empty password. Only the failure text "-1" gives 0, so a stored
// password that is literally "-1" also reads as failed.
int16_t EthernetLink::GetEthernet_PWD(QString &Pwd) { return queryText(QStringLiteral(":ETHERNET:CONFIG:PWD?"), Pwd); }

int16_t EthernetLink::GetEthernet_SSHLoginName(QString &SSHLoginName)
{
    return queryText(QStringLiteral(":ETHERNET:CONFIG:SSHLoginName?"), SSHLoginName);
}

// A unit's own reply of -1 and a failed read return the same -1; lastReadAnswered() is the only
// way to tell them apart.
int16_t EthernetLink::GetEthernet_UseDHCP() { return queryFlag(QStringLiteral(":ETHERNET:CONFIG:DHCPENABLED?")); }
int16_t EthernetLink::GetEthernet_UsePWD() { return queryFlag(QStringLiteral(":ETHERNET:CONFIG:PWDENABLED?")); }

int16_t EthernetLink::SaveEthernet_IPAddress(int16_t b1, int16_t b2, int16_t b3, int16_t b4)
{
    // storeSetting gives 1 once the text could be sent; whether the unit took it is in
    // lastSetStatus(). Over HTTP, a status of 0 ends the program inside SendCommand.
    return storeSetting(QStringLiteral(":ETHERNET:Config:IP:") + dotted(b1, b2, b3, b4));
}

int16_t EthernetLink::SaveEthernet_SubnetMask(int16_t b1, int16_t b2, int16_t b3, int16_t b4)
{
    return storeSetting(QStringLiteral(":ETHERNET:Config:SM:") + dotted(b1, b2, b3, b4));
}

int16_t EthernetLink::SaveEthernet_NetworkGateway(int16_t b1, int16_t b2, int16_t b3, int16_t b4)
{
    return storeSetting(QStringLiteral(":ETHERNET:Config:NG:") + dotted(b1, b2, b3, b4));
}

int16_t EthernetLink::SaveEthernet_TCPIPPort(int32_t p) { return storeSetting(QStringLiteral(":ETHERNET:Config:HTPort:") + number(p)); }
int16_t EthernetLink::SaveEthernet_TELNETPort(int32_t p) { return storeSetting(QStringLiteral(":ETHERNET:Config:TELNETPORT:") + number(p)); }
int16_t EthernetLink::SaveEthernet_SSHPort(int32_t p) { return storeSetting(QStringLiteral(":ETHERNET:Config:SSHPORT:") + number(p)); }
// The password and the login name are closed by ";", the same form DevicePWD keeps ("PWD=" +
// password + ";").
int16_t EthernetLink::SaveEthernet_PWD(const QString &Pwd) { return storeSetting(QStringLiteral(":ETHERNET:Config:PWD:") + Pwd + u';'); }

int16_t EthernetLink::SaveEthernet_SSHLoginName(const QString &SSHLoginName)
{
    return storeSetting(QStringLiteral(":ETHERNET:CONFIG:SSHLOGINNAME:") + SSHLoginName + u';');
}

int16_t EthernetLink::SaveEthernet_UseDHCP(int16_t UseDHCP) { return storeSetting(QStringLiteral(":ETHERNET:Config:DHCPEnabled:") + number(UseDHCP)); }
int16_t EthernetLink::SaveEthernet_UsePWD(int16_t UsePwd) { return storeSetting(QStringLiteral(":ETHERNET:Config:PWDEnabled:") + number(UsePwd)); }

int16_t EthernetLink::SaveEthernet_TELNETPromptEn(int16_t en)
{
    return storeSetting(QStringLiteral(":ETHERNET:Config:TelnetPromptEnabled:") + number(en));
}

int16_t EthernetLink::ResetCPU()
{
    // The reply is discarded, and 1 comes back whatever happened, even when the object was busy or
    // the text could not go on the wire.
    SendQuery(QStringLiteral(":SYSTEM:RESET_CPU")); // by the query path: no status can end the program
    return 1;
}

// Unlike ResetCPU, this goes through the set path, so over HTTP a status of 0 ends the program.
int16_t EthernetLink::ResetDevice() { return storeSetting(QStringLiteral(":ETHERNET:CONFIG:INIT")); }
