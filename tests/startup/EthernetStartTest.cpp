#include "support/gui/FrontTestSupport.h"

#include "devicelink/ETR_Switch.h"
#include "platform/EventPump.h"
#include "platform/SshClient.h"
#include "sim/SimHttpServer.h"
#include "sim/SimSshServer.h"
#include "sim/SimTelnetServer.h"
#include "sim/SimUnit.h"
#include "support/EthernetTestLimits.h"
#include "support/gui/PlatformInput.h"
#include "model/LinkModes.h"

#include <QLineEdit>
#include <QWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

namespace {

enum class Proto { Http, Telnet, Ssh };

// The start window against the simulated unit's HTTP, Telnet and SSH fronts.
class EthernetStartTest : public FrontTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start(SimRig::Ethernet));
        useTestLimits(App::ETR_Main().limits());
        unit.addTextHandler([s = scripted](SimUnit &, int, const QString &c) -> std::optional<QString> {
            auto it = s->find(c);
            if (it == s->end() || it->second.isEmpty())
                return std::nullopt;
            return it->second.size() > 1 ? it->second.takeFirst() : it->second.first();
        });
        unit.master().modelName = QStringLiteral("USB-1SP8T-71H");
        unit.master().serialNumber = QStringLiteral("11605280042");
        f = showStartForm();
    }
    void TearDown() override { EventPump::setHook(nullptr); }

    QLineEdit *box(const char *name) { return child<QLineEdit>(f, name); }
    // Fills the Ethernet column for the unit's fronts.
    void fill(Proto p, const QString &password = QString())
    {
        box("Text5")->setText(QStringLiteral("127.0.0.1"));
        box("Text2")->setText(http.portText());
        box("Text1")->setText(telnet.portText());
        box("Text3")->setText(ssh.portText());
        box("Text4")->setText(unit.network.sshLoginName);
        box("Text6")->setText(password);
        const char *option = p == Proto::Http ? "Option1_0" : p == Proto::Telnet ? "Option1_1" : "Option1_2";
        child<QRadioButton>(f, option)->setChecked(true);
    }
    // The unit answers `command` with the replies given, in turn (the last one for good).
    void answers(const QString &command, QStringList replies)
    {
        auto l = unit.lock();
        (*scripted)[command] = std::move(replies);
    }
    std::vector<QString> sent(SimTransport t) const { return unit.texts(t); }
    bool quiet() const
    {
        auto l = unit.lock();
        return unit.log.empty() && http.connections() == 0 && telnet.connections() == 0 && ssh.connections() == 0;
    }
    const WindowOpenings::Opening *opened() const { return requests().size() > 1 ? &requests().back() : nullptr; }

    std::shared_ptr<std::map<QString, QStringList>> scripted = std::make_shared<std::map<QString, QStringList>>();
    SimUnit &unit = rig.unit;
    SimHttpServer &http = rig.http();
    SimTelnetServer &telnet = rig.telnet();
    SimSshServer &ssh = rig.ssh();
    StartForm *f = nullptr;
    const std::vector<QString> identity{":SN?", ":MN?", ":MN?"};
};

