#include "EthFixture.h"

#include "platform/EventPump.h"
#include "FullQueueListener.h"
#include "sim/SimTcpServer.h"
#include "support/FakeTime.h"
#include "support/TableHostLookup.h"
#include "model/LinkModes.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {
// Resident memory of this process, in MiB.
double residentMiB()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void pumpFor(int ms)
{
    const auto t0 = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - t0 < std::chrono::milliseconds(ms)) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
}

// A peer that greets (or not), answers the first line with "1", and then
// sends bytes without a line feed for as long as it is connected.
class StreamingPeer : public SimTcpServer
{
public:
    explicit StreamingPeer(SimUnit &unit, bool greet) : SimTcpServer(unit), greet_(greet) {}
    ~StreamingPeer() override { stop(); }

protected:
    void serve(int fd) override
    {
        const QByteArray junk(16 * 1024, 'x');
        if (greet_) {
            if (!writeAll(fd, "Welcome\r\n"))
                return;
            char buf[256];
            QByteArray line;
            while (!line.contains('\n')) {
                const int n = readSome(fd, buf, sizeof buf);
                if (n <= 0)
                    return;
                line.append(buf, n);
            }
            if (!writeAll(fd, "1\r\n"))
                return;
        }
        while (!stopping() && writeAll(fd, junk)) {
        }
    }

private:
    bool greet_;
};

// A peer that accepts and then never sends a byte.
class SilentPeer : public SimTcpServer
{
public:
    using SimTcpServer::SimTcpServer;
    ~SilentPeer() override { stop(); }

protected:
    void serve(int fd) override
    {
        char buf[256];
        while (readSome(fd, buf, sizeof buf) > 0) {
        }
    }
};

class TelnetConnect : public EthFixture
{
protected:
    void SetUp() override
    {
        EthFixture::SetUp();
        link.PreferedProtocol = EthProtocols::Telnet;
    }
    // The client socket of this process connected to `port` on loopback, or -1.
    static int clientSocketTo(int port)
    {
        for (int fd = 3; fd < 1024; ++fd) {
            sockaddr_in peer{};
            socklen_t len = sizeof peer;
            if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &len) == 0 && peer.sin_family == AF_INET &&
                ntohs(peer.sin_port) == port)
                return fd;
        }
        return -1;
    }
};

// A first SYN lost (here: to a full accept queue) costs a second; the
// connection wait outlasts it, so the unit is reached.
TEST_F(TelnetConnect, ConnectionThatCompletesAfterALostSynSucceeds)
{
    FullQueueListener listener;
    listener.drainAfter(200);
    link.DeviceTelnetPort = QString::number(listener.port());
    link.limits().connectChecks = 6000;
    ASSERT_EQ(link.limits().connectWaitMs, EthernetLimits{}.connectWaitMs);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(link.OpenTelNet(), 1);
    EXPECT_TRUE(link.TelNetIsOpen);
    EXPECT_GE(msSince(t0), 500) << "the queue was not full; the test proves nothing";
}

// Time stands still but for the window events: each pump of a wait takes
// `msPerPump` of fake time, so a wait that counts only its checks would last
// long past its time limit.
class PumpsTakeTime
{
public:
    explicit PumpsTakeTime(int msPerPump)
    {
        EventPump::setHook([this, msPerPump] {
            ++pumps;
            QCoreApplication::processEvents();
            time.advance(msPerPump);
        });
    }
    ~PumpsTakeTime() { EventPump::setHook(nullptr); }
    int64_t since(int64_t t0) { return time.nowMs() - t0; }
    FakeTime time;
    int pumps = 0;
};

