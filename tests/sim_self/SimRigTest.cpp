#include "devicelink/ETR_Switch.h"
#include "devicelink/USB_Control.h"
#include "platform/SshClient.h"
#include "support/EthernetTestLimits.h"
#include "support/ExitRecorder.h"
#include "support/FakeTime.h"
#include "support/ScriptedDialogs.h"
#include "support/SearchPortsLock.h"
#include "support/SimRig.h"
#include "model/LinkModes.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <gtest/gtest.h>

namespace {
// A new socket bound to 127.0.0.1:port (with SO_REUSEADDR, as the servers
// bind): the socket, or -1 with errno.
int bindLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

bool refused(int port)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    return !s.waitForConnected(2000) && s.error() == QAbstractSocket::ConnectionRefusedError;
}
} // namespace

// A port handed out as unused stays taken until the end of the test, so a
// test running alongside can neither listen on it nor be handed it.
TEST(SimTcpServer, AnUnusedPortIsHeldUntilReleased)
{
    const int port = SimTcpServer::unusedPort();
    ASSERT_GT(port, 0);
    EXPECT_NE(SimTcpServer::unusedPort(), port);
    EXPECT_EQ(bindLoopback(port), -1);
    EXPECT_EQ(errno, EADDRINUSE);
    SimUnit unit;
    SimHttpServer server(unit);
    server.setPort(port);
    EXPECT_FALSE(server.start());
    EXPECT_TRUE(refused(port));

    SimTcpServer::releaseUnusedPorts();
    const int fd = bindLoopback(port);
    EXPECT_GE(fd, 0);
    if (fd >= 0)
        ::close(fd);
}

class SimRigTest : public ::testing::Test
{
protected:
    ScriptedDialogs dialogs;
    ExitRecorder exits;
};

// A link aimed by the rig reaches the unit over each protocol, and the unit
// records the command under that transport.
TEST_F(SimRigTest, ALinkAimedAtTheRigIsAnsweredOverEachProtocol)
{
    const struct
    {
        int16_t protocol;
        SimTransport transport;
    } cases[] = {{0, SimTransport::Http}, {1, SimTransport::Telnet}, {5, SimTransport::Ssh}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.protocol);
        SimRig rig;
        ASSERT_TRUE(rig.start(SimRig::Ethernet));
        rig.unit.master().serialNumber = QStringLiteral("11700000042");
        ETR_Switch link;
        rig.aim(link);
        useTestLimits(link.limits());
        link.PreferedProtocol = c.protocol;
        dialogs.answer(Dialogs::Answer::Yes); // SSH: trust the rig's host key
        QString reply;
        link.Send_SCPI(QStringLiteral(":SN?"), reply);
        EXPECT_EQ(reply, QStringLiteral("11700000042"));
        EXPECT_EQ(rig.unit.texts(c.transport), std::vector<QString>{QStringLiteral(":SN?")});
        link.CloseSSH();
    }
    EXPECT_EQ(exits.count(), 0);
}

// Each rig has a known-hosts file of its own, empty at the start, and puts
// the program's default back when it goes.
TEST_F(SimRigTest, KnownHostsAreTheRigsOwnWhileItLives)
{
    const QString before = SshClient::knownHostsPath();
    QString first;
    {
        SimRig rig;
        ASSERT_TRUE(rig.start(SimRig::KnownHosts));
        first = SshClient::knownHostsPath();
        EXPECT_EQ(first, rig.knownHostsDir().filePath(QStringLiteral("known_hosts")));
        EXPECT_FALSE(QFile::exists(first));
    }
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_EQ(SshClient::knownHostsPath(), before);
}

// The rig's USB bus lists its unit and the others plugged in, and nothing else.
TEST_F(SimRigTest, TheUsbBusListsThePluggedUnits)
{
    FakeTime time;
    SimRig rig;
    USB_Control usb;
    QString list;
    EXPECT_EQ(usb.Get_Available_SN_List(list), 0);
    rig.unit.master().serialNumber = QStringLiteral("SN0");
    rig.plugUsb();
    SimUnit &second = rig.plugUsbUnit(QStringLiteral("SN1"), QStringLiteral("USB-1SP4T-A63"));
    EXPECT_EQ(usb.Get_Available_SN_List(list), 2);
    EXPECT_TRUE(list.contains(QStringLiteral("SN0")) && list.contains(QStringLiteral("SN1"))) << list.toStdString();
    ASSERT_EQ(usb.Connect(QStringLiteral("SN1")), 1);
    QString model;
    usb.Read_ModelName(model);
    EXPECT_EQ(model, QStringLiteral("USB-1SP4T-A63"));
    EXPECT_FALSE(second.log.empty());
    rig.clearLogs();
    EXPECT_TRUE(second.log.empty());
    EXPECT_TRUE(rig.unit.log.empty());
    usb.Disconnect();
}

