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

#include "sim/SimConsole.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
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
        ETR_Switch link{dialogs, ExitRecorder::end};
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
                      QStringLiteral("0"), QStringLiteral("--ssh-port"), QStringLiteral("0"),
                      QStringLiteral("--host-key"), QString()});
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
    ETR_Switch link{dialogs, ExitRecorder::end};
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
                                 QStringLiteral("0"), QStringLiteral("--ssh-port"), QStringLiteral("0"),
                                 QStringLiteral("--host-key"), QString()};
        arguments += c.arguments; // a later option wins
        sim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/switchsim"), arguments);
        ASSERT_TRUE(sim.waitForFinished(10000));
        EXPECT_EQ(sim.exitCode(), c.exitCode);
        EXPECT_TRUE(sim.readAllStandardError().contains(c.message));
    }
}

namespace {
// switchsim started with `arguments` (its ports free ones), its start-up
// lines read up to "Ctrl+C ends." into `out`.
bool startSwitchsim(QProcess &sim, const QStringList &arguments, QByteArray &out)
{
    sim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/switchsim"),
              QStringList{QStringLiteral("--http-port"), QStringLiteral("0"), QStringLiteral("--telnet-port"),
                          QStringLiteral("0"), QStringLiteral("--ssh-port"), QStringLiteral("0")} +
                  arguments);
    if (!sim.waitForStarted(5000))
        return false;
    while (!out.contains("Ctrl+C") && sim.waitForReadyRead(10000))
        out += sim.readAllStandardOutput();
    return out.contains("Ctrl+C");
}

void endSwitchsim(QProcess &sim)
{
    ::kill(pid_t(sim.processId()), SIGINT);
    EXPECT_TRUE(sim.waitForFinished(10000));
    EXPECT_EQ(sim.exitCode(), 0);
}

mode_t modeOf(const QString &path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : mode_t(-1);
}

// switchsim keeps its SSH host key in a file between starts, so a program
// that trusted the unit once reaches it again after switchsim is started
// anew, without the key being refused as changed.
TEST(Switchsim, KeepsItsHostKeyBetweenStartsSoATrustedUnitStaysTrusted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString keyFile = dir.filePath(QStringLiteral("switchsim/ssh_host_ed25519_key"));
    SshClient::setKnownHostsPath(dir.filePath(QStringLiteral("known_hosts")));
    ScriptedDialogs dialogs;
    ExitRecorder exits;
    const QRegularExpression sshLine(QStringLiteral("SSH +127\\.0\\.0\\.1:(\\d+), .* host key (SHA256:\\S+)"));
    // The second start on the port of the first: a unit's key is kept for
    // its address and port.
    QString port = QStringLiteral("0");
    QString fingerprints[2];
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start + 1);
        QProcess sim;
        QByteArray out;
        ASSERT_TRUE(startSwitchsim(sim, {QStringLiteral("--host-key"), keyFile, QStringLiteral("--ssh-port"), port}, out))
            << out.toStdString() << sim.readAllStandardError().toStdString();
        const auto m = sshLine.match(QString::fromLatin1(out));
        ASSERT_TRUE(m.hasMatch()) << out.toStdString();
        fingerprints[start] = m.captured(2);
        port = m.captured(1);
        EXPECT_TRUE(out.contains(QFile::encodeName(keyFile))) << out.toStdString();
        EXPECT_EQ(modeOf(keyFile), 0600u);
        EXPECT_EQ(modeOf(QFileInfo(keyFile).absolutePath()), 0700u);

        ETR_Switch link{dialogs, ExitRecorder::end};
        link.DeviceIPAddress = QStringLiteral("127.0.0.1");
        link.DeviceSSHPort = m.captured(1).toInt();
        link.DeviceSSH_User = QStringLiteral("ssh_user");
        link.DeviceSSH_PWD = QStringLiteral("abc");
        link.PreferedProtocol = EthProtocols::Ssh;
        useTestLimits(link.limits());
        dialogs.answer(Dialogs::Answer::Yes); // the first start: the user trusts the key shown
        QString reply;
        link.Send_SCPI(QStringLiteral(":MN?"), reply);
        EXPECT_EQ(reply, SimModule{}.modelName);
        link.CloseSSH();
        endSwitchsim(sim);
    }
    EXPECT_EQ(fingerprints[0], fingerprints[1]);
    // One question, at the first start; nothing refused at the second.
    EXPECT_EQ(dialogs.boxes.size(), 1u) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(exits.count(), 0);
    SshClient::setKnownHostsPath(QString());
}