TEST_F(EthernetStartTest, OverHttpReadsSerialThenModelTwiceAndOpensTheWindow)
{
    fill(Proto::Http, QStringLiteral("abc"));
    click(f, "Command2");
    EXPECT_EQ(sent(SimTransport::Http), identity);
    {
        auto l = unit.lock();
        ASSERT_EQ(unit.log.size(), 3u);
        EXPECT_TRUE(unit.log[0].bytes == "GET /PWD=abc;:SN? HTTP/1.1"); // the password stays out of the output
    }
    EXPECT_TRUE(sent(SimTransport::Telnet).empty());
    ASSERT_NE(opened(), nullptr);
    EXPECT_EQ(opened()->kind, WindowKind::Form2);
    const AppState &s = opened()->state;
    EXPECT_EQ(s.TransportMode, TransportModes::Ethernet);
    EXPECT_EQ(s.DemoMode, 0);
    EXPECT_EQ(s.EthProtocol, EthProtocols::Http);
    EXPECT_EQ(s.EthConnected, -1);
    EXPECT_EQ(s.SwitchDemo, 0);
    EXPECT_EQ(s.DeviceSN, QStringLiteral("11605280042"));
    EXPECT_EQ(s.MasterSN, QStringLiteral("11605280042"));
    EXPECT_EQ(s.EthIP, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(f->SN, QStringLiteral("11605280042"));
    EXPECT_EQ(f->MN, QStringLiteral("USB-1SP8T-71H"));
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(dialogs.boxes.empty());
    // The properties stay in the shared object for every later exchange.
    EXPECT_EQ(App::ETR_Main().DevicePWD, QStringLiteral("PWD=abc;"));
    EXPECT_EQ(App::ETR_Main().DeviceHttpPort, http.portText());
}

TEST_F(EthernetStartTest, OverTelnetASecondClickInTheWaitStartsNothing)
{
    unit.master().modelName = QStringLiteral("K2V-1SP4T-71H");
    fill(Proto::Telnet);
    ASSERT_TRUE(waitFor([&] { return f->windowHandle() && f->windowHandle()->isExposed(); }));
    // Every time the exchange lets events run, the user clicks "Ethernet" and "USB" again.
    int pumps = 0;
    EventPump::setHook([&] {
        ++pumps;
        PlatformInput::click(child<QPushButton>(f, "Command2"));
        PlatformInput::click(child<QPushButton>(f, "Command3"));
        EventPump::pumpHeld();
    });
    click(f, "Command2");
    EventPump::setHook(nullptr);
    EXPECT_GT(pumps, 0);
    PlatformInput::flush(100);
    EXPECT_EQ(sent(SimTransport::Telnet), identity);
    EXPECT_TRUE(sent(SimTransport::Http).empty());
    ASSERT_EQ(requests().size(), 2u); // one control window only
    EXPECT_EQ(requests()[1].kind, WindowKind::TestForm_1to4);
    EXPECT_EQ(requests()[1].state.EthProtocol, EthProtocols::Telnet);
    for (const char *b : {"Command2", "Command3", "Command4", "Command5"})
        EXPECT_TRUE(child<QPushButton>(f, b)->isEnabled()) << b;

    // The end of the program closes the Telnet connection.
    EXPECT_TRUE(App::ETR_Main().TelNetIsOpen);
    App::endProgram();
    EXPECT_FALSE(App::ETR_Main().TelNetIsOpen);
    EXPECT_EQ(exits.count(), 1);
}

TEST_F(EthernetStartTest, OverSshAfterTheUnitsKeyIsAccepted)
{
    unit.master().modelName = QStringLiteral("K2V-1SP2T-71VH");
    fill(Proto::Ssh, QStringLiteral("  ") + unit.network.password + QStringLiteral(" "));
    dialogs.answer(Dialogs::Answer::Yes); // the unknown host key
    click(f, "Command2");
    EXPECT_EQ(sent(SimTransport::Ssh), identity);
    ASSERT_NE(opened(), nullptr);
    EXPECT_EQ(opened()->kind, WindowKind::TestForm_1to2);
    EXPECT_EQ(opened()->state.EthProtocol, EthProtocols::Ssh);
    EXPECT_EQ(App::ETR_Main().DeviceSSH_PWD, unit.network.password);
    EXPECT_EQ(App::ETR_Main().DeviceSSHPort, ssh.port());
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

// The unit ends its SSH session after every answer, with a server's
// complaint on stderr (OpenSSH's for a login without a home): each identity
// read goes on a new session and is answered, and the unit is found.
TEST_F(EthernetStartTest, OverSshAUnitThatEndsItsSessionAfterEveryAnswerIsFound_Deviation)
{
    unit.master().modelName = QStringLiteral("K2V-1SP2T-71VH");
    {
        auto l = unit.lock();
        unit.knobs.dropAfterLines = 1;
        unit.knobs.sshStderr = QStringLiteral("Could not chdir to home directory /nonexistent: No such file or directory\r\n");
    }
    App::ETR_Main().limits().sshTimeoutMs = 5000;
    fill(Proto::Ssh, unit.network.password);
    dialogs.answer(Dialogs::Answer::Yes); // the unknown host key
    const auto t0 = std::chrono::steady_clock::now();
    click(f, "Command2");
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms, 3000); // no reply wait runs out
    EXPECT_EQ(sent(SimTransport::Ssh), identity);
    EXPECT_EQ(ssh.connections(), 3);
    ASSERT_NE(opened(), nullptr);
    EXPECT_EQ(opened()->kind, WindowKind::TestForm_1to2);
    EXPECT_EQ(f->SN, QStringLiteral("11605280042"));
    EXPECT_EQ(f->MN, QStringLiteral("K2V-1SP2T-71VH"));
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

// The user says no to the unit's key: one box tells that the key was not
// accepted (not that the port or the password is wrong), then no unit.
TEST_F(EthernetStartTest, OverSshADeclinedKeyIsToldOnceThenDeviceNotFound_Deviation)
{
    fill(Proto::Ssh, unit.network.password);
    dialogs.answer(Dialogs::Answer::No);
    click(f, "Command2");
    const QStringList texts = dialogs.texts();
    ASSERT_EQ(texts.size(), 3) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts[0].contains(ssh.fingerprint()));
    EXPECT_TRUE(texts[1].contains(QLatin1String("was not accepted"))) << texts[1].toStdString();
    EXPECT_EQ(texts[2], QStringLiteral("Device is not found!"));
    EXPECT_EQ(ssh.loginAttempts(), 0);
    EXPECT_EQ(opened(), nullptr);
    EXPECT_TRUE(f->isVisible());
}

// A server that takes the login but whose session never answers (a plain
// shell): the start ends within the waits of its first query, in the SSH
// failure and "Device is not found!".
TEST_F(EthernetStartTest, OverSshASessionThatNeverAnswersIsNoUnitWithinOneQuerysWaits_Deviation)
{
    {
        auto l = unit.lock();
        unit.knobs.sshGreets = false;
        unit.knobs.silent = true;
    }
    App::ETR_Main().limits().sshTimeoutMs = 400;
    fill(Proto::Ssh, unit.network.password);
    dialogs.answer(Dialogs::Answer::Yes); // the unknown host key
    const auto t0 = std::chrono::steady_clock::now();
    click(f, "Command2");
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms, 2 * 400 + 1500);
    const QStringList texts = dialogs.texts();
    ASSERT_EQ(texts.size(), 3) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts[1].startsWith(QLatin1String("SSH connection is failed !"))) << texts[1].toStdString();
    EXPECT_EQ(texts[2], QStringLiteral("Device is not found!"));
    EXPECT_EQ(ssh.connections(), 1);
    EXPECT_EQ(opened(), nullptr);
    EXPECT_EQ(state().EthConnected, 0);
}

