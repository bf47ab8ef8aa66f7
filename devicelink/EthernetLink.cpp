// EthernetLink's exchange path and its typed operations over it: status,
// switch and identity. The network settings are in
// EthernetLinkNetworkSettings.cpp.
#include "devicelink/EthernetLink.h"

#include "devicelink/EthernetChecks.h"
#include "devicelink/EthernetReplies.h"
#include "devicelink/HttpEngine.h"
#include "model/LinkModes.h"
#include "devicelink/SshEngine.h"
#include "devicelink/TelnetEngine.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Numbers.h"
#include "platform/ProgramExit.h"
#include "platform/Sleeper.h"

#include <cmath>

namespace {
QString number(int64_t n) { return QString::number(n); }

// 2 to the power `exponent` as a 16-bit integer (rounded half to even, so
// 2^-1 gives 0); nothing when it does not fit.
std::optional<int16_t> powerOfTwo(int exponent) { return Numbers::toInt16(std::ldexp(1.0, exponent)); }

const QString kFailed = QStringLiteral("-1");
} // namespace

// The object is busy for the length of one exchange, and the program waits
// on it (a Telnet wait when the line in use is Telnet).
using Busy = EventPump::LinkBusy;

namespace {
EventPump::WaitKind waitKindOf(int16_t protocol)
{
    return protocol == EthProtocols::Telnet ? EventPump::Telnet : EventPump::Exchange;
}
} // namespace

EthernetLink::EthernetLink(int telnetQueryMs, bool identityAfterThird)
    : identityAfterThird_(identityAfterThird),
      http_(std::make_unique<HttpEngine>(*this)),
      telnet_(std::make_unique<TelnetEngine>(*this)),
      ssh_(std::make_unique<SshEngine>(*this))
{
    limits_.telnetQueryMs = telnetQueryMs;
}

EthernetLink::~EthernetLink() = default;

// ---------------------------------------------------------------------------
// Query path and set path

std::optional<QByteArray> EthernetLink::wireLine(const QString &command) const
{
    // SSH lines carry no password prefix; HTTP and Telnet refuse the same characters.
    if (PreferedProtocol == EthProtocols::Ssh)
        return EthernetChecks::lineBytes(command);
    return EthernetChecks::lineBytes(DevicePWD + command, PreferedProtocol == EthProtocols::Telnet ? "\r\n" : "");
}

QString EthernetLink::SendQuery(const QString &command) { return sendQuery(command, HttpStatusRule::BodyIsReply); }

QString EthernetLink::sendQuery(const QString &command, HttpStatusRule rule)
{
    if (busy_)
        return kFailed; // nothing is sent
    const std::optional<QByteArray> line = wireLine(command);
    if (!line)
        return kFailed;
    QString reply;
    int16_t sshOpen = 1;
    {
        Busy busy(busy_, waitKindOf(PreferedProtocol));
        switch (PreferedProtocol) {
        case EthProtocols::Telnet:
            if (!TelNetIsOpen && telnet_->OpenTelNet() == 0) {
                Sleeper::get().sleepMs(limits_.telnetRetrySleepMs);
                if (telnet_->OpenTelNet() == 0) {
                    // From now on this object goes by HTTP; the reply is handed on as it came.
                    PreferedProtocol = EthProtocols::Http;
                    return http_->HTTP_Query(command, rule);
                }
            }
            reply = telnet_->TelNet_Query(*line);
            break;
        case EthProtocols::Ssh:
            if (!SshIsOpen)
                sshOpen = ssh_->OpenSSH();
            if (sshOpen > 0)
                reply = ssh_->SSH_Query(command);
            break;
        default:
            reply = http_->HTTP_Query(command, rule);
            break;
        }
    }
    // A unit's key refused has been told in its own words; the port and the
    // password are not what failed.
    if (sshOpen <= 0 && !ssh_->keyRefused()) {
        Dialogs::get().message(QStringLiteral("SSH connection is failed !\nplease check the correct SSH port and "
                                              "password !\nError %1")
                                   .arg(sshOpen));
    }
    if (sshOpen <= 0)
        return QString();
    return EthernetReplies::chopLineEnds(std::move(reply), 2);
}

