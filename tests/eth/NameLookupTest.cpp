#include "EthFixture.h"

#include "model/LinkModes.h"
#include "support/TableHostLookup.h"

namespace {
// Every protocol looks a host name up through the program's resolver, within
// its own time limit, and talks to the number found.
class NameLookup : public EthFixture
{
protected:
    TableHostLookup names;
    void SetUp() override
    {
        EthFixture::SetUp();
        names.names[QStringLiteral("unit.test")] = QStringLiteral("127.0.0.1");
        link.DeviceIPAddress = QStringLiteral("unit.test");
    }
};

TEST_F(NameLookup, EachProtocolReachesTheUnitByName)
{
    for (int16_t protocol : {EthProtocols::Http, EthProtocols::Telnet, EthProtocols::Ssh}) {
        link.PreferedProtocol = protocol;
        if (protocol == EthProtocols::Ssh)
            dialogs.answer(Dialogs::Answer::Yes);
        QString reply;
        link.Send_SCPI(QStringLiteral(":SN?"), reply);
        EXPECT_EQ(reply, unit.master().serialNumber) << protocol;
    }
    EXPECT_EQ(sent(SimTransport::Http).size(), 1u);
    EXPECT_EQ(sent(SimTransport::Telnet).size(), 1u);
    EXPECT_EQ(sent(SimTransport::Ssh).size(), 1u);
    EXPECT_EQ(names.started, 3);
}

TEST_F(NameLookup, UnknownNameFailsWithoutSending)
{
    link.DeviceIPAddress = QStringLiteral("other.test");
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QStringLiteral("-1"));
    EXPECT_EQ(link.OpenSSH(), -2);
    EXPECT_EQ(http.connections() + ssh.connections(), 0);
}

// A name server that never answers costs HTTP its resolve phase per attempt
// and SSH its one time limit, not the system resolver's 15 s or more.
TEST_F(NameLookup, LookupThatNeverAnswersKeepsToEachProtocolsLimit)
{
    names.neverAnswers = true;
    link.limits().httpPhaseMs = 200;
    link.limits().sshTimeoutMs = 300;
    auto t0 = std::chrono::steady_clock::now();
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EXPECT_EQ(reply, QStringLiteral("-1"));
    EXPECT_GE(msSince(t0), 2 * 200 - 20);
    EXPECT_LT(msSince(t0), 2 * 200 + 1000);

    t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(link.OpenSSH(), -2);
    EXPECT_GE(msSince(t0), 300 - 20);
    EXPECT_LT(msSince(t0), 300 + 1000);
    EXPECT_EQ(http.connections() + ssh.connections(), 0);
}
} // namespace