// A web server's error page (an HTML document at a status other than 200:
// not found, a redirect, a refusal, a server error) is no unit, whatever it
// names in its text: the start's identity reads judge it.
TEST_F(EthernetStartTest, OverHttpAnErrorPageIsNoUnit_Deviation)
{
    for (int status : {404, 302, 401, 500}) {
        SCOPED_TRACE(status);
        freshRun();
        dialogs.boxes.clear();
        unit.clearLog();
        f = showStartForm();
        {
            auto l = unit.lock();
            unit.knobs.httpStatus = status;
        }
        answers(QStringLiteral(":SN?"), {"<html><head><title>Error</title></head><body>USB-1SP8T-71H</body></html>"});
        answers(QStringLiteral(":MN?"), {"<html><head><title>Error</title></head><body>USB-1SP8T-71H</body></html>"});
        fill(Proto::Http);
        click(f, "Command2");
        EXPECT_EQ(dialogs.texts(), QStringList{"Device is not found!"});
        EXPECT_EQ(opened(), nullptr);
        EXPECT_EQ(state().EthConnected, 0);
        EXPECT_EQ(sent(SimTransport::Http), std::vector<QString>(4, QStringLiteral(":SN?")));
    }
}

// The unit's own words decide, whatever the status: its password refusal is
// told as one at 200, 401, 403 and 404, and a unit that answers its identity
// reads with another status and its plain replies is a unit. (A web server's
// error page stays no unit: above.)
TEST_F(EthernetStartTest, OverHttpTheUnitsOwnReplyDecidesWhateverTheStatus)
{
    const struct
    {
        int status;
        const char *serial;
        const char *message; // nullptr: the main window opens
    } rows[] = {
        {200, "Incorrect Password", "Incorrect Password!"},
        {401, "Incorrect Password", "Incorrect Password!"},
        {403, "Incorrect Password", "Incorrect Password!"},
        {404, "Incorrect Password", "Incorrect Password!"},
        {404, "11605280042", nullptr},
        {500, "11605280042", nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.status) + " " + row.serial);
        freshRun();
        dialogs.boxes.clear();
        unit.clearLog();
        f = showStartForm();
        {
            auto l = unit.lock();
            unit.knobs.httpStatus = row.status;
        }
        answers(QStringLiteral(":SN?"), {QString::fromLatin1(row.serial)});
        fill(Proto::Http);
        click(f, "Command2");
        if (row.message) {
            EXPECT_EQ(dialogs.texts(), QStringList{QString::fromLatin1(row.message)});
            EXPECT_EQ(opened(), nullptr);
            EXPECT_EQ(sent(SimTransport::Http), std::vector<QString>{":SN?"});
        } else {
            EXPECT_TRUE(dialogs.boxes.empty());
            ASSERT_NE(opened(), nullptr);
            EXPECT_EQ(state().DeviceSN, QStringLiteral("11605280042"));
            EXPECT_EQ(sent(SimTransport::Http), (std::vector<QString>{":SN?", ":MN?", ":MN?"}));
        }
    }
}

