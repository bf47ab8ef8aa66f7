#pragma once

#include "devicelink/ScpiLink.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class Dialogs;
class EthernetLink;
class SshClient;

// The SSH engine of an Ethernet link: a password login, one session channel
// with its shell started, one command per line (the command and a line feed, no password prefix), the
// reply read up to its line feed. The unit's host key is checked against the
// known-hosts file before the password goes out; a key not known yet is kept
// only when the user trusts it. It reads the link's address, SSH port, login
// name, password and limits, and keeps the link's SshIsOpen.
class SshEngine
{
public:
    // `dialogs`: the boxes of the link it serves.
    SshEngine(EthernetLink &link, Dialogs &dialogs);
    ~SshEngine();
    SshEngine(const SshEngine &) = delete;
    SshEngine &operator=(const SshEngine &) = delete;

    // 1 open; -2 connection failed (or the key refused); -3 login refused; -4
    // no channel, or a session that brought nothing within the time limit.
    int16_t OpenSSH();
    // True when the last opening failed on the unit's key: the user has been
    // told why, in the key's own words.
    bool keyRefused() const { return keyRefused_; }
    // The reply line (an empty line is an answer); not answered when the
    // send is refused, nothing came, the session's end cut the reply before
    // its line feed, or the command cannot go on a line.
    ScpiAnswer SSH_Query(const QString &command);
    // 1 answered, or the time limit ran out on a session still up; -1 when
    // the command did not reach a session that answered it (the send refused,
    // the session ended unanswered).
    int16_t SSH_Command(const QString &command);
    // Ends the session; SshIsOpen is cleared.
    void close();

private:
    // The outcome of one command, and whether it went out at all.
    struct Exchanged
    {
        std::optional<QByteArray> reply; // the reply, when one came
        bool timedOut = false;           // the time limit ran out, the session still up
    };
    // A session the unit has ended before the command went out is opened
    // again, once, and the command sent on the new one; so is a session that
    // ended while the reply was awaited (nothing of it come, or a part cut by
    // the end), for a query or a setting only: an action that went out goes
    // once. A reply wait that brings nothing, or an opening that fails,
    // clears the link's SshIsOpen.
    Exchanged sshExchange(const QString &command);

    EthernetLink &link_;
    Dialogs &dialogs_;
    std::unique_ptr<SshClient> ssh_;
    int32_t SshChannel = -1;
    int64_t lastReplyMs_ = 0; // when the last reply's line came (steady clock)
    bool keyRefused_ = false;
};
