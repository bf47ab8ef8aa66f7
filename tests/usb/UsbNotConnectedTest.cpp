/*
 * Checks that a USB_Control which was connected and then disconnected refuses each sequence and
 * network-settings call. A table of named calls drives one loop. forget() clears recorded reports
 * before each call, so the emptiness check sees only that call. The getters that fill outputs
 * capture the test's locals by reference, so the checks after the loop would see a write made by
 * any one of them.
 */
#include "UsbFixture.h"

namespace {
// One table row: a label streamed into the failure message, and a call whose result is widened to
// int64_t so that every return type compares against the same 0.
struct Closed
{
    const char *name;
    std::function<int64_t(USB_Control &)> call;
};

// Every sequence and network-settings operation of an object that is not
// connected gives its failure value at once and writes no report; by-reference
// results keep what the caller had.
TEST_F(UsbTest, EverySequenceAndNetworkOperationFailsWhenNotConnected)
{
    // Each output starts at 7, and a successful read would overwrite it. The Ethernet getters
    // share these twelve variables, so a write by any of them shows at the end.
    int16_t a = 7, b = 7, c = 7, d = 7, e = 7, f = 7, g = 7, h = 7, i = 7, j = 7, k = 7, l = 7;
    // p is shared by the SSH, TCP/IP and TELNET port getters.
    int32_t p = 7;
    QString text = QStringLiteral("keep");
    // The setter arguments lie inside the ranges that UsbSequenceTest accepts. The expected 0
    // therefore cannot come from a range refusal on the sequence calls.
    const std::vector<Closed> ops = {
        {"GetSequence_NoOfCycles", [](USB_Control &u) { return u.GetSequence_NoOfCycles(); }},
        {"SetSequence_NoOfCycles", [](USB_Control &u) { return u.SetSequence_NoOfCycles(3); }},
        {"GetSequence_ContinuousMode", [](USB_Control &u) { return u.GetSequence_ContinuousMode(); }},
        {"SetSequence_ContinuousMode", [](USB_Control &u) { return u.SetSequence_ContinuousMode(1); }},
        {"GetSequence_Direction", [](USB_Control &u) { return u.GetSequence_Direction(); }},
        {"SetSequence_Direction", [](USB_Control &u) { return u.SetSequence_Direction(1); }},
        {"SetSequence_ON", [](USB_Control &u) { return u.SetSequence_ON(); }},
        {"SetSequence_OFF", [](USB_Control &u) { return u.SetSequence_OFF(); }},
        {"GetSequence_NoOfSteps", [](USB_Control &u) { return u.GetSequence_NoOfSteps(); }},
        {"SetSequence_NoOfSteps", [](USB_Control &u) { return u.SetSequence_NoOfSteps(2); }},
        {"GetSequence_SwitchTo", [](USB_Control &u) { return u.GetSequence_SwitchTo(1); }},
        {"SetSequence_Step", [](USB_Control &u) { return u.SetSequence_Step(1, 2, 100, 1); }},
        {"GetSequence_Dwell", [](USB_Control &u) { return u.GetSequence_Dwell(1); }},
        {"GetSequence_DwellUnits", [](USB_Control &u) { return u.GetSequence_DwellUnits(1); }},
        {"GetEthernet_CurrentConfig",
         [&](USB_Control &u) { return u.GetEthernet_CurrentConfig(a, b, c, d, e, f, g, h, i, j, k, l); }},
        {"GetEthernet_DHCPHostName", [&](USB_Control &u) { return u.GetEthernet_DHCPHostName(text); }},
        {"GetEthernet_IPAddress", [&](USB_Control &u) { return u.GetEthernet_IPAddress(a, b, c, d); }},
        {"GetEthernet_MACAddress", [&](USB_Control &u) { return u.GetEthernet_MACAddress(a, b, c, d, e, f); }},
        {"GetEthernet_NetworkGateway", [&](USB_Control &u) { return u.GetEthernet_NetworkGateway(a, b, c, d); }},
        {"GetEthernet_PWD", [&](USB_Control &u) { return u.GetEthernet_PWD(text); }},
        {"GetEthernet_SSHLoginName", [&](USB_Control &u) { return u.GetEthernet_SSHLoginName(text); }},
        {"GetEthernet_SSHPort", [&](USB_Control &u) { return u.GetEthernet_SSHPort(p); }},
        {"GetEthernet_SubNetMask", [&](USB_Control &u) { return u.GetEthernet_SubNetMask(a, b, c, d); }},
        {"GetEthernet_TCPIPPort", [&](USB_Control &u) { return u.GetEthernet_TCPIPPort(p); }},
        {"GetEthernet_TELNETPort", [&](USB_Control &u) { return u.GetEthernet_TELNETPort(p); }},
        {"GetEthernet_UseDHCP", [](USB_Control &u) { return u.GetEthernet_UseDHCP(); }},
        {"GetEthernet_UsePWD", [](USB_Control &u) { return u.GetEthernet_UsePWD(); }},
        {"SaveEthernet_DHCPHostName", [](USB_Control &u) { return u.SaveEthernet_DHCPHostName(QStringLiteral("X")); }},
        {"SaveEthernet_IPAddress", [](USB_Control &u) { return u.SaveEthernet_IPAddress(10, 0, 0, 7); }},
        {"SaveEthernet_NetworkGateway", [](USB_Control &u) { return u.SaveEthernet_NetworkGateway(10, 0, 0, 1); }},
        {"SaveEthernet_PWD", [](USB_Control &u) { return u.SaveEthernet_PWD(QStringLiteral("abc")); }},
        {"SaveEthernet_SSHLoginName", [](USB_Control &u) { return u.SaveEthernet_SSHLoginName(QStringLiteral("u")); }},
        {"SaveEthernet_SSHPort", [](USB_Control &u) { return u.SaveEthernet_SSHPort(22); }},
        {"SaveEthernet_SubnetMask", [](USB_Control &u) { return u.SaveEthernet_SubnetMask(255, 255, 255, 0); }},
        {"SaveEthernet_TCPIPPort", [](USB_Control &u) { return u.SaveEthernet_TCPIPPort(80); }},
        {"SaveEthernet_TELNETPort", [](USB_Control &u) { return u.SaveEthernet_TELNETPort(23); }},
        {"SaveEthernet_UseDHCP", [](USB_Control &u) { return u.SaveEthernet_UseDHCP(1); }},
        {"SaveEthernet_UsePWD", [](USB_Control &u) { return u.SaveEthernet_UsePWD(1); }},
    };
    // A unit with the full settings, connected once and then closed again.
    unit().master().modelName = QStringLiteral("RC-1SP4T-QM");
    // Connecting first and then disconnecting tests the closed state after a real session, not an
    // object that was never opened.
    connect();
    usb.Disconnect();
    for (const Closed &op : ops) {
        // forget() runs before each call so that a report left by an earlier row cannot fail this
        // row.
        forget();
        // 0 is the failure value of every operation listed, including the setters, which return 1
        // on success in UsbSequenceTest.
        EXPECT_EQ(op.call(usb), 0) << op.name;
        EXPECT_TRUE(reports().empty()) << op.name;
    }
    // These checks run once after the whole table, so they cover every by-reference getter
    // together.
    for (int16_t v : {a, b, c, d, e, f, g, h, i, j, k, l})
        EXPECT_EQ(v, 7);
    EXPECT_EQ(p, 7);
    EXPECT_EQ(text, QStringLiteral("keep"));
}
} // namespace
