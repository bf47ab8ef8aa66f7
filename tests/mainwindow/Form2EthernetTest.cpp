#include "Form2TestSupport.h"

#include "devicelink/ETR_Switch2.h"
#include "platform/SshClient.h"
#include "sim/SimHttpServer.h"
#include "sim/SimSshServer.h"
#include "sim/SimTelnetServer.h"
#include "support/EthernetTestLimits.h"
#include "model/LinkModes.h"
#include "support/gui/DrawnPalettes.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <chrono>
#include <optional>
#include <thread>

namespace {

// The main window over Ethernet, as the start window leaves it after an Ethernet start.
class Form2EthernetTest : public Form2NetTest
{
protected:
    void SetUp() override
    {
        Form2NetTest::SetUp();
        chain = std::make_unique<SimChain>(unit, QStringList{QStringLiteral("NXS-2SP2T-E591"), QStringLiteral("USB-1SP8T-517H")});
        unit.unitAddress = 12;
        useTestLimits(App::ETR_Main().limits());
        useTestLimits(App::ETR_Poll().limits());
    }
    QStringList sent(SimTransport t) const
    {
        QStringList out;
        for (const QString &s : unit.texts(t))
            out << s;
        return out;
    }
    // Clicks a position button of the chain's SP8T module (listed second and
    // selected): the unit receives the setting over `t` and the label shows it.
    void clickPortOfSecondModule(int port, SimTransport t)
    {
        unit.clearLog();
        click(QStringLiteral("Command14_%1").arg(port));
        EXPECT_TRUE(sent(t).contains(QStringLiteral(":01:SP8T:State:%1").arg(port)));
        EXPECT_EQ(text("Label25"), QStringLiteral("COM -> %1").arg(port));
        tick();
    }
    // Aims the window at the unit's SSH front with its login; the unit's key,
    // seen for the first time, is taken.
    void sshMode(const SimSshServer &ssh)
    {
        ethernetMode(EthProtocols::Ssh);
        ETR_Switch &e = App::ETR_Main();
        e.DeviceSSH_User = unit.network.sshLoginName;
        e.DeviceSSH_PWD = unit.network.password;
        e.DeviceSSHPort = ssh.port();
        dialogs.answer(Dialogs::Answer::Yes);
    }
};

TEST_F(Form2EthernetTest, OverHttpEnumeratesAndShowsTheTransport)
{
    ethernetMode(EthProtocols::Http);
    ASSERT_TRUE(open());
    EXPECT_EQ(text("Label88"), QStringLiteral(" Ethernet Control - HTTP - 127.0.0.1:") + http.portText() + " ");
    EXPECT_EQ(background(label("Label88")), bgr(0x00C000));
    EXPECT_EQ(child<QLineEdit>(form, "AddressTextbox")->text(), QStringLiteral("12"));
    const QStringList http = sent(SimTransport::Http);
    ASSERT_GE(http.size(), 11);
    EXPECT_EQ(http.mid(0, 9), (QStringList{"ADD?", ":mn?", ":sn?", ":ASSIGNADDRESSES", ":NumberOfSlaves?", ":00:MN?",
                                           ":00:SN?", ":01:MN?", ":01:SN?"}));
    EXPECT_EQ(lines(), (QStringList{"  00    NXS-2SP2T-E591    11605280000", "  01    USB-1SP8T-517H    11605280001"}));
    EXPECT_TRUE(sent(SimTransport::Hid).empty());
    // A master whose model name begins with "N" offers its network settings.
    EXPECT_TRUE(button("Ethernet_Command")->isVisibleTo(form));
    // A click goes the same way.
    unit.clearLog();
    select(1);
    click("Command14_3");
    EXPECT_EQ(sent(SimTransport::Http).mid(4), (QStringList{":01:SP8T:State:3", ":01:SP8T:State?"}));
    EXPECT_EQ(text("Label25"), QStringLiteral("COM -> 3"));
}

// A unit may answer with a status other than 200 and its usual body: outside
// the start's identity reads the body is the reply, so a panel click's set
// and the address "Set" each go out once, and the program goes on.
TEST_F(Form2EthernetTest, OverHttpTheBodyIsTheReplyWhateverTheStatus)
{
    ethernetMode(EthProtocols::Http);
    ASSERT_TRUE(open());
    select(1);
    int address = 40;
    for (int status : {200, 404, 302, 401, 500}) {
        SCOPED_TRACE(status);
        {
            auto l = unit.lock();
            unit.knobs.httpStatus = status;
        }
        const int position = address % 2 ? 3 : 2;
        unit.clearLog();
        dialogs.boxes.clear();
        click(QStringLiteral("Command14_%1").arg(position));
        EXPECT_EQ(sent(SimTransport::Http),
                  (QStringList{QStringLiteral(":01:SP8T:State:%1").arg(position), ":01:SP8T:State?"}));
        EXPECT_EQ(text("Label25"), QStringLiteral("COM -> %1").arg(position));

        unit.clearLog();
        child<QLineEdit>(form, "AddressTextbox")->setText(QString::number(++address));
        click("SetAddressButton");
        EXPECT_EQ(sent(SimTransport::Http), QStringList{QStringLiteral("SetADD=%1").arg(address)});
        EXPECT_EQ(unit.unitAddress, address);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Address successfully changed")});
    }
    EXPECT_EQ(exits.count(), 0);
}

TEST_F(Form2EthernetTest, AnUnreachableUnitListsNothingAndTheHeartbeatTurnsRed_Deviation)
{
    ethernetMode(EthProtocols::Http);
    http.stop();
    ASSERT_TRUE(open());
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(text("Label1_6"), QStringLiteral("0"));
    // The link's failure reply is no value: the labels stay empty, "-1" is not shown.
    EXPECT_EQ(text("Label1_2"), QString());
    EXPECT_EQ(text("Label1_4"), QString());
    EXPECT_FALSE(button("Ethernet_Command")->isVisibleTo(form));
    EXPECT_TRUE(dialogs.boxes.empty());
    tick();
    // "-1" is the link's failure, not an answer: red, not green.
    EXPECT_EQ(background(label("Label88")), bgr(0x000000FF));
}

TEST_F(Form2EthernetTest, HeartbeatRedOnTheFailureReplyGreenOnAnAnswer)
{
    ethernetMode(EthProtocols::Http);
    ASSERT_TRUE(open());
    tick();
    EXPECT_EQ(background(label("Label88")), bgr(0x00C000));
    // No whole answer (a body shorter than its length, twice): the link's failure.
    {
        auto l = unit.lock();
        unit.knobs.cutCommands = {QStringLiteral(":Firmware?")};
    }
    tick();
    EXPECT_EQ(background(label("Label88")), bgr(0x000000FF));
    {
        auto l = unit.lock();
        unit.knobs.cutCommands.clear();
    }
    tick();
    EXPECT_EQ(background(label("Label88")), bgr(0x00C000));
}

TEST_F(Form2EthernetTest, TelnetChosenSendsTheHeartbeatByHttpWithThePassword)
{
    ethernetMode(EthProtocols::Telnet, QStringLiteral("abc"));
    ASSERT_TRUE(open());
    EXPECT_EQ(text("Label88"), QStringLiteral(" Ethernet Control - Telnet - 127.0.0.1:") + telnet.portText() + " ");
    EXPECT_TRUE(sent(SimTransport::Telnet).contains(QStringLiteral(":NumberOfSlaves?")));
    unit.clearLog();
    tick();
    tick();
    EXPECT_EQ(sent(SimTransport::Http), (QStringList{":Firmware?", ":Firmware?"}));
    EXPECT_TRUE(sent(SimTransport::Telnet).isEmpty());
    {
        auto l = unit.lock();
        ASSERT_FALSE(unit.log.empty());
        EXPECT_TRUE(unit.log.back().bytes.startsWith("GET /PWD=abc;:Firmware? "));
    }
    EXPECT_EQ(App::ETR_Poll().PreferedProtocol, EthProtocols::Http);
    EXPECT_EQ(App::ETR_Poll().DeviceHttpPort, http.portText());
    EXPECT_EQ(background(label("Label88")), bgr(0x00C000));
}

// Every click over Telnet lights another button and reads the state back; the
// buttons are drawn again each time. What the style keeps of the faces it
// drew stays as it was after the first clicks, however many follow.
TEST_F(Form2EthernetTest, PanelClicksOverTelnetKeepNoNewButtonFaces)
{
    ethernetMode(EthProtocols::Telnet);
    ASSERT_TRUE(open());
    select(1);
    DrawnPalettes drawn;
    auto clicks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            click(QStringLiteral("Command14_%1").arg(2 + i % 2));
            form->grab();
        }
    };
    clicks(4);
    const size_t afterFirst = drawn.count();
    EXPECT_GT(afterFirst, 0u);
    unit.clearLog();
    clicks(40);
    EXPECT_EQ(drawn.count(), afterFirst) << "a palette of its own for every click";
    EXPECT_EQ(sent(SimTransport::Telnet).size(), 80) << "each click set the switch and read it back";
    EXPECT_EQ(text("Label25"), QStringLiteral("COM -> 3"));
    EXPECT_EQ(lit("Command14", 9), std::vector<int>{3});
}

