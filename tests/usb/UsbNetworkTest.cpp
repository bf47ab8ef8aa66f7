/*
 * Tests the Ethernet settings operations of USB_Control against a simulated unit whose model name
 * passes the model gate. Store requests begin with 250 and read requests with 251, each followed
 * by a byte that picks the setting; the MAC and current-configuration reads use 252 and 253 alone.
 * The tests cover report layouts, decoded answers, the model-name gate, range refusals, and the -1
 * a flag reader gives for an unanswered read. They also cover lastReadAnswered, the limits on text
 * answers, late answers, and the password's upper-casing and absence from logs. Every test calls
 * connect() first, which clears the logs, so only the reports each test sends are counted.
 */
#include "UsbFixture.h"

#include "platform/Ansi.h"

#include <QStringList>
#include <QtGlobal>
#include <functional>

// A unit with the full network settings.
class UsbNetworkTest : public UsbTest
{
protected:
    void SetUp() override
    {
        // The base SetUp must run first because it plugs the unit into the fake bus, and unit()
        // reads units.front(), which is empty until then.
        UsbTest::SetUp();
        // Holds "QM", so the sixteen gated operations are served. The gate reads the name at
        // Connect time, so a test that changes it must reconnect for the change to count.
        unit().master().modelName = QStringLiteral("RC-1SP4T-QM1");
        SimNetwork &n = unit().network;
        n.ipAddress = QStringLiteral("10.1.2.3");
        n.subnetMask = QStringLiteral("255.255.0.0");
        n.gateway = QStringLiteral("10.1.0.254");
        // Each port value is different, so every port reader shows that it decoded its own field
        // and not a neighbour's.
        n.httpPort = 8080;
        n.telnetPort = 2323;
        n.sshPort = 2222;
        n.sshLoginName = QStringLiteral("operator");
        n.dhcpHostName = QStringLiteral("SWITCH-7");
        n.passwordRequired = true;
        n.useDhcp = false;
        // The current addresses differ from the stored ones, so GetEthernet_CurrentConfig is shown
        // to report the live values and not the saved settings.
        n.currentIp = QStringLiteral("192.168.1.20");
        n.currentMask = QStringLiteral("255.255.255.0");
        n.currentGateway = QStringLiteral("192.168.1.1");
        // The bytes run from 0x00 to 0xEF, so both ends of the byte range must survive decoding.
        n.mac = {0x00, 0x1D, 0xC4, 0xAB, 0xCD, 0xEF};
    }
};