// A fixture that holds the search ports' lock itself can still start the
// rig's search responder (the lock is taken again, not waited for).
TEST_F(SimRigTest, TheSearchStartsUnderALockAlreadyHeld)
{
    SearchPortsLock mine;
    SimRig rig;
    ASSERT_TRUE(rig.start(SimRig::Search));
    EXPECT_TRUE(rig.start(SimRig::Search)); // once started, it stays
}

// The command-line simulator: ports from the options, printed at start, the
// unit answering on them, and a clean end on SIGINT.
TEST(Switchsim, ServesTheChosenModelOnThePrintedPortsUntilInterrupted)
{
    QProcess sim;
    sim.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/switchsim"));
    sim.setArguments({QStringLiteral("--model"), QStringLiteral("RC-1SP4T-A18"), QStringLiteral("--serial"),
                      QStringLiteral("12345678"), QStringLiteral("--slaves"), QStringLiteral("2"),
                      QStringLiteral("--http-port"), QStringLiteral("0"), QStringLiteral("--telnet-port"),
                      QStringLiteral("0"), QStringLiteral("--ssh-port"), QStringLiteral("0")});
    sim.start();
    ASSERT_TRUE(sim.waitForStarted(5000));
    QByteArray out;
    while (!out.contains("Ctrl+C") && sim.waitForReadyRead(10000))
        out += sim.readAllStandardOutput();
    ASSERT_TRUE(out.contains("Ctrl+C")) << out.toStdString() << sim.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("RC-1SP4T-A18, serial number 12345678, 2 slaves")) << out.toStdString();
    const auto http = QRegularExpression(QStringLiteral("HTTP +127\\.0\\.0\\.1:(\\d+)")).match(QString::fromLatin1(out));
    const auto telnet = QRegularExpression(QStringLiteral("Telnet +127\\.0\\.0\\.1:(\\d+)")).match(QString::fromLatin1(out));
    ASSERT_TRUE(http.hasMatch() && telnet.hasMatch()) << out.toStdString();

    ScriptedDialogs dialogs;
    ExitRecorder exits;
    ETR_Switch link;
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    link.DeviceHttpPort = http.captured(1);
    link.DeviceTelnetPort = telnet.captured(1);
    useTestLimits(link.limits());
    QString reply;
    link.PreferedProtocol = EthProtocols::Http;
    link.Send_SCPI(QStringLiteral(":MN?"), reply);
    EXPECT_EQ(reply, QStringLiteral("RC-1SP4T-A18"));
    link.PreferedProtocol = EthProtocols::Telnet;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QStringLiteral("12345678"));
    link.Send_SCPI(QStringLiteral(":NumberOfSlaves?"), reply);
    EXPECT_EQ(reply, QStringLiteral("0")); // until the master numbers them
    link.Send_SCPI(QStringLiteral(":ASSIGNADDRESSES"), reply);
    link.Send_SCPI(QStringLiteral(":02:MN?"), reply);
    EXPECT_EQ(reply, QStringLiteral(":02:RC-1SP4T-A18"));
    // The commands are printed as they arrive.
    while (!out.contains(":02:MN?") && sim.waitForReadyRead(5000))
        out += sim.readAllStandardOutput();
    EXPECT_TRUE(out.contains("HTTP   :MN?")) << out.toStdString();
    EXPECT_TRUE(out.contains("Telnet :02:MN?")) << out.toStdString();

    ::kill(pid_t(sim.processId()), SIGINT);
    ASSERT_TRUE(sim.waitForFinished(10000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
}

TEST(Switchsim, RefusesBadOptionsAndAPortInUse)
{
    const int taken = SimTcpServer::unusedPort();
    const struct
    {
        QStringList arguments;
        int exitCode;
        const char *message;
    } cases[] = {
        {{QStringLiteral("--http-port"), QStringLiteral("65536")}, 2, "--http-port wants a port"},
        {{QStringLiteral("--ssh-port"), QStringLiteral("x")}, 2, "--ssh-port wants a port"},
        {{QStringLiteral("--slaves"), QStringLiteral("100")}, 2, "--slaves wants a number"},
        {{QStringLiteral("stray")}, 2, "unexpected argument stray"},
        {{QStringLiteral("--http-port"), QString::number(taken)}, 1, "cannot listen for HTTP"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        QProcess sim;
        QStringList arguments = {QStringLiteral("--http-port"), QStringLiteral("0"), QStringLiteral("--telnet-port"),
                                 QStringLiteral("0"), QStringLiteral("--ssh-port"), QStringLiteral("0")};
        arguments += c.arguments; // a later option wins
        sim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/switchsim"), arguments);
        ASSERT_TRUE(sim.waitForFinished(10000));
        EXPECT_EQ(sim.exitCode(), c.exitCode);
        EXPECT_TRUE(sim.readAllStandardError().contains(c.message));
    }
}