int sshFailures(const ScriptedDialogs &d)
{
    int n = 0;
    for (const auto &b : d.boxes)
        n += b.text.startsWith(QLatin1String("SSH connection is failed !"));
    return n;
}

TEST_F(Form2EthernetTest, AFailingSshOpenIsToldOnceByTheLoadAndItsTicks_Deviation)
{
    // One box for the load, not one for the address and one for each of the four enumeration commands.
    ethernetMode(EthProtocols::Ssh);
    ASSERT_TRUE(open());
    EXPECT_EQ(sshFailures(dialogs), 1);
    EXPECT_EQ(int(dialogs.boxes.size()), 1);
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(sshFailures(dialogs), 1);
    EXPECT_EQ(background(label("Label88")), bgr(0x000000FF));
    // "Reconnect" is asked anew: it tells the failure again, once.
    click("Command2");
    EXPECT_EQ(sshFailures(dialogs), 2);
}

TEST_F(Form2EthernetTest, AGoodTickLetsTheNextFailureBeToldAgain_Deviation)
{
    SimSshServer ssh{unit};
    ASSERT_TRUE(ssh.start());
    ethernetMode(EthProtocols::Ssh);
    ETR_Switch &e = App::ETR_Main();
    e.DeviceSSH_User = unit.network.sshLoginName;
    e.DeviceSSH_PWD = unit.network.password;
    ASSERT_TRUE(open());
    ASSERT_EQ(sshFailures(dialogs), 1);
    tick();
    ASSERT_EQ(sshFailures(dialogs), 1);
    // The unit is reached: a good tick.
    e.DeviceSSHPort = ssh.port();
    dialogs.answer(Dialogs::Answer::Yes); // the unit's key, seen for the first time
    tick();
    EXPECT_EQ(background(label("Label88")), bgr(0x00C000));
    // It fails again: told again.
    e.CloseSSH();
    e.DeviceSSHPort = SimTcpServer::unusedPort();
    tick();
    EXPECT_EQ(sshFailures(dialogs), 2);
    EXPECT_EQ(background(label("Label88")), bgr(0x000000FF));
    ssh.stop();
}

