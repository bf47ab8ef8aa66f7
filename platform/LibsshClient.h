#pragma once

#include "platform/SshClient.h"

#include <memory>

struct ssh_session_struct;
struct ssh_channel_struct;

// SshClient over libssh. The user's SSH configuration files are not read (a
// unit is reached exactly at the address and port given); host keys are kept
// in SshClient::knownHostsPath().
class LibsshClient : public SshClient
{
public:
    LibsshClient();
    ~LibsshClient() override;
    LibsshClient(const LibsshClient &) = delete;
    LibsshClient &operator=(const LibsshClient &) = delete;

    bool connect(const QString &host, int port, int timeoutMs) override;
    HostKey checkHostKey() override;
    QString hostKeyFingerprint() override;
    bool trustHostKey(QString &why) override;
    bool loginWithPassword(const QByteArray &user, const QByteArray &password) override;
    int openChannel() override;
    bool requestShell(int channel) override;
    bool send(int channel, const QByteArray &bytes) override;
    QByteArray receiveLine(int channel, int timeoutMs) override;
    bool ended(int channel) override;
    void discardPending(int channel) override;
    bool awaitEnd(int channel, int ms) override;
    void disconnect() override;

private:
    struct ChannelCallbacks;
    // Takes in what has arrived (no wait): data, the unit's end of file or close.
    void takeIn();

    ssh_session_struct *session_ = nullptr;
    std::unique_ptr<ChannelCallbacks> callbacks_; // the open channel's; they outlive it
    ssh_channel_struct *channel_ = nullptr;
    QByteArray pending_;      // received after the last line taken
};