TEST_F(UsbNetworkTest, StoreRequestLayouts)
{
    // Ports go high byte first: 800 = 3*256 + 32 gives 3, 32, and 2200 = 8*256 + 152 gives 8, 152.
    // Texts carry their count before the characters, so an empty host name is the count 0 alone.
    const std::vector<OpCase> cases = {
        {"SaveEthernet_TCPIPPort(800)", [](USB_Control &u) { return u.SaveEthernet_TCPIPPort(800); }, {250, 204, 3, 32}, 1},
        {"SaveEthernet_TCPIPPort(65535)", [](USB_Control &u) { return u.SaveEthernet_TCPIPPort(65535); }, {250, 204, 255, 255}, 1},
        {"SaveEthernet_TELNETPort", [](USB_Control &u) { return u.SaveEthernet_TELNETPort(23); }, {250, 214, 0, 23}, 1},
        {"SaveEthernet_SSHPort", [](USB_Control &u) { return u.SaveEthernet_SSHPort(2200); }, {250, 215, 8, 152}, 1},
        {"SaveEthernet_IPAddress", [](USB_Control &u) { return u.SaveEthernet_IPAddress(10, 0, 0, 7); }, {250, 201, 10, 0, 0, 7}, 1},
        {"SaveEthernet_SubnetMask", [](USB_Control &u) { return u.SaveEthernet_SubnetMask(255, 255, 255, 0); }, {250, 202, 255, 255, 255, 0}, 1},
        {"SaveEthernet_NetworkGateway", [](USB_Control &u) { return u.SaveEthernet_NetworkGateway(10, 0, 0, 1); }, {250, 203, 10, 0, 0, 1}, 1},
        {"SaveEthernet_UsePWD", [](USB_Control &u) { return u.SaveEthernet_UsePWD(0); }, {250, 205, 0}, 1},
        {"SaveEthernet_UseDHCP", [](USB_Control &u) { return u.SaveEthernet_UseDHCP(1); }, {250, 207, 1}, 1},
        {"SaveEthernet_SSHLoginName", [](USB_Control &u) { return u.SaveEthernet_SSHLoginName(QStringLiteral("admin")); }, {250, 216, 5, 'a', 'd', 'm', 'i', 'n'}, 1},
        {"SaveEthernet_DHCPHostName empty", [](USB_Control &u) { return u.SaveEthernet_DHCPHostName(QString()); }, {250, 217, 0}, 1},
    };
    connect();
    expectOneReportEach(cases);
    // The unit keeps the last value of each setting, so httpPort is 65535: the second TCPIPPort
    // case overwrote the 800.
    const SimNetwork &n = unit().network;
    EXPECT_EQ(n.httpPort, 65535);
    EXPECT_EQ(n.telnetPort, 23);
    EXPECT_EQ(n.sshPort, 2200);
    EXPECT_EQ(n.ipAddress, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(n.subnetMask, QStringLiteral("255.255.255.0"));
    EXPECT_EQ(n.gateway, QStringLiteral("10.0.0.1"));
    EXPECT_FALSE(n.passwordRequired);
    EXPECT_TRUE(n.useDhcp);
    EXPECT_EQ(n.sshLoginName, QStringLiteral("admin"));
    EXPECT_EQ(n.dhcpHostName, QString());
}

TEST_F(UsbNetworkTest, ReadRequestLayoutsAndAnswers)
{
    connect();
    // Starts at -5 so that a reader which never wrote the port cannot look as if it had.
    int32_t port = -5;
    QString text;
    int16_t b[4] = {-1, -1, -1, -1};
    // Port cases fold status and port into one number, status*100000 + port, so 100000 + 8080
    // means it returned 1 and decoded 8080. Text cases multiply the status by the match, so 1
    // needs both.
    const std::vector<OpCase> cases = {
        {"GetEthernet_TCPIPPort", [&](USB_Control &u) { return u.GetEthernet_TCPIPPort(port) * 100000 + port; }, {251, 204}, 100000 + 8080},
        {"GetEthernet_TELNETPort", [&](USB_Control &u) { return u.GetEthernet_TELNETPort(port) * 100000 + port; }, {251, 214}, 100000 + 2323},
        {"GetEthernet_SSHPort", [&](USB_Control &u) { return u.GetEthernet_SSHPort(port) * 100000 + port; }, {251, 215}, 100000 + 2222},
        {"GetEthernet_UsePWD", [](USB_Control &u) { return u.GetEthernet_UsePWD(); }, {251, 205}, 1},
        {"GetEthernet_UseDHCP", [](USB_Control &u) { return u.GetEthernet_UseDHCP(); }, {251, 207}, 0},
        {"GetEthernet_SSHLoginName", [&](USB_Control &u) { return u.GetEthernet_SSHLoginName(text) * (text == QStringLiteral("operator")); }, {251, 216}, 1},
        {"GetEthernet_DHCPHostName", [&](USB_Control &u) { return u.GetEthernet_DHCPHostName(text) * (text == QStringLiteral("SWITCH-7")); }, {251, 217}, 1},
        {"GetEthernet_PWD", [&](USB_Control &u) { return u.GetEthernet_PWD(text); }, {251, 206}, 1},
        // The address, then mask and gateway into the same four variables, as the
        // settings window reads them: each request carries the values passed in.
        {"GetEthernet_IPAddress", [&](USB_Control &u) { return u.GetEthernet_IPAddress(b[0], b[1], b[2], b[3]); }, {251, 201}, 1},
        {"GetEthernet_SubNetMask", [&](USB_Control &u) { return u.GetEthernet_SubNetMask(b[0], b[1], b[2], b[3]); }, {251, 202, 10, 1, 2, 3}, 1},
        {"GetEthernet_NetworkGateway", [&](USB_Control &u) { return u.GetEthernet_NetworkGateway(b[0], b[1], b[2], b[3]); }, {251, 203, 255, 255, 0, 0}, 1},
    };
    expectOneReportEach(cases);
    // The four variables end as the gateway decoded by the last case, showing that each read
    // overwrote what the previous one left.
    EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{10, 1, 0, 254}));

    int16_t mac[6] = {};
    // This read has no selector byte, so the report checked below is the opcode 252 alone.
    EXPECT_EQ(usb.GetEthernet_MACAddress(mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]), 1);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back(), reportBytes({252}));
    EXPECT_EQ((std::vector<int>(mac, mac + 6)), (std::vector<int>{0x00, 0x1D, 0xC4, 0xAB, 0xCD, 0xEF}));
    int16_t cc[12] = {};
    // The twelve values are the current address, mask and gateway, four bytes each, in that order.
    EXPECT_EQ(usb.GetEthernet_CurrentConfig(cc[0], cc[1], cc[2], cc[3], cc[4], cc[5], cc[6], cc[7], cc[8], cc[9], cc[10], cc[11]), 1);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back(), reportBytes({253}));
    EXPECT_EQ((std::vector<int>(cc, cc + 12)), (std::vector<int>{192, 168, 1, 20, 255, 255, 255, 0, 192, 168, 1, 1}));
}

