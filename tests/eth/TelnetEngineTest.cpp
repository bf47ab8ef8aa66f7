#include "EthFixture.h"

#include "platform/EventPump.h"
#include "platform/Sleeper.h"
#include "model/LinkModes.h"

#include <QCoreApplication>
#include <QThread>

#include <sys/resource.h>

#include <thread>

namespace {
class Telnet : public EthFixture
{
protected:
    void SetUp() override
    {
        EthFixture::SetUp();
        link.PreferedProtocol = EthProtocols::Telnet;
    }
    // Lets the window thread's events run for a while (the socket notices a closed connection).
    static void pumpFor(int ms)
    {
        const auto t0 = std::chrono::steady_clock::now();
        while (msSince(t0) < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
    }
    static int64_t threadCpuMs()
    {
        rusage u{};
        getrusage(RUSAGE_THREAD, &u);
        return int64_t(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
    }
};

TEST_F(Telnet, SendsPrefixCommandAndCrLfAndSkipsTheGreeting)
{
    link.DevicePWD = QStringLiteral("PWD=abc;");
    QString reply;
    EXPECT_EQ(link.Send_SCPI(QStringLiteral(":SN?"), reply), 0);
    EXPECT_EQ(reply, unit.master().serialNumber);
    EXPECT_TRUE(link.TelNetIsOpen);
    ASSERT_EQ(raw(SimTransport::Telnet).size(), 1u);
    EXPECT_TRUE(sameWire(raw(SimTransport::Telnet)[0], "PWD=abc;:SN?\r\n", "abc"));

    // The connection stays open between commands.
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, unit.master().modelName);
    EXPECT_EQ(telnet.connections(), 1);
    EXPECT_TRUE(sent(SimTransport::Http).empty());
}

TEST_F(Telnet, LineEndsComeOffTheReply)
{
    answer(QStringLiteral("A?"), QStringLiteral("1"));
    answer(QStringLiteral("B?"), QString());
    QString reply;
    link.Send_SCPI(QStringLiteral("A?"), reply);
    EXPECT_EQ(reply, QStringLiteral("1"));
    link.Send_SCPI(QStringLiteral("B?"), reply);
    EXPECT_EQ(reply, QString());
}

TEST_F(Telnet, SplitReplyIsCollectedUpToItsLineFeed)
{
    unit.knobs.splitReply = true;
    QString reply;
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, unit.master().modelName);
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, unit.master().serialNumber);
}

TEST_F(Telnet, BytesLeftFromAnEarlierCommandAreDropped)
{
    answer(QStringLiteral(":SN?"), QStringLiteral("SN1\r\nSTRAY"));
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QStringLiteral("SN1"));
    pumpFor(30); // the stray line has surely arrived
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, unit.master().modelName);
}

// A reply whose first bytes come within the wait and whose rest comes after
// it: the query has the first bytes (the wait has ended), and the rest, still
// waiting when the next command goes out, is no part of the next reply,
// whether window events ran meanwhile (the socket has read it) or not (the
// system holds it). Each case on a connection that has been quiet so far.
TEST_F(Telnet, RestOfAReplyThatCameAfterItsWaitIsNoPartOfTheNextReply)
{
    answer(QStringLiteral(":SN?"), QStringLiteral("SN12345"));
    unit.knobs.splitAfterBytes = 3;
    unit.knobs.splitGapMs = 400;
    for (bool eventsRun : {false, true}) {
        SCOPED_TRACE(eventsRun);
        link.CloseTelNet();
        link.limits().telnetQueryMs = 2000;
        QString reply;
        for (int i = 0; i < 2; ++i) { // opens, then a clean exchange
            link.Send_SCPI(QStringLiteral(":MN?"), reply);
            ASSERT_EQ(reply, unit.master().modelName);
        }
        link.limits().telnetQueryMs = 100;
        unit.knobs.splitReply = true;
        link.Send_SCPI(QStringLiteral(":SN?"), reply);
        EXPECT_EQ(reply, QStringLiteral("SN1"));
        unit.knobs.splitReply = false;
        // The rest has surely arrived.
        if (eventsRun)
            pumpFor(700);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        link.Send_SCPI(QStringLiteral(":MN?"), reply);
        EXPECT_EQ(reply, unit.master().modelName);
    }
    EXPECT_EQ(telnet.connections(), 2);
}