// A key file that others may read, or that holds no key, is refused: the
// unit starts with no key it cannot keep.
TEST(Switchsim, RefusesAHostKeyFileOthersMayReadOrThatHoldsNoKey)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString keyFile = dir.filePath(QStringLiteral("key"));
    QProcess first;
    QByteArray out;
    ASSERT_TRUE(startSwitchsim(first, {QStringLiteral("--host-key"), keyFile}, out)) << out.toStdString();
    endSwitchsim(first);
    const struct
    {
        QFileDevice::Permissions permissions;
        QByteArray contents; // empty: the key as written
        const char *message;
    } cases[] = {
        {QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther, {},
         "others may read or write it"},
        {QFileDevice::ReadOwner | QFileDevice::WriteOwner, "not a key\n", "not a private key"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        if (!c.contents.isEmpty()) {
            QFile f(keyFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.contents);
        }
        ASSERT_TRUE(QFile::setPermissions(keyFile, c.permissions));
        QProcess sim;
        QByteArray ignored;
        EXPECT_FALSE(startSwitchsim(sim, {QStringLiteral("--host-key"), keyFile}, ignored));
        ASSERT_TRUE(sim.state() == QProcess::NotRunning || sim.waitForFinished(10000));
        EXPECT_EQ(sim.exitCode(), 1);
        EXPECT_TRUE(sim.readAllStandardError().contains(c.message));
    }
}

// The trace shows every command: a report without text by its opcode and
// its bytes, a text command as its text.
TEST(SimConsole, ShowsAReportWithoutTextByItsOpcodeAndBytes)
{
    QByteArray report(65, '\0');
    report[1] = char(99);
    report[2] = char(0x0a);
    report[4] = char(0xff);
    SimRecord bytes{SimTransport::Hid, QString(), report};
    bytes.atNs = 1234567;
    EXPECT_EQ(SimConsole::line(bytes, false), QByteArray("op 99: 63 0a 00 ff"));
    EXPECT_EQ(SimConsole::line(bytes, true), QByteArray("USB    op 99: 63 0a 00 ff"));
    EXPECT_EQ(SimConsole::line(bytes, false, true), QByteArray("1.235 op 99 63 0a 00 ff"));
    QByteArray bare(65, '\0');
    bare[1] = char(3);
    EXPECT_EQ(SimConsole::line({SimTransport::Hid, QString(), bare}, false), QByteArray("op 3: 03"));

    QByteArray textReport(65, '\0');
    textReport[1] = char(1);
    const SimRecord text{SimTransport::Hid, QStringLiteral(":MN?\x1b"), textReport};
    EXPECT_EQ(SimConsole::line(text, false), QByteArray(":MN??"));
    EXPECT_EQ(SimConsole::line({SimTransport::Telnet, QStringLiteral(":SN?"), "PWD=;:SN?"}, true),
              QByteArray("Telnet :SN?"));
}

// The USB simulator's help needs no display.
TEST(SwitchcontrolUsbsim, PrintsItsHelpWithoutADisplay)
{
    QProcess sim;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    sim.setProcessEnvironment(env);
    sim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/switchcontrol_usbsim"), {QStringLiteral("--help")});
    ASSERT_TRUE(sim.waitForFinished(20000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0) << sim.readAllStandardError().toStdString();
    const QByteArray out = sim.readAllStandardOutput();
    EXPECT_TRUE(out.contains("--slaves")) << out.toStdString();
    EXPECT_TRUE(out.contains("opcode and its bytes in hex")) << out.toStdString();
}
} // namespace
