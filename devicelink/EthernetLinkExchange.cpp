// EthernetLink's exchange path: the engines, the line put on the wire, the
// query path and the set path every command takes, the public entries that
// open and close the Telnet connection and the SSH session, and the common
// shapes the typed operations read their replies by. The typed operations are
// in EthernetLink.cpp, the network settings in EthernetLinkNetworkSettings.cpp.
#include "devicelink/EthernetLink.h"

#include "devicelink/EthernetChecks.h"
#include "devicelink/EthernetReplies.h"
#include "devicelink/HttpEngine.h"
#include "model/LinkModes.h"
#include "devicelink/SshEngine.h"
#include "devicelink/TelnetEngine.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Sleeper.h"

#include <functional>

// The object is busy for the length of one exchange, and the program waits
// on it (a Telnet wait when the line in use is Telnet).
using Busy = EventPump::LinkBusy;

namespace {
EventPump::WaitKind waitKindOf(int16_t protocol)
{
    return protocol == EthProtocols::Telnet ? EventPump::Telnet : EventPump::Exchange;
}
} // namespace

EthernetLink::EthernetLink(Dialogs &dialogs, std::function<void()> endProgram, int telnetQueryMs,
                           bool identityAfterThird)
    : dialogs_(dialogs),
      endProgram_(std::move(endProgram)),
      identityAfterThird_(identityAfterThird),
      http_(std::make_unique<HttpEngine>(*this, dialogs)),
      telnet_(std::make_unique<TelnetEngine>(*this)),
      ssh_(std::make_unique<SshEngine>(*this, dialogs))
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

QString EthernetLink::SendQuery(const QString &command) { return textOf(query(command, HttpStatusRule::BodyIsReply)); }

QString EthernetLink::textOf(const ScpiAnswer &answer) const { return answer ? answer.reply : failureText_; }

ScpiAnswer EthernetLink::exchange(const QString &command) { return query(command, HttpStatusRule::BodyIsReply); }

ScpiAnswer EthernetLink::query(const QString &command, HttpStatusRule rule)
{
    failureText_ = EthernetReplies::kFailed;
    if (busy_)
        return ScpiAnswer::none(); // nothing is sent
    const std::optional<QByteArray> line = wireLine(command);
    if (!line)
        return ScpiAnswer::none();
    ScpiAnswer answer;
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
            answer = telnet_->TelNet_Query(*line, command);
            break;
        case EthProtocols::Ssh:
            // Over SSH a command without an answer reads as the empty text.
            failureText_.clear();
            if (!SshIsOpen)
                sshOpen = ssh_->OpenSSH();
            if (sshOpen > 0)
                answer = ssh_->SSH_Query(command);
            break;
        default:
            answer = http_->HTTP_Query(command, rule);
            break;
        }
    }
    // A unit's key refused has been told in its own words; the port and the
    // password are not what failed.
    if (sshOpen <= 0 && !ssh_->keyRefused()) {
        dialogs_.message(QStringLiteral("SSH connection is failed !\nplease check the correct SSH port and "
                                        "password !\nError %1")
                             .arg(sshOpen));
    }
    if (!answer)
        return answer;
    answer.reply = EthernetReplies::chopLineEnds(std::move(answer.reply), 2);
    return answer;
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
            return telnet_->TelNet_Command(*line, command);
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
        dialogs_.message(QStringLiteral("Error in Ethernet Connection , Check Cable and restart the program"),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
        // The end closes the connections, this link's among them, and ends
        // the process; an end that comes back (a test's) leaves the status
        // to the caller. Nothing of the exchange is touched after it.
        endProgram_();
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
    // An empty answer is the unit's text (a unit without a password answers
    // its password read so); only no answer is a failed read.
    const ScpiAnswer a = query(command, HttpStatusRule::BodyIsReply);
    text = textOf(a);
    noteRead(a.answered && text != EthernetReplies::kFailed);
    return text == EthernetReplies::kFailed ? 0 : 1;
}

int16_t EthernetLink::queryPort(const QString &command, int32_t &p)
{
    const ScpiAnswer a = query(command, HttpStatusRule::BodyIsReply);
    const QString reply = textOf(a);
    noteRead(false);
    if (reply == EthernetReplies::kFailed)
        return 0;
    const auto v = EthernetReplies::int32Value(reply);
    if (!v)
        return 0;
    p = *v;
    noteRead(a.answered && EthernetReplies::holdsNumber(reply));
    return 1;
}

int16_t EthernetLink::queryFlag(const QString &command)
{
    const ScpiAnswer a = query(command, HttpStatusRule::BodyIsReply);
    const QString reply = textOf(a);
    const auto v = EthernetReplies::int16Value(reply);
    // "-1" is the flag's failure value.
    noteRead(v && a.answered && reply != EthernetReplies::kFailed && EthernetReplies::holdsNumber(reply));
    return v ? *v : int16_t(-1);
}

int16_t EthernetLink::readParts(const QString &command, const std::function<bool(const QString &)> &parse)
{
    // What is parsed is the unit's answer or the link's failure text, never
    // a part of a reply (the session's end cut it, or a short body): a part
    // of "21.22.23.24" would be shown and stored as an address nobody had.
    const ScpiAnswer a = query(command, HttpStatusRule::BodyIsReply);
    const QString reply = textOf(a);
    const bool parsed = reply != EthernetReplies::kFailed && parse(reply);
    noteRead(parsed && a.answered);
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
// The start's identity probes: the identity reads with an HTTP answer's status judged

QVariant EthernetLink::probeModelName(QString &MN)
{
    return readIdentity(QStringLiteral(":MN?"), MN, HttpStatusRule::ErrorPageIsNoUnit);
}
QVariant EthernetLink::probeSN(QString &SN) { return readIdentity(QStringLiteral(":SN?"), SN, HttpStatusRule::ErrorPageIsNoUnit); }
