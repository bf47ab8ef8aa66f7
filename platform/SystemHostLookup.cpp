#include "platform/SystemHostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {
class ThreadQuery : public HostLookup::Query
{
public:
    bool done() const override
    {
        std::lock_guard<std::mutex> l(mutex_);
        return done_;
    }
    bool wait(int ms) override
    {
        std::unique_lock<std::mutex> l(mutex_);
        return cv_.wait_for(l, std::chrono::milliseconds(ms > 0 ? ms : 0), [this] { return done_; });
    }
    QString address() const override
    {
        std::lock_guard<std::mutex> l(mutex_);
        return address_;
    }
    void finish(const QString &a)
    {
        {
            std::lock_guard<std::mutex> l(mutex_);
            address_ = a;
            done_ = true;
        }
        cv_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    QString address_;
};

QString lookUp(const std::string &name)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0 || !list)
        return QString();
    char text[INET_ADDRSTRLEN] = {};
    const auto *in = reinterpret_cast<const sockaddr_in *>(list->ai_addr);
    const bool ok = inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr;
    freeaddrinfo(list);
    return ok ? QString::fromLatin1(text) : QString();
}
} // namespace

namespace {
// Lookups still running, by name: a caller that gave up leaves its thread
// waiting for the resolver, so a name asked again joins that lookup, and no
// more than a few run at once.
constexpr size_t kMaxRunning = 8;
std::mutex runningMutex;
std::map<std::string, std::shared_ptr<ThreadQuery>> running;
} // namespace

std::shared_ptr<HostLookup::Query> SystemHostLookup::start(const QString &name)
{
    in_addr numeric{};
    if (inet_pton(AF_INET, name.toLatin1().constData(), &numeric) == 1) {
        auto q = std::make_shared<ThreadQuery>();
        q->finish(name);
        return q;
    }
    const std::string n = name.toStdString();
    std::lock_guard<std::mutex> l(runningMutex);
    if (auto it = running.find(n); it != running.end())
        return it->second;
    auto q = std::make_shared<ThreadQuery>();
    if (running.size() >= kMaxRunning) {
        q->finish(QString()); // too many unanswered lookups: this one fails at once
        return q;
    }
    running.emplace(n, q);
    // The thread holds its own reference: the caller may give up and go.
    std::thread([q, n] {
        const QString address = lookUp(n);
        {
            std::lock_guard<std::mutex> lock(runningMutex);
            running.erase(n);
        }
        q->finish(address);
    }).detach();
    return q;
}
