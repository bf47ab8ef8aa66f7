#pragma once

#include <QByteArray>
#include <QString>

// A password-authenticated SSH session with one session channel, carrying
// plain lines (what the server writes to the channel's stderr is dropped as
// it comes). The server's host key is checked against a known-hosts file
// before anything of the login is sent; what to do with a key that is not
// known is the caller's decision. Every call blocks without handling window
// events, for at most the time limit given to connect().
class SshClient
{
public:
    enum class HostKey { Known, Unknown, Changed, Failed };

    virtual ~SshClient() = default;
    // Connects and runs the key exchange; an earlier session is dropped first.
    virtual bool connect(const QString &host, int port, int timeoutMs) = 0;
    // The server's key against the known-hosts file.
    virtual HostKey checkHostKey() = 0;
    // "SHA256:" and the base64 hash of the server's key; empty when not connected.
    virtual QString hostKeyFingerprint() = 0;
    // Adds the server's key to the known-hosts file, creating its folder
    // (readable by its owner only) where missing; on failure `why` says why.
    virtual bool trustHostKey(QString &why) = 0;
    virtual bool loginWithPassword(const QByteArray &user, const QByteArray &password) = 0;
    // Opens the session channel: its number (0 or above), or -1.
    virtual int openChannel() = 0;
    // Asks the server to start the session's shell on the channel (a server
    // runs nothing on the session, and takes no data, before it is asked);
    // false when it refuses or does not answer.
    virtual bool requestShell(int channel) = 0;
    // False when there is no such channel, or the unit has closed or ended it.
    virtual bool send(int channel, const QByteArray &bytes) = 0;
    // What arrives on the channel up to and including the first line feed, or
    // whatever came before the time limit ran out or the session ended
    // (possibly nothing). The wait blocks; it ends as soon as the unit ends
    // the session or closes the channel.
    virtual QByteArray receiveLine(int channel, int timeoutMs) = 0;
    // True when there is no such channel, or the unit has ended the session
    // (end of file, a closed channel, a lost connection) and nothing it sent
    // before is left to take.
    virtual bool ended(int channel) = 0;
    // Drops what has arrived on the channel and not been taken.
    virtual void discardPending(int channel) = 0;
    // Waits at most `ms` for the unit to end the session (an end already on
    // its way after an answer); true when it has ended. Data that arrives
    // ends the wait with false.
    virtual bool awaitEnd(int channel, int ms) = 0;
    virtual void disconnect() = 0;

    // The known-hosts file of the program: by default "known_hosts" in the
    // program's configuration folder; an empty text restores the default.
    static QString knownHostsPath();
    static void setKnownHostsPath(const QString &path);
};
