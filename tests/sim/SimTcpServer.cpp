/*
 * Base of the loopback TCP fronts. start opens a listening socket and a wake pipe, then runs
 * acceptLoop on its own thread, which gives each accepted connection a thread running the
 * subclass's serve. The pipe is the one stop signal: stop writes a byte that nothing reads, so the
 * accept loop, readSome and pause all return promptly. open_ holds one Connection per connection.
 * Finished ones are reaped at each new accept, and all of them at stop. unusedPort reserves ports
 * by keeping bound sockets open until releaseUnusedPorts.
 */
#include "sim/SimTcpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace {
// On success port becomes the bound port, so 0 in gives the kernel's choice out. On failure -1 is
// returned and port is left unchanged.
int listenOnLoopback(int &port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // A fixed port must be usable again at once when a previous run left it in TIME_WAIT.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}
} // namespace

SimTcpServer::SimTcpServer(SimUnit &unit) : unit_(unit) {}

SimTcpServer::~SimTcpServer() { stop(); }

namespace {
std::mutex heldMutex;
std::vector<int> heldPorts; // sockets bound by unusedPort(), until released
} // namespace

// Returns 0 on failure. Otherwise the port stays bound until releaseUnusedPorts closes every held
// socket.
int SimTcpServer::unusedPort()
{
    // Without SO_REUSEADDR no other socket can bind the port, and the kernel
    // hands it out neither as a free port nor as a connection's source port.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
        ::close(fd);
        return 0;
    }
    std::lock_guard l(heldMutex);
    heldPorts.push_back(fd);
    return ntohs(a.sin_port);
}

void SimTcpServer::releaseUnusedPorts()
{
    std::lock_guard l(heldMutex);
    for (int fd : heldPorts)
        ::close(fd);
    heldPorts.clear();
}

bool SimTcpServer::start()
{
    // Calling start while it is already running changes nothing.
    if (listenFd_ >= 0)
        return true;
    if (::pipe2(wake_, O_CLOEXEC) != 0)
        return false;
    // A wantedPort_ of 0 leaves the kernel's chosen port in port_.
    port_ = wantedPort_;
    listenFd_ = listenOnLoopback(port_);
    if (listenFd_ < 0)
        return false;
    // Reset before the thread starts, so a server can start again after stop.
    stopping_ = false;
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void SimTcpServer::stop()
{
    if (listenFd_ < 0)
        return;
    // The order matters. Setting the flag and writing to the pipe end the accept loop, and joining
    // it means no connection is added afterwards. Shutting the sockets down then unblocks serve
    // threads waiting in recv or send, so reap can join them all and close their descriptors.
    stopping_ = true;
    const char b = 1;
    (void)!::write(wake_[1], &b, 1); // stays readable: every later wait returns at once
    if (acceptThread_.joinable())
        acceptThread_.join();
    ::close(listenFd_);
    listenFd_ = -1;
    {
        std::lock_guard l(mutex_);
        for (auto &c : open_)
            ::shutdown(c.fd, SHUT_RDWR);
    }
    reap(true);
    ::close(wake_[0]);
    ::close(wake_[1]);
    wake_[0] = wake_[1] = -1;
}

void SimTcpServer::acceptLoop()
{
    while (!stopping_) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 && errno != EINTR)
            break;
        // The wake byte is never read, so once written every later poll returns at once.
        if (stopping_ || (p[1].revents & POLLIN))
            break;
        if (!(p[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ++connections_;
        reap(false);
        std::lock_guard l(mutex_);
        Connection &c = open_.emplace_back();
        c.fd = fd;
        // open_ is a std::list, so c stays valid while other entries are added or spliced away.
        // done is set last, after which reap may join the thread.
        c.thread = std::thread([this, &c] {
            serve(c.fd);
            ::shutdown(c.fd, SHUT_RDWR);
            ++ended_;
            c.done = true;
        });
    }
}

void SimTcpServer::reap(bool all)
{
    // Entries are moved out under the lock and joined after it is released, so a slow join never
    // holds mutex_.
    std::list<Connection> finished;
    {
        std::lock_guard l(mutex_);
        for (auto it = open_.begin(); it != open_.end();) {
            auto next = std::next(it);
            if (all || it->done)
                finished.splice(finished.end(), open_, it);
            it = next;
        }
    }
    for (auto &c : finished) {
        if (c.thread.joinable())
            c.thread.join();
        ::close(c.fd);
    }
}

// Returns the number of bytes read. Closing, an error and stop all return 0, and a serve loop
// treats them the same way.
int SimTcpServer::readSome(int fd, char *buf, int size)
{
    while (!stopping_) {
        pollfd p[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        if (p[1].revents & POLLIN)
            return 0;
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(fd, buf, size_t(size), 0);
            if (n < 0 && errno == EINTR)
                continue;
            return n > 0 ? int(n) : 0;
        }
    }
    return 0;
}

bool SimTcpServer::writeAll(int fd, const QByteArray &bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a peer that has closed fail with an error instead of
        // raising SIGPIPE.
        const ssize_t n = ::send(fd, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
    }
    return true;
}

void SimTcpServer::pause(int ms)
{
    // A wait in progress is cut short by stop, because the wake pipe becomes readable.
    if (ms <= 0 || stopping_)
        return;
    pollfd p{wake_[0], POLLIN, 0};
    ::poll(&p, 1, ms);
}
