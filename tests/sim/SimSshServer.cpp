#include "sim/SimSshServer.h"

#include "sim/SimLineSession.h"

#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <libssh/server.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The SHA-256 fingerprint of a key, "SHA256:" and base64.
QString fingerprintOf(ssh_key key)
{
    QString text;
    unsigned char *hash = nullptr;
    size_t length = 0;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) == 0) {
        char *fp = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
        text = QString::fromLatin1(fp);
        ssh_string_free_char(fp);
        ssh_clean_pubkey_hash(&hash);
    }
    return text;
}

// A bind that holds `key` (the bind owns it from now on), and the key's fingerprint.
ssh_bind bindWith(ssh_key key, QString &fingerprint)
{
    fingerprint = fingerprintOf(key);
    ssh_bind bind = ssh_bind_new();
    const bool noConfig = false;
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_PROCESS_CONFIG, &noConfig);
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_IMPORT_KEY, key);
    return bind;
}

// A bind that holds a freshly generated host key, and the key's fingerprint.
ssh_bind newBind(QString &fingerprint)
{
    ssh_key key = nullptr;
    if (ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &key) != SSH_OK)
        return nullptr;
    return bindWith(key, fingerprint);
}

QString systemError(const QString &path, int error)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

// A private key file is a few hundred bytes; anything much larger is no key.
constexpr qint64 kMaxKeyFile = 16 * 1024;

// The key held in `path`: a regular file of at most kMaxKeyFile bytes that
// no one but its owner may read or write.
ssh_key readKeyFile(const QByteArray &path, QString &why)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        why = systemError(QFile::decodeName(path), errno);
        return nullptr;
    }
    struct stat st{};
    QByteArray text;
    if (::fstat(fd, &st) != 0)
        why = systemError(QFile::decodeName(path), errno);
    else if (!S_ISREG(st.st_mode) || st.st_size > kMaxKeyFile)
        why = QStringLiteral("%1: not a key file").arg(QFile::decodeName(path));
    else if ((st.st_mode & 077) != 0)
        why = QStringLiteral("%1: others may read or write it (chmod 600 it)").arg(QFile::decodeName(path));
    else {
        text.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, size_t(text.size() - got));
            if (n <= 0)
                break;
            got += n;
        }
        text.truncate(got);
    }
    ::close(fd);
    if (!why.isEmpty())
        return nullptr;
    ssh_key key = nullptr;
    if (ssh_pki_import_privkey_base64(text.constData(), nullptr, nullptr, nullptr, &key) != SSH_OK) {
        why = QStringLiteral("%1: not a private key in OpenSSH's format").arg(QFile::decodeName(path));
        return nullptr;
    }
    return key;
}

// Writes `key` to a new file `path` that only its owner may read, in a last
// folder made for its owner alone when missing.
bool writeKeyFile(ssh_key key, const QString &path, QString &why)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (!QDir().mkpath(parent)) {
            why = QStringLiteral("%1: cannot be made").arg(parent);
            return false;
        }
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
            why = systemError(folder, errno);
            return false;
        }
    }
    // The file is made readable by its owner alone before libssh writes the
    // key into it (libssh's own file would take the umask's mode).
    const QByteArray file = QFile::encodeName(path);
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 || ::close(fd) != 0) {
        why = systemError(path, errno);
        return false;
    }
    if (ssh_pki_export_privkey_file(key, nullptr, nullptr, nullptr, file.constData()) != SSH_OK) {
        why = QStringLiteral("%1: the key cannot be written there").arg(path);
        ::unlink(file.constData());
        return false;
    }
    return true;
}
} // namespace

// The state of one connection, shared with libssh's callbacks.
struct SimSshServer::Session
{
    SimSshServer *server = nullptr;
    ssh_channel channel = nullptr;
    bool channelClosed = false;  // the client has ended its side (end of file or close)
    bool clientClosed = false;   // the client has closed the channel
    bool started = false;        // the session runs: asked to, or as a unit that needs no asking
    bool dataTooEarly = false;   // data came before the session was started
    QByteArray incoming;
    ssh_channel_callbacks_struct channelCallbacks{};
    ssh_server_callbacks_struct serverCallbacks{};

