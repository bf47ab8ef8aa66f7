/*
 * Tests the typed members of the two switch classes as they talk to the simulated unit over HTTP,
 * the protocol this fixture uses by default. Each test either sets the unit's state directly or
 * scripts the answer to one command, then calls a member. It checks the return value, the output
 * arguments, the exact command texts the unit logged and whether the exit recorder fired. A
 * scripted reply is shared between the test and the unit's handler, so the test can change the
 * answer between calls without adding handlers. `unit.clearLog()` before a call makes `httpSent()`
 * hold only that call's commands.
 */
#include "EthFixture.h"

#include <set>
#include "model/LinkModes.h"

#include <functional>
#include <type_traits>

namespace {
// Fixture whose helpers script single commands; it keeps the protocol the base fixture chose.
class Typed : public EthFixture
{
protected:
    // The unit answers `command` with whatever `reply` holds at the time.
    std::shared_ptr<QString> scripted(const QString &command)
    {
        // Shared pointer so the handler lambda, which may outlive this call, and the test both
        // reach the same string; the test edits it through `set`.
        auto reply = std::make_shared<QString>();
        // The handler answers only its own command with the current text and gives no answer for
        // every other command, so other commands keep their normal replies.
        unit.addTextHandler([command, reply](SimUnit &, int, const QString &c) -> std::optional<QString> {
            if (c == command)
                return *reply;
            return std::nullopt;
        });
        return reply;
    }
    // Writes the scripted reply under the unit's lock, so the handler never reads a string while
    // it is being replaced.
    void set(const std::shared_ptr<QString> &r, const char *text)
    {
        auto l = unit.lock();
        *r = QString::fromLatin1(text);
    }
    std::vector<QString> httpSent() const { return sent(SimTransport::Http); }
};

// Single SP4T ports map to one bit each: port n sends mask 1 << (n-1), and port 0 sends 0. For
// example, port 3 gives SETP=4 and port 4 gives SETP=8.
TEST_F(Typed, SingleSp4tPositionsAndRefusals)
{
    const std::vector<std::pair<int16_t, const char *>> table = {
        {0, "SETP=0"}, {1, "SETP=1"}, {2, "SETP=2"}, {3, "SETP=4"}, {4, "SETP=8"}};
    for (const auto &[port, command] : table) {
        unit.clearLog();
        EXPECT_EQ(link.Set_SP4T_COM_To(port), 1);
        EXPECT_EQ(httpSent(), std::vector<QString>{QString::fromLatin1(command)}) << port;
    }
    // Ports outside 0..4, on either member or either side, return 0 before anything goes out, and
    // they never end the program.
    unit.clearLog();
    EXPECT_EQ(link.Set_SP4T_COM_To(5), 0);
    EXPECT_EQ(link.Set_SP4T_COM_To(-1), 0);
    EXPECT_EQ(link.Set_2SP4T_COM_To(5, int16_t(1)), 0);
    EXPECT_EQ(link.Set_2SP4T_COM_To(1, int16_t(-1)), 0);
    EXPECT_TRUE(httpSent().empty());
    EXPECT_EQ(exits.count(), 0);
}

// Side A holds the low four bits and side B the next four. For (2, 3), A gives 1<<1 = 2 and B
// gives (1<<2)<<4 = 64, so the mask is 66.
TEST_F(Typed, DualSp4tMasks)
{
    EXPECT_EQ(link.Set_2SP4T_COM_To(2, int16_t(3)), 1);
    EXPECT_EQ(unit.portMask, 66);
    EXPECT_EQ(link.Set_2SP4T_COM_To(0, int16_t(0)), 1);
    EXPECT_EQ(unit.portMask, 0);

    // 34 = 2 + 32: A holds bit 1 (port 2), and B holds 32 >> 4 = 2 (port 2 as well).
    unit.portMask = 34;
    EXPECT_EQ(link.Get_2SP4T_State(QStringLiteral("A")), 2);
    EXPECT_EQ(link.Get_2SP4T_State(QStringLiteral("B")), 2);
    unit.clearLog();
    // A one-side setter first reads the mask with swPORT?, keeps the other side's bits (32) and
    // sets its own (port 4 = 8), which gives SETP=40.
    EXPECT_EQ(link.Set_2SP4T_COMA_To(4), 1);
    EXPECT_EQ(httpSent(), (std::vector<QString>{QStringLiteral("swPORT?"), QStringLiteral("SETP=40")}));
    // Side B port 1 gives 1<<4 = 16, and side A's 8 is kept, so the mask is 24.
    EXPECT_EQ(link.Set_2SP4T_COMB_To(1), 1);
    EXPECT_EQ(unit.portMask, 16 + 8);
    EXPECT_EQ(link.Set_2SP4T_COMA_To(0), 1);
    EXPECT_EQ(unit.portMask, 16);
    // Beyond 4 the bit lands on side B, as the formula has it.
    unit.portMask = 0;
    EXPECT_EQ(link.Set_2SP4T_COMA_To(5), 1);
    EXPECT_EQ(unit.portMask, 16);

    // Masks with more than one bit on side A read back as these values; the test pins them as the
    // member returns them.
    unit.portMask = 3;
    EXPECT_EQ(link.Get_2SP4T_State(QStringLiteral("A")), 3);
    unit.portMask = 12;
    EXPECT_EQ(link.Get_2SP4T_State(QStringLiteral("A")), 5);
    unit.portMask = 0;
    EXPECT_EQ(link.Get_2SP4T_State(QStringLiteral("B")), 0);
}

// When the status read fails, each side setter stops after its swPORT? query, returns 0 and does
// not end the program. The state read gives -1.
TEST_F(Typed, SideSetterAfterAFailedStatusReadSendsNothing)
{
    auto status = scripted(QStringLiteral("swPORT?"));
    set(status, "-1");
    unit.clearLog();
    EXPECT_EQ(link.Set_2SP4T_COMA_To(1), 0);
    EXPECT_EQ(link.Set_2SP4T_COMB_To(1), 0);
    EXPECT_EQ(httpSent(), (std::vector<QString>{QStringLiteral("swPORT?"), QStringLiteral("swPORT?")}));
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(link.Get_2SP4T_State(QStringLiteral("A")), -1);
}

// Each case lists the reply, the member's return value and the status it writes. "40000" does not
// fit in int16_t, so it fails like "-1", while an empty reply counts as status 0.
TEST_F(Typed, SwitchStatusReadings)
{
    auto status = scripted(QStringLiteral("swPORT?"));
    struct Case
    {
        const char *reply;
        int16_t result, statusRet;
    };
    for (const Case &c : {Case{"-1", -1, -1}, Case{"8", 1, 8}, Case{"", 1, 0}, Case{"40000", -1, -1}}) {
        set(status, c.reply);
        // 77 is a marker: every case overwrites it, so a leftover 77 would show the member never
        // wrote the status.
        int16_t s = 77;
        EXPECT_EQ(link.GetSwitchesStatus(s), c.result) << c.reply;
        EXPECT_EQ(s, c.statusRet) << c.reply;
    }
    set(status, "8");
    unit.clearLog();
    // A lower-case side name gives 0. The SP4T read still sends its status query; the SP6T read
    // sends nothing, so the log stays at one entry.
    EXPECT_EQ(link.Get_2SP4T_State(QStringLiteral("a")), 0);
    EXPECT_EQ(httpSent(), std::vector<QString>{QStringLiteral("swPORT?")});
    EXPECT_EQ(link.Get_2SP6T_State(QStringLiteral("a")), 0);
    EXPECT_EQ(httpSent().size(), 1u);
    EXPECT_EQ(exits.count(), 0);
}

// Replies of "40000", beyond int16_t, give the failure value -1, while an empty reply or "ERROR"
// gives 0.
TEST_F(Typed, NumericReadingsAndTheirFailureValue)
{
    auto address = scripted(QStringLiteral("ADD?"));
    for (const auto &[reply, value] : std::vector<std::pair<const char *, int16_t>>{
             {"12", 12}, {"-1", -1}, {"40000", -1}, {"", 0}, {"ERROR", 0}}) {
        set(address, reply);
        EXPECT_EQ(link.Get_Address(), value) << reply;
    }
    EXPECT_EQ(exits.count(), 0);

    unit.power24V = 1;
    EXPECT_EQ(link.Get_24V_Indicator(), 1);
    unit.lastStateOn = true;
    EXPECT_EQ(link.Get_OnPowerUp_LastState_Indicator(), 1);
    unit.heatAlarm = QStringLiteral("HOT");
    EXPECT_EQ(link.GetHeatAlarm(), QStringLiteral("HOT"));
    unit.master().switchStates[QStringLiteral("SP6TA")] = QStringLiteral("5");
    EXPECT_EQ(link.Get_1SP6T_State(), 5);
    EXPECT_EQ(link.Get_2SP6T_State(QStringLiteral("A")), 5);
    // A counter reads as a wider number: 70000 comes back whole, but a reply beyond 32 bits gives
    // -1.
    unit.switchCounters[2] = 70000;
    EXPECT_EQ(link.GetSwitchCounter(QStringLiteral("C")), 70000);
    auto counter = scripted(QStringLiteral("scD?"));
    set(counter, "9999999999");
    EXPECT_EQ(link.GetSwitchCounter(QStringLiteral("D")), -1);
}

// Each setting sends its own text, in this order and letter case, and the unit's state shows it
// took effect.
TEST_F(Typed, SettingsAndActions)
{
    EXPECT_EQ(link.Set_2SP6T_COMA_To(3), 1);
    EXPECT_EQ(link.Set_2SP6T_COMB_To(4), 1);
    EXPECT_EQ(link.Set_1SP6T_COM_To(2), 1);
    EXPECT_EQ(link.Set_Switch(QStringLiteral("A"), int16_t(2)), 1);
    EXPECT_EQ(link.Set_Address(int16_t(7)).value<int16_t>(), 1);
    EXPECT_EQ(link.InitiateStoreSCounters(), 1);
    EXPECT_EQ(link.OnPowerUp_LastState_ON(), 1);
    EXPECT_EQ(link.OnPowerUp_LastState_OFF(), 1);
    EXPECT_EQ(httpSent(), (std::vector<QString>{QStringLiteral(":SP6TA:State:3"), QStringLiteral(":SP6TB:State:4"),
                                            QStringLiteral(":SP6TA:State:2"), QStringLiteral("SETA=2"),
                                            QStringLiteral("SetADD=7"), QStringLiteral("SCOUNTERS:STORE:INITIATE"),
                                            QStringLiteral("ONPOWERUP:LASTSTATE:ON"),
                                            QStringLiteral("ONPOWERUP:LASTSTATE:OFF")}));
    EXPECT_EQ(unit.unitAddress, 7);
    EXPECT_EQ(unit.counterStores, 1);
    EXPECT_FALSE(unit.lastStateOn);
    EXPECT_EQ(exits.count(), 0);
}

// Nine counters fill the nine slots and return 1. Ten counters return 0, yet the first nine still
// land in the vector.
TEST_F(Typed, AllSwitchCounters)
{
    unit.switchCounters = {5, 7, 9, 0, 0, 0, 0, 0, 11};
    std::vector<int32_t> swc(9, -3);
    EXPECT_EQ(link.GetAllSwitchCounters(swc), 1);
    EXPECT_EQ(swc, (std::vector<int32_t>{5, 7, 9, 0, 0, 0, 0, 0, 11}));

    unit.switchCounters = std::vector<int64_t>(10, 4);
    swc.assign(9, -3);
    EXPECT_EQ(link.GetAllSwitchCounters(swc), 0);
    EXPECT_EQ(swc, std::vector<int32_t>(9, 4));

    // A unit that never answers, with a 100 ms HTTP phase, makes the read return 0 soon instead of
    // hanging.
    unit.knobs.silent = true;
    link.limits().httpPhaseMs = 100;
    EXPECT_EQ(link.GetAllSwitchCounters(swc), 0);
}

// The first answer, even the failure text "-1", is kept for this unit: the second call returns it
// again and sends nothing.
TEST_F(Typed, FirmwareIsAskedOncePerUnit)
{
    auto firmware = scripted(QStringLiteral("Firmware?"));
    set(firmware, "-1");
    EXPECT_EQ(link.GetFirmware(), QStringLiteral("-1"));
    set(firmware, "C9");
    EXPECT_EQ(link.GetFirmware(), QStringLiteral("-1"));
    EXPECT_EQ(httpSent().size(), 1u);

    // Another unit behind another address or port: asked anew.
    SimUnit other;
    other.master().firmwareText = QStringLiteral("B7");
    SimHttpServer otherHttp(other);
    ASSERT_TRUE(otherHttp.start());
    // Pointing the link at another HTTP port asks again; pointing it back asks once more and now
    // gets "C9" instead of the earlier "-1".
    link.DeviceHttpPort = otherHttp.portText();
    EXPECT_EQ(link.GetFirmware(), QStringLiteral("B7"));
    link.DeviceHttpPort = http.portText();
    EXPECT_EQ(link.GetFirmware(), QStringLiteral("C9"));

    // An empty reply is not kept.
    ETR_Switch fresh{dialogs, ExitRecorder::end};
    pointAtUnit(fresh);
    set(firmware, "");
    EXPECT_EQ(fresh.GetFirmware(), QString());
    set(firmware, "C10");
    EXPECT_EQ(fresh.GetFirmware(), QStringLiteral("C10"));
}

// Serial number reads differ by class. ETR_Switch returns the whole reply, and ETR_Switch2 keeps
// only what follows "=", which is empty when there is no "=". For both classes, "-1" returns 0 and
// leaves the text "-1".
TEST_F(Typed, IdentityOfBothClasses)
{
    auto sn = scripted(QStringLiteral(":SN?"));
    ETR_Switch2 poll{dialogs, ExitRecorder::end};
    pointAtUnit(poll);
    QString a, b;
    set(sn, "XY=123");
    EXPECT_EQ(link.Read_SN(a).value<int16_t>(), 1);
    EXPECT_EQ(poll.Read_SN(b).value<int16_t>(), 1);
    EXPECT_EQ(a, QStringLiteral("XY=123"));
    EXPECT_EQ(b, QStringLiteral("123"));
    set(sn, "XY");
    EXPECT_EQ(poll.Read_SN(b).value<int16_t>(), 1);
    EXPECT_EQ(b, QString());
    set(sn, "-1");
    EXPECT_EQ(link.Read_SN(a).value<int16_t>(), 0);
    EXPECT_EQ(poll.Read_SN(b).value<int16_t>(), 0);
    EXPECT_EQ(a, QStringLiteral("-1"));
    EXPECT_EQ(b, QStringLiteral("-1"));
    set(sn, "");
    EXPECT_EQ(link.Read_SN(a).value<int16_t>(), 1);
    EXPECT_EQ(link.Read_ModelName(a).value<int16_t>(), 1);
    EXPECT_EQ(a, unit.master().modelName);
}

// Each reading splits the unit's default network settings into its output arguments; the MAC
// reading gives six bytes.
TEST_F(Typed, NetworkReadingsFromTheUnit)
{
    int16_t o[12];
    std::fill(std::begin(o), std::end(o), int16_t(-9));
    EXPECT_EQ(link.GetEthernet_IPAddress(o[0], o[1], o[2], o[3]), 1);
    EXPECT_EQ(std::vector<int16_t>(o, o + 4), (std::vector<int16_t>{192, 168, 9, 61}));
    EXPECT_EQ(link.GetEthernet_SubNetMask(o[0], o[1], o[2], o[3]), 1);
    EXPECT_EQ(std::vector<int16_t>(o, o + 4), (std::vector<int16_t>{255, 255, 255, 0}));
    EXPECT_EQ(link.GetEthernet_NetworkGateway(o[0], o[1], o[2], o[3]), 1);
    EXPECT_EQ(std::vector<int16_t>(o, o + 4), (std::vector<int16_t>{192, 168, 9, 1}));
    EXPECT_EQ(link.GetEthernet_CurrentConfig(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], o[9], o[10], o[11]), 1);
    EXPECT_EQ(std::vector<int16_t>(o, o + 12),
              (std::vector<int16_t>{192, 168, 9, 61, 255, 255, 255, 0, 192, 168, 9, 1}));
    EXPECT_EQ(link.GetEthernet_MACAddress(o[0], o[1], o[2], o[3], o[4], o[5]), 1);
    EXPECT_EQ(std::vector<int16_t>(o, o + 6), (std::vector<int16_t>{0x00, 0x1D, 0xC4, 0x01, 0x02, 0x03}));

