#pragma once

#include <QString>
#include <cstdint>

// The network-settings operations that the USB transport and the Ethernet
// transports offer under the same names, so the settings window can read and
// store a unit's settings over either. Results: 1 done, 0 failed (the flag
// readers: the flag, -1 or 0 as each transport states). The DHCP host-name
// pair is not part of it: only ETR_Switch and USB_Control have it, and the
// settings window picks its transport itself.
class NetworkSettingsLink
{
public:
    virtual ~NetworkSettingsLink() = default;

    virtual int16_t GetEthernet_CurrentConfig(int16_t &IP1, int16_t &IP2, int16_t &IP3, int16_t &IP4, int16_t &Mask1,
                                              int16_t &Mask2, int16_t &Mask3, int16_t &Mask4, int16_t &Gateway1,
                                              int16_t &Gateway2, int16_t &Gateway3, int16_t &Gateway4) = 0;
    virtual int16_t GetEthernet_IPAddress(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4) = 0;
    virtual int16_t GetEthernet_MACAddress(int16_t &MAC1, int16_t &MAC2, int16_t &MAC3, int16_t &MAC4, int16_t &MAC5,
                                           int16_t &MAC6) = 0;
    virtual int16_t GetEthernet_NetworkGateway(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4) = 0;
    virtual int16_t GetEthernet_PWD(QString &Pwd) = 0;
    virtual int16_t GetEthernet_SSHLoginName(QString &SSHLoginName) = 0;
    virtual int16_t GetEthernet_SSHPort(int32_t &p) = 0;
    virtual int16_t GetEthernet_SubNetMask(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4) = 0;
    virtual int16_t GetEthernet_TCPIPPort(int32_t &p) = 0;
    virtual int16_t GetEthernet_TELNETPort(int32_t &p) = 0;
    virtual int16_t GetEthernet_UseDHCP() = 0;
    virtual int16_t GetEthernet_UsePWD() = 0;
    virtual int16_t SaveEthernet_IPAddress(int16_t b1, int16_t b2, int16_t b3, int16_t b4) = 0;
    virtual int16_t SaveEthernet_NetworkGateway(int16_t b1, int16_t b2, int16_t b3, int16_t b4) = 0;
    virtual int16_t SaveEthernet_PWD(const QString &Pwd) = 0;
    virtual int16_t SaveEthernet_SSHLoginName(const QString &SSHLoginName) = 0;
    virtual int16_t SaveEthernet_SSHPort(int32_t p) = 0;
    virtual int16_t SaveEthernet_SubnetMask(int16_t b1, int16_t b2, int16_t b3, int16_t b4) = 0;
    virtual int16_t SaveEthernet_TCPIPPort(int32_t p) = 0;
    virtual int16_t SaveEthernet_TELNETPort(int32_t p) = 0;
    virtual int16_t SaveEthernet_UseDHCP(int16_t UseDHCP) = 0;
    virtual int16_t SaveEthernet_UsePWD(int16_t UsePwd) = 0;

    // Whether the last read of this object brought a value: the unit answered
    // by the rule the transport applies to every exchange (the one of
    // ScpiLink::ask(): over USB the exchange completed, over Ethernet a reply
    // that is neither empty nor "-1" nor "ERROR") and the answer held a value
    // of the read's kind. A read refused before anything went out (not
    // connected, the model gate, an exchange under way) brought none. The
    // reads' results and outputs stay as they are; this is the one judgement
    // of "the read failed" for every transport.
    bool lastReadAnswered() const { return lastReadAnswered_; }

protected:
    void noteRead(bool answered) { lastReadAnswered_ = answered; }

private:
    bool lastReadAnswered_ = false;
};
