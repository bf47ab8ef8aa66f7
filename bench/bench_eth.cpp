// Round trip of Send_SCPI against the simulated unit on loopback, side by
// side with a bare client on the same server: HTTP against a plain libcurl
// GET loop, Telnet against a raw socket line exchange, SSH against a plain
// libssh line exchange on one channel. Each iteration runs one exchange of
// each, in alternating order, so both see the same machine state; the
// counters give the mean and median time of each and their ratios (goals: at
// most 1.10 for HTTP and Telnet, 1.5 for SSH). Run inside `unshare --net`
// with lo up.

#include "devicelink/ETR_Switch.h"
#include "platform/Dialogs.h"
#include "sim/SimLineSession.h"
#include "sim/SimTcpServer.h"
#include "sim/SimTelnetServer.h"
#include "support/ExitRecorder.h"
#include "support/SimRig.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <libssh/libssh.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// The simulated unit with its HTTP and Telnet fronts, for every benchmark of this file.
SimRig &rig()
{
    static SimRig r;
    static const bool started = r.start(SimRig::Http | SimRig::Telnet);
    (void)started;
    return r;
}

// An ETR_Switch aimed at the simulated unit.
void aim(ETR_Switch &link, SimRig &r, int16_t protocol)
{
    r.aim(link);
    link.PreferedProtocol = protocol;
}

double us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// CPU time of the calling thread so far, in microseconds.
double threadCpuUs()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// The times of both kinds of exchange, one sample each per iteration.
struct Pairs
{
    std::vector<double> own, bare;
    bool ownFirst = true;

    // Runs one exchange of each kind; the order alternates between iterations,
    // since the first exchange of a pair pays for waking the machine up.
    // Returns the own exchange's time in seconds.
    template <class Own, class Bare>
    double run(Own ownExchange, Bare bareExchange)
    {
        for (int k = 0; k < 2; ++k) {
            const auto t0 = Clock::now();
            if ((k == 0) == ownFirst) {
                ownExchange();
                own.push_back(us(Clock::now() - t0));
            } else {
                bareExchange();
                bare.push_back(us(Clock::now() - t0));
            }
        }
        ownFirst = !ownFirst;
        return own.back() / 1e6;
    }
};

double mean(const std::vector<double> &v) { return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); }

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Means, medians and both ratios; the median ratio is the less disturbed by
// other work on the machine.
void report(benchmark::State &state, const Pairs &p)
{
    const double ownMean = mean(p.own), bareMean = mean(p.bare);
    const double ownMedian = median(p.own), bareMedian = median(p.bare);
    state.counters["own_us"] = ownMean;
    state.counters["bare_us"] = bareMean;
    state.counters["ratio"] = bareMean > 0 ? ownMean / bareMean : 0;
    state.counters["own_med_us"] = ownMedian;
    state.counters["bare_med_us"] = bareMedian;
    state.counters["ratio_med"] = bareMedian > 0 ? ownMedian / bareMedian : 0;
}

size_t collect(char *data, size_t size, size_t count, void *user)
{
    static_cast<std::string *>(user)->append(data, size * count);
    return size * count;
}

void BM_Http_SendScpi_vs_Curl(benchmark::State &state)
{
    SimRig &r = rig();
    const QString expected = r.unit.master().serialNumber;
    ETR_Switch link{Dialogs::get(), ExitRecorder::end};
    aim(link, r, 0);

    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL *curl = curl_easy_init();
    const std::string url = "http://127.0.0.1:" + r.http().portText().toStdString() + "/:SN?";
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);

    Pairs pairs;
    QString reply;
    for (auto _ : state) {
        state.SetIterationTime(pairs.run([&] { link.Send_SCPI(QStringLiteral(":SN?"), reply); },
                                         [&] {
                                             body.clear();
                                             curl_easy_perform(curl);
                                         }));
        if (reply != expected || body != expected.toStdString()) {
            state.SkipWithError("wrong reply");
            break;
        }
    }
    curl_easy_cleanup(curl);
    r.unit.clearLog();
    report(state, pairs);
}

// A plain blocking line exchange on a TCP socket.
class RawLine
{
public:
    explicit RawLine(int port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        ::connect(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a);
        const int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        line(); // greeting
    }
    ~RawLine() { ::close(fd_); }
    std::string exchange(const std::string &command)
    {
        const std::string out = command + "\r\n";
        if (::send(fd_, out.data(), out.size(), MSG_NOSIGNAL) != ssize_t(out.size()))
            return {};
        std::string in = line();
        while (!in.empty() && (in.back() == '\n' || in.back() == '\r'))
            in.pop_back();
        return in;
    }

private:
    std::string line()
    {
        std::string got;
        char buf[256];
        while (got.find('\n') == std::string::npos) {
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            got.append(buf, size_t(n));
        }
        return got;
    }
    int fd_ = -1;
};