    int32_t p = 0;
    EXPECT_EQ(link.GetEthernet_TCPIPPort(p), 1);
    EXPECT_EQ(p, 80);
    EXPECT_EQ(link.GetEthernet_TELNETPort(p), 1);
    EXPECT_EQ(p, 23);
    EXPECT_EQ(link.GetEthernet_SSHPort(p), 1);
    EXPECT_EQ(p, 22);
    unit.network.useDhcp = true;
    EXPECT_EQ(link.GetEthernet_UseDHCP(), 1);
    EXPECT_EQ(link.GetEthernet_UsePWD(), 0);

    QString text;
    EXPECT_EQ(link.GetEthernet_PWD(text), 1);
    EXPECT_TRUE(text == unit.network.password);
    EXPECT_EQ(link.GetEthernet_SSHLoginName(text), 1);
    EXPECT_EQ(text, QStringLiteral("ssh_user"));
    EXPECT_EQ(link.GetEthernet_DHCPHostName(text), 1);
    EXPECT_EQ(text, QStringLiteral("SWITCH-1"));
}

// When the exchange fails, numeric outputs keep their earlier values (-9, 4242) and the status is
// 0. The PWD-enabled flag gives -1, and a text read returns the text "-1".
TEST_F(Typed, NetworkReadingsOnAFailedExchange)
{
    unit.knobs.silent = true;
    link.limits().httpPhaseMs = 100;
    int16_t b[4] = {-9, -9, -9, -9};
    EXPECT_EQ(link.GetEthernet_IPAddress(b[0], b[1], b[2], b[3]), 0);
    EXPECT_EQ(link.GetEthernet_MACAddress(b[0], b[1], b[2], b[3], b[0], b[1]), 0);
    EXPECT_EQ(std::vector<int16_t>(b, b + 4), std::vector<int16_t>(4, -9));
    int32_t p = 4242;
    EXPECT_EQ(link.GetEthernet_TELNETPort(p), 0);
    EXPECT_EQ(p, 4242);
    EXPECT_EQ(link.GetEthernet_UsePWD(), -1);
    QString text;
    EXPECT_EQ(link.GetEthernet_PWD(text), 0);
    EXPECT_EQ(text, QStringLiteral("-1"));
    EXPECT_EQ(exits.count(), 0);
}

