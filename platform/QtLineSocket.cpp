#include "platform/QtLineSocket.h"

#include <QTcpSocket>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>
#include <utility>

// QTcpSocket makes and ends the connection and keeps its state. The bytes of
// the lines go straight between the system and this class: QTcpSocket's
// buffers would cost several system calls and wake-ups per line. Bytes that
// QTcpSocket has read on its own (when window events run) are taken first, so
// the order is kept.
//
// Once connected, the system socket blocks, with a receive time-out: the
// first wait after a line went out is then one read that returns as soon as
// the reply is there, instead of a poll followed by a read. (The system counts
// that time-out in its timer ticks, so later waits poll: they keep to the time
// they are given.) Every other read and write of this class says it will not
// wait, and QTcpSocket reads only what the system has announced. Its writes
// (only what the system could not take at once) wait at most kSendTimeoutMs.

namespace {
constexpr int kSendTimeoutMs = 100;

timeval msToTimeval(int ms) { return timeval{ms / 1000, suseconds_t(ms % 1000) * 1000}; }
} // namespace

QtLineSocket::QtLineSocket() = default;

QtLineSocket::~QtLineSocket()
{
    if (socket_)
        socket_->abort();
}

QTcpSocket &QtLineSocket::socket()
{
    // Created on first use, so the object may exist before the application does.
    if (!socket_)
        socket_ = std::make_unique<QTcpSocket>();
    return *socket_;
}

int QtLineSocket::descriptor() const
{
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState ? int(socket_->socketDescriptor()) : -1;
}

LineSocket::State QtLineSocket::state()
{
    if (!socket_ || peerClosed_)
        return State::Closed;
    switch (socket_->state()) {
    case QAbstractSocket::ConnectedState:
        if (!configured_) {
            // Only a connected socket takes these; set before, they are lost.
            const int fd = int(socket_->socketDescriptor());
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            const timeval send = msToTimeval(kSendTimeoutMs);
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send);
            receiveTimeoutMs_ = -1;
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags >= 0)
                ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
            configured_ = true;
        }
        return State::Connected;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return State::Connecting;
    default:
        return State::Closed;
    }
}

void QtLineSocket::connectTo(const QString &host, quint16 port)
{
    QTcpSocket &s = socket();
    s.abort();
    forget();
    // What the socket reads on its own while window events run stops here; a
    // peer that keeps sending then fills only the system's buffer.
    s.setReadBufferSize(kReadBuffer);
    s.connectToHost(host, port);
}

void QtLineSocket::close()
{
    if (socket_)
        socket_->abort();
    forget();
}

void QtLineSocket::forget()
{
    peerClosed_ = false;
    configured_ = false;
    receiveTimeoutMs_ = -1;
    readInWait_ = false;
    arrived_.clear();
}

void QtLineSocket::waitConnected(int ms)
{
    // Waits on the system socket itself: QTcpSocket::waitForConnected gives
    // the attempt up when its time runs out, and a connection whose first SYN
    // was lost completes only a second later. The socket notices the
    // completion when window events next run.
    if (state() != State::Connecting)
        return;
    pollfd p{int(socket_->socketDescriptor()), POLLOUT, 0};
    if (p.fd < 0) {
        ::poll(nullptr, 0, ms);
        return;
    }
    ::poll(&p, 1, ms);
}

bool QtLineSocket::waitReadable(int ms)
{
    if (state() != State::Connected)
        return false;
    if (!arrived_.isEmpty() || socket_->bytesAvailable() > 0)
        return true;
    if (std::exchange(readInWait_, false)) {
        // Waits in the read itself; what it brings is kept for takeAll().
        arrived_.resize(512);
        const qsizetype n = receive(arrived_.data(), size_t(arrived_.size()), ms);
        arrived_.resize(n);
        return n > 0;
    }
    pollfd p{descriptor(), POLLIN, 0};
    if (p.fd < 0)
        return false;
    return ::poll(&p, 1, ms) > 0;
}

QByteArray QtLineSocket::takeAll()
{
    QByteArray got;
    if (!socket_)
        return got;
    // Oldest first: what the last wait read came before anything QTcpSocket read since.
    const bool complete = !arrived_.isEmpty() && arrived_.size() < 512 && socket_->bytesAvailable() == 0;
    got = std::move(arrived_);
    arrived_.clear();
    if (socket_->bytesAvailable() > 0)
        got += socket_->readAll();
    if (complete)
        return got; // the wait's read left nothing behind; the next wait takes what comes
    // Straight from the system into the result. A line is short, so the first
    // read asks for little; at most 64 KiB a call, so a peer that never stops
    // sending cannot hold the caller here.
    qsizetype chunk = 512;
    for (qsizetype total = 0; total < kReadBuffer; total += chunk, chunk = 4096) {
        const qsizetype at = got.size();
        got.resize(at + chunk);
        const qsizetype n = receive(got.data() + at, size_t(chunk));
        got.resize(at + n);
        if (n < chunk)
            break;
    }
    return got;
}

qsizetype QtLineSocket::receive(char *buf, size_t size, int waitMs)
{
    const int fd = peerClosed_ ? -1 : descriptor();
    if (fd < 0)
        return 0;
    if (waitMs > 0 && waitMs != receiveTimeoutMs_) {
        const timeval t = msToTimeval(waitMs);
        if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t) == 0)
            receiveTimeoutMs_ = waitMs;
        else
            waitMs = 0;
    }
    const int flags = waitMs > 0 ? 0 : MSG_DONTWAIT;
    while (true) {
        const ssize_t n = ::recv(fd, buf, size, flags);
        if (n > 0)
            return n;
        if (n < 0 && errno == EINTR && flags == MSG_DONTWAIT)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            peerClosed_ = true; // the unit closed the connection (or it failed)
        return 0;
    }
}

bool QtLineSocket::discardBuffered()
{
    bool dropped = !arrived_.isEmpty();
    arrived_.clear();
    if (socket_ && socket_->bytesAvailable() > 0) {
        socket_->skip(socket_->bytesAvailable());
        dropped = true;
    }
    return dropped;
}

bool QtLineSocket::discardPending()
{
    if (!socket_)
        return false;
    bool dropped = discardBuffered();
    char buf[4096];
    for (int chunks = 0; chunks < 1024; ++chunks) {
        const qsizetype n = receive(buf, sizeof buf);
        dropped = dropped || n > 0;
        if (n < qsizetype(sizeof buf))
            break;
    }
    return dropped;
}

bool QtLineSocket::send(const QByteArray &bytes)
{
    if (state() != State::Connected)
        return false;
    readInWait_ = true; // the reply usually comes within the first wait
    qsizetype sent = 0;
    const int fd = descriptor();
    if (fd >= 0 && socket_->bytesToWrite() == 0) {
        const ssize_t n = ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        sent = n > 0 ? n : 0;
    }
    if (sent == bytes.size())
        return true;
    // What the system cannot take at once goes through QTcpSocket's buffer.
    const QByteArray rest = bytes.mid(sent);
    if (socket_->write(rest) != rest.size())
        return false;
    socket_->flush();
    return true;
}
