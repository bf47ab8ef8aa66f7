#include "platform/SystemHostLookup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
using namespace std::chrono_literals;

// A name server on port 53 of a loopback address from 127.0.0.77 on (the
// first one free: test programs run side by side in one namespace) that
// answers only when told to. It keeps
// every question it receives, so a test can see which names were asked and
// in what order, and answer them one by one.
class QuietNameServer
{
public:
    // The address it listens on, once started.
    const std::string &address() const { return address_; }

    // False (with the reason in `error`) when no port could be had.
    bool start(std::string &error)
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            error = std::string("no socket: ") + std::strerror(errno);
            return false;
        }
        for (int host = 77; host < 127; ++host) {
            const std::string candidate = "127.0.0." + std::to_string(host);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(53);
            ::inet_pton(AF_INET, candidate.c_str(), &a.sin_addr);
            if (::bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
                address_ = candidate;
                thread_ = std::thread([this] { serve(); });
                return true;
            }
            error = "cannot bind " + candidate + ":53: " + std::strerror(errno);
        }
        return false;
    }

    ~QuietNameServer()
    {
        refuseAll();
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }

    // From now on every question, those still open included, gets NXDOMAIN at
    // once, so no lookup stays stuck.
    void refuseAll()
    {
        std::lock_guard<std::mutex> l(mutex_);
        refusing_ = true;
        for (const Question &q : open_)
            reply(q, nullptr);
        open_.clear();
    }

    // The names asked so far, in order (every question counts).
    std::vector<std::string> asked()
    {
        std::lock_guard<std::mutex> l(mutex_);
        return asked_;
    }

    // Waits until `count` questions in all have come; false when they did not within 10 s.
    bool waitForQuestions(size_t count)
    {
        std::unique_lock<std::mutex> l(mutex_);
        return cv_.wait_for(l, 10s, [&] { return asked_.size() >= count; });
    }

    // Answers the open questions for `name` with `address`.
    void answer(const std::string &name, const char *address)
    {
        std::lock_guard<std::mutex> l(mutex_);
        for (auto it = open_.begin(); it != open_.end();) {
            if (it->name == name) {
                reply(*it, address);
                it = open_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct Question
    {
        std::string name;
        std::vector<unsigned char> packet; // up to the end of the question
        sockaddr_in from{};
    };

    void serve()
    {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            unsigned char buf[512];
            Question q;
            socklen_t len = sizeof q.from;
            const ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&q.from), &len);
            if (n < 12)
                continue;
            // The question's name, label by label, then its type and class.
            size_t at = 12;
            while (at < size_t(n) && buf[at] != 0) {
                if (!q.name.empty())
                    q.name += '.';
                q.name.append(reinterpret_cast<const char *>(buf + at + 1), buf[at]);
                at += size_t(buf[at]) + 1;
            }
            at += 5;
            if (at > size_t(n))
                continue;
            q.packet.assign(buf, buf + at);
            std::lock_guard<std::mutex> l(mutex_);
            asked_.push_back(q.name);
            if (refusing_)
                reply(q, nullptr);
            else
                open_.push_back(std::move(q));
            cv_.notify_all();
        }
    }

    // The mutex is held. `address` null: the name does not exist.
    void reply(const Question &q, const char *address)
    {
        std::vector<unsigned char> r = q.packet;
        r[2] = 0x81;                    // a response, recursion desired
        r[3] = address ? 0x80 : 0x83;   // recursion available; no error or NXDOMAIN
        r[6] = 0;
        r[7] = address ? 1 : 0;         // one answer
        r[8] = r[9] = r[10] = r[11] = 0;
        if (address) {
            const unsigned char rr[] = {0xC0, 0x0C, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4};
            r.insert(r.end(), rr, rr + sizeof rr);
            in_addr a{};
            ::inet_pton(AF_INET, address, &a);
            const auto *b = reinterpret_cast<const unsigned char *>(&a.s_addr);
            r.insert(r.end(), b, b + 4);
        }
        ::sendto(fd_, r.data(), r.size(), 0, reinterpret_cast<const sockaddr *>(&q.from), sizeof q.from);
    }

    int fd_ = -1;
    std::thread thread_;
    std::string address_;
    std::atomic<bool> stop_{false};
    bool refusing_ = false;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::string> asked_;
    std::vector<Question> open_;
};

