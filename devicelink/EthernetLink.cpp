// EthernetLink's typed operations: status, switch and identity, each one
// command by the query path or the set path (EthernetLinkExchange.cpp), as
// the network settings in EthernetLinkNetworkSettings.cpp are.
#include "devicelink/EthernetLink.h"

#include "devicelink/EthernetReplies.h"
#include "devicelink/HttpEngine.h"
#include "platform/Numbers.h"

#include <cmath>

namespace {
QString number(int64_t n) { return QString::number(n); }

// 2 to the power `exponent` as a 16-bit integer (rounded half to even, so
// 2^-1 gives 0); nothing when it does not fit.
std::optional<int16_t> powerOfTwo(int exponent) { return Numbers::toInt16(std::ldexp(1.0, exponent)); }
} // namespace

// ---------------------------------------------------------------------------
// Status, switch and identity

int16_t EthernetLink::GetSwitchesStatus(int16_t &StatusRet)
{
    const auto v = EthernetReplies::int16Value(SendQuery(QStringLiteral("swPORT?")));
    // A reply that does not parse as a 16-bit number becomes -1; that or any negative value makes
    // the call return -1, anything else 1.
    StatusRet = v ? *v : int16_t(-1);
    return StatusRet < 0 ? -1 : 1;
}

QString EthernetLink::GetFirmware()
{
    // A call refused because an exchange is under way is no answer: nothing is kept.
    if (busy_)
        return EthernetReplies::kFailed;
    // The text belongs to one unit: a new address or port asks anew.
    const QString unit = DeviceIPAddress + u'\n' + DeviceHttpPort + u'\n' + DeviceTelnetPort + u'\n' +
                         QString::number(DeviceSSHPort);
    // The key joins the address and the three ports, so a change to any of them drops the cached
    // text before the check below.
    if (unit != firmwareUnit_)
        FirmwareText.clear();
    // Only an empty cache queries the unit; a non-empty reply, whatever it says, is returned on
    // later calls with the same key.
    if (FirmwareText.isEmpty()) {
        FirmwareText = SendQuery(QStringLiteral("Firmware?"));
        firmwareUnit_ = unit;
    }
    return FirmwareText;
}

QString EthernetLink::GetHeatAlarm() { return SendQuery(QStringLiteral("HeatAlarm?")); }

int16_t EthernetLink::GetAllSwitchCounters(std::span<int32_t> swc)
{
    // The counters parser fills swc from the one reply; 1 when it succeeds, 0 otherwise.
    return EthernetReplies::counters(SendQuery(QStringLiteral("scALL?")), swc) ? 1 : 0;
}

int32_t EthernetLink::GetSwitchCounter(const QString &sw)
{
    // -1 stands for a reply that is no 32-bit number.
    const auto v = EthernetReplies::int32Value(SendQuery(QStringLiteral("sc") + sw + u'?'));
    return v ? *v : -1;
}

int16_t EthernetLink::Get_OnPowerUp_LastState_Indicator() { return queryNumber(QStringLiteral("OnPowerUp:LastState?")); }
int16_t EthernetLink::Get_Address() { return queryNumber(QStringLiteral("ADD?")); }
int16_t EthernetLink::InitiateStoreSCounters() { return SendCommand(QStringLiteral("SCOUNTERS:STORE:INITIATE")); }
int16_t EthernetLink::OnPowerUp_LastState_ON() { return SendCommand(QStringLiteral("ONPOWERUP:LASTSTATE:ON")); }
int16_t EthernetLink::OnPowerUp_LastState_OFF() { return SendCommand(QStringLiteral("ONPOWERUP:LASTSTATE:OFF")); }

int16_t EthernetLink::Set_Switch(const QString &SwitchName, const int16_t &SwitchCmd)
{
    return SendCommand(QStringLiteral("SET") + SwitchName + u'=' + number(SwitchCmd));
}

int16_t EthernetLink::Set_SwitchesPort(const int16_t &PortVal)
{
    return SendCommand(QStringLiteral("SETP=") + number(PortVal));
}

int16_t EthernetLink::Set_SP4T_COM_To(int16_t p)
{
    // Port p is bit p-1 of the port word, and p = 0 rounds 2^-1 to 0 so no port is on; the range
    // check guarantees powerOfTwo has a value, e.g. p = 3 sends SETP=4.
    if (p < 0 || p > 4)
        return 0;
    return Set_SwitchesPort(*powerOfTwo(p - 1)); // 0, 1, 2, 4, 8
}

