#include "platform/LibsshClient.h"

#include <QDir>
#include <QFileInfo>

#include <libssh/callbacks.h>
#include <libssh/libssh.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <chrono>
#include <mutex>

namespace {
void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { ssh_init(); });
}

int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A unit answers one short line; more than this without a line feed ends the wait.
constexpr qsizetype kMaxLine = 1 << 20;
} // namespace

// The open channel's callbacks. What the unit writes to the channel's stderr
// (a server's own complaints, as OpenSSH's "Could not chdir to home
// directory") is taken and dropped as it comes: libssh counts a channel with
// unread stderr bytes as not at its end, so kept, they would hide the end of
// the session from every wait. The unit's end of file or close is noted.
struct LibsshClient::ChannelCallbacks
{
    ssh_channel_callbacks_struct table{};
    bool unitEnded = false; // the unit sent its end of file, or closed the channel

    ChannelCallbacks()
    {
        ssh_callbacks_init(&table);
        table.userdata = this;
        table.channel_data_function = &ChannelCallbacks::data;
        table.channel_eof_function = &ChannelCallbacks::end;
        table.channel_close_function = &ChannelCallbacks::end;
    }
    // Bytes taken from the channel's buffer: all of stderr, none of the data,
    // which stays for the reads.
    static int data(ssh_session, ssh_channel, void *, uint32_t len, int isStderr, void *)
    {
        return isStderr ? int(len) : 0;
    }
    static void end(ssh_session, ssh_channel, void *userdata) { static_cast<ChannelCallbacks *>(userdata)->unitEnded = true; }
};

LibsshClient::LibsshClient() { globalInit(); }

LibsshClient::~LibsshClient() { disconnect(); }

bool LibsshClient::connect(const QString &host, int port, int timeoutMs)
{
    disconnect();
    ssh_session s = ssh_new();
    if (!s)
        return false;
    session_ = s;
    const bool noConfig = false;
    const QByteArray hostBytes = host.toLatin1();
    const unsigned int portValue = unsigned(port);
    const QByteArray knownHosts = QFile::encodeName(knownHostsPath());
    const long seconds = timeoutMs / 1000;
    const long micros = long(timeoutMs % 1000) * 1000;
    ssh_options_set(s, SSH_OPTIONS_PROCESS_CONFIG, &noConfig);
    ssh_options_set(s, SSH_OPTIONS_HOST, hostBytes.constData());
    ssh_options_set(s, SSH_OPTIONS_PORT, &portValue);
    ssh_options_set(s, SSH_OPTIONS_KNOWNHOSTS, knownHosts.constData());
    ssh_options_set(s, SSH_OPTIONS_TIMEOUT, &seconds);
    ssh_options_set(s, SSH_OPTIONS_TIMEOUT_USEC, &micros);
    if (ssh_connect(s) != SSH_OK) {
        disconnect();
        return false;
    }
    return true;
}

SshClient::HostKey LibsshClient::checkHostKey()
{
    if (!session_)
        return HostKey::Failed;
    switch (ssh_session_is_known_server(session_)) {
    case SSH_KNOWN_HOSTS_OK:
        return HostKey::Known;
    case SSH_KNOWN_HOSTS_UNKNOWN:
    case SSH_KNOWN_HOSTS_NOT_FOUND:
        return HostKey::Unknown;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
        return HostKey::Changed;
    default:
        return HostKey::Failed;
    }
}

QString LibsshClient::hostKeyFingerprint()
{
    if (!session_)
        return QString();
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(session_, &key) != SSH_OK)
        return QString();
    unsigned char *hash = nullptr;
    size_t length = 0;
    QString text;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) == 0) {
        if (char *fp = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length)) {
            text = QString::fromLatin1(fp);
            ssh_string_free_char(fp);
        }
        ssh_clean_pubkey_hash(&hash);
    }
    ssh_key_free(key);
    return text;
}

bool LibsshClient::trustHostKey(QString &why)
{
    if (!session_) {
        why = QStringLiteral("not connected");
        return false;
    }
    // Each missing folder on the way is made readable by its owner only: the
    // file says which units this user trusts.
    const QString folder = QFileInfo(knownHostsPath()).absolutePath();
    QString made;
    for (const QString &part : folder.split(u'/', Qt::SkipEmptyParts)) {
        made += u'/' + part;
        const QByteArray path = QFile::encodeName(made);
        struct stat st{};
        int error = 0;
        if (::stat(path.constData(), &st) == 0)
            error = S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
        else if (::mkdir(path.constData(), 0700) != 0)
            error = errno;
        if (error != 0) {
            why = QStringLiteral("%1: %2").arg(made, QString::fromLocal8Bit(std::strerror(error)));
            return false;
        }
    }
    if (ssh_session_update_known_hosts(session_) != SSH_OK) {
        why = QString::fromLocal8Bit(ssh_get_error(session_));
        return false;
    }
    return true;
}

