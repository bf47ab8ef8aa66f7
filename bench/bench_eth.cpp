// Round trip of Send_SCPI against the simulated unit on loopback, side by
// side with a bare client on the same server: HTTP against a plain libcurl
// GET loop, Telnet against a raw socket line exchange. Each iteration runs
// one exchange of each, in alternating order, so both see the same machine
// state; the counters give the mean time of each and their ratio (goal: at
// most 1.10). Run inside `unshare --net` with lo up.

#include "devicelink/ETR_Switch.h"
#include "sim/SimHttpServer.h"
#include "sim/SimTelnetServer.h"
#include "sim/SimUnit.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {
using Clock = std::chrono::steady_clock;

struct Rig
{
    SimUnit unit;
    SimHttpServer http{unit};
    SimTelnetServer telnet{unit};
    Rig()
    {
        http.start();
        telnet.start();
    }
};

Rig &rig()
{
    static Rig r;
    return r;
}

// An ETR_Switch aimed at the simulated unit.
void aim(ETR_Switch &link, Rig &r, int16_t protocol)
{
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    link.DeviceHttpPort = r.http.portText();
    link.DeviceTelnetPort = r.telnet.portText();
    link.PreferedProtocol = protocol;
}

double us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Runs one exchange of each kind, in the order given (the order alternates
// between iterations, since the first exchange of a pair pays for waking the
// machine up). Adds the bare one's time to `bareUs`, returns the own one's.
template <class Own, class Bare>
double timed(Own own, bool ownFirst, Bare bareExchange, double &bareUs)
{
    double ownUs = 0;
    for (int k = 0; k < 2; ++k) {
        const auto t0 = Clock::now();
        if ((k == 0) == ownFirst) {
            own();
            ownUs = us(Clock::now() - t0);
        } else {
            bareExchange();
            bareUs += us(Clock::now() - t0);
        }
    }
    return ownUs;
}

void report(benchmark::State &state, double ownUs, double bareUs)
{
    const double n = double(state.iterations());
    state.counters["own_us"] = ownUs / n;
    state.counters["bare_us"] = bareUs / n;
    state.counters["ratio"] = bareUs > 0 ? ownUs / bareUs : 0;
}

size_t collect(char *data, size_t size, size_t count, void *user)
{
    static_cast<std::string *>(user)->append(data, size * count);
    return size * count;
}

void BM_Http_SendScpi_vs_Curl(benchmark::State &state)
{
    Rig &r = rig();
    const QString expected = r.unit.master().serialNumber;
    ETR_Switch link;
    aim(link, r, 0);

    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL *curl = curl_easy_init();
    const std::string url = "http://127.0.0.1:" + r.http.portText().toStdString() + "/:SN?";
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);

    double own = 0, bare = 0;
    QString reply;
    bool ownFirst = true;
    for (auto _ : state) {
        const double ownUs = timed([&] { link.Send_SCPI(QStringLiteral(":SN?"), reply); }, ownFirst, [&] {
            body.clear();
            curl_easy_perform(curl);
        }, bare);
        own += ownUs;
        ownFirst = !ownFirst;
        state.SetIterationTime(ownUs / 1e6);
        if (reply != expected || body != expected.toStdString()) {
            state.SkipWithError("wrong reply");
            break;
        }
    }
    curl_easy_cleanup(curl);
    r.unit.clearLog();
    report(state, own, bare);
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

void BM_Telnet_SendScpi_vs_RawSocket(benchmark::State &state)
{
    Rig &r = rig();
    const QString expected = r.unit.master().serialNumber;
    ETR_Switch link;
    aim(link, r, 1);
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply); // opens the connection
    RawLine raw(r.telnet.port());

    double own = 0, bare = 0;
    std::string rawReply;
    bool ownFirst = true;
    for (auto _ : state) {
        const double ownUs = timed([&] { link.Send_SCPI(QStringLiteral(":SN?"), reply); }, ownFirst,
                                   [&] { rawReply = raw.exchange(":SN?"); }, bare);
        own += ownUs;
        ownFirst = !ownFirst;
        state.SetIterationTime(ownUs / 1e6);
        if (reply != expected || rawReply != expected.toStdString()) {
            state.SkipWithError("wrong reply");
            break;
        }
    }
    r.unit.clearLog();
    report(state, own, bare);
}

// What a Telnet query costs the window thread while the unit stays silent:
// CPU time of the thread over the wall time of the wait, in percent.
void BM_Telnet_SilentWaitCpu(benchmark::State &state)
{
    Rig &r = rig();
    ETR_Switch link;
    aim(link, r, 1);
    link.limits().telnetQueryMs = 1000;
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    {
        auto l = r.unit.lock();
        r.unit.knobs.silent = true;
    }
    auto cpuUs = [] {
        rusage u{};
        getrusage(RUSAGE_THREAD, &u);
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
    };
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = cpuUs();
        const auto t0 = Clock::now();
        link.Send_SCPI(QStringLiteral(":MN?"), reply);
        wall += us(Clock::now() - t0);
        cpu += cpuUs() - c0;
    }
    {
        auto l = r.unit.lock();
        r.unit.knobs.silent = false;
    }
    r.unit.clearLog();
    state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0;
}
} // namespace

BENCHMARK(BM_Http_SendScpi_vs_Curl)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_Telnet_SendScpi_vs_RawSocket)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_Telnet_SilentWaitCpu)->Iterations(2)->Unit(benchmark::kMillisecond);