TEST_F(EthernetStartTest, ASerialReplyOfMinusOneIsAskedForOnceMore)
{
    answers(QStringLiteral(":SN?"), {"-1", "11605280042"});
    fill(Proto::Http);
    click(f, "Command2");
    EXPECT_EQ(sent(SimTransport::Http), (std::vector<QString>{":SN?", ":SN?", ":MN?", ":MN?"}));
    ASSERT_NE(opened(), nullptr);

    freshRun();
    unit.clearLog();
    f = showStartForm();
    answers(QStringLiteral(":SN?"), {"-1"});
    fill(Proto::Http);
    click(f, "Command2");
    EXPECT_EQ(sent(SimTransport::Http), (std::vector<QString>{":SN?", ":SN?"}));
    EXPECT_EQ(dialogs.texts(), QStringList{"Device is not found!"});
    EXPECT_EQ(opened(), nullptr);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(EthernetStartTest, TheSerialReplyDecidesBeforeTheModelIsAskedFor)
{
    struct Case
    {
        QStringList replies; // to ":SN?", in turn
        int requests;        // ":SN?" sent
        const char *message;
    } cases[] = {
        // An empty reply is no unit, and is not asked for again.
        {{""}, 1, "Device is not found!"},
        // "Incorrect Password" anywhere in the reply.
        {{"Error: Incorrect Password, try again"}, 1, "Incorrect Password!"},
        {{"-1", "Incorrect Password"}, 2, "Incorrect Password!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        freshRun();
        dialogs.boxes.clear();
        unit.clearLog();
        f = showStartForm();
        answers(QStringLiteral(":SN?"), c.replies);
        fill(Proto::Http);
        click(f, "Command2");
        EXPECT_EQ(sent(SimTransport::Http), std::vector<QString>(size_t(c.requests), QStringLiteral(":SN?")));
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(opened(), nullptr);
        EXPECT_EQ(state().EthConnected, 0);
        EXPECT_TRUE(f->isVisible());
    }
}

TEST_F(EthernetStartTest, AWrongPasswordIsRefused)
{
    unit.network.passwordRequired = true;
    fill(Proto::Telnet, QStringLiteral("wrong"));
    click(f, "Command2");
    EXPECT_EQ(dialogs.texts(), QStringList{"Incorrect Password!"});
    EXPECT_EQ(sent(SimTransport::Telnet), std::vector<QString>{":SN?"});
    EXPECT_EQ(opened(), nullptr);
    EXPECT_EQ(state().EthConnected, 0);
    EXPECT_EQ(state().TransportMode, TransportModes::Ethernet);
}

TEST_F(EthernetStartTest, NoUnitOrTheLinksFailureTextsAreDeviceNotFound)
{
    // Nothing listens on the HTTP port.
    fill(Proto::Http);
    box("Text2")->setText(QString::number(SimTcpServer::unusedPort()));
    click(f, "Command2");
    EXPECT_EQ(dialogs.texts(), QStringList{"Device is not found!"});
    EXPECT_EQ(opened(), nullptr);

    // Only an empty model-name reply means no unit.
    freshRun();
    dialogs.boxes.clear();
    f = showStartForm();
    answers(QStringLiteral(":MN?"), {QString()});
    fill(Proto::Http);
    click(f, "Command2");
    EXPECT_EQ(dialogs.texts(), QStringList{"Device is not found!"});
    EXPECT_EQ(opened(), nullptr);
    EXPECT_EQ(state().EthConnected, 0);
    EXPECT_EQ(state().DeviceSN, QString());
}

TEST_F(EthernetStartTest, AModelReplyOfTheLinksFailureTextsGoesOnToTheMainWindow)
{
    for (const char *model : {"-1", "ERROR"}) {
        SCOPED_TRACE(model);
        freshRun();
        dialogs.boxes.clear();
        f = showStartForm();
        answers(QStringLiteral(":MN?"), {QString::fromLatin1(model)});
        fill(Proto::Http);
        click(f, "Command2");
        EXPECT_TRUE(dialogs.texts().isEmpty());
        ASSERT_NE(opened(), nullptr);
        EXPECT_EQ(opened()->kind, WindowKind::Form2);
        EXPECT_EQ(state().EthConnected, -1);
    }
}

TEST_F(EthernetStartTest, TheAddressAndPortChecksSendNothing)
{
    struct Case
    {
        Proto proto;
        const char *address, *http, *telnet, *ssh, *password, *message;
    } cases[] = {
        {Proto::Telnet, "1", "80", "23", "22", "", "Illegal IP Address"},
        {Proto::Telnet, "", "80", "23", "22", "", "Illegal IP Address"},
        {Proto::Telnet, "127.0.0.1", "80", "0", "22", "", "Illegal Telnet Port"},
        {Proto::Telnet, "127.0.0.1", "80", "65536", "22", "", "Illegal Telnet Port"},
        {Proto::Telnet, "127.0.0.1", "80", "abc", "22", "", "Illegal Telnet Port"},
        {Proto::Ssh, "127.0.0.1", "80", "23", "0", "pw", "Illegal SSH Port"},
        {Proto::Ssh, "127.0.0.1", "80", "23", "70000", "pw", "Illegal SSH Port"},
        {Proto::Http, "127.0.0.1", "65536", "23", "22", "", "Illegal Http Port"},
        {Proto::Http, "127.0.0.1", "-1", "23", "22", "", "Illegal Http Port"},
        {Proto::Ssh, "127.0.0.1", "80", "23", "22", "", "SSH protocol, required password!, please enter a valid password."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        freshRun();
        dialogs.boxes.clear();
        f = showStartForm();
        fill(c.proto, QString::fromLatin1(c.password));
        box("Text5")->setText(QString::fromLatin1(c.address));
        box("Text2")->setText(QString::fromLatin1(c.http));
        box("Text1")->setText(QString::fromLatin1(c.telnet));
        box("Text3")->setText(QString::fromLatin1(c.ssh));
        click(f, "Command2");
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromLatin1(c.message)});
        ASSERT_FALSE(dialogs.boxes.empty()) << c.message;
        EXPECT_EQ(dialogs.boxes.back().icon, Dialogs::Icon::None);
        EXPECT_EQ(state().TransportMode, TransportModes::Ethernet);
        EXPECT_EQ(state().DemoMode, 0);
        EXPECT_EQ(state().EthConnected, 0);
        EXPECT_EQ(opened(), nullptr);
        EXPECT_TRUE(f->isVisible());
    }
    settle(20);
    EXPECT_TRUE(quiet());
    // The refused SSH start already holds its protocol and properties.
    EXPECT_EQ(state().EthProtocol, EthProtocols::Ssh);
    EXPECT_EQ(App::ETR_Main().DeviceIPAddress, QStringLiteral("127.0.0.1"));
}

TEST_F(EthernetStartTest, OnlyTheChosenProtocolsPortIsCheckedTheOthersAsTheyStand)
{
    fill(Proto::Telnet);
    box("Text2")->setText(QStringLiteral("0"));
    box("Text3")->setText(QStringLiteral("abc"));
    click(f, "Command2");
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(sent(SimTransport::Telnet), identity);
    EXPECT_EQ(state().EthHttpPort, QStringLiteral("0"));
    EXPECT_EQ(state().EthSshPort, QStringLiteral("abc"));
    EXPECT_EQ(App::ETR_Main().DeviceHttpPort, QStringLiteral("0"));
    ASSERT_NE(opened(), nullptr);
}

TEST_F(EthernetStartTest, PortsAreDefaultedAndKeptAsCheckedDecimalText)
{
    fill(Proto::Telnet);
    box("Text1")->setText(QString());
    box("Text2")->setText(http.portText());
    box("Text3")->setText(QStringLiteral("22x"));
    // Telnet's default port has no listener here: the start falls back to HTTP.
    click(f, "Command2");
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("23"));
    EXPECT_EQ(state().EthTelnetPort, QStringLiteral("23"));
    EXPECT_EQ(state().EthHttpPort, http.portText());
    EXPECT_EQ(state().EthSshPort, QStringLiteral("22x")); // not used by this start, kept as typed
    EXPECT_EQ(App::ETR_Main().DeviceHttpPort, http.portText());
    EXPECT_EQ(sent(SimTransport::Http), identity);
    ASSERT_NE(opened(), nullptr);
}