// With its prompt on (which the program itself can store), the unit sends
// "> " a moment after the greeting and after each answer. Whether the next
// command goes out at once or after a pause that lets no window events run,
// the prompt is no part of its reply.
TEST_F(Telnet, PromptAfterEachAnswerIsNoPartOfTheNextReply_Deviation)
{
    answer(QStringLiteral("A?"), QStringLiteral("1"));
    answer(QStringLiteral("B?"), QStringLiteral("2"));
    answer(QStringLiteral("C?"), QStringLiteral("3"));
    unit.network.telnetPromptEnabled = true;
    for (int gapMs : {0, 20}) {
        SCOPED_TRACE(gapMs);
        QString reply;
        std::vector<QString> replies;
        for (const char *command : {"A?", "B?", "C?"}) {
            link.Send_SCPI(QString::fromLatin1(command), reply);
            replies.push_back(reply);
            std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
        }
        EXPECT_EQ(replies, (std::vector<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    }
    EXPECT_EQ(telnet.connections(), 1);
}

TEST_F(Telnet, SilentUnitQueryAndSettingFailAfterTwoWaitsAndTwoReconnections)
{
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply); // opens
    unit.knobs.silent = true;
    link.limits().telnetQueryMs = 100;
    link.limits().telnetSetMs = 100;
    const auto t0 = std::chrono::steady_clock::now();
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, QStringLiteral("-1"));
    // Each wait is counted on the program's clock in whole milliseconds: it may end up to 1 ms early.
    EXPECT_GE(msSince(t0), 2 * 100 - 2);
    EXPECT_EQ(telnet.connections(), 3);

    // A setting that is never answered is a failure, not a success, and does not end the program.
    EXPECT_EQ(link.Set_SP4T_COM_To(2), -1);
    EXPECT_EQ(telnet.connections(), 5);
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(Telnet, WaitingForASilentUnitDoesNotSpin)
{
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    unit.knobs.silent = true;
    link.limits().telnetQueryMs = 250;
    const auto t0 = std::chrono::steady_clock::now();
    const int64_t cpu0 = threadCpuMs();
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    const int64_t wall = msSince(t0), cpu = threadCpuMs() - cpu0;
    EXPECT_GE(wall, 2 * 250 - 2); // two waits, each up to 1 ms short on the program's millisecond clock
    // A busy loop would keep this thread at 100 %; blocking between pumps keeps it near 0.
    EXPECT_LT(cpu * 4, wall) << cpu << " ms of CPU in " << wall << " ms";
}

TEST_F(Telnet, FallsBackToHttpAfterTwoFailedOpensAndStaysThere)
{
    link.DeviceTelnetPort = QString::number(SimTcpServer::unusedPort());
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, unit.master().serialNumber);
    EXPECT_EQ(link.PreferedProtocol, EthProtocols::Http);
    EXPECT_FALSE(link.TelNetIsOpen);

    EXPECT_EQ(link.Set_SP4T_COM_To(3), 1);
    unit.knobs.refuseSettings = true;
    EXPECT_EQ(link.Set_SP4T_COM_To(1), 0);
    EXPECT_EQ(exits.count(), 1); // a later HTTP setting answered "0" ends the program
    EXPECT_EQ(sent(SimTransport::Http), (std::vector<QString>{QStringLiteral(":SN?"), QStringLiteral("SETP=4"),
                                                             QStringLiteral("SETP=1")}));
    EXPECT_TRUE(sent(SimTransport::Telnet).empty());
}

TEST_F(Telnet, SettingFallsBackAfterOneFailedOpen)
{
    link.DeviceTelnetPort = QString::number(SimTcpServer::unusedPort());
    EXPECT_EQ(link.Set_SP4T_COM_To(2), 1);
    EXPECT_EQ(link.PreferedProtocol, EthProtocols::Http);
    EXPECT_EQ(sent(SimTransport::Http), std::vector<QString>{QStringLiteral("SETP=2")});
}