bool LibsshClient::loginWithPassword(const QByteArray &user, const QByteArray &password)
{
    if (!session_ || user.contains('\0') || password.contains('\0'))
        return false;
    ssh_options_set(session_, SSH_OPTIONS_USER, user.constData());
    return ssh_userauth_password(session_, nullptr, password.constData()) == SSH_AUTH_SUCCESS;
}

int LibsshClient::openChannel()
{
    if (!session_)
        return -1;
    if (channel_) {
        ssh_channel_free(channel_);
        channel_ = nullptr;
    }
    ssh_channel c = ssh_channel_new(session_);
    if (!c)
        return -1;
    callbacks_ = std::make_unique<ChannelCallbacks>();
    ssh_set_channel_callbacks(c, &callbacks_->table);
    if (ssh_channel_open_session(c) != SSH_OK) {
        ssh_channel_free(c);
        return -1;
    }
    channel_ = c;
    pending_.clear();
    return 0;
}

bool LibsshClient::requestShell(int channel)
{
    // Blocks for the server's answer at most the session's time limit.
    if (channel != 0 || !channel_)
        return false;
    return ssh_channel_request_shell(channel_) == SSH_OK;
}

void LibsshClient::takeIn()
{
    // Handles the packets that have arrived, without waiting; the callbacks
    // drop stderr and note an end.
    if (channel_)
        ssh_channel_poll(channel_, 0);
}

bool LibsshClient::send(int channel, const QByteArray &bytes)
{
    // A channel the unit has closed or ended (EOF) will bring no answer. What
    // has arrived is taken in first, so an end the unit sent is seen here.
    if (channel != 0 || !channel_)
        return false;
    takeIn();
    if (callbacks_->unitEnded || !ssh_channel_is_open(channel_))
        return false;
    return ssh_channel_write(channel_, bytes.constData(), uint32_t(bytes.size())) == int(bytes.size());
}

bool LibsshClient::ended(int channel)
{
    if (channel != 0 || !channel_)
        return true;
    if (!pending_.isEmpty())
        return false;
    takeIn();
    return !ssh_channel_is_open(channel_) || ssh_channel_is_eof(channel_) != 0;
}

QByteArray LibsshClient::receiveLine(int channel, int timeoutMs)
{
    QByteArray got = pending_;
    pending_.clear();
    if (channel != 0 || !channel_)
        return got;
    const int64_t deadline = nowMs() + timeoutMs;
    char buf[1024];
    // Each read blocks until data, the unit's end of file or close, a lost
    // connection, or the rest of the time limit; a read that brings nothing
    // is either the end (seen by the check that follows) or the limit.
    while (got.indexOf('\n') < 0 && got.size() < kMaxLine) {
        const int64_t left = deadline - nowMs();
        if (left <= 0 || !ssh_channel_is_open(channel_) || ssh_channel_is_eof(channel_))
            break;
        const int n = ssh_channel_read_timeout(channel_, buf, sizeof buf, 0, int(left));
        if (n > 0)
            got.append(buf, n);
        else if (n < 0 || callbacks_->unitEnded)
            break;
    }
    const qsizetype lf = got.indexOf('\n');
    if (lf >= 0) {
        pending_ = got.mid(lf + 1);
        got.truncate(lf + 1);
    }
    return got;
}

void LibsshClient::discardPending(int channel)
{
    pending_.clear();
    if (channel != 0 || !channel_)
        return;
    char buf[1024];
    for (int i = 0; i < 1024 && ssh_channel_is_open(channel_) && ssh_channel_poll(channel_, 0) > 0; ++i)
        if (ssh_channel_read_nonblocking(channel_, buf, sizeof buf, 0) <= 0)
            break;
}

bool LibsshClient::awaitEnd(int channel, int ms)
{
    if (channel != 0 || !channel_)
        return true;
    const int64_t deadline = nowMs() + ms;
    while (true) {
        takeIn();
        if (callbacks_->unitEnded || !ssh_channel_is_open(channel_) || ssh_channel_is_eof(channel_))
            return true;
        const int64_t left = deadline - nowMs();
        if (left <= 0 || !pending_.isEmpty())
            return false;
        const int r = ssh_channel_poll_timeout(channel_, int(left), 0);
        if (r == SSH_EOF || r == SSH_ERROR)
            return true;
        if (r > 0)
            return false; // the session goes on: something came
    }
}

void LibsshClient::disconnect()
{
    if (channel_) {
        ssh_channel_free(channel_);
        channel_ = nullptr;
    }
    callbacks_.reset();
    if (session_) {
        ssh_disconnect(session_);
        ssh_free(session_);
        session_ = nullptr;
    }
    pending_.clear();
}
