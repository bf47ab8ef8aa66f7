#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// A listener whose accept queue is full: the kernel drops the next SYN, and
// the client's system sends it again about a second later. The queue is
// emptied shortly after the test's connection attempt has begun.
class FullQueueListener
{
public:
    FullQueueListener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(fd_, 0);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Fill the queue until a connection no longer completes at once.
        for (int i = 0; i < 16; ++i) {
            const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            fillers_.push_back(c);
            ::connect(c, reinterpret_cast<sockaddr *>(&a), sizeof a);
            pollfd p{c, POLLOUT, 0};
            if (::poll(&p, 1, 100) == 0)
                break; // this one's SYN was dropped: the queue is full
        }
    }
    ~FullQueueListener()
    {
        stop_ = true;
        if (acceptor_.joinable())
            acceptor_.join();
        for (int c : fillers_)
            ::close(c);
        for (int c : accepted_)
            ::close(c);
        ::close(fd_);
    }
    int port() const { return port_; }
    // After `ms`, accepts whatever waits and greets every connection accepted.
    void drainAfter(int ms)
    {
        acceptor_ = std::thread([this, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            ::fcntl(fd_, F_SETFL, O_NONBLOCK);
            while (!stop_) {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c >= 0) {
                    ::send(c, "Welcome\r\n", 9, MSG_NOSIGNAL);
                    accepted_.push_back(c);
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
        });
    }

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> fillers_, accepted_;
    std::thread acceptor_;
    std::atomic<bool> stop_{false};
};