// The SSH unit goes away after the load (as after the reset the settings
// window offers) and comes back. The exchange that finds it gone ends the
// session, so that the session is not kept for good; the opening that fails
// is told once by the heartbeat's ticks and once by "Reconnect", and once the
// unit is back a tick is green and "Reconnect" lists the chain.
TEST_F(Form2EthernetTest, AnSshUnitThatWentAwayIsToldOnceAndReachedAgainOnceBack_Deviation)
{
    SimSshServer ssh{unit};
    ASSERT_TRUE(ssh.start());
    sshMode(ssh);
    ASSERT_TRUE(open());
    ASSERT_EQ(lines().size(), 2);
    ASSERT_EQ(sshFailures(dialogs), 0);
    tick();
    ASSERT_EQ(background(label("Label88")), bgr(0x00C000));

    const int port = ssh.port();
    ssh.stop();
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(background(label("Label88")), bgr(0x000000FF));
    EXPECT_EQ(sshFailures(dialogs), 1);
    click("Command2");
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(sshFailures(dialogs), 2);

    ssh.setPort(port);
    ASSERT_TRUE(ssh.start());
    tick();
    EXPECT_EQ(background(label("Label88")), bgr(0x00C000));
    click("Command2");
    EXPECT_EQ(lines(), (QStringList{"  00    NXS-2SP2T-E591    11605280000", "  01    USB-1SP8T-517H    11605280001"}));
    EXPECT_EQ(sshFailures(dialogs), 2);
    ssh.stop();
}

// The unit closes its Telnet session after every five commands (as a unit
// that restarts, or a server that ends idle sessions, does): every click's
// setting reaches it and the label shows the state it holds.
TEST_F(Form2EthernetTest, OverTelnetAUnitThatClosesItsSessionEveryFiveCommandsLosesNoClick_Deviation)
{
    ethernetMode(EthProtocols::Telnet);
    ASSERT_TRUE(open());
    ASSERT_EQ(lines().size(), 2);
    select(1);
    {
        auto l = unit.lock();
        unit.knobs.dropAfterLines = 5;
    }
    for (int i = 0; i < 12; ++i) {
        const int port = 1 + (i * 3) % 8;
        SCOPED_TRACE(port);
        clickPortOfSecondModule(port, SimTransport::Telnet);
        // The window's events run between two clicks: the socket may see the close.
        const auto t0 = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - t0 < std::chrono::milliseconds(30))
            QCoreApplication::processEvents();
    }
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(App::ETR_Main().PreferedProtocol, EthProtocols::Telnet);
}

