// USB_Control's network-settings operations: each is one report exchange
// over the object's HidExchange, as the operations in USB_Control.cpp are.
// They are members, not a class of their own, because their names are the
// NetworkSettingsLink interface the settings window calls on a USB_Control.
#include "devicelink/USB_Control.h"

#include "devicelink/HidProtocol.h"
#include "model/ModelTable.h"
#include "platform/Ansi.h"

using namespace HidProtocol;

// ---------------------------------------------------------------------------
// Network settings (250 stores one item, 251 reads one, 252 MAC, 253 current configuration)

// Only units whose model name holds "QM" or "NX" (exact case) have the full settings.
bool USB_Control::networkGate() const
{
    return ModelTable::networkGate(ConnectedModelName);
}

int16_t USB_Control::networkStore(bool gated, std::initializer_list<int> bytes, const QByteArray &tail)
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    if (gated && !networkGate())
        return 0;
    HidReport io;
    return hid_.transact(io, bytes, HidExchange::kCompletion, tail) ? 1 : 0;
}

int16_t USB_Control::networkStorePort(uint8_t item, int32_t p, bool gated)
{
    if (!fits16(p))
        return 0;
    return networkStore(gated, {NetworkStore, item, p >> 8, p & 0xFF});
}

// A text goes as its count and its Windows-1252 bytes, at most 61 of them.
int16_t USB_Control::networkStoreText(uint8_t item, const QString &text, bool gated)
{
    const std::optional<QByteArray> bytes = Ansi::encode(text);
    if (!bytes || bytes->size() > 61)
        return 0;
    return networkStore(gated, {NetworkStore, item, int(bytes->size())}, *bytes);
}

int16_t USB_Control::networkReadAnswer(bool served, std::initializer_list<int> request, int16_t unanswered,
                                       const std::function<std::optional<int16_t>(const HidReport &)> &take)
{
    noteRead(false);
    HidExchange::Guard g(hid_);
    if (!g || !served)
        return 0;
    HidReport io;
    if (!hid_.transact(io, request, HidExchange::kCompletion))
        return unanswered;
    const std::optional<int16_t> value = take(io);
    if (!value)
        return 0;
    noteRead(true);
    return *value;
}

int16_t USB_Control::networkReadOctets(uint8_t item, int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4, bool sendValues)
{
    const auto take = [&](const HidReport &io) {
        b1 = io[2];
        b2 = io[3];
        b3 = io[4];
        b4 = io[5];
        return std::optional<int16_t>(1);
    };
    const bool served = networkGate();
    return sendValues ? networkReadAnswer(served, {NetworkRead, item, b1, b2, b3, b4}, 0, take)
                      : networkReadAnswer(served, {NetworkRead, item}, 0, take);
}

int16_t USB_Control::networkReadPort(uint8_t item, int32_t &p, bool gated)
{
    return networkReadAnswer(!gated || networkGate(), {NetworkRead, item}, 0, [&](const HidReport &io) {
        p = 256 * io[2] + io[3];
        return std::optional<int16_t>(1);
    });
}

// A text answer: the count in byte 2, the characters from byte 3. A count that
// does not fit the report leaves the caller's text as it was.
int16_t USB_Control::networkReadText(uint8_t item, QString &text, bool gated)
{
    return networkReadAnswer(!gated || networkGate(), {NetworkRead, item}, 0,
                             [&](const HidReport &io) -> std::optional<int16_t> {
                                 const int count = io[2];
                                 if (count > 62)
                                     return std::nullopt;
                                 text = Ansi::decode(io.data() + 3, count);
                                 return 1;
                             });
}

// The flag as stored, -1 when the unit did not answer, 0 when not served or not open.
int16_t USB_Control::networkReadFlag(uint8_t item)
{
    return networkReadAnswer(networkGate() && hid_.isOpen(), {NetworkRead, item}, -1,
                             [](const HidReport &io) { return std::optional<int16_t>(io[2]); });
}

// The answer bytes from byte 2 on into `out`, in order.
int16_t USB_Control::networkReadBytes(uint8_t opcode, std::initializer_list<int16_t *> out)
{
    return networkReadAnswer(networkGate(), {opcode}, 0, [&](const HidReport &io) {
        size_t i = 2;
        for (int16_t *o : out)
            *o = io[i++];
        return std::optional<int16_t>(1);
    });
}