// Sixteen operations serve only units whose model name holds "QM" or "NX"
// (exact case, anywhere); the eight on the Telnet and SSH ports, the SSH login
// name and the DHCP host name serve every unit.
TEST_F(UsbNetworkTest, ModelGate)
{
    struct Case
    {
        // The text the unit reports as its model name before the connect.
        QString model;
        // Whether the sixteen gated operations should succeed for this name.
        bool served;
    } cases[] = {
        {QStringLiteral("X-QM1"), true}, {QStringLiteral("NX-2"), true},       {QStringLiteral("AQMB"), true},
        {QStringLiteral("x-qm"), false}, {QString(), false}, {QStringLiteral("USB-1SP4T"), false},
    };
    for (const Case &c : cases) {
        // Disconnect first so that the following connect reads the new model name; the gate keeps
        // the name from the last Connect.
        usb.Disconnect();
        unit().master().modelName = c.model;
        unit().network.useDhcp = true; // so that both flag readers answer 1 when served
        connect();
        int16_t v[12] = {};
        int32_t p = 0;
        QString t;
        // The sixteen operations behind the gate, in alphabetical order; each writes one report
        // when served.
        const std::function<int()> gated[] = {
            [&] { return usb.GetEthernet_CurrentConfig(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]); },
            [&] { return usb.GetEthernet_IPAddress(v[0], v[1], v[2], v[3]); },
            [&] { return usb.GetEthernet_MACAddress(v[0], v[1], v[2], v[3], v[4], v[5]); },
            [&] { return usb.GetEthernet_NetworkGateway(v[0], v[1], v[2], v[3]); },
            [&] { return usb.GetEthernet_PWD(t); },
            [&] { return usb.GetEthernet_SubNetMask(v[0], v[1], v[2], v[3]); },
            [&] { return usb.GetEthernet_TCPIPPort(p); },
            [&] { return usb.GetEthernet_UseDHCP(); },
            [&] { return usb.GetEthernet_UsePWD(); },
            [&] { return usb.SaveEthernet_IPAddress(10, 1, 2, 3); },
            [&] { return usb.SaveEthernet_NetworkGateway(10, 1, 0, 254); },
            [&] { return usb.SaveEthernet_PWD(QStringLiteral("PW")); },
            [&] { return usb.SaveEthernet_SubnetMask(255, 255, 0, 0); },
            [&] { return usb.SaveEthernet_TCPIPPort(8080); },
            [&] { return usb.SaveEthernet_UseDHCP(0); },
            [&] { return usb.SaveEthernet_UsePWD(1); },
        };
        const std::function<int()> ungated[] = {
            [&] { return usb.GetEthernet_DHCPHostName(t); },
            [&] { return usb.GetEthernet_SSHLoginName(t); },
            [&] { return usb.GetEthernet_SSHPort(p); },
            [&] { return usb.GetEthernet_TELNETPort(p); },
            [&] { return usb.SaveEthernet_DHCPHostName(QStringLiteral("H")); },
            [&] { return usb.SaveEthernet_SSHLoginName(QStringLiteral("L")); },
            [&] { return usb.SaveEthernet_SSHPort(22); },
            [&] { return usb.SaveEthernet_TELNETPort(23); },
        };
        // Index used only to label failures.
        int i = 0;
        for (const auto &call : gated) {
            // Served calls need only a success value, so the check is at least 1 and not an exact
            // value.
            if (c.served)
                EXPECT_GE(call(), 1) << c.model.toStdString() << " gated " << i;
            else
                EXPECT_EQ(call(), 0) << c.model.toStdString() << " gated " << i;
            ++i;
        }
        // Served gives 16 reports, one per gated call; refused gives none. connect() had cleared
        // the log.
        EXPECT_EQ(reports().size(), c.served ? 16u : 0u) << c.model.toStdString();
        for (const auto &call : ungated)
            EXPECT_EQ(call(), 1) << c.model.toStdString();
        // The eight ungated calls each add one report either way: 16 + 8 = 24 when served, 0 + 8 =
        // 8 when not.
        EXPECT_EQ(reports().size(), c.served ? 24u : 8u) << c.model.toStdString();
    }
}

