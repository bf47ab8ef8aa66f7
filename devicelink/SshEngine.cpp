#include "devicelink/SshEngine.h"

#include "devicelink/EthernetChecks.h"
#include "devicelink/EthernetLink.h"
#include "model/CommandLanguage.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/HostLookup.h"
#include "platform/LibsshClient.h"

#include <chrono>

namespace {
int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

SshEngine::SshEngine(EthernetLink &link, Dialogs &dialogs)
    : link_(link), dialogs_(dialogs), ssh_(std::make_unique<LibsshClient>()) {}

SshEngine::~SshEngine() = default;

int16_t SshEngine::OpenSSH()
{
    const int timeoutMs = link_.limits().sshTimeoutMs;
    // An earlier session and its channel are gone whatever happens below.
    ssh_->disconnect();
    link_.SshIsOpen = false;
    SshChannel = -1;
    keyRefused_ = false;
    if (!EthernetChecks::isHost(link_.DeviceIPAddress) || !EthernetChecks::isPort(link_.DeviceSSHPort))
        return -2;
    // A host name is looked up first, within the time limit; libssh's own
    // lookup could not be given up. The rest of the limit is the connection's.
    const auto start = std::chrono::steady_clock::now();
    const auto address = HostLookup::resolveWithin(link_.DeviceIPAddress, timeoutMs);
    const auto spentMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    if (!address || spentMs >= timeoutMs)
        return -2;
    if (!ssh_->connect(*address, link_.DeviceSSHPort, int(timeoutMs - spentMs)))
        return -2;
    const QString where = QStringLiteral("%1, port %2").arg(link_.DeviceIPAddress).arg(link_.DeviceSSHPort);
    switch (ssh_->checkHostKey()) {
    case SshClient::HostKey::Known:
        break;
    case SshClient::HostKey::Unknown:
        if (dialogs_.message(QStringLiteral("The SSH key of the unit at %1 is not known yet.\n\n"
                                            "Key fingerprint: %2\n\n"
                                            "Do you trust this unit and want to keep its key?")
                                 .arg(where, ssh_->hostKeyFingerprint()),
                             Dialogs::Buttons::YesNo, Dialogs::Icon::Question) != Dialogs::Answer::Yes) {
            ssh_->disconnect();
            dialogs_.message(QStringLiteral("The SSH key of the unit at %1 was not accepted.\n\n"
                                            "No connection is made.")
                                 .arg(where),
                             Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
            keyRefused_ = true;
            return -2;
        }
        if (QString why; !ssh_->trustHostKey(why))
            dialogs_.message(QStringLiteral("The SSH key of the unit at %1 could not be saved in %2:\n%3\n\n"
                                            "The connection goes on; next time you will be asked again.")
                                 .arg(where, SshClient::knownHostsPath(), why),
                             Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
        break;
    case SshClient::HostKey::Changed:
        dialogs_.message(QStringLiteral("The SSH key of the unit at %1 is not the key kept for it.\n\n"
                                        "Key fingerprint now: %2\n\n"
                                        "The connection is refused.")
                             .arg(where, ssh_->hostKeyFingerprint()),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
        ssh_->disconnect();
        keyRefused_ = true;
        return -2;
    case SshClient::HostKey::Failed:
        ssh_->disconnect();
        return -2;
    }
    const auto user = Ansi::encode(link_.DeviceSSH_User);
    const auto password = Ansi::encode(link_.DeviceSSH_PWD);
    if (!user || !password || !ssh_->loginWithPassword(*user, *password)) {
        ssh_->disconnect();
        return -3;
    }
    SshChannel = ssh_->openChannel();
    if (SshChannel < 0) {
        ssh_->disconnect();
        return -4;
    }
    // A server runs nothing on the session, and takes no data, until it is
    // asked to start it. A unit that needs no such request may refuse it; the
    // session goes on all the same.
    ssh_->requestShell(SshChannel);
    // The unit's first line is neither shown nor examined. A session that
    // brings nothing at all within the time limit (a server whose session is a
    // plain shell, or a command that ended at once) has no unit behind it.
    if (ssh_->receiveLine(SshChannel, timeoutMs).isEmpty()) {
        ssh_->disconnect();
        SshChannel = -1;
        return -4;
    }
    link_.SshIsOpen = true;
    return 1;
}

void SshEngine::close()
{
    ssh_->disconnect();
    SshChannel = -1;
    link_.SshIsOpen = false;
}

SshEngine::Exchanged SshEngine::sshExchange(const QString &command)
{
    Exchanged out;
    const auto line = EthernetChecks::lineBytes(command);
    if (!line)
        return out;
    // The unit may end its session at any time (a unit that restarts, a server
    // that ends idle sessions, or a bridge whose other side closed). A session
    // found ended when the command goes out is opened again and the command
    // sent on the new one, once within the exchange: the unit then answers it.
    // A session that ends while the reply is awaited, with nothing of it come
    // or only a part, leaves it open whether the unit took the command: a
    // query or a setting goes again on a new session (a setting names the
    // state it sets, so the unit ends where one copy leaves it), an action
    // does not (a unit that takes its reset ends its sessions unanswered, and
    // a second reset would reach the unit just restarted).
    // No session is opened here when there was none to begin with: the
    // opening that failed just before (the set path sends all the same) is
    // not tried twice over.
    const bool wasOpen = link_.SshIsOpen;
    const bool repeatable = CommandLanguage::mayRepeatAfterSent(command);
    // A unit that ends its session after an answer sends the end right behind
    // it: an action that follows that answer closely first gives the end the
    // moment it needs to arrive, so that it goes on a new session instead of
    // into the ended one, from which it would not be sent again.
    if (!repeatable && wasOpen) {
        const int64_t since = nowMs() - lastReplyMs_;
        const int grace = link_.limits().actionEndGraceMs;
        if (since < grace)
            ssh_->awaitEnd(SshChannel, int(grace - since));
    }
    bool reopened = false;
    while (true) {
        // Whatever came before the command (the late rest of an earlier
        // reply) is no part of its reply.
        ssh_->discardPending(SshChannel);
        if (ssh_->send(SshChannel, *line + '\n')) {
            QByteArray reply = ssh_->receiveLine(SshChannel, link_.limits().sshTimeoutMs);
            if (reply.endsWith('\n')) {
                lastReplyMs_ = nowMs();
                out.reply = std::move(reply);
                return out;
            }
            if (!ssh_->ended(SshChannel)) {
                // The time limit ran out with the session still up: the unit
                // has gone away or hangs. What came is taken as it is; the
                // session is no longer counted as open, so the next exchange
                // opens a new one and reaches the unit once it is back.
                link_.SshIsOpen = false;
                out.timedOut = true;
                if (!reply.isEmpty())
                    out.reply = std::move(reply);
                return out;
            }
            // The session ended before the reply's line feed: what came of it
            // is no reply.
            if (!repeatable) {
                link_.SshIsOpen = false;
                return out;
            }
        }
        // The session has ended. A session opened within this exchange is not
        // opened once more; an opening that fails leaves SshIsOpen cleared,
        // and the next exchange's opening tells the user.
        if (!wasOpen || reopened || OpenSSH() != 1) {
            link_.SshIsOpen = false;
            return out;
        }
        reopened = true;
    }
}

ScpiAnswer SshEngine::SSH_Query(const QString &command)
{
    const Exchanged e = sshExchange(command);
    return e.reply ? ScpiAnswer::of(Ansi::decode(*e.reply)) : ScpiAnswer::none();
}

int16_t SshEngine::SSH_Command(const QString &command)
{
    const Exchanged e = sshExchange(command);
    return e.reply || e.timedOut ? 1 : -1;
}