int16_t USB_Control::GetEthernet_CurrentConfig(int16_t &IP1, int16_t &IP2, int16_t &IP3, int16_t &IP4,
                                               int16_t &Mask1, int16_t &Mask2, int16_t &Mask3, int16_t &Mask4,
                                               int16_t &Gateway1, int16_t &Gateway2, int16_t &Gateway3, int16_t &Gateway4)
{
    return networkReadBytes(CurrentConfig, {&IP1, &IP2, &IP3, &IP4, &Mask1, &Mask2, &Mask3, &Mask4,
                                            &Gateway1, &Gateway2, &Gateway3, &Gateway4});
}

int16_t USB_Control::GetEthernet_DHCPHostName(QString &DHCPHostName)
{
    return networkReadText(NetDhcpHostName, DHCPHostName, false);
}

int16_t USB_Control::GetEthernet_IPAddress(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4)
{
    return networkReadOctets(NetIPAddress, b1, b2, b3, b4, false);
}

int16_t USB_Control::GetEthernet_MACAddress(int16_t &MAC1, int16_t &MAC2, int16_t &MAC3, int16_t &MAC4, int16_t &MAC5, int16_t &MAC6)
{
    return networkReadBytes(MacAddress, {&MAC1, &MAC2, &MAC3, &MAC4, &MAC5, &MAC6});
}

int16_t USB_Control::GetEthernet_NetworkGateway(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4)
{
    return networkReadOctets(NetGateway, b1, b2, b3, b4, true);
}

int16_t USB_Control::GetEthernet_PWD(QString &Pwd)
{
    return networkReadText(NetPassword, Pwd, true);
}

int16_t USB_Control::GetEthernet_SSHLoginName(QString &SSHLoginName)
{
    return networkReadText(NetSshLoginName, SSHLoginName, false);
}

int16_t USB_Control::GetEthernet_SSHPort(int32_t &p)
{
    return networkReadPort(NetSshPort, p, false);
}

int16_t USB_Control::GetEthernet_SubNetMask(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4)
{
    return networkReadOctets(NetSubnetMask, b1, b2, b3, b4, true);
}

int16_t USB_Control::GetEthernet_TCPIPPort(int32_t &p)
{
    return networkReadPort(NetHttpPort, p, true);
}

int16_t USB_Control::GetEthernet_TELNETPort(int32_t &p)
{
    return networkReadPort(NetTelnetPort, p, false);
}

int16_t USB_Control::GetEthernet_UseDHCP()
{
    return networkReadFlag(NetUseDhcp);
}

int16_t USB_Control::GetEthernet_UsePWD()
{
    return networkReadFlag(NetUsePassword);
}

int16_t USB_Control::SaveEthernet_DHCPHostName(const QString &DHCPHostName)
{
    return networkStoreText(NetDhcpHostName, DHCPHostName, false);
}

int16_t USB_Control::SaveEthernet_IPAddress(int16_t b1, int16_t b2, int16_t b3, int16_t b4)
{
    return networkStore(true, {NetworkStore, NetIPAddress, b1, b2, b3, b4});
}

int16_t USB_Control::SaveEthernet_NetworkGateway(int16_t b1, int16_t b2, int16_t b3, int16_t b4)
{
    return networkStore(true, {NetworkStore, NetGateway, b1, b2, b3, b4});
}

// The unit keeps its password in upper case. The copy is upper-cased inside
// Windows-1252, character by character, so its length never changes.
int16_t USB_Control::SaveEthernet_PWD(const QString &Pwd)
{
    return networkStoreText(NetPassword, Ansi::toUpper(Pwd), true);
}

int16_t USB_Control::SaveEthernet_SSHLoginName(const QString &SSHLoginName)
{
    return networkStoreText(NetSshLoginName, SSHLoginName, false);
}

int16_t USB_Control::SaveEthernet_SSHPort(int32_t p)
{
    return networkStorePort(NetSshPort, p, false);
}

int16_t USB_Control::SaveEthernet_SubnetMask(int16_t b1, int16_t b2, int16_t b3, int16_t b4)
{
    return networkStore(true, {NetworkStore, NetSubnetMask, b1, b2, b3, b4});
}

int16_t USB_Control::SaveEthernet_TCPIPPort(int32_t p)
{
    return networkStorePort(NetHttpPort, p, true);
}

int16_t USB_Control::SaveEthernet_TELNETPort(int32_t p)
{
    return networkStorePort(NetTelnetPort, p, false);
}

int16_t USB_Control::SaveEthernet_UseDHCP(int16_t UseDHCP)
{
    return networkStore(true, {NetworkStore, NetUseDhcp, UseDHCP});
}

int16_t USB_Control::SaveEthernet_UsePWD(int16_t UsePwd)
{
    return networkStore(true, {NetworkStore, NetUsePassword, UsePwd});
}