    static int password(ssh_session, const char *user, const char *password, void *userdata)
    {
        auto *s = static_cast<Session *>(userdata);
        ++s->server->loginAttempts_;
        auto l = s->server->unit_.lock();
        const SimNetwork &n = s->server->unit_.network;
        return QString::fromLatin1(user) == n.sshLoginName && QString::fromLatin1(password) == n.password
                   ? SSH_AUTH_SUCCESS
                   : SSH_AUTH_DENIED;
    }

    static ssh_channel openChannel(ssh_session session, void *userdata)
    {
        auto *s = static_cast<Session *>(userdata);
        {
            auto l = s->server->unit_.lock();
            if (s->server->unit_.knobs.refuseChannel || s->channel)
                return nullptr;
            s->started = s->server->unit_.knobs.refuseShell;
        }
        s->channel = ssh_channel_new(session);
        ssh_callbacks_init(&s->channelCallbacks);
        s->channelCallbacks.userdata = s;
        s->channelCallbacks.channel_data_function = &Session::data;
        s->channelCallbacks.channel_shell_request_function = &Session::shell;
        s->channelCallbacks.channel_eof_function = &Session::closed;
        s->channelCallbacks.channel_close_function = &Session::clientClose;
        ssh_set_channel_callbacks(s->channel, &s->channelCallbacks);
        return s->channel;
    }

    static int shell(ssh_session, ssh_channel, void *userdata)
    {
        auto *s = static_cast<Session *>(userdata);
        auto l = s->server->unit_.lock();
        if (s->server->unit_.knobs.refuseShell)
            return 1;
        s->started = true;
        return 0;
    }

    static int data(ssh_session, ssh_channel, void *bytes, uint32_t len, int, void *userdata)
    {
        auto *s = static_cast<Session *>(userdata);
        if (!s->started)
            s->dataTooEarly = true;
        else
            s->incoming.append(static_cast<const char *>(bytes), qsizetype(len));
        return int(len);
    }

    static void closed(ssh_session, ssh_channel, void *userdata) { static_cast<Session *>(userdata)->channelClosed = true; }
    static void clientClose(ssh_session, ssh_channel, void *userdata)
    {
        auto *s = static_cast<Session *>(userdata);
        s->channelClosed = s->clientClosed = true;
    }
};

SimSshServer::SimSshServer(SimUnit &unit) : SimTcpServer(unit), bind_(newBind(fingerprint_)) {}

SimSshServer::~SimSshServer()
{
    stop();
    ssh_bind_free(bind_);
}

void SimSshServer::regenerateHostKey()
{
    std::lock_guard l(keyMutex_);
    ssh_bind_free(bind_);
    bind_ = newBind(fingerprint_);
}

bool SimSshServer::useHostKeyFile(const QString &path, QString &why)
{
    why.clear();
    std::lock_guard l(keyMutex_);
    const QByteArray file = QFile::encodeName(path);
    struct stat st{};
    if (::lstat(file.constData(), &st) == 0) {
        ssh_key key = readKeyFile(file, why);
        if (!key)
            return false;
        ssh_bind_free(bind_);
        bind_ = bindWith(key, fingerprint_);
        return true;
    }
    if (errno != ENOENT) {
        why = systemError(path, errno);
        return false;
    }
    // No file yet: a new key, served once it is kept there.
    ssh_key key = nullptr;
    if (ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &key) != SSH_OK) {
        why = QStringLiteral("no key could be generated");
        return false;
    }
    if (!writeKeyFile(key, path, why)) {
        ssh_key_free(key);
        return false;
    }
    ssh_bind_free(bind_);
    bind_ = bindWith(key, fingerprint_);
    return true;
}

