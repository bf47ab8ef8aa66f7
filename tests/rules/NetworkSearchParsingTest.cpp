/*
 * Checks the network search's parsing. It covers the broadcast address worked out from an address
 * and mask, and the subnet mask of the local address found in an installed NetEnvironmentTable. It
 * also covers how SearchReply::read turns a device's search reply into a list entry and checked
 * ports, or rejects it. The table test installs its environment with NetEnvironment::set and
 * removes it again before it ends.
 */
#include "platform/NetEnvironmentTable.h"
#include "startup/ModuleForNet.h"
#include "startup/SearchReply.h"

#include <gtest/gtest.h>

namespace {

TEST(ModuleForNet, BroadcastAddressFromAddressAndMask)
{
    struct Case
    {
        const char *ip, *mask, *broadcast;
    } cases[] = {
        {"192.168.1.23", "255.255.255.0", "192.168.1.255"},
        {"10.1.2.3", "255.0.0.0", "10.255.255.255"},
        {"127.0.0.1", "255.0.0.0", "127.255.255.255"},
        {"172.16.5.4", "255.255.240.0", "172.16.15.255"},
        {"192.168.1.23", "255.255.255.255", "192.168.1.23"},
        {"192.168.1.23", "", ""},                 // no mask found
        {"192.168.1", "255.255.255.0", ""},       // three octets
        {"", "", ""},
        {"192.168.1.23", "255.255.255.256", ""},  // an octet beyond a byte
        {"192.168.1.300", "255.255.255.0", ""},
        {"1.2.3.99999", "255.255.255.0", ""},     // beyond 16 bits
    };
    for (const Case &c : cases)
        EXPECT_EQ(ModuleForNet::GetBroadcastAddress(QString::fromLatin1(c.ip), QString::fromLatin1(c.mask)),
                  QString::fromLatin1(c.broadcast))
            << c.ip << " / " << c.mask;
}

TEST(ModuleForNet, MaskOfTheLocalAddressFromATableOfAnySize)
{
    // Four bytes are joined in order with dots.
    EXPECT_EQ(ModuleForNet::IPDWordToString({192, 168, 0, 7}), QStringLiteral("192.168.0.7"));
    // More rows than the old fixed table held; the match is the last one.
    std::vector<NetAddressRow> rows;
    // Ten rows, with the matching one last, so the lookup must walk the whole table.
    for (uint8_t i = 1; i <= 9; ++i)
        rows.push_back({{10, 0, 0, i}, {255, 255, 255, 0}});
    rows.push_back({{192, 168, 1, 23}, {255, 255, 0, 0}});
    NetEnvironmentTable table(QStringLiteral("192.168.1.23"), rows);
    // The lookup reads this installed table; it is reset to nullptr at the end so no later test
    // sees it.
    NetEnvironment::set(&table);
    // The seed text shows the mask is overwritten on every call, set to empty when no row matches.
    QString mask = QStringLiteral("left over");
    ModuleForNet::GetSubnetMaskOfLocalIP(QStringLiteral("192.168.1.23"), mask);
    EXPECT_EQ(mask, QStringLiteral("255.255.0.0"));
    ModuleForNet::GetSubnetMaskOfLocalIP(QStringLiteral("192.168.1.24"), mask);
    EXPECT_EQ(mask, QString());
    NetEnvironment::set(nullptr);
}

TEST(SearchReply, ReadsTheFieldsOfAReply)
{
    const QHostAddress sender(QStringLiteral("192.168.9.61"));
    // The model and address fields, each closed by a blank and a CR, as the later cases expect.
    const QByteArray head = "Model Name=RC-1SP4T-A18 \rIP Address=192.168.9.61 \r";
    // The entry reads "address:http Telnet: t SSH: s". Telnet falls back to 23 when its field is
    // missing, empty or lower-case, and SSH is shown only when the Telnet field parsed. Unreadable
    // ports leave just the address. A port that is present but not decimal 1..65535, a missing
    // field or CR, or an address that is not the sender's plain dotted IPv4 form rejects the
    // reply.
    struct Case
    {
        QByteArray reply;
        const char *entry; // nullptr: not listed
    } cases[] = {
        {head + "Port: 80 Telnet: 23 SSH: 22\r", "192.168.9.61:80 Telnet: 23 SSH: 22"},
        {head + "HTTP: 8080 Telnet: 2323 SSH: 2222\r", "192.168.9.61:8080 Telnet: 2323 SSH: 2222"},
        // "Port:" wins over "HTTP:".
        {head + "HTTP: 81 Port: 80 Telnet: 23 SSH: 22\r", "192.168.9.61:80 Telnet: 23 SSH: 22"},
        {head + "Port: 80 Telnet: 23 \r", "192.168.9.61:80 Telnet: 23"},
        {head + "Port: 80 Telnet: 23 ssh:   22  \r", "192.168.9.61:80 Telnet: 23 SSH: 22"},
        // A lower-case Telnet marker is no Telnet field, and then no SSH port is shown.
        {head + "Port: 80 telnet: 2323 SSH: 22\r", "192.168.9.61:80 Telnet: 23"},
        {head + "Port: 80 SSH: 22\r", "192.168.9.61:80 Telnet: 23"},
        {head + "Port: 80 Telnet:  SSH: 22\r", "192.168.9.61:80 Telnet: 23"},
        {head + "Port: xx Telnet: xx SSH: xx\r", "192.168.9.61"},
        {head + "Port: 0080 Telnet: 23 \r", "192.168.9.61:80 Telnet: 23"},
        // Fields or terminators missing.
        {"Port: 80 Telnet: 23 SSH: 22\r", nullptr},
        {"IP Address=192.168.9.61\rPort: 80 \r", nullptr},
        {"IP Address=192.168.9.61 Port: 80 ", nullptr},
        {head + "Telnet: 23 SSH: 22\r", nullptr},
        {head + "Port: 80", nullptr},
        {head + "Port: 80 Telnet: 23", nullptr},
        {head + "Port: 80 Telnet: 23 SSH: 22", nullptr},
        // Ports that are not decimal 1..65535.
        {head + "Port: 80@evil Telnet: 23 \r", nullptr},
        {head + "Port: 0 Telnet: 23 \r", nullptr},
        {head + "Port: 65536 Telnet: 23 \r", nullptr},
        {head + "Port: 65535 Telnet: 1 SSH: 65535\r", "192.168.9.61:65535 Telnet: 1 SSH: 65535"},
        {head + "Port: 80 Telnet: 23abc \r", nullptr},
        {head + "Port: 80 Telnet: 23 SSH: 2 2\r", nullptr},
        {head + "Port: -80 Telnet: 23 \r", nullptr},
        // The address must be a dotted IPv4 address equal to the sender.
        {"IP Address=192.168.9.62 \rPort: 80 Telnet: 23 \r", nullptr},
        {"IP Address=192.168.009.61 \rPort: 80 Telnet: 23 \r", nullptr},
        {"IP Address=evil.example \rPort: 80 Telnet: 23 \r", nullptr},
        {"IP Address=192.168.9.61.1 \rPort: 80 Telnet: 23 \r", nullptr},
        {"IP Address= \rPort: 80 Telnet: 23 \r", nullptr},
    };
    for (const Case &c : cases) {
        // An empty optional means the device is not listed.
        const auto r = SearchReply::read(c.reply, sender);
        if (!c.entry) {
            EXPECT_FALSE(r.has_value()) << c.reply.toStdString();
            continue;
        }
        ASSERT_TRUE(r.has_value()) << c.reply.toStdString();
        EXPECT_EQ(r->entryText(), QString::fromLatin1(c.entry)) << c.reply.toStdString();
    }
}

TEST(SearchReply, HandsOverCheckedDecimalPorts)
{
    const QHostAddress sender(QStringLiteral("10.0.0.5"));
    // Ports are handed over as plain decimal text with leading zeros dropped: 0080 becomes 80.
    auto r = SearchReply::read("IP Address=10.0.0.5 \rPort: 0080 Telnet: 0023 SSH: 022\r", sender);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ip, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(r->http, QStringLiteral("80"));
    EXPECT_EQ(r->telnet, QStringLiteral("23"));
    EXPECT_EQ(r->ssh, QStringLiteral("22"));
    // Without a Telnet field, Telnet is "23" and the SSH port is dropped, even though the reply
    // names one.
    r = SearchReply::read("IP Address=10.0.0.5 \rPort: 80 SSH: 2222\r", sender);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->telnet, QStringLiteral("23"));
    EXPECT_FALSE(r->ssh.has_value());
    // An IPv4-mapped sender is the same sender; another family is not.
    EXPECT_TRUE(SearchReply::read("IP Address=10.0.0.5 \rPort: 80 \r", QHostAddress(QStringLiteral("::ffff:10.0.0.5"))));
    EXPECT_FALSE(SearchReply::read("IP Address=10.0.0.5 \rPort: 80 \r", QHostAddress(QStringLiteral("::1"))));
}

} // namespace
