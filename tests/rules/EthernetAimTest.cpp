/*
 * Tests EthernetAim, which turns the Ethernet form's text boxes into link values and copies them
 * onto an ETR_Switch link with applyTo. It also tests checkedPort, which accepts or refuses one
 * port text and falls back to a default when the box is empty.
 */
#include "devicelink/ETR_Switch.h"
#include "startup/EthernetAim.h"
#include "model/LinkModes.h"
#include "platform/Dialogs.h"
#include "support/ExitRecorder.h"

#include <gtest/gtest.h>

namespace {

TEST(EthernetAim, BoxesToStateAndLinkProperties)
{
    EthernetBoxes b{QStringLiteral("127.0.0.1:9999"), QStringLiteral("8080"), QStringLiteral("23abc"),
                    QStringLiteral("2222x"),          QStringLiteral("  pa ss "), QStringLiteral("ssh_user"),
                    EthProtocols::Http};
    const EthernetAim a = EthernetAim::fromBoxes(b);
    EXPECT_EQ(a.EthIP, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(a.EthHttpPort, QStringLiteral("8080"));
    EXPECT_EQ(a.EthTelnetPort, QStringLiteral("23abc")); // taken as it stands
    EXPECT_EQ(a.DeviceSSHPort, 2222);                    // the number the box begins with
    EXPECT_EQ(a.DeviceSSH_PWD, QStringLiteral("pa ss"));
    EXPECT_EQ(a.DevicePWD, QStringLiteral("PWD=  pa ss ;"));

    ETR_Switch link{Dialogs::get(), ExitRecorder::end};
    a.applyTo(link);
    EXPECT_EQ(link.DeviceIPAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(link.DeviceHttpPort, QStringLiteral("8080"));
    EXPECT_EQ(link.PreferedProtocol, EthProtocols::Http);
    EXPECT_EQ(link.DeviceSSH_User, QStringLiteral("ssh_user"));

    // An emptied password must give an empty DevicePWD rather than a bare "PWD=;". An SSH box that
    // begins with no number gives 0.
    b.password.clear();
    b.sshPort = QStringLiteral("abc");
    const EthernetAim empty = EthernetAim::fromBoxes(b);
    EXPECT_TRUE(empty.DevicePWD.isEmpty());
    EXPECT_EQ(empty.DeviceSSHPort, 0);
}

TEST(EthernetAim, CheckedPortBounds)
{
    struct Row
    {
        const char *box;
        int port; // 0: refused
    } rows[] = {
        {"", 23},       {"23", 23},   {"1", 1},         {"65535", 65535}, {"0", 0},    {"65536", 0},
        {"23abc", 23},  {"  2323", 2323}, {"abc", 0},   {"-23", 0},       {"0.6", 0},  {"1.5", 2},
        {"65535.4", 0}, {"&H50", 80}, {"8080:9", 8080}, {"80.5", 80},
    };
    // Every row passes "23" as the default, so the empty box reads 23. value_or(0) turns a refused
    // port into 0 to match the row. "1.5" rounds to 2, "&H50" reads as hex 80 and "8080:9" stops
    // at the colon.
    for (const Row &r : rows) {
        const auto p = EthernetAim::checkedPort(QString::fromLatin1(r.box), QStringLiteral("23"));
        EXPECT_EQ(p.value_or(0), r.port) << r.box;
    }
}

} // namespace