TEST_F(EthernetStartTest, AnAddressWithAPortGoesToTheHttpPortBox)
{
    SimUnit other;
    SimHttpServer on8080{other};
    on8080.setPort(8080);
    ASSERT_TRUE(on8080.start());
    fill(Proto::Http);
    box("Text5")->setText(QStringLiteral("127.0.0.1:9999"));
    box("Text2")->setText(QStringLiteral("8080"));
    click(f, "Command2");
    EXPECT_EQ(other.texts(SimTransport::Http), identity);
    EXPECT_TRUE(sent(SimTransport::Http).empty());
    EXPECT_EQ(state().EthIP, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(App::ETR_Main().DeviceIPAddress, QStringLiteral("127.0.0.1"));
    ASSERT_NE(opened(), nullptr);
}

TEST_F(EthernetStartTest, ARefusedStartThenUsbKeepsWhatItSet)
{
    fill(Proto::Ssh);
    box("Text3")->setText(QStringLiteral("0"));
    click(f, "Command2");
    dialogs.answer(Dialogs::Answer::Ok);
    click(f, "Command3");
    EXPECT_EQ(state().TransportMode, TransportModes::Usb);
    EXPECT_EQ(state().DemoMode, 0);
    EXPECT_EQ(state().EthProtocol, EthProtocols::Ssh);
    EXPECT_EQ(state().EthConnected, 0);
}

} // namespace