// A port beyond 32 bits fails and leaves the output as it was. An empty reply succeeds and writes
// 0.
TEST_F(Typed, PortBeyond32BitsIsAFailure)
{
    auto port = scripted(QStringLiteral(":ETHERNET:CONFIG:TELNETPORT?"));
    set(port, "99999999999");
    int32_t p = 5;
    EXPECT_EQ(link.GetEthernet_TELNETPort(p), 0);
    EXPECT_EQ(p, 5);
    set(port, "");
    EXPECT_EQ(link.GetEthernet_TELNETPort(p), 1);
    EXPECT_EQ(p, 0);
}

TEST_F(Typed, StoringMembersSendTheirTextAndReturnOne)
{
    // The unit wants its password until the flag is stored as 0.
    unit.network.passwordRequired = true;
    link.DevicePWD = QStringLiteral("PWD=abc;");
    using Call = std::function<int16_t()>;
    const std::vector<std::pair<Call, const char *>> table = {
        {[&] { return link.SaveEthernet_IPAddress(10, 0, 0, 7); }, ":ETHERNET:Config:IP:10.0.0.7"},
        {[&] { return link.SaveEthernet_SubnetMask(255, 255, 0, 0); }, ":ETHERNET:Config:SM:255.255.0.0"},
        {[&] { return link.SaveEthernet_NetworkGateway(10, 0, 0, 1); }, ":ETHERNET:Config:NG:10.0.0.1"},
        {[&] { return link.SaveEthernet_TCPIPPort(8080); }, ":ETHERNET:Config:HTPort:8080"},
        {[&] { return link.SaveEthernet_TELNETPort(2323); }, ":ETHERNET:Config:TELNETPORT:2323"},
        {[&] { return link.SaveEthernet_SSHPort(2222); }, ":ETHERNET:Config:SSHPORT:2222"},
        {[&] { return link.SaveEthernet_SSHLoginName(QStringLiteral("op")); }, ":ETHERNET:CONFIG:SSHLOGINNAME:op;"},
        {[&] { return link.SaveEthernet_DHCPHostName(QStringLiteral("SW-2")); }, ":ETHERNET:CONFIG:DHCPHostName:SW-2;"},
        {[&] { return link.SaveEthernet_UseDHCP(1); }, ":ETHERNET:Config:DHCPEnabled:1"},
        {[&] { return link.SaveEthernet_UsePWD(0); }, ":ETHERNET:Config:PWDEnabled:0"},
        {[&] { return link.SaveEthernet_TELNETPromptEn(1); }, ":ETHERNET:Config:TelnetPromptEnabled:1"},
        {[&] { return link.ResetDevice(); }, ":ETHERNET:CONFIG:INIT"},
        {[&] { return link.SaveEthernet_PWD(QStringLiteral("MiXed")); }, ":ETHERNET:Config:PWD:MiXed;"},
    };
    // Rows are named by number: a stored password is not printed.
    for (size_t row = 0; row < table.size(); ++row) {
        unit.clearLog();
        EXPECT_EQ(table[row].first(), 1) << "row " << row;
        EXPECT_TRUE(httpSent() == std::vector<QString>{QString::fromLatin1(table[row].second)}) << "row " << row;
    }
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(unit.network.ipAddress, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(unit.network.httpPort, 8080);
    EXPECT_TRUE(unit.network.password == QStringLiteral("MiXed"));
    EXPECT_EQ(unit.network.dhcpHostName, QStringLiteral("SW-2"));
    EXPECT_TRUE(unit.network.telnetPromptEnabled);
    // The row that stored PWDEnabled:0 turned off the unit's need for a password.
    EXPECT_FALSE(unit.network.passwordRequired);
    EXPECT_EQ(unit.ethernetInits, 1);

    // Over Telnet a refused setting still gives 1 and never ends the program;
    // over HTTP it ends the program after the message, and the member still gives 1.
    unit.knobs.refuseSettings = true;
    link.PreferedProtocol = EthProtocols::Telnet;
    EXPECT_EQ(link.SaveEthernet_TCPIPPort(81), 1);
    EXPECT_EQ(exits.count(), 0);
    link.PreferedProtocol = EthProtocols::Http;
    EXPECT_EQ(link.SaveEthernet_TCPIPPort(81), 1);
    EXPECT_EQ(exits.count(), 1);
}

// The heartbeat's object carries every operation but the DHCP host-name pair.
template <class T>
constexpr bool hasDhcpPair = requires(T &s, QString &t) {
    s.GetEthernet_DHCPHostName(t);
    s.SaveEthernet_DHCPHostName(t);
};
// Checked at compile time: only ETR_Switch has the pair, and both classes share the same base.
static_assert(hasDhcpPair<ETR_Switch> && !hasDhcpPair<ETR_Switch2>);
static_assert(std::is_base_of_v<ScpiLink, ETR_Switch> && std::is_base_of_v<ScpiLink, ETR_Switch2>);

// Every reading member sends its own text, letter case and leading ":" as the unit expects them.
TEST_F(Typed, ReadingMembersSendTheirExactText)
{
    int16_t o[12];
    int32_t p = 0;
    int16_t s = 0;
    QString t;
    std::vector<int32_t> swc(12);
    using Call = std::function<void()>;
    const std::vector<std::pair<Call, const char *>> table = {
        {[&] { link.GetSwitchesStatus(s); }, "swPORT?"},
        {[&] { link.GetHeatAlarm(); }, "HeatAlarm?"},
        {[&] { link.GetAllSwitchCounters(swc); }, "scALL?"},
        {[&] { link.GetSwitchCounter(QStringLiteral("B")); }, "scB?"},
        {[&] { link.Get_OnPowerUp_LastState_Indicator(); }, "OnPowerUp:LastState?"},
        {[&] { link.Get_Address(); }, "ADD?"},
        {[&] { link.Get_2SP6T_State(QStringLiteral("A")); }, "SP6TA:STATE?"},
        {[&] { link.Get_2SP6T_State(QStringLiteral("B")); }, "SP6TB:STATE?"},
        {[&] { link.Get_1SP6T_State(); }, "SP6TA:STATE?"},
        {[&] { link.Get_24V_Indicator(); }, "PWR?"},
        {[&] { link.Read_ModelName(t); }, ":MN?"},
        {[&] { link.Read_SN(t); }, ":SN?"},
        {[&] { link.GetFirmware(); }, "Firmware?"},
        {[&] { link.GetEthernet_IPAddress(o[0], o[1], o[2], o[3]); }, ":ETHERNET:CONFIG:IP?"},
        {[&] { link.GetEthernet_SubNetMask(o[0], o[1], o[2], o[3]); }, ":ETHERNET:CONFIG:SM?"},
        {[&] { link.GetEthernet_NetworkGateway(o[0], o[1], o[2], o[3]); }, ":ETHERNET:CONFIG:NG?"},
        {[&] { link.GetEthernet_CurrentConfig(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], o[9], o[10], o[11]); },
         ":ETHERNET:CONFIG:LISTEN?"},
        {[&] { link.GetEthernet_MACAddress(o[0], o[1], o[2], o[3], o[4], o[5]); }, ":ETHERNET:CONFIG:MAC?"},
        {[&] { link.GetEthernet_TCPIPPort(p); }, ":ETHERNET:CONFIG:HTPort?"},
        {[&] { link.GetEthernet_TELNETPort(p); }, ":ETHERNET:CONFIG:TELNETPORT?"},
        {[&] { link.GetEthernet_SSHPort(p); }, ":ETHERNET:CONFIG:SSHPORT?"},
        {[&] { link.GetEthernet_PWD(t); }, ":ETHERNET:CONFIG:PWD?"},
        {[&] { link.GetEthernet_SSHLoginName(t); }, ":ETHERNET:CONFIG:SSHLoginName?"},
        {[&] { link.GetEthernet_DHCPHostName(t); }, ":ETHERNET:CONFIG:DHCPHostName?"},
        {[&] { link.GetEthernet_UseDHCP(); }, ":ETHERNET:CONFIG:DHCPENABLED?"},
        {[&] { link.GetEthernet_UsePWD(); }, ":ETHERNET:CONFIG:PWDENABLED?"},
    };
    for (const auto &[call, command] : table) {
        unit.clearLog();
        call();
        EXPECT_EQ(httpSent(), std::vector<QString>{QString::fromLatin1(command)}) << command;
    }
    EXPECT_EQ(exits.count(), 0);
}

