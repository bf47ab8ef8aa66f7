#include "EthFixture.h"

#include "devicelink/EthernetChecks.h"

#include "platform/Ansi.h"
#include "model/LinkModes.h"

#include <QFile>

namespace {
// What the three protocols do with one character in a stored password.
struct CharCase
{
    const char *name;
    QString ch;
    bool sent;          // false: refused before anything goes out
    const char *inHttp; // how an HTTP request target carries it
};

const CharCase kChars[] = {
    {"blank", QStringLiteral(" "), true, "%20"},
    {"hash", QStringLiteral("#"), true, "%23"},
    {"percent", QStringLiteral("%"), true, "%25"},
    {"e-acute", QString(QChar(0xE9)), true, "%E9"},
    {"semicolon", QStringLiteral(";"), true, ";"},
    {"CR", QStringLiteral("\r"), false, ""},
    {"LF", QStringLiteral("\n"), false, ""},
    {"NUL", QString(QChar(0)), false, ""},
};

struct ProtocolCase
{
    const char *name;
    int16_t protocol;
    SimTransport transport;
};

const ProtocolCase kProtocols[] = {
    {"HTTP", EthProtocols::Http, SimTransport::Http},
    {"Telnet", EthProtocols::Telnet, SimTransport::Telnet},
    {"SSH", EthProtocols::Ssh, SimTransport::Ssh},
};

class RefusedText : public EthFixture
{
};

// Over Telnet and SSH every character but the control characters goes out as
// its Windows-1252 byte; over HTTP what a request target cannot hold is
// percent-encoded. A control character is refused before anything is sent,
// and the storing member says so (0) without ending the program.
TEST_F(RefusedText, OnlyControlCharactersAreRefusedOverEachProtocol)
{
    for (const ProtocolCase &p : kProtocols) {
        for (const CharCase &c : kChars) {
            SCOPED_TRACE(std::string(p.name) + " " + c.name);
            ETR_Switch l{dialogs, ExitRecorder::end};
            pointAtUnit(l);
            l.PreferedProtocol = p.protocol;
            if (p.protocol == EthProtocols::Ssh) {
                if (!QFile::exists(SshClient::knownHostsPath()))
                    dialogs.answer(Dialogs::Answer::Yes); // keeps the unit's key the first time
                ASSERT_EQ(l.OpenSSH(), 1);
            }
            unit.clearLog();
            const QString password = QStringLiteral("MY") + c.ch + QStringLiteral("PASS");
            const QString command = QStringLiteral(":ETHERNET:Config:PWD:") + password + u';';
            EXPECT_EQ(l.SaveEthernet_PWD(password), c.sent ? 1 : 0);
            if (c.sent) {
                EXPECT_EQ(sent(p.transport), std::vector<QString>{command});
                const QByteArray wire = raw(p.transport).empty() ? QByteArray() : raw(p.transport)[0];
                if (p.protocol == EthProtocols::Http)
                    EXPECT_EQ(wire, "GET /:ETHERNET:Config:PWD:MY" + QByteArray(c.inHttp) + "PASS; HTTP/1.1");
                else
                    EXPECT_EQ(wire, *Ansi::encode(command) + (p.protocol == EthProtocols::Telnet ? "\r\n" : "\n"));
            } else {
                EXPECT_TRUE(unit.log.empty());
                // The query path refuses it the same way, with its failure reply.
                QString reply;
                l.Send_SCPI(QStringLiteral(":SN?") + c.ch, reply);
                EXPECT_EQ(reply, QStringLiteral("-1"));
                EXPECT_EQ(l.Set_Switch(QStringLiteral("A") + c.ch, int16_t(1)), -1);
                EXPECT_TRUE(unit.log.empty());
            }
        }
    }
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(dialogs.unscripted(), 0);
}

// A blank is an ordinary character: a password with one in the prefix reaches
// the unit over Telnet, and a DHCP host name with one is stored as it stands.
TEST_F(RefusedText, BlankInThePasswordPrefixReachesTheUnitOverTelnet)
{
    unit.network.passwordRequired = true;
    unit.network.password = QStringLiteral("MY PASS");
    link.PreferedProtocol = EthProtocols::Telnet;
    link.DevicePWD = QStringLiteral("PWD=MY PASS;");
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, unit.master().serialNumber);
    EXPECT_EQ(link.SaveEthernet_DHCPHostName(QStringLiteral("SW #2")), 1);
    EXPECT_EQ(sent(SimTransport::Telnet).back(), QStringLiteral(":ETHERNET:CONFIG:DHCPHostName:SW #2;"));
    EXPECT_EQ(unit.network.dhcpHostName, QStringLiteral("SW #2"));
}

TEST(EthernetChecksText, LineBytesAndRequestTargets)
{
    EXPECT_EQ(EthernetChecks::lineBytes(QStringLiteral("PWD=a b;:SN?")), QByteArray("PWD=a b;:SN?"));
    EXPECT_EQ(EthernetChecks::lineBytes(QString(QChar(0x20AC))), QByteArray("\x80")); // the euro sign's byte
    for (const QString &bad : {QStringLiteral("a\r"), QStringLiteral("a\n"), QStringLiteral("a\t"),
                              QStringLiteral("a\x7f"), QString(QChar(0x85)), QString(QChar(0x4E2D))})
        EXPECT_FALSE(EthernetChecks::lineBytes(bad)) << bad.toStdString();
    EXPECT_EQ(EthernetChecks::requestTarget(QStringLiteral("PWD=abc;:SN?")), QByteArray("/PWD=abc;:SN?"));
    EXPECT_EQ(EthernetChecks::requestTarget(QStringLiteral("a b#c%d\"<>\\^`{|}")),
              QByteArray("/a%20b%23c%25d%22%3C%3E%5C%5E%60%7B%7C%7D"));
    EXPECT_EQ(EthernetChecks::requestTarget(QStringLiteral(":ETHERNET:Config:IP:10.0.0.7")),
              QByteArray("/:ETHERNET:Config:IP:10.0.0.7"));
    EXPECT_FALSE(EthernetChecks::requestTarget(QStringLiteral(":SN? HTTP/1.0\r\nX:")));
}
} // namespace