// The one setting that falls back is returned as the unit answered it, "0"
// included, without the message; the next setting by HTTP is judged again.
TEST_F(Telnet, FallenBackSettingAnsweredZeroDoesNotEndTheProgram)
{
    link.DeviceTelnetPort = QString::number(SimTcpServer::unusedPort());
    unit.knobs.refuseSettings = true;
    EXPECT_EQ(link.Set_SP4T_COM_To(2), 0);
    EXPECT_EQ(link.PreferedProtocol, EthProtocols::Http);
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(link.Set_SP4T_COM_To(2), 0);
    EXPECT_EQ(exits.count(), 1);
}

// A query that falls back after two failed opens, a plain pause apart, hands
// the HTTP reply on with its line ends.
TEST_F(Telnet, FallenBackQueryPausesBetweenOpensAndKeepsTheLineEnds)
{
    struct Recorder : Sleeper
    {
        std::vector<int> pauses;
        void sleepMs(int ms) override { pauses.push_back(ms); }
    } recorder;
    Sleeper::set(&recorder);
    link.DeviceTelnetPort = QString::number(SimTcpServer::unusedPort());
    link.limits().telnetRetrySleepMs = 4000;
    answer(QStringLiteral(":SN?"), QStringLiteral("12\r\n"));
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    Sleeper::set(nullptr);
    EXPECT_EQ(reply, QStringLiteral("12\r\n"));
    EXPECT_EQ(recorder.pauses, std::vector<int>{4000});
    EXPECT_EQ(link.PreferedProtocol, EthProtocols::Http);
    // Later queries go by HTTP and lose their line ends as usual.
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QStringLiteral("12"));
}

// The unit closed its session after an answer (a unit that restarts, a
// server that ends idle sessions): the next command finds it closed, opens
// it again and goes on the new one, within the same exchange.
TEST_F(Telnet, SessionTheUnitClosedIsOpenedAgainForTheNextCommand_Deviation)
{
    unit.knobs.dropAfterLines = 1;
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, unit.master().serialNumber);
    pumpFor(50); // the socket sees the unit close the connection
    EXPECT_EQ(link.Set_SP4T_COM_To(2), 1);
    EXPECT_EQ(unit.portMask, 2);
    EXPECT_TRUE(link.TelNetIsOpen);
    EXPECT_EQ(telnet.connections(), 2);
    // Right after an answer the close may not have been seen yet: a line that
    // went out on the closed session goes once more on a new one.
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, unit.master().modelName);
    EXPECT_EQ(telnet.connections(), 3);
    EXPECT_EQ(sent(SimTransport::Telnet), (std::vector<QString>{":SN?", "SETP=2", ":MN?"}));
    EXPECT_EQ(exits.count(), 0);
}

// A unit that closes its session after every five commands loses none of
// them, whether the close was seen before the next command or not.
TEST_F(Telnet, UnitClosingItsSessionAfterEveryFiveCommandsLosesNone_Deviation)
{
    unit.knobs.dropAfterLines = 5;
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const int16_t port = int16_t(1 + i % 4);
        EXPECT_EQ(link.Set_SP4T_COM_To(port), 1);
        EXPECT_EQ(unit.portMask, 1 << (port - 1));
        if (i % 2 == 0)
            pumpFor(20);
        QString reply;
        link.Send_SCPI(QStringLiteral("swPORT?"), reply);
        EXPECT_EQ(reply, QString::number(1 << (port - 1)));
    }
    EXPECT_EQ(sent(SimTransport::Telnet).size(), 48u);
    EXPECT_TRUE(sent(SimTransport::Http).empty());
}

TEST_F(Telnet, UnitClosingWithoutAnAnswerCostsOneReconnection)
{
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    unit.knobs.closeUnansweredOnce = true;
    EXPECT_EQ(link.Set_SP4T_COM_To(4), 1);
    EXPECT_EQ(unit.portMask, 8);
    EXPECT_EQ(telnet.connections(), 2);
}