// The simulated unit's Telnet front with every connection served by one
// thread. The rig's front serves each connection on a thread of its own, and
// where the system places the two threads (beside the client's, or on a core
// that has to wake up first) costs one client several times what it costs
// the other, differently from run to run: the comparison then measures the
// placement, not the link. Here both clients wake the same thread.
class SharedTelnetFront
{
public:
    explicit SharedTelnetFront(SimUnit &unit) : unit_(unit)
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
            ::listen(listen_, 4) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr *>(&a), &len) != 0 ||
            ::pipe2(wake_, O_CLOEXEC) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~SharedTelnetFront()
    {
        if (thread_.joinable()) {
            const char b = 1;
            (void)!::write(wake_[1], &b, 1);
            thread_.join();
        }
        for (int fd : {listen_, wake_[0], wake_[1]})
            if (fd >= 0)
                ::close(fd);
    }
    int port() const { return port_; }

private:
    void serve()
    {
        std::map<int, std::unique_ptr<SimLineSession>> sessions;
        while (true) {
            std::vector<pollfd> p{{wake_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
            for (const auto &s : sessions)
                p.push_back({s.first, POLLIN, 0});
            if (::poll(p.data(), nfds_t(p.size()), -1) < 0 && errno != EINTR)
                break;
            if (p[0].revents & POLLIN)
                break;
            if (p[1].revents & POLLIN) {
                const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
                const int one = 1;
                if (fd >= 0 && ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) == 0 &&
                    SimTcpServer::writeAll(fd, SimTelnetServer::kGreeting))
                    sessions.emplace(fd, std::make_unique<SimLineSession>(
                                             unit_, SimTransport::Telnet, true,
                                             [fd](const QByteArray &b) { return SimTcpServer::writeAll(fd, b); },
                                             [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }));
                else if (fd >= 0)
                    ::close(fd);
            }
            for (size_t i = 2; i < p.size(); ++i) {
                if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                char buf[4096];
                const ssize_t n = ::recv(p[i].fd, buf, sizeof buf, 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0 || !sessions.at(p[i].fd)->feed(QByteArray(buf, int(n)))) {
                    sessions.erase(p[i].fd);
                    ::close(p[i].fd);
                }
            }
        }
        for (const auto &s : sessions)
            ::close(s.first);
    }

    SimUnit &unit_;
    int listen_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
};

void BM_Telnet_SendScpi_vs_RawSocket(benchmark::State &state)
{
    SimRig &r = rig();
    const QString expected = r.unit.master().serialNumber;
    SharedTelnetFront front(r.unit);
    ETR_Switch link{Dialogs::get(), ExitRecorder::end};
    aim(link, r, 1);
    link.DeviceTelnetPort = QString::number(front.port());
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply); // opens the connection
    RawLine raw(front.port());

    Pairs pairs;
    std::string rawReply;
    for (auto _ : state) {
        state.SetIterationTime(pairs.run([&] { link.Send_SCPI(QStringLiteral(":SN?"), reply); },
                                         [&] { rawReply = raw.exchange(":SN?"); }));
        if (reply != expected || rawReply != expected.toStdString()) {
            state.SkipWithError("wrong reply");
            break;
        }
    }
    r.unit.clearLog();
    report(state, pairs);
}

// A plain libssh client: a password login, one session channel with its
// shell, the unit's first line dropped, then one blocking line exchange per
// command. The host key is not checked (the server is the simulated unit on
// loopback).
class RawSsh
{
public:
    RawSsh(int port, const QString &user, const QString &password)
    {
        session_ = ssh_new();
        const bool noConfig = false;
        const unsigned int portValue = unsigned(port);
        const QByteArray u = user.toLatin1(), pw = password.toLatin1();
        ssh_options_set(session_, SSH_OPTIONS_PROCESS_CONFIG, &noConfig);
        ssh_options_set(session_, SSH_OPTIONS_HOST, "127.0.0.1");
        ssh_options_set(session_, SSH_OPTIONS_PORT, &portValue);
        ssh_options_set(session_, SSH_OPTIONS_USER, u.constData());
        if (ssh_connect(session_) != SSH_OK || ssh_userauth_password(session_, nullptr, pw.constData()) != SSH_AUTH_SUCCESS)
            return;
        channel_ = ssh_channel_new(session_);
        if (ssh_channel_open_session(channel_) != SSH_OK || ssh_channel_request_shell(channel_) != SSH_OK) {
            ssh_channel_free(channel_);
            channel_ = nullptr;
            return;
        }
        line(); // the unit's first line
    }
    ~RawSsh()
    {
        if (channel_)
            ssh_channel_free(channel_);
        ssh_disconnect(session_);
        ssh_free(session_);
    }
    bool ok() const { return channel_ != nullptr; }
    // Sends `command` and a line feed; the reply line without its line ends.
    std::string exchange(const std::string &command)
    {
        const std::string out = command + "\n";
        if (ssh_channel_write(channel_, out.data(), uint32_t(out.size())) != int(out.size()))
            return {};
        std::string reply = line();
        while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r'))
            reply.pop_back();
        return reply;
    }

private:
    std::string line()
    {
        std::string got;
        char buf[256];
        while (got.find('\n') == std::string::npos) {
            const int n = ssh_channel_read_timeout(channel_, buf, sizeof buf, 0, 5000);
            if (n <= 0)
                break;
            got.append(buf, size_t(n));
        }
        return got;
    }