int16_t EthernetLink::SendCommand(const QString &command)
{
    // A failure, but not one that may end the program: nothing was sent.
    if (busy_)
        return -1;
    const std::optional<QByteArray> line = wireLine(command);
    if (!line)
        return -1;
    int16_t status = 0;
    {
        Busy busy(busy_, waitKindOf(PreferedProtocol));
        switch (PreferedProtocol) {
        case EthProtocols::Telnet:
            if (!TelNetIsOpen && telnet_->OpenTelNet() == 0) {
                PreferedProtocol = EthProtocols::Http;
                return http_->HTTP_Command(command);
            }
            return telnet_->TelNet_Command(*line);
        case EthProtocols::Ssh:
            if (!SshIsOpen)
                ssh_->OpenSSH();
            return ssh_->SSH_Command(command);
        default:
            status = http_->HTTP_Command(command);
            break;
        }
    }
    if (status == 0) {
        Dialogs::get().message(QStringLiteral("Error in Ethernet Connection , Check Cable and restart the program"),
                               Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
        ProgramExit::end();
    }
    return status;
}

int16_t EthernetLink::Send_SCPI(const QString &SndSTR, QString &RetSTR)
{
    RetSTR = SendQuery(SndSTR);
    return 0;
}

// ---------------------------------------------------------------------------
// Public entries of the engines

int16_t EthernetLink::OpenTelNet()
{
    if (busy_)
        return 0;
    Busy busy(busy_, EventPump::Telnet);
    return telnet_->OpenTelNet();
}

int16_t EthernetLink::CloseTelNet()
{
    if (busy_)
        return 0;
    Busy busy(busy_);
    EventPump::pump();
    telnet_->close();
    EventPump::pump();
    TelNetIsOpen = false;
    return 1;
}

int16_t EthernetLink::OpenSSH()
{
    if (busy_)
        return -2;
    Busy busy(busy_);
    return ssh_->OpenSSH();
}

void EthernetLink::closeNow()
{
    // The program ends right after this: whatever runs is not resumed, and no
    // window event may run in between.
    telnet_->close();
    TelNetIsOpen = false;
    ssh_->close();
}

int16_t EthernetLink::CloseSSH()
{
    if (busy_)
        return 0;
    ssh_->close();
    return 0;
}

// ---------------------------------------------------------------------------
// Common shapes of the typed operations

int16_t EthernetLink::queryNumber(const QString &command)
{
    const auto v = EthernetReplies::int16Value(SendQuery(command));
    return v ? *v : int16_t(-1);
}

int16_t EthernetLink::queryText(const QString &command, QString &text)
{
    text = SendQuery(command);
    noteRead(answeredBy(0, text));
    return text == kFailed ? 0 : 1;
}

int16_t EthernetLink::queryPort(const QString &command, int32_t &p)
{
    const QString reply = SendQuery(command);
    noteRead(false);
    if (reply == kFailed)
        return 0;
    const auto v = EthernetReplies::int32Value(reply);
    if (!v)
        return 0;
    p = *v;
    noteRead(answeredBy(0, reply));
    return 1;
}

int16_t EthernetLink::queryFlag(const QString &command)
{
    const QString reply = SendQuery(command);
    const auto v = EthernetReplies::int16Value(reply);
    noteRead(v && answeredBy(0, reply));
    return v ? *v : int16_t(-1);
}

int16_t EthernetLink::noteParsed(const QString &reply, bool parsed)
{
    noteRead(parsed && answeredBy(0, reply));
    return parsed ? 1 : 0;
}

int16_t EthernetLink::storeSetting(const QString &command)
{
    // A text that cannot go on the wire is not stored, and the caller hears of it.
    if (!wireLine(command)) {
        lastSetStatus_ = 0;
        return 0;
    }
    lastSetStatus_ = SendCommand(command);
    return 1;
}

// ---------------------------------------------------------------------------
// Status, switch and identity

int16_t EthernetLink::GetSwitchesStatus(int16_t &StatusRet)
{
    const auto v = EthernetReplies::int16Value(SendQuery(QStringLiteral("swPORT?")));
    StatusRet = v ? *v : int16_t(-1);
    return StatusRet < 0 ? -1 : 1;
}

QString EthernetLink::GetFirmware()
{
    // A call refused because an exchange is under way is no answer: nothing is kept.
    if (busy_)
        return kFailed;
    // The text belongs to one unit: a new address or port asks anew.
    const QString unit = DeviceIPAddress + u'\n' + DeviceHttpPort + u'\n' + DeviceTelnetPort + u'\n' +
                         QString::number(DeviceSSHPort);
    if (unit != firmwareUnit_)
        FirmwareText.clear();
    if (FirmwareText.isEmpty()) {
        FirmwareText = SendQuery(QStringLiteral("Firmware?"));
        firmwareUnit_ = unit;
    }
    return FirmwareText;
}

QString EthernetLink::GetHeatAlarm() { return SendQuery(QStringLiteral("HeatAlarm?")); }

int16_t EthernetLink::GetAllSwitchCounters(std::span<int32_t> swc)
{
    return EthernetReplies::counters(SendQuery(QStringLiteral("scALL?")), swc) ? 1 : 0;
}

int32_t EthernetLink::GetSwitchCounter(const QString &sw)
{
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
    if (p < 0 || p > 4)
        return 0;
    return Set_SwitchesPort(*powerOfTwo(p - 1)); // 0, 1, 2, 4, 8
}

int16_t EthernetLink::Set_2SP4T_COM_To(int16_t P1, const int16_t &P2)
{
    if (P1 < 0 || P1 > 4 || P2 < 0 || P2 > 4)
        return 0;
    const int16_t sideA = *powerOfTwo(P1 - 1);                       // 0, 1, 2, 4, 8
    const int16_t sideB = P2 == 0 ? int16_t(0) : *powerOfTwo(P2 + 3); // 0, 16, 32, 64, 128
    return Set_SwitchesPort(int16_t(sideA + sideB));
}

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
    const auto bit = p <= 0 ? std::optional<int16_t>(0) : powerOfTwo(p - 1);
    return bit ? setSide(*bit, 240) : int16_t(0);
}

