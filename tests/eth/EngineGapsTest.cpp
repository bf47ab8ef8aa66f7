#include "EthFixture.h"

#include "FullQueueListener.h"
#include "sim/SimTcpServer.h"
#include "model/LinkModes.h"

namespace {
class EngineGaps : public EthFixture
{
};

// Send_SCPI over Ethernet returns 0 whether or not the unit answered; the
// reply says which: the protocol's failure text, and ask() tells it apart.
TEST_F(EngineGaps, SendScpiReturnsZeroAndTheReplyTellsTheOutcome)
{
    struct Case
    {
        int16_t protocol;
        const char *failed; // the reply when the unit stays silent
    };
    for (const Case &c : {Case{EthProtocols::Http, "-1"}, Case{EthProtocols::Telnet, "-1"}, Case{EthProtocols::Ssh, ""}}) {
        ETR_Switch l{dialogs, ExitRecorder::end};
        pointAtUnit(l);
        l.PreferedProtocol = c.protocol;
        l.limits().httpPhaseMs = 150;
        l.limits().telnetQueryMs = 150;
        l.limits().sshTimeoutMs = 5000;
        if (c.protocol == EthProtocols::Ssh && dialogs.boxes.empty())
            dialogs.answer(Dialogs::Answer::Yes);
        unit.knobs.silent = false;
        QString reply;
        EXPECT_EQ(l.Send_SCPI(QStringLiteral(":SN?"), reply), 0) << c.protocol;
        EXPECT_EQ(reply, unit.master().serialNumber) << c.protocol;
        EXPECT_TRUE(l.ask(QStringLiteral(":SN?"))) << c.protocol;

        unit.knobs.silent = true;
        l.limits().sshTimeoutMs = 200; // the session is open: only the line waits now
        reply = QStringLiteral("old");
        EXPECT_EQ(l.Send_SCPI(QStringLiteral(":MN?"), reply), 0) << c.protocol;
        EXPECT_EQ(reply, QString::fromLatin1(c.failed)) << c.protocol;
        const ScpiAnswer a = l.ask(QStringLiteral(":MN?"));
        EXPECT_FALSE(a) << c.protocol;
        EXPECT_TRUE(a.reply.isEmpty()) << c.protocol;
    }
    EXPECT_EQ(exits.count(), 0);
}

// The HTTP connection phase keeps to its own limit: a SYN that is never
// answered (a full accept queue) costs the phase once per attempt.
TEST_F(EngineGaps, HttpConnectionPhaseKeepsToItsLimit)
{
    FullQueueListener listener;
    link.DeviceHttpPort = QString::number(listener.port());
    link.limits().httpPhaseMs = 200;
    const auto t0 = std::chrono::steady_clock::now();
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QStringLiteral("-1"));
    EXPECT_GE(msSince(t0), 2 * 200 - 20);
    EXPECT_LT(msSince(t0), 2 * 200 + 1000);
}

// A Telnet unit that sends no greeting and answers without a line feed: the
// greeting wait runs its polls, and the reply is what came within the wait.
class BareTelnetPeer : public SimTcpServer
{
public:
    using SimTcpServer::SimTcpServer;
    ~BareTelnetPeer() override { stop(); }

protected:
    void serve(int fd) override
    {
        char buf[256];
        QByteArray got;
        while (true) {
            const int n = readSome(fd, buf, sizeof buf);
            if (n <= 0)
                return;
            got.append(buf, n);
            while (got.contains('\n')) {
                got.remove(0, got.indexOf('\n') + 1);
                if (!writeAll(fd, "5"))
                    return;
            }
        }
    }
};

TEST_F(EngineGaps, TelnetUnitWithoutGreetingAndAReplyWithoutLineFeed)
{
    BareTelnetPeer peer(unit);
    ASSERT_TRUE(peer.start());
    link.PreferedProtocol = EthProtocols::Telnet;
    link.DeviceTelnetPort = peer.portText();
    link.limits().greetingPolls = 100;
    link.limits().telnetQueryMs = 300;
    EXPECT_EQ(link.OpenTelNet(), 1);
    const auto t0 = std::chrono::steady_clock::now();
    QString reply;
    link.Send_SCPI(QStringLiteral("PWR?"), reply);
    EXPECT_EQ(reply, QStringLiteral("5"));
    EXPECT_GE(msSince(t0), 300 - 20); // the line feed was awaited to the end of the wait
    EXPECT_EQ(link.Get_24V_Indicator(), 5);
}
} // namespace