TEST_F(UsbNetworkTest, ValuesOutOfRangeSendNothing)
{
    connect();
    // 300 does not fit a byte, and a mask or gateway read carries the four values passed in, so
    // both reads below must refuse it.
    int16_t b1 = 300, b2 = 1, b3 = 1, b4 = 1;
    const std::pair<const char *, std::function<int()>> refused[] = {
        {"TCPIPPort 65536", [&] { return usb.SaveEthernet_TCPIPPort(65536); }},
        {"TCPIPPort -1", [&] { return usb.SaveEthernet_TCPIPPort(-1); }},
        {"TELNETPort 70000", [&] { return usb.SaveEthernet_TELNETPort(70000); }},
        {"SSHPort -22", [&] { return usb.SaveEthernet_SSHPort(-22); }},
        {"IPAddress 256", [&] { return usb.SaveEthernet_IPAddress(10, 256, 0, 1); }},
        {"SubnetMask -1", [&] { return usb.SaveEthernet_SubnetMask(-1, 0, 0, 0); }},
        {"Gateway 999", [&] { return usb.SaveEthernet_NetworkGateway(1, 2, 3, 999); }},
        {"UseDHCP 256", [&] { return usb.SaveEthernet_UseDHCP(256); }},
        {"UsePWD -1", [&] { return usb.SaveEthernet_UsePWD(-1); }},
        {"SubNetMask read carrying 300", [&] { return usb.GetEthernet_SubNetMask(b1, b2, b3, b4); }},
        {"Gateway read carrying 300", [&] { return usb.GetEthernet_NetworkGateway(b1, b2, b3, b4); }},
        {"login name of 62", [&] { return usb.SaveEthernet_SSHLoginName(QString(62, QLatin1Char('n'))); }},
        {"host name outside Windows-1252", [&] { return usb.SaveEthernet_DHCPHostName(QStringLiteral("\u4e2d")); }},
    };
    for (const auto &[name, call] : refused)
        EXPECT_EQ(call(), 0) << name;
    // Refused calls write nothing, so the log stays empty through all thirteen calls.
    EXPECT_TRUE(reports().empty());
    // A refused read leaves its outputs as they were passed.
    EXPECT_EQ(b1, 300);
    // 61 characters fill the report to its last byte.
    const QString longest(61, QLatin1Char('n'));
    // After the report ID at index 0 come opcode 250 at 1, selector 216 at 2 and the count at 3.
    // The 61 characters take indices 4 to 64, so 62 would run past the report's last byte.
    EXPECT_EQ(usb.SaveEthernet_SSHLoginName(longest), 1);
    EXPECT_EQ(unit().network.sshLoginName, longest);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(uint8_t(reports().back()[3]), 61);
    EXPECT_EQ(reports().back()[64], 'n');
}