int16_t EthernetLink::Set_2SP4T_COMB_To(int16_t p)
{
    const auto bit = p <= 0 ? std::optional<int16_t>(0) : powerOfTwo(p + 3);
    return bit ? setSide(*bit, 15) : int16_t(0);
}

int16_t EthernetLink::Set_2SP6T_COMA_To(int16_t p) { return SendCommand(QStringLiteral(":SP6TA:State:") + number(p)); }
int16_t EthernetLink::Set_1SP6T_COM_To(int16_t p) { return SendCommand(QStringLiteral(":SP6TA:State:") + number(p)); }
int16_t EthernetLink::Set_2SP6T_COMB_To(int16_t p) { return SendCommand(QStringLiteral(":SP6TB:State:") + number(p)); }

int16_t EthernetLink::Get_2SP4T_State(const QString &sw)
{
    int16_t status = 0;
    if (GetSwitchesStatus(status) == -1)
        return -1;
    int x = 0;
    int offset = 0;
    if (sw == QLatin1String("A")) {
        x = status & 15;
    } else if (sw == QLatin1String("B")) {
        x = status & 240;
        offset = 4;
    } else {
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
    return QVariant::fromValue<int16_t>(SendCommand(QStringLiteral("SetADD=") + number(Address)));
}

int16_t EthernetLink::Get_24V_Indicator() { return queryNumber(QStringLiteral("PWR?")); }

QVariant EthernetLink::readIdentity(const QString &command, QString &text, HttpStatusRule rule)
{
    const QString reply = sendQuery(command, rule);
    const bool failed = reply == kFailed;
    text = (identityAfterThird_ && !failed) ? reply.mid(3) : reply;
    return QVariant::fromValue<int16_t>(failed ? 0 : 1);
}

QVariant EthernetLink::Read_ModelName(QString &MN)
{
    return readIdentity(QStringLiteral(":MN?"), MN, HttpStatusRule::BodyIsReply);
}
QVariant EthernetLink::Read_SN(QString &SN) { return readIdentity(QStringLiteral(":SN?"), SN, HttpStatusRule::BodyIsReply); }
QVariant EthernetLink::probeModelName(QString &MN)
{
    return readIdentity(QStringLiteral(":MN?"), MN, HttpStatusRule::UnitAnswers200);
}
QVariant EthernetLink::probeSN(QString &SN) { return readIdentity(QStringLiteral(":SN?"), SN, HttpStatusRule::UnitAnswers200); }