namespace {
// A start over Telnet whose connection fails goes on by HTTP, and there as
// a start by HTTP does: a web server's error page is no unit, whatever its
// body holds, and the model is not asked for.
TEST_F(EthernetStartTest, OverTelnetFallingBackToHttpAnErrorPageIsNoUnit)
{
    {
        auto l = unit.lock();
        unit.knobs.httpStatus = 404;
    }
    answers(QStringLiteral(":SN?"), {"<html><head><title>Error</title></head><body>11605280042</body></html>"});
    answers(QStringLiteral(":MN?"), {"<html><head><title>Error</title></head><body>USB-1SP8T-71H</body></html>"});
    fill(Proto::Telnet);
    box("Text1")->setText(QString::number(SimTcpServer::unusedPort())); // nothing listens for Telnet
    click(f, "Command2");
    EXPECT_EQ(dialogs.texts(), QStringList{"Device is not found!"});
    EXPECT_EQ(opened(), nullptr);
    EXPECT_EQ(state().EthConnected, 0);
    EXPECT_TRUE(sent(SimTransport::Telnet).empty());
    const std::vector<QString> overHttp = sent(SimTransport::Http);
    EXPECT_FALSE(overHttp.empty());
    EXPECT_EQ(std::count(overHttp.begin(), overHttp.end(), QStringLiteral(":MN?")), 0);
}
} // namespace