// The unit ends its SSH session after every N answers, with a server's
// complaint on its stderr as OpenSSH writes for a login without a home: the
// load lists the chain as the unit holds it, every click's setting reaches
// the unit, and the label shows the state the unit holds.
class Form2SshSessionEnds : public Form2EthernetTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(Form2SshSessionEnds, EveryClickReachesTheUnitAndTheChainIsListed_Deviation)
{
    SimSshServer ssh{unit};
    ASSERT_TRUE(ssh.start());
    {
        auto l = unit.lock();
        unit.knobs.dropAfterLines = GetParam();
        unit.knobs.sshStderr = QStringLiteral("Could not chdir to home directory /nonexistent: No such file or directory\r\n");
    }
    sshMode(ssh);
    ASSERT_TRUE(open());
    dialogs.boxes.clear();
    const QStringList load = sent(SimTransport::Ssh);
    for (const char *c : {"ADD?", ":NumberOfSlaves?", ":00:MN?", ":00:SN?", ":01:MN?", ":01:SN?"})
        EXPECT_TRUE(load.contains(QLatin1String(c))) << c;
    EXPECT_EQ(child<QLineEdit>(form, "AddressTextbox")->text(), QStringLiteral("12"));
    EXPECT_EQ(lines(), (QStringList{"  00    NXS-2SP2T-E591    11605280000", "  01    USB-1SP8T-517H    11605280001"}));
    select(1);
    for (int i = 0; i < 8; ++i) {
        const int port = 1 + (i * 3) % 8;
        SCOPED_TRACE(port);
        clickPortOfSecondModule(port, SimTransport::Ssh);
        EXPECT_EQ(background(label("Label88")), bgr(0x00C000));
        if (i % 2 == 0) // between some clicks the end of the session has arrived
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(App::ETR_Main().PreferedProtocol, EthProtocols::Ssh);
    ssh.stop();
}

INSTANTIATE_TEST_SUITE_P(AfterAnswers, Form2SshSessionEnds, ::testing::Values(1, 4));

// The session ends after half of a reply (the end of the session cuts it
// before its line end). Cut every time, a module's model name is never listed
// in part; cut once, the command goes again on a new session, so after every
// click the setting has reached the unit and the label shows the state it holds.
class Form2CutReplies : public Form2EthernetTest, public ::testing::WithParamInterface<int16_t>
{
};

TEST_P(Form2CutReplies, ACutReplyIsNeverShownAndGoesAgainOnANewSession)
{
    std::optional<SimSshServer> ssh;
    if (GetParam() == EthProtocols::Ssh) {
        ssh.emplace(unit);
        ASSERT_TRUE(ssh->start());
        sshMode(*ssh);
    } else {
        ethernetMode(GetParam());
    }
    const SimTransport t = GetParam() == EthProtocols::Ssh ? SimTransport::Ssh : SimTransport::Telnet;
    {
        auto l = unit.lock();
        unit.knobs.cutCommands = {QStringLiteral(":01:MN?")};
    }
    ASSERT_TRUE(open());
    dialogs.boxes.clear();
    const QStringList listed = lines();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0], QStringLiteral("  00    NXS-2SP2T-E591    11605280000"));
    EXPECT_FALSE(listed[1].contains(QLatin1String("USB-"))) << listed[1].toStdString();
    EXPECT_TRUE(listed[1].contains(QLatin1String("11605280001"))) << listed[1].toStdString();
    {
        auto l = unit.lock();
        unit.knobs.cutCommands.clear();
    }
    click("Command2");
    EXPECT_EQ(lines(), (QStringList{"  00    NXS-2SP2T-E591    11605280000", "  01    USB-1SP8T-517H    11605280001"}));
    select(1);
    for (int i = 0; i < 6; ++i) {
        const int port = 1 + (i * 3) % 8;
        SCOPED_TRACE(port);
        {
            auto l = unit.lock();
            unit.knobs.cutReplies = 1; // the click's first reply
        }
        clickPortOfSecondModule(port, t);
    }
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(exits.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Transports, Form2CutReplies, ::testing::Values(EthProtocols::Telnet, EthProtocols::Ssh),
                         [](const auto &info) { return std::string(info.param == EthProtocols::Ssh ? "Ssh" : "Telnet"); });

TEST_F(Form2EthernetTest, TheRawCommandBoxesShowTheLinksFailureReply)
{
    ethernetMode(EthProtocols::Http);
    ASSERT_TRUE(open());
    http.stop();
    click("Command7");
    // A raw-reply tool hides nothing: the link's own failure value is shown as it came.
    EXPECT_EQ(text("LabelRet2"), QStringLiteral("-1"));
}

} // namespace
