#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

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
    explicit SshEngine(EthernetLink &link);
    ~SshEngine();
    SshEngine(const SshEngine &) = delete;
    SshEngine &operator=(const SshEngine &) = delete;

    // 1 open; -2 connection failed (or the key refused); -3 login refused; -4
    // no channel, or a session that brought nothing within the time limit.
    int16_t OpenSSH();
    // True when the last opening failed on the unit's key: the user has been
    // told why, in the key's own words.
    bool keyRefused() const { return keyRefused_; }
    // The reply line; empty when the send is refused or nothing came, "-1"
    // when the command cannot go on a line.
    QString SSH_Query(const QString &command);
    // 1 sent and answered or not; -1 when the send is refused.
    int16_t SSH_Command(const QString &command);
    // Ends the session; SshIsOpen is cleared.
    void close();

private:
    // The reply line, or nothing when the command could not go to the unit.
    // A session the unit has ended is opened again, once, and the command
    // sent on the new one. A reply wait that brings nothing, or an opening
    // that fails, clears the link's SshIsOpen.
    std::optional<QByteArray> sshExchange(const QString &command);

    EthernetLink &link_;
    std::unique_ptr<SshClient> ssh_;
    int32_t SshChannel = -1;
    bool keyRefused_ = false;
};