// A unit that never accepts (its accept queue is full) and one that accepts
// but never greets: each wait gives up after its time limit, the checks and
// polls left over notwithstanding, and window events run throughout. A
// connection without a greeting is open all the same.
TEST_F(TelnetConnect, UnitThatNeverAcceptsOrNeverGreetsCostsTheTimeLimit_Deviation)
{
    FullQueueListener neverAccepts;
    SilentPeer neverGreets(unit);
    ASSERT_TRUE(neverGreets.start());
    link.limits() = EthernetLimits{}; // the program's checks and polls
    const struct
    {
        const char *name;
        int port;
        int limitMs;
        int16_t opened;
    } peers[] = {
        {"never accepts", neverAccepts.port(), link.limits().connectWaitMs, 0},
        {"never greets", neverGreets.port(), link.limits().greetingWaitMs, 1},
    };
    for (const auto &peer : peers) {
        SCOPED_TRACE(peer.name);
        link.DeviceTelnetPort = QString::number(peer.port);
        PumpsTakeTime clock(50);
        const int64_t t0 = clock.time.nowMs();
        EXPECT_EQ(link.OpenTelNet(), peer.opened);
        EXPECT_EQ(link.TelNetIsOpen, peer.opened == 1);
        EXPECT_GE(clock.since(t0), peer.limitMs);
        EXPECT_LE(clock.since(t0), peer.limitMs + 250);
        EXPECT_GT(clock.pumps, 10);
    }
    EXPECT_EQ(neverGreets.connections(), 1);
}

// A query to a unit that never accepts falls back to HTTP after two bounded
// connection waits and the pause between them.
TEST_F(TelnetConnect, QueryToAUnitThatNeverAcceptsFallsBackWithinTheLimits_Deviation)
{
    FullQueueListener neverAccepts;
    link.limits() = EthernetLimits{};
    link.DeviceTelnetPort = QString::number(neverAccepts.port());
    PumpsTakeTime clock(50);
    const int64_t t0 = clock.time.nowMs();
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, unit.master().serialNumber);
    EXPECT_EQ(link.PreferedProtocol, EthProtocols::Http);
    const EthernetLimits &l = link.limits();
    EXPECT_GE(clock.since(t0), 2 * l.connectWaitMs + l.telnetRetrySleepMs);
    EXPECT_LE(clock.since(t0), 2 * (l.connectWaitMs + 250) + l.telnetRetrySleepMs);
    EXPECT_EQ(sent(SimTransport::Http), std::vector<QString>{QStringLiteral(":SN?")});
}

// Small lines go out at once: the option only takes on a connected socket.
TEST_F(TelnetConnect, NoDelayIsSetOnTheConnectedSocket)
{
    ASSERT_EQ(link.OpenTelNet(), 1);
    const int fd = clientSocketTo(telnet.port());
    ASSERT_GE(fd, 0);
    int on = 0;
    socklen_t len = sizeof on;
    ASSERT_EQ(::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &len), 0);
    EXPECT_NE(on, 0);
}

// A host name is looked up through the program's resolver, and the
// connection goes to the number found.
TEST_F(TelnetConnect, HostNameIsLookedUpAndTheNumberConnected)
{
    TableHostLookup names;
    names.names[QStringLiteral("unit.test")] = QStringLiteral("127.0.0.1");
    link.DeviceIPAddress = QStringLiteral("unit.test");
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, unit.master().serialNumber);
    EXPECT_EQ(sent(SimTransport::Telnet), std::vector<QString>{QStringLiteral(":SN?")});
    EXPECT_EQ(names.started, 1);
}

// With a name server that never answers, the lookup keeps to the connection
// wait's checks and window events go on running meanwhile.
TEST_F(TelnetConnect, LookupThatNeverAnswersKeepsToTheChecksAndPumpsEvents)
{
    TableHostLookup names;
    names.neverAnswers = true;
    link.DeviceIPAddress = QStringLiteral("unit.test");
    link.limits().connectChecks = 150;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(link.OpenTelNet(), 0);
    EXPECT_LT(msSince(t0), 3000);
    EXPECT_GT(ticks, 3);
    EXPECT_EQ(telnet.connections(), 0);
}