    ssh_session session_ = nullptr;
    ssh_channel channel_ = nullptr;
};

void BM_Ssh_SendScpi_vs_Libssh(benchmark::State &state)
{
    // A rig of its own: the known-hosts file it sets for the SSH client is
    // given back before the program's statics end.
    SimRig r;
    if (!r.start(SimRig::Ssh | SimRig::KnownHosts)) {
        state.SkipWithError("no SSH front");
        return;
    }
    const QString expected = r.unit.master().serialNumber;
    ETR_Switch link{Dialogs::get(), ExitRecorder::end};
    aim(link, r, 5);
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply); // opens the session (the key is trusted)
    RawSsh raw(r.ssh().port(), r.unit.network.sshLoginName, r.unit.network.password);
    if (!raw.ok() || reply != expected) {
        state.SkipWithError("no SSH session");
        return;
    }

    Pairs pairs;
    std::string rawReply;
    for (auto _ : state) {
        state.SetIterationTime(pairs.run([&] { link.Send_SCPI(QStringLiteral(":SN?"), reply); },
                                         [&] { rawReply = raw.exchange(":SN?"); }));
        if (reply != expected || rawReply != expected.toStdString()) {
            state.SkipWithError("wrong reply");
            break;
        }
    }
    r.unit.clearLog();
    report(state, pairs);
}

// Sends a query the silent unit never answers on each iteration, and counts
// the CPU time of the window thread over the wall time of the waits, in
// percent. `afterWait` readies the link for the next wait.
template <class AfterWait>
void silentWaitCpu(benchmark::State &state, SimRig &r, ETR_Switch &link, AfterWait afterWait)
{
    QString reply;
    {
        auto l = r.unit.lock();
        r.unit.knobs.silent = true;
    }
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = threadCpuUs();
        const auto t0 = Clock::now();
        link.Send_SCPI(QStringLiteral(":MN?"), reply);
        wall += us(Clock::now() - t0);
        cpu += threadCpuUs() - c0;
        afterWait();
    }
    {
        auto l = r.unit.lock();
        r.unit.knobs.silent = false;
    }
    r.unit.clearLog();
    state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0;
}

// What an SSH query costs the window thread while the unit stays silent.
void BM_Ssh_SilentWaitCpu(benchmark::State &state)
{
    SimRig r;
    if (!r.start(SimRig::Ssh | SimRig::KnownHosts)) {
        state.SkipWithError("no SSH front");
        return;
    }
    ETR_Switch link{Dialogs::get(), ExitRecorder::end};
    aim(link, r, 5);
    link.limits().sshTimeoutMs = 1000;
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    // The same session for the next wait.
    silentWaitCpu(state, r, link, [&link] { link.SshIsOpen = true; });
}

// What a Telnet query costs the window thread while the unit stays silent:
// CPU time of the thread over the wall time of the wait, in percent.
void BM_Telnet_SilentWaitCpu(benchmark::State &state)
{
    SimRig &r = rig();
    ETR_Switch link{Dialogs::get(), ExitRecorder::end};
    aim(link, r, 1);
    link.limits().telnetQueryMs = 1000;
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    silentWaitCpu(state, r, link, [] {});
}
} // namespace

BENCHMARK(BM_Http_SendScpi_vs_Curl)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_Telnet_SendScpi_vs_RawSocket)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_Telnet_SilentWaitCpu)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ssh_SendScpi_vs_Libssh)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_Ssh_SilentWaitCpu)->Iterations(2)->Unit(benchmark::kMillisecond);
