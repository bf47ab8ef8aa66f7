#pragma once

#include "sim/SimTcpServer.h"

#include <QString>
#include <atomic>
#include <mutex>

struct ssh_bind_struct;

// The unit's SSH front on libssh's server API: password login with the
// unit's SSH login name and password, one session channel, started by a shell
// request as a standard server's is (before it, nothing is sent and data ends
// the connection), a first line on the channel, then one CR LF line per
// command (no password prefix). When the unit ends a session (after N
// answers, a command closed unanswered, or at once) it does so as a standard
// server does when the session's command ends: the knob's stderr text, the
// exit status, the end of file and the channel's close. Its host key is
// generated when the server is made and lives in memory only, unless it is
// kept in a file (useHostKeyFile), as a unit keeps its key between starts.
class SimSshServer : public SimTcpServer
{
public:
    explicit SimSshServer(SimUnit &unit);
    ~SimSshServer() override;
    static constexpr const char *kGreeting = "Welcome to the switch unit (SSH)\r\n";

    // A new host key for every later connection (a unit whose key changed).
    void regenerateHostKey();
    // The host key kept in `path` from now on: read from it when it exists
    // (an Ed25519 or other private key in OpenSSH's format, readable by its
    // owner alone), else a new key is made and written there, the file
    // readable by its owner alone and a missing last folder made so. False,
    // with the reason, when the file cannot be read or written; the key is
    // then left as it was.
    bool useHostKeyFile(const QString &path, QString &why);
    // "SHA256:" and the base64 hash of the current host key.
    QString fingerprint() const;
    // Password logins tried so far (right or wrong).
    int loginAttempts() const { return loginAttempts_; }
    // Connections ended because data came before the session was started.
    int dataBeforeShell() const { return dataBeforeShell_; }

protected:
    void serve(int fd) override;

private:
    struct Session;

    // The bind holds the host key; sessions take their copy when accepted.
    mutable std::mutex keyMutex_;
    QString fingerprint_; // before bind_: made together with it
    ssh_bind_struct *bind_ = nullptr;
    std::atomic<int> loginAttempts_{0};
    std::atomic<int> dataBeforeShell_{0};
};