QString SimSshServer::fingerprint() const
{
    std::lock_guard l(keyMutex_);
    return fingerprint_;
}

void SimSshServer::serve(int fd)
{
    ssh_session session = ssh_new();
    Session s;
    s.server = this;
    ssh_event event = nullptr;
    int accepted;
    {
        // The session gets its own descriptor of the socket: libssh closes it,
        // the server shuts the socket down through the other one to stop.
        std::lock_guard l(keyMutex_);
        accepted = ssh_bind_accept_fd(bind_, session, ::dup(fd));
    }
    if (accepted != SSH_OK)
        goto done;
    ssh_callbacks_init(&s.serverCallbacks);
    s.serverCallbacks.userdata = &s;
    s.serverCallbacks.auth_password_function = &Session::password;
    s.serverCallbacks.channel_open_request_session_function = &Session::openChannel;
    ssh_set_server_callbacks(session, &s.serverCallbacks);
    if (ssh_handle_key_exchange(session) != SSH_OK)
        goto done;
    ssh_set_auth_methods(session, SSH_AUTH_METHOD_PASSWORD);
    event = ssh_event_new();
    ssh_event_add_session(event, session);
    {
        SimLineSession lines(
            unit_, SimTransport::Ssh, false,
            [&](const QByteArray &b) {
                return ssh_channel_write(s.channel, b.constData(), uint32_t(b.size())) == int(b.size());
            },
            [&](int ms) { pause(ms); });
        // The unit ends the session as a standard server does when the
        // session's command ends: its stderr (when the knob says so), the
        // exit status, the end of file and the channel's close.
        auto errorText = [&] {
            auto l = unit_.lock();
            return unit_.knobs.sshStderr.toUtf8();
        };
        auto writeStderr = [&] {
            const QByteArray text = errorText();
            return text.isEmpty() ||
                   ssh_channel_write_stderr(s.channel, text.constData(), uint32_t(text.size())) == int(text.size());
        };
        auto endSession = [&] {
            if (!s.channel || s.channelClosed)
                return;
            writeStderr();
            ssh_channel_request_send_exit_status(s.channel, 0);
            ssh_channel_send_eof(s.channel);
            ssh_channel_close(s.channel);
            // As OpenSSH's server, the connection stays until the client lets
            // the channel go (bounded here, and by the server's stop).
            for (int i = 0; i < 300 && !stopping() && !s.clientClosed; ++i)
                if (ssh_event_dopoll(event, 100) == SSH_ERROR ||
                    (ssh_get_status(session) & (SSH_CLOSED | SSH_CLOSED_ERROR)))
                    break;
        };
        bool greeted = false;
        while (!stopping()) {
            if (ssh_event_dopoll(event, 100) == SSH_ERROR)
                break;
            if (ssh_get_status(session) & (SSH_CLOSED | SSH_CLOSED_ERROR))
                break;
            if (s.dataTooEarly) {
                ++dataBeforeShell_;
                break;
            }
            if (s.channel && s.started && !greeted) {
                greeted = true;
                bool greets;
                {
                    auto l = unit_.lock();
                    greets = unit_.knobs.sshGreets;
                }
                if (!writeStderr() ||
                    (greets && ssh_channel_write(s.channel, kGreeting, uint32_t(qstrlen(kGreeting))) < 0))
                    break;
                if (!lines.keepsConnection()) {
                    endSession();
                    break;
                }
            }
            if (!s.incoming.isEmpty()) {
                const QByteArray bytes = std::exchange(s.incoming, QByteArray());
                if (!lines.feed(bytes)) {
                    endSession();
                    break;
                }
            }
            if (s.channelClosed)
                break;
        }
    }
done:
    if (s.channel)
        ssh_channel_free(s.channel);
    if (event) {
        ssh_event_remove_session(event, session);
        ssh_event_free(event);
    }
    ssh_disconnect(session);
    ssh_free(session);
}