TEST_F(UsbNetworkTest, FlagReadersTellNoAnswerFromNotServed)
{
    // A closed object returns 0, the same value as a cleared flag.
    EXPECT_EQ(usb.GetEthernet_UseDHCP(), 0); // not connected
    connect();
    unit().network.useDhcp = true;
    EXPECT_EQ(usb.GetEthernet_UseDHCP(), 1);
    unit().knobs.silent = true;
    // A served unit that does not answer gives -1, which callers can tell apart from the 0 of a
    // cleared flag or a refusal.
    EXPECT_EQ(usb.GetEthernet_UseDHCP(), -1);
    EXPECT_EQ(usb.GetEthernet_UsePWD(), -1);
    unit().knobs.silent = false;
    // Closed, with the model name of the last connect still passing the gate:
    // not open gives 0, not the -1 of a unit that does not answer.
    usb.Disconnect();
    forget();
    // The model name kept from the last connect still passes the gate, yet a closed object gives 0
    // and sends nothing.
    EXPECT_EQ(usb.GetEthernet_UseDHCP(), 0);
    EXPECT_EQ(usb.GetEthernet_UsePWD(), 0);
    int16_t b1 = 1, b2 = 2, b3 = 3, b4 = 4;
    int32_t p = 77;
    EXPECT_EQ(usb.GetEthernet_IPAddress(b1, b2, b3, b4), 0);
    EXPECT_EQ(usb.GetEthernet_SSHPort(p), 0);
    EXPECT_EQ(usb.SaveEthernet_TCPIPPort(81), 0);
    // None of the refused calls touched their outputs.
    EXPECT_EQ((std::vector<int>{b1, b2, b3, b4, p}), (std::vector<int>{1, 2, 3, 4, 77}));
    EXPECT_TRUE(reports().empty());
    unit().master().modelName = QStringLiteral("USB-1SP4T-A63");
    connect();
    // Refused by the gate after reconnecting under a plain model name: 0 and no report.
    EXPECT_EQ(usb.GetEthernet_UseDHCP(), 0);
    EXPECT_TRUE(reports().empty());
}

// Each read notes whether it brought a value: not for a read refused by the
// gate or because the object is closed, nor for one the unit did not answer.
TEST_F(UsbNetworkTest, ReadsNoteWhetherTheyBroughtAValue)
{
    int32_t p = 0;
    QString t;
    connect();
    EXPECT_EQ(usb.GetEthernet_TCPIPPort(p), 1);
    EXPECT_TRUE(usb.lastReadAnswered());
    unit().network.useDhcp = false;
    EXPECT_EQ(usb.GetEthernet_UseDHCP(), 0);
    // A flag read as cleared still counts as an answer.
    EXPECT_TRUE(usb.lastReadAnswered()); // a cleared flag, read
    unit().knobs.silent = true;
    EXPECT_EQ(usb.GetEthernet_PWD(t), 0);
    EXPECT_FALSE(usb.lastReadAnswered());
    unit().knobs.silent = false;
    EXPECT_EQ(usb.GetEthernet_SSHLoginName(t), 1);
    EXPECT_TRUE(usb.lastReadAnswered());
    dev->knobs.textCountAbove62 = true;
    // An answer whose text count exceeds 62 is rejected, so no value was brought.
    EXPECT_EQ(usb.GetEthernet_SSHLoginName(t), 0);
    EXPECT_FALSE(usb.lastReadAnswered());
    dev->knobs.textCountAbove62 = false;
    usb.Disconnect();
    unit().master().modelName = QStringLiteral("USB-1SP4T-A63");
    connect();
    // Refused by the gate: the flag reads 0 as a cleared flag would, and brought nothing.
    EXPECT_EQ(usb.GetEthernet_UseDHCP(), 0);
    // The return alone cannot tell a gate refusal from a cleared flag; lastReadAnswered can.
    EXPECT_FALSE(usb.lastReadAnswered());
    EXPECT_EQ(usb.GetEthernet_TELNETPort(p), 1); // not gated
    EXPECT_TRUE(usb.lastReadAnswered());
    int16_t c[12];
    // The gated read is refused here, so the array is never read or written.
    EXPECT_EQ(usb.GetEthernet_CurrentConfig(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]), 0);
    EXPECT_FALSE(usb.lastReadAnswered());
}