int16_t EthernetLink::Set_2SP4T_COM_To(int16_t P1, const int16_t &P2)
{
    if (P1 < 0 || P1 > 4 || P2 < 0 || P2 > 4)
        return 0;
    // Side A takes bits 0..3 and side B bits 4..7, so P1 = 2, P2 = 3 sends 2 + 64 = 66; P2 = 0 is
    // tested apart because 2^3 would be 8, a side-A bit.
    const int16_t sideA = *powerOfTwo(P1 - 1);                       // 0, 1, 2, 4, 8
    const int16_t sideB = P2 == 0 ? int16_t(0) : *powerOfTwo(P2 + 3); // 0, 16, 32, 64, 128
    return Set_SwitchesPort(int16_t(sideA + sideB));
}

// Reads the port word, keeps its keepMask bits and ORs in ownBits: status 33 (A port 1, B port 2)
// with Set_2SP4T_COMA_To(3) sends 4 | 32 = 36.
int16_t EthernetLink::setSide(int16_t ownBits, int16_t keepMask)
{
    int16_t status = 0;
    // Without a status the other side's ports are unknown: nothing is sent.
    if (GetSwitchesStatus(status) < 0)
        return 0;
    return Set_SwitchesPort(int16_t(ownBits | (status & keepMask)));
}

int16_t EthernetLink::Set_2SP4T_COMA_To(int16_t p)
{
    // p <= 0 clears side A; a p whose bit does not fit in 16 bits gives nothing, and no command is
    // sent.
    const auto bit = p <= 0 ? std::optional<int16_t>(0) : powerOfTwo(p - 1);
    return bit ? setSide(*bit, 240) : int16_t(0);
}

int16_t EthernetLink::Set_2SP4T_COMB_To(int16_t p)
{
    // Side B's port p is bit p + 3, and side A's low nibble is kept.
    const auto bit = p <= 0 ? std::optional<int16_t>(0) : powerOfTwo(p + 3);
    return bit ? setSide(*bit, 15) : int16_t(0);
}

int16_t EthernetLink::Set_2SP6T_COMA_To(int16_t p) { return SendCommand(QStringLiteral(":SP6TA:State:") + number(p)); }
// The single-switch model is set with the A switch's command.
int16_t EthernetLink::Set_1SP6T_COM_To(int16_t p) { return SendCommand(QStringLiteral(":SP6TA:State:") + number(p)); }
int16_t EthernetLink::Set_2SP6T_COMB_To(int16_t p) { return SendCommand(QStringLiteral(":SP6TB:State:") + number(p)); }

int16_t EthernetLink::Get_2SP4T_State(const QString &sw)
{
    int16_t status = 0;
    if (GetSwitchesStatus(status) == -1)
        return -1;
    int x = 0;
    int offset = 0;
    // A is the low nibble; B is the high one, and offset 4 brings bit 4 back to port 1: status 64
    // on B gives log2 6, 6 - 4 + 1 = 3.
    if (sw == QLatin1String("A")) {
        x = status & 15;
    } else if (sw == QLatin1String("B")) {
        x = status & 240;
        offset = 4;
    } else {
        // An unknown switch name, like no port on, returns 0.
        return 0;
    }
    if (x == 0)
        return 0;
    // One bit set gives its port; several give the formula's value (3 -> 3, 12 -> 5).
    return *Numbers::toInt16(std::log2(double(x)) - offset + 1);
}

int16_t EthernetLink::Get_2SP6T_State(const QString &sw)
{
    if (sw == QLatin1String("A"))
        return queryNumber(QStringLiteral("SP6TA:STATE?"));
    if (sw == QLatin1String("B"))
        return queryNumber(QStringLiteral("SP6TB:STATE?"));
    return 0;
}

int16_t EthernetLink::Get_1SP6T_State() { return queryNumber(QStringLiteral("SP6TA:STATE?")); }

QVariant EthernetLink::Set_Address(const int16_t &Address)
{
    // The command's status comes back wrapped as an int16_t QVariant.
    return QVariant::fromValue<int16_t>(SendCommand(QStringLiteral("SetADD=") + number(Address)));
}

int16_t EthernetLink::Get_24V_Indicator() { return queryNumber(QStringLiteral("PWR?")); }

QVariant EthernetLink::readIdentity(const QString &command, QString &text, HttpStatusRule rule)
{
    // Failure is judged on the untrimmed reply, so a failed read keeps its text whole and returns
    // 0, while a good reply on a trimming transport loses three characters.
    const QString reply = textOf(query(command, rule));
    const bool failed = reply == EthernetReplies::kFailed;
    text = (identityAfterThird_ && !failed) ? reply.mid(3) : reply;
    return QVariant::fromValue<int16_t>(failed ? 0 : 1);
}

QVariant EthernetLink::Read_ModelName(QString &MN)
{
    return readIdentity(QStringLiteral(":MN?"), MN, HttpStatusRule::BodyIsReply);
}
QVariant EthernetLink::Read_SN(QString &SN) { return readIdentity(QStringLiteral(":SN?"), SN, HttpStatusRule::BodyIsReply); }