TEST_F(Telnet, FailedReconnectionClearsTheOpenFlag)
{
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    telnet.stop(); // the unit's Telnet service goes away
    link.limits().telnetQueryMs = 100;
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, QStringLiteral("-1"));
    EXPECT_FALSE(link.TelNetIsOpen);

    // The next setting goes through open-or-fall-back instead of a dead socket.
    EXPECT_EQ(link.Set_SP4T_COM_To(1), 1);
    EXPECT_EQ(link.PreferedProtocol, EthProtocols::Http);
    EXPECT_EQ(sent(SimTransport::Http), std::vector<QString>{QStringLiteral("SETP=1")});
    EXPECT_EQ(exits.count(), 0);
}

TEST_F(Telnet, PortThatIsNotANumberFailsBeforeConnecting)
{
    for (const char *port : {"twenty-three", "23x", "", "70000"}) {
        link.DeviceTelnetPort = QString::fromLatin1(port);
        EXPECT_EQ(link.OpenTelNet(), 0) << port;
    }
    EXPECT_EQ(telnet.connections(), 0);
}

TEST_F(Telnet, RefusesLineBreaksAndOtherUnsafeText)
{
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    link.Send_SCPI(QStringLiteral(":SN?\r\n:SYSTEM:RESET_CPU"), reply);
    EXPECT_EQ(reply, QStringLiteral("-1"));
    EXPECT_EQ(link.Set_Switch(QStringLiteral("A\r\nSETP"), int16_t(1)), -1);
    EXPECT_EQ(sent(SimTransport::Telnet).size(), 1u);
    EXPECT_EQ(unit.resets, 0);
    EXPECT_TRUE(link.TelNetIsOpen);
}

TEST_F(Telnet, CloseTelNetClosesAndClearsTheFlag)
{
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(link.CloseTelNet(), 1);
    EXPECT_FALSE(link.TelNetIsOpen);
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, unit.master().serialNumber);
    EXPECT_EQ(telnet.connections(), 2);
}

// A timer or click that reaches the object while it waits gets a failure value.
TEST_F(Telnet, ExchangeStartedDuringAWaitIsRefused)
{
    unit.knobs.delayMs = 100;
    QString inner = QStringLiteral("untouched");
    bool wasBusy = false;
    int16_t innerSet = 0;
    EventPump::setHook([&] {
        EventPump::setHook(nullptr);
        wasBusy = link.isBusy();
        link.Send_SCPI(QStringLiteral(":MN?"), inner);
        innerSet = link.Set_SP4T_COM_To(1);
    });
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EventPump::setHook(nullptr);
    EXPECT_TRUE(wasBusy);
    EXPECT_EQ(inner, QStringLiteral("-1"));
    EXPECT_EQ(innerSet, -1);
    EXPECT_EQ(reply, unit.master().serialNumber);
    EXPECT_EQ(sent(SimTransport::Telnet), std::vector<QString>{QStringLiteral(":SN?")});
    EXPECT_EQ(exits.count(), 0);
}

TEST_F(Telnet, EachClassHasItsOwnConnectionAndWait)
{
    EXPECT_EQ(ETR_Switch(dialogs, ExitRecorder::end).limits().telnetQueryMs, 3000);
    EXPECT_EQ(ETR_Switch2(dialogs, ExitRecorder::end).limits().telnetQueryMs, 5000);
    EXPECT_EQ(ETR_Switch2(dialogs, ExitRecorder::end).limits().telnetSetMs, 3000);

    ETR_Switch2 poll{dialogs, ExitRecorder::end};
    pointAtUnit(poll);
    poll.PreferedProtocol = EthProtocols::Telnet;
    QString a, b;
    link.Send_SCPI(QStringLiteral(":SN?"), a);
    poll.Send_SCPI(QStringLiteral(":MN?"), b);
    EXPECT_EQ(a, unit.master().serialNumber);
    EXPECT_EQ(b, unit.master().modelName);
    EXPECT_EQ(telnet.connections(), 2);
}
} // namespace