// A name answered late (a slow name server, or a dead first one and the
// resolver's own 5 s) costs the lookup's time, not the unit: the lookup keeps
// to the checks, the connection's time starts once the number is known, and
// the link stays on Telnet. Fake time: each pump of a check takes 50 ms.
TEST_F(TelnetConnect, NameAnsweredAfterTheConnectionWaitKeepsTelnet)
{
    TableHostLookup names;
    names.names[QStringLiteral("unit.test")] = QStringLiteral("127.0.0.1");
    link.limits() = EthernetLimits{}; // the program's checks and connection wait
    link.DeviceIPAddress = QStringLiteral("unit.test");
    ASSERT_GT(4000, link.limits().connectWaitMs);
    for (int answerAfterMs : {4000, 5500}) {
        SCOPED_TRACE(answerAfterMs);
        link.PreferedProtocol = EthProtocols::Telnet;
        link.TelNetIsOpen = false;
        names.answerAfterMs = answerAfterMs;
        names.started = 0;
        unit.clearLog();
        PumpsTakeTime clock(50);
        const int64_t t0 = clock.time.nowMs();
        QString reply;
        link.Send_SCPI(QStringLiteral(":SN?"), reply);
        EXPECT_EQ(reply, unit.master().serialNumber);
        EXPECT_EQ(link.PreferedProtocol, EthProtocols::Telnet);
        EXPECT_TRUE(link.TelNetIsOpen);
        EXPECT_EQ(names.started, 1);
        EXPECT_GE(clock.since(t0), answerAfterMs);
        EXPECT_EQ(sent(SimTransport::Telnet), std::vector<QString>{QStringLiteral(":SN?")});
        EXPECT_TRUE(sent(SimTransport::Http).empty());
    }
    EXPECT_EQ(telnet.connections(), 2);
}

// The same on the real clock, with the connection wait made shorter than the
// name's answer: the wait for the connection starts once the number is known.
TEST_F(TelnetConnect, NameAnsweredAfterTheConnectionWaitKeepsTelnetOnTheRealClock)
{
    TableHostLookup names;
    names.names[QStringLiteral("unit.test")] = QStringLiteral("127.0.0.1");
    names.answerAfterMs = 600;
    link.DeviceIPAddress = QStringLiteral("unit.test");
    link.limits().connectWaitMs = 300;
    const auto t0 = std::chrono::steady_clock::now();
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, unit.master().serialNumber);
    EXPECT_EQ(link.PreferedProtocol, EthProtocols::Telnet);
    EXPECT_GE(msSince(t0), 600);
    EXPECT_EQ(names.started, 1);
    EXPECT_EQ(telnet.connections(), 1);
    EXPECT_TRUE(sent(SimTransport::Http).empty());
}

// A peer that answers once and then streams without a line feed: what the
// socket holds between exchanges is bounded, and the next reply wait fails.
TEST_F(TelnetConnect, StreamingPeerFillsNoMemoryAndFailsTheNextQuery)
{
    StreamingPeer peer(unit, true);
    ASSERT_TRUE(peer.start());
    link.DeviceTelnetPort = peer.portText();
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QStringLiteral("1"));
    const double before = residentMiB();
    pumpFor(1000); // idle, as between two clicks
    EXPECT_LT(residentMiB() - before, 48.0);
    const auto t0 = std::chrono::steady_clock::now();
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, QStringLiteral("-1"));
    EXPECT_FALSE(link.TelNetIsOpen);
    EXPECT_LT(msSince(t0), 1500);
}

// A greeting that never ends is not a unit's: the opening fails soon, without
// collecting the stream.
TEST_F(TelnetConnect, EndlessGreetingFailsTheOpening)
{
    StreamingPeer peer(unit, false);
    ASSERT_TRUE(peer.start());
    link.DeviceTelnetPort = peer.portText();
    const double before = residentMiB();
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(link.OpenTelNet(), 0);
    EXPECT_FALSE(link.TelNetIsOpen);
    EXPECT_LT(msSince(t0), 1500);
    EXPECT_LT(residentMiB() - before, 48.0);
}
} // namespace
