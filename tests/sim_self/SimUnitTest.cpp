#include "sim/SimUnit.h"

#include <gtest/gtest.h>

TEST(SimUnit, AnswersIdentityAndRoutesTheAddressPrefix)
{
    SimUnit u;
    u.addSlaves(2);
    EXPECT_EQ(u.answerText(":MN?"), u.master().modelName);
    EXPECT_EQ(u.answerText(":mn?"), u.master().modelName);
    // Slaves answer only once the master has numbered them.
    EXPECT_EQ(u.answerText(":01:SN?"), std::nullopt);
    EXPECT_EQ(u.answerText(":ASSIGNADDRESSES"), QStringLiteral("1"));
    EXPECT_EQ(u.answerText(":NumberOfSlaves?"), QStringLiteral("2"));
    EXPECT_EQ(u.answerText(":02:sn?"), QStringLiteral(":02:") + u.modules[2].serialNumber);
    EXPECT_EQ(u.answerText(":03:sn?"), std::nullopt);
}

TEST(SimUnit, SetsAndReadsSwitchAndPowerUpStates)
{
    SimUnit u;
    EXPECT_EQ(u.answerText(":00:SP2T:A:State:2"), QStringLiteral(":00:1"));
    EXPECT_EQ(u.answerText(":00:SP2T:A:State?"), QStringLiteral(":00:2"));
    EXPECT_EQ(u.answerText(":SP8T:State?"), QStringLiteral("Illegal command"));
    EXPECT_EQ(u.answerText(":00:ONPOWERUP:State2:1"), QStringLiteral(":00:1"));
    EXPECT_EQ(u.answerText(":00:ONPOWERUP:State2?"), QStringLiteral(":00:1"));
    u.master().powerUpSupported = false;
    EXPECT_TRUE(u.answerText(":00:ONPOWERUP:STATE?")->contains("legal"));
    u.knobs.silent = true;
    EXPECT_EQ(u.answerText(":SN?"), std::nullopt);
}

#include "sim/SimTcpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The port handed out as unused stays refused for the test's length: no
// server started meanwhile (by this test or one running alongside) gets it.
TEST(SimTcpServerPorts, AnUnusedPortStaysHeld)
{
    const int port = SimTcpServer::unusedPort();
    ASSERT_GT(port, 0);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    EXPECT_NE(::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    ::close(fd);
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_NE(::connect(client, reinterpret_cast<sockaddr *>(&a), sizeof a), 0); // refused
    ::close(client);
}