// The gate tests the model name taken when the object connected: Connect and
// ConnectByAddress read it, Connect4Recover and Disconnect keep it.
TEST_F(UsbNetworkTest, GateUsesTheModelNameReadWhenConnecting)
{
    int32_t p = 0;
    connect();
    EXPECT_EQ(usb.GetEthernet_TCPIPPort(p), 1);
    usb.Disconnect();
    unit().master().modelName = QStringLiteral("USB-1SP4T-A63");
    // Connect4Recover keeps the name from the last Connect, so the port read is still served
    // though the unit's name no longer holds "QM".
    EXPECT_EQ(usb.Connect4Recover(), 1);
    EXPECT_EQ(usb.GetEthernet_TCPIPPort(p), 1); // still the name of the last Connect
    usb.Disconnect();
    // ConnectByAddress reads the name again, now without "QM" or "NX", so the gated read is
    // refused.
    EXPECT_EQ(usb.ConnectByAddress(), 1);
    EXPECT_EQ(usb.GetEthernet_TCPIPPort(p), 0);
    usb.Disconnect();
    unit().master().modelName = QStringLiteral("RC-1SP4T-NX1");
    // A fresh Connect reads "NX1", which passes the gate again.
    EXPECT_EQ(usb.Connect(), 1);
    EXPECT_EQ(usb.GetEthernet_TCPIPPort(p), 1);
}

TEST_F(UsbNetworkTest, TextAnswers)
{
    connect();
    QString text = QStringLiteral("keep");
    // A count above 62 does not fit the report: the text stays as it was.
    dev->knobs.textCountAbove62 = true;
    // The reader returns 0 and leaves the caller's text as it was, without decoding any of the
    // answer.
    EXPECT_EQ(usb.GetEthernet_SSHLoginName(text), 0);
    EXPECT_EQ(text, QStringLiteral("keep"));
    dev->knobs.textCountAbove62 = false;
    // A count of 0 is an empty text.
    unit().network.dhcpHostName.clear();
    EXPECT_EQ(usb.GetEthernet_DHCPHostName(text), 1);
    EXPECT_EQ(text, QString());
    // A zero byte among the counted characters is a character of its own.
    unit().network.sshLoginName = QStringLiteral("ab") + QChar(0) + QStringLiteral("c\u00e9");
    // The count decides the length, so the zero byte and "é" both stay: "ab", the zero, "c" and
    // "é" make five characters.
    EXPECT_EQ(usb.GetEthernet_SSHLoginName(text), 1);
    EXPECT_EQ(text, unit().network.sshLoginName);
    EXPECT_EQ(text.size(), 5);
    // 62 characters, the most an answer holds.
    unit().network.sshLoginName = QString(62, QLatin1Char('z'));
    EXPECT_EQ(usb.GetEthernet_SSHLoginName(text), 1);
    // 62 is the most an answer holds, one more than the 61 a store report can carry.
    EXPECT_EQ(text, QString(62, QLatin1Char('z')));
}

TEST_F(UsbNetworkTest, FailedReadsLeaveTheOutputsUnchanged)
{
    connect();
    unit().knobs.silent = true;
    int16_t b1 = 1, b2 = 2, b3 = 3, b4 = 4;
    int32_t p = 77;
    QString t = QStringLiteral("keep");
    const int64_t t0 = time.nowMs();
    EXPECT_EQ(usb.GetEthernet_IPAddress(b1, b2, b3, b4), 0);
    // A silent unit makes each read wait the full 3000 ms of fake time before failing.
    EXPECT_EQ(time.nowMs() - t0, 3000);
    EXPECT_EQ(usb.GetEthernet_TCPIPPort(p), 0);
    EXPECT_EQ(usb.GetEthernet_DHCPHostName(t), 0);
    EXPECT_EQ((std::vector<int>{b1, b2, b3, b4, p}), (std::vector<int>{1, 2, 3, 4, 77}));
    EXPECT_EQ(t, QStringLiteral("keep"));
    // A slow write does not end a settings operation: the answer decides.
    unit().knobs.silent = false;
    // The stall is longer than a read's wait, yet the store succeeds because the unit's answer
    // arrives and decides the result.
    dev->knobs.writeStallMs = 4000;
    EXPECT_EQ(usb.SaveEthernet_TCPIPPort(81), 1);
    EXPECT_EQ(unit().network.httpPort, 81);
}