// Each settings read notes whether it brought a value: the unit answered and
// its answer holds a value of the read's kind. "-1" is the member's failure
// value for all of them; "ERROR" and an empty answer are a text read's text
// (a unit without a password answers its password read empty), and no
// number or address for the others, whatever status the read returns for
// them (a port read returns 1 on "ERROR").
TEST_F(Typed, SettingsReadsNoteWhetherTheyBroughtAValue)
{
    int16_t o[12];
    int32_t p = 0;
    QString t;
    using Call = std::function<void()>;
    struct Read
    {
        Call call;
        const char *command;
        const char *good;
    };
    const std::vector<Read> table = {
        {[&] { link.GetEthernet_IPAddress(o[0], o[1], o[2], o[3]); }, ":ETHERNET:CONFIG:IP?", "10.0.0.7"},
        {[&] { link.GetEthernet_SubNetMask(o[0], o[1], o[2], o[3]); }, ":ETHERNET:CONFIG:SM?", "255.0.0.0"},
        {[&] { link.GetEthernet_NetworkGateway(o[0], o[1], o[2], o[3]); }, ":ETHERNET:CONFIG:NG?", "10.0.0.1"},
        {[&] { link.GetEthernet_CurrentConfig(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], o[9], o[10], o[11]); },
         ":ETHERNET:CONFIG:LISTEN?", "10.0.0.7;255.0.0.0;10.0.0.1"},
        {[&] { link.GetEthernet_MACAddress(o[0], o[1], o[2], o[3], o[4], o[5]); }, ":ETHERNET:CONFIG:MAC?",
         "00-1A-2B-3C-4D-5E"},
        {[&] { link.GetEthernet_TCPIPPort(p); }, ":ETHERNET:CONFIG:HTPort?", "80"},
        {[&] { link.GetEthernet_TELNETPort(p); }, ":ETHERNET:CONFIG:TELNETPORT?", "23"},
        {[&] { link.GetEthernet_SSHPort(p); }, ":ETHERNET:CONFIG:SSHPORT?", "22"},
        {[&] { link.GetEthernet_PWD(t); }, ":ETHERNET:CONFIG:PWD?", "SECRET"},
        {[&] { link.GetEthernet_SSHLoginName(t); }, ":ETHERNET:CONFIG:SSHLoginName?", "ssh_user"},
        {[&] { link.GetEthernet_DHCPHostName(t); }, ":ETHERNET:CONFIG:DHCPHostName?", "SWITCH-1"},
        {[&] { link.GetEthernet_UseDHCP(); }, ":ETHERNET:CONFIG:DHCPENABLED?", "1"},
        {[&] { link.GetEthernet_UsePWD(); }, ":ETHERNET:CONFIG:PWDENABLED?", "0"},
    };
    // Each command is scripted once, before the loops, so each pass only changes the answer and
    // adds no handlers.
    std::vector<std::pair<const Read *, std::shared_ptr<QString>>> replies;
    for (const Read &r : table)
        replies.emplace_back(&r, scripted(QString::fromLatin1(r.command)));
    const std::set<std::string> textReads = {":ETHERNET:CONFIG:PWD?", ":ETHERNET:CONFIG:SSHLoginName?",
                                             ":ETHERNET:CONFIG:DHCPHostName?"};
    // Each bad answer follows a good one on the same read. The flag is therefore true just before,
    // and a false afterwards comes from the bad answer alone.
    for (const char *bad : {"-1", "ERROR", ""}) {
        for (auto &[r, reply] : replies) {
            set(reply, r->good);
            r->call();
            EXPECT_TRUE(link.lastReadAnswered()) << r->command;
            set(reply, bad);
            r->call();
            const bool isText = textReads.count(r->command) > 0;
            // Text reads count "ERROR" and an empty answer as values but never "-1"; every other
            // read counts none of the three.
            EXPECT_EQ(link.lastReadAnswered(), isText && QLatin1String(bad) != QLatin1String("-1"))
                << r->command << " on \"" << bad << "\"";
        }
    }
    // The statuses stay as they are: "ERROR" is a port of 0 and a text with result 1.
    auto port = replies[5].second;
    set(port, "ERROR");
    p = 5;
    EXPECT_EQ(link.GetEthernet_TCPIPPort(p), 1);
    EXPECT_EQ(p, 0);
    EXPECT_FALSE(link.lastReadAnswered());
    set(replies[8].second, "ERROR");
    EXPECT_EQ(link.GetEthernet_PWD(t), 1);
    EXPECT_EQ(t, QStringLiteral("ERROR"));
    EXPECT_TRUE(link.lastReadAnswered()); // the unit's own text
    // Answered, but not an address.
    set(replies[0].second, "10.0");
    link.GetEthernet_IPAddress(o[0], o[1], o[2], o[3]);
    EXPECT_FALSE(link.lastReadAnswered());
    EXPECT_EQ(exits.count(), 0);
}

// The reset goes out as a query, so its "0" answer is not judged as a refused setting: the member
// returns 1 and the program does not end.
TEST_F(Typed, ResetCpuGoesByTheQueryPath)
{
    answer(QStringLiteral(":SYSTEM:RESET_CPU"), QStringLiteral("0"));
    EXPECT_EQ(link.ResetCPU(), 1);
    EXPECT_EQ(httpSent(), std::vector<QString>{QStringLiteral(":SYSTEM:RESET_CPU")});
    EXPECT_EQ(exits.count(), 0);
}
} // namespace
