#include "platform/SystemHostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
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
// The lookups under way, by name, and the names waiting for their turn. A
// caller that gave up leaves its thread waiting for the resolver, so a name
// asked again joins that lookup, and no more than a few run at once: a new
// name waits for a free place within its caller's own limit. The pool is
// never destroyed, so a lookup that finishes while the program ends still
// finds it.
constexpr size_t kMaxRunning = 8;
constexpr size_t kMaxWaiting = 64;

struct Pool
{
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<ThreadQuery>> running;
    // In the order asked; a name whose callers all gave up is not looked up.
    std::deque<std::pair<std::string, std::weak_ptr<ThreadQuery>>> waiting;
};

Pool &pool()
{
    static Pool *const p = new Pool;
    return *p;
}

void launch(Pool &p, const std::string &name, const std::shared_ptr<ThreadQuery> &q);

// Starts waiting names while there is room; the pool's mutex is held.
void startWaiting(Pool &p)
{
    while (p.running.size() < kMaxRunning && !p.waiting.empty()) {
        auto [name, asked] = std::move(p.waiting.front());
        p.waiting.pop_front();
        if (const std::shared_ptr<ThreadQuery> q = asked.lock())
            launch(p, name, q);
    }
}

// The pool's mutex is held.
void launch(Pool &p, const std::string &name, const std::shared_ptr<ThreadQuery> &q)
{
    p.running.emplace(name, q);
    try {
        // The thread holds its own reference: the caller may give up and go.
        std::thread([&p, q, name] {
            const QString address = lookUp(name);
            {
                std::lock_guard<std::mutex> lock(p.mutex);
                p.running.erase(name);
                startWaiting(p);
            }
            q->finish(address);
        }).detach();
    } catch (const std::system_error &) {
        p.running.erase(name); // no thread to be had: this lookup fails
        q->finish(QString());
    }
}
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
    Pool &p = pool();
    std::lock_guard<std::mutex> l(p.mutex);
    if (auto it = p.running.find(n); it != p.running.end())
        return it->second;
    std::erase_if(p.waiting, [](const auto &w) { return w.second.expired(); });
    for (const auto &[waitingName, asked] : p.waiting)
        if (waitingName == n)
            if (std::shared_ptr<ThreadQuery> q = asked.lock())
                return q;
    auto q = std::make_shared<ThreadQuery>();
    if (p.running.size() < kMaxRunning)
        launch(p, n, q);
    else if (p.waiting.size() < kMaxWaiting)
        p.waiting.emplace_back(n, q); // its caller waits for it as long as it is willing to
    else
        q->finish(QString()); // more names waiting than any caller would ask for
    return q;
}