// Every settings read shares opcode 251: a late answer to one read must not
// be taken by the next.
TEST_F(UsbNetworkTest, LateSettingsAnswerDoesNotShiftTheNextReads)
{
    connect();
    int16_t b1 = 0, b2 = 0, b3 = 0, b4 = 0;
    unit().knobs.lateAnswer = true;
    EXPECT_EQ(usb.GetEthernet_IPAddress(b1, b2, b3, b4), 0);
    unit().knobs.lateAnswer = false;
    time.advance(FakeHidBackend::kLateAnswerMs);
    // The late answer now sits in the queue under the same opcode 251. Taking it would give 10, 1,
    // 2, 3 instead of the mask 255, 255, 0, 0.
    EXPECT_EQ(usb.GetEthernet_SubNetMask(b1, b2, b3, b4), 1);
    EXPECT_EQ((std::vector<int>{b1, b2, b3, b4}), (std::vector<int>{255, 255, 0, 0}));
    EXPECT_EQ(usb.GetEthernet_NetworkGateway(b1, b2, b3, b4), 1);
    EXPECT_EQ((std::vector<int>{b1, b2, b3, b4}), (std::vector<int>{10, 1, 0, 254}));
    int32_t p = 0;
    unit().knobs.lateAnswer = true;
    EXPECT_EQ(usb.GetEthernet_TELNETPort(p), 0);
    unit().knobs.lateAnswer = false;
    time.advance(FakeHidBackend::kLateAnswerMs);
    // 2222 is the SSH port; the late Telnet answer would have given 2323.
    EXPECT_EQ(usb.GetEthernet_SSHPort(p), 1);
    EXPECT_EQ(p, 2222);
}

// The password is stored in upper case, mapped character by character inside
// Windows-1252 (never "SS" for "ß"), the caller's text unchanged. Nothing the
// program writes holds it, as given or as stored: not its Qt messages, not its
// standard output or error (what the simulated unit keeps of the report is
// the simulator's own affair, and it masks the password there itself). The
// checks below compare without printing it.
TEST_F(UsbNetworkTest, PasswordIsUpperCasedInWindows1252AndNeverLogged)
{
    // Static because the handler lambda must not capture anything to convert to a QtMessageHandler
    // function pointer, and must still reach this list. Cleared in case the test runs more than
    // once.
    static QStringList messages;
    messages.clear();
    // Every Qt message from here until the handler is restored is kept for the search below.
    const QtMessageHandler old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { messages << m; });
    connect();
    // Capture starts after connect and before the first store, so everything the password calls
    // print is caught.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    struct Case
    {
        QString given;
        QString stored;
    } cases[] = {
        {QStringLiteral("stra\u00dfe\u00e9\u00ff\u0161x1"), QStringLiteral("STRA\u00dfE\u00c9\u0178\u0160X1")},
        {QStringLiteral("abc"), QStringLiteral("ABC")},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        // A separate copy, so the comparison after the call shows whether the call altered the
        // string it was given.
        const QString given = c.given;
        forget();
        EXPECT_EQ(usb.SaveEthernet_PWD(given), 1);
        EXPECT_TRUE(given == c.given) << "the caller's text was changed";
        EXPECT_TRUE(unit().network.password == c.stored) << "stored password differs from the expected upper-case form";
        ASSERT_EQ(reports().size(), 1u);
        const QByteArray logged = reports()[0];
        // The count byte at index 3 equals the stored length, which for every case here equals the
        // given length.
        EXPECT_EQ(uint8_t(logged[3]), c.stored.size()); // same length as given
        QString back;
        EXPECT_EQ(usb.GetEthernet_PWD(back), 1);
        EXPECT_TRUE(back == c.stored) << "password read back differs";
    }
    const QByteArray output = QByteArray::fromStdString(testing::internal::GetCapturedStdout());
    const QByteArray errors = QByteArray::fromStdString(testing::internal::GetCapturedStderr());
    // Restored only after both captures are read, so the search covers the whole run.
    qInstallMessageHandler(old);
    for (const Case &c : cases) {
        for (const QString &password : {c.given, c.stored}) {
            // Every text contains the empty string, so an empty password would fail every check.
            if (password.isEmpty())
                continue;
            for (const QString &m : messages)
                EXPECT_FALSE(m.contains(password, Qt::CaseInsensitive)) << "a message holds the password";
            // The password is looked for both as UTF-8 and in the encoding Ansi::encode yields,
            // since output may hold either byte form.
            for (const QByteArray &form : {password.toUtf8(), *Ansi::encode(password)}) {
                EXPECT_FALSE(output.contains(form)) << "the standard output holds the password";
                EXPECT_FALSE(errors.contains(form)) << "the standard error holds the password";
            }
        }
    }
}