// The system resolver of this process pointed at the quiet name server: the
// test's thread (and every thread it starts) gets a mount namespace of its
// own in which /etc/resolv.conf names only that server. Needs root; without
// it, the tests are skipped.
class SystemLookupPool : public ::testing::Test
{
protected:
    QuietNameServer server;
    SystemHostLookup lookup;
    QTemporaryDir dir;
    bool mounted = false;
    // Every query a test started: the teardown waits for their threads.
    std::vector<std::shared_ptr<HostLookup::Query>> all;

    void SetUp() override
    {
        std::string error;
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root (run inside `unshare --net` as root) to give the resolver a name server";
        if (!server.start(error))
            GTEST_SKIP() << error;
        const QString conf = dir.filePath(QStringLiteral("resolv.conf"));
        QFile f(conf);
        if (!f.open(QIODevice::WriteOnly))
            GTEST_SKIP() << "cannot write " << conf.toStdString();
        // One try of 30 s: a lookup not answered stays stuck for the test's length.
        f.write(QByteArray("nameserver ") + QByteArray::fromStdString(server.address()) + "\noptions timeout:30 attempts:1\n");
        f.close();
        if (::unshare(CLONE_NEWNS) != 0)
            GTEST_SKIP() << "no mount namespace of its own: " << std::strerror(errno);
        // Nothing mounted here may reach the system's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "cannot make the mounts private: " << std::strerror(errno);
        if (::mount(conf.toLocal8Bit().constData(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "cannot bind a resolv.conf: " << std::strerror(errno);
        mounted = true;
    }

    void TearDown() override
    {
        // Open questions get NXDOMAIN, so every lookup thread comes to its end
        // before the next test counts places in the pool.
        server.refuseAll();
        for (const auto &q : all)
            EXPECT_TRUE(q->wait(10000));
        if (mounted)
            ::umount2("/etc/resolv.conf", MNT_DETACH);
    }

    std::shared_ptr<HostLookup::Query> start(const char *name)
    {
        all.push_back(lookup.start(QString::fromLatin1(name)));
        return all.back();
    }
};

// A name asked while its lookup runs joins it: one question, one answer for both.
TEST_F(SystemLookupPool, NameAskedAgainJoinsTheRunningLookup)
{
    const auto first = start("unit-a.test");
    ASSERT_TRUE(server.waitForQuestions(1));
    const auto second = start("unit-a.test");
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first->done());
    server.answer("unit-a.test", "127.1.2.3");
    ASSERT_TRUE(second->wait(10000));
    EXPECT_EQ(second->address(), QStringLiteral("127.1.2.3"));
    EXPECT_EQ(server.asked(), std::vector<std::string>{"unit-a.test"});
}

// With every place taken by lookups the name server leaves hanging, a new
// name waits for its turn instead of failing; a name whose caller gave up
// meanwhile is never asked; a late answer frees its place all the same.
TEST_F(SystemLookupPool, NewNameWaitsForAPlaceAndAGivenUpNameIsNotAsked)
{
    const char *stuck[] = {"s1.test", "s2.test", "s3.test", "s4.test",
                           "s5.test", "s6.test", "s7.test", "s8.test"};
    for (const char *name : stuck)
        start(name);
    ASSERT_TRUE(server.waitForQuestions(8));

    std::shared_ptr<HostLookup::Query> givenUp = lookup.start(QStringLiteral("gone.test"));
    EXPECT_FALSE(givenUp->wait(50));
    givenUp.reset(); // its caller's time ran out
    const auto waiting = start("next.test");
    EXPECT_FALSE(waiting->done()) << "a name asked while the pool is full failed at once";

    // The first stuck lookup is answered late: its caller had gone, and its
    // place goes to the name still wanted.
    all.front().reset();
    all.erase(all.begin());
    server.answer("s1.test", "127.1.1.1");
    ASSERT_TRUE(server.waitForQuestions(9));
    EXPECT_EQ(server.asked().back(), "next.test");
    server.answer("next.test", "127.4.5.6");
    ASSERT_TRUE(waiting->wait(10000));
    EXPECT_EQ(waiting->address(), QStringLiteral("127.4.5.6"));
    for (const std::string &name : server.asked())
        EXPECT_NE(name, "gone.test");

    // The late answer was kept nowhere: the name asked again is a new question.
    const auto again = start("s1.test");
    ASSERT_TRUE(server.waitForQuestions(10));
    EXPECT_EQ(server.asked().back(), "s1.test");
    EXPECT_FALSE(again->done());
}
} // namespace
