#pragma once

#include "devicelink/NetworkSettingsLink.h"
#include "devicelink/ScpiLink.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class Dialogs;
class HttpEngine;
class SshEngine;
class TelnetEngine;
enum class HttpStatusRule;

// The time limits of the Ethernet engines, in milliseconds unless named
// otherwise. The program uses the defaults; tests put in short ones.
struct EthernetLimits
{
    int httpPhaseMs = 4000;        // each of name resolution, connection, sending, receiving
    int telnetQueryMs = 3000;      // reply wait of a Telnet query
    int telnetSetMs = 3000;        // reply wait of a Telnet setting
    int telnetPollMs = 5;          // longest block between two event pumps while a reply is awaited
    int connectChecks = 30000;     // checks of the Telnet connection wait
    int connectCheckMs = 1;        // longest block of one check
    // Longest Telnet connection wait, from the moment the address is known (a
    // host name's lookup keeps to the checks): a first SYN and its two
    // retransmissions (1 s and 3 s after it) and their answer.
    int connectWaitMs = 3500;
    int greetingPolls = 5000;      // polls of the Telnet greeting wait
    int greetingPollMs = 1;        // longest block of one poll
    int greetingWaitMs = 5000;     // longest Telnet greeting wait
    int telnetRetrySleepMs = 4000; // plain pause between the two connection attempts of a query
    int sshTimeoutMs = 9000;       // SSH connection, login, channel and each line
    // Before an action goes out on a Telnet or SSH session: how long after the
    // last reply an end of the session that the reply brought is awaited, so
    // that an action whose session had ended goes on a new one.
    int actionEndGraceMs = 30;
};

// The Ethernet transport of one unit: ten public connection properties and
// every exchange by HTTP, Telnet or SSH, chosen afresh for each command by
// PreferedProtocol. All traffic passes through the query path (SendQuery) and
// the set path (SendCommand). ETR_Switch and ETR_Switch2 are the two instance
// types; what differs between them is given to this constructor.
//
// The object runs on the window thread. The Telnet waits let window events
// run; an exchange that such an event starts on the same object gets the
// operation's failure value and touches no connection (isBusy()).
//
// The code that builds a link hands it what it reaches beyond the unit: the
// message boxes it shows (an SSH key to trust or refused, an SSH opening that
// failed, a lost connection, the beep of an empty answer) and the program's
// end, which a setting over HTTP that got no answer calls. The end may close
// this link's own connections (closeNow()) before it returns, if it returns.
class EthernetLink : public ScpiLink, public NetworkSettingsLink
{
public:
    // --- the ten connection properties, in this order ---
    QString DeviceIPAddress;
    QString DeviceHttpPort;
    QString DevicePWD; // empty, or "PWD=" + password + ";"
    int16_t PreferedProtocol = 0; // 0 HTTP, 1 Telnet, 5 SSH; anything else acts as 0
    bool TelNetIsOpen = false;
    QString DeviceTelnetPort;
    int32_t DeviceSSHPort = 0;
    QString DeviceSSH_User;
    QString DeviceSSH_PWD;
    bool SshIsOpen = false;

    ~EthernetLink() override;
    EthernetLink(const EthernetLink &) = delete;
    EthernetLink &operator=(const EthernetLink &) = delete;

    // --- status, switch and identity ---
    int16_t GetSwitchesStatus(int16_t &StatusRet);
    QString GetFirmware();
    QString GetHeatAlarm();
    int16_t GetAllSwitchCounters(std::span<int32_t> swc);
    int32_t GetSwitchCounter(const QString &sw);
    int16_t Get_OnPowerUp_LastState_Indicator();
    int16_t Get_Address();
    int16_t InitiateStoreSCounters();
    int16_t OnPowerUp_LastState_ON();
    int16_t OnPowerUp_LastState_OFF();
    // Any command by the query path; the reply tells the outcome, the result is always 0.
    int16_t Send_SCPI(const QString &SndSTR, QString &RetSTR) override;
    int16_t Set_Switch(const QString &SwitchName, const int16_t &SwitchCmd);
    int16_t OpenTelNet();
    int16_t CloseTelNet();
    int16_t OpenSSH();
    int16_t CloseSSH();
    // Closes the Telnet connection and the SSH session at the end of the
    // program: no window events run, and an exchange under way does not hold it up.
    void closeNow();

    // --- network settings ---
    int16_t GetEthernet_CurrentConfig(int16_t &IP1, int16_t &IP2, int16_t &IP3, int16_t &IP4, int16_t &Mask1,
                                      int16_t &Mask2, int16_t &Mask3, int16_t &Mask4, int16_t &Gateway1,
                                      int16_t &Gateway2, int16_t &Gateway3, int16_t &Gateway4) override;
    int16_t GetEthernet_IPAddress(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4) override;
    int16_t GetEthernet_MACAddress(int16_t &MAC1, int16_t &MAC2, int16_t &MAC3, int16_t &MAC4, int16_t &MAC5,
                                   int16_t &MAC6) override;
    int16_t GetEthernet_NetworkGateway(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4) override;
    int16_t GetEthernet_PWD(QString &Pwd) override;
    int16_t GetEthernet_SSHLoginName(QString &SSHLoginName) override;
    int16_t GetEthernet_SSHPort(int32_t &p) override;
    int16_t GetEthernet_SubNetMask(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4) override;
    int16_t GetEthernet_TCPIPPort(int32_t &p) override;
    int16_t GetEthernet_TELNETPort(int32_t &p) override;
    int16_t GetEthernet_UseDHCP() override;
    int16_t GetEthernet_UsePWD() override;
    int16_t SaveEthernet_IPAddress(int16_t b1, int16_t b2, int16_t b3, int16_t b4) override;
    int16_t SaveEthernet_NetworkGateway(int16_t b1, int16_t b2, int16_t b3, int16_t b4) override;
    int16_t SaveEthernet_PWD(const QString &Pwd) override;
    int16_t SaveEthernet_SSHLoginName(const QString &SSHLoginName) override;
    int16_t SaveEthernet_SSHPort(int32_t p) override;
    int16_t SaveEthernet_SubnetMask(int16_t b1, int16_t b2, int16_t b3, int16_t b4) override;
    int16_t SaveEthernet_TCPIPPort(int32_t p) override;
    int16_t SaveEthernet_TELNETPort(int32_t p) override;
    int16_t SaveEthernet_TELNETPromptEn(int16_t en);
    int16_t SaveEthernet_UseDHCP(int16_t UseDHCP) override;
    int16_t SaveEthernet_UsePWD(int16_t UsePwd) override;

    // --- resets ---
    int16_t ResetCPU();
    int16_t ResetDevice();

    // --- port bit mask and SP6T switches ---
    int16_t Set_SwitchesPort(const int16_t &PortVal);
    int16_t Set_2SP4T_COM_To(int16_t P1, const int16_t &P2);
    int16_t Set_2SP4T_COMA_To(int16_t p);
    int16_t Set_2SP6T_COMA_To(int16_t p);
    int16_t Set_1SP6T_COM_To(int16_t p);
    int16_t Set_2SP4T_COMB_To(int16_t p);
    int16_t Set_2SP6T_COMB_To(int16_t p);
    int16_t Get_2SP4T_State(const QString &sw);
    int16_t Get_2SP6T_State(const QString &sw);
    int16_t Get_1SP6T_State();
    int16_t Set_SP4T_COM_To(int16_t p);
    QVariant Set_Address(const int16_t &Address);
    int16_t Get_24V_Indicator();
    QVariant Read_ModelName(QString &MN);
    QVariant Read_SN(QString &SN);
    // The start's identity reads, which ask whether a unit is there at all: as
    // Read_SN and Read_ModelName, but over HTTP a web server's error page (a
    // status other than 200 with an HTML document) is no answer. A unit's own
    // plain reply is its reply whatever the status, a password refusal
    // ("Incorrect Password") among them. Every other exchange takes the body
    // as the reply, whatever its status.
    QVariant probeSN(QString &SN);
    QVariant probeModelName(QString &MN);

    // True while an exchange of this object is under way (timers skip their tick).
    bool isBusy() const override { return busy_; }
    // The status of the set path for the last storing member (which itself
    // always returns 1): above 0 when the unit took the setting.
    int16_t lastSetStatus() const { return lastSetStatus_; }
    EthernetLimits &limits() { return limits_; }

protected:
    // One command by the query path, with the outcome the engine saw: the
    // reply's line end or whole body (answered), an empty line or body
    // (answered empty), or nothing of a reply that counts.
    ScpiAnswer exchange(const QString &command) override;

    // `dialogs`: the boxes the link shows; `endProgram`: the program's end it
    // calls. `telnetQueryMs`: reply wait of a Telnet query.
    // `identityAfterThird`: the model name and serial number are the reply
    // without its first three characters.
    EthernetLink(Dialogs &dialogs, std::function<void()> endProgram, int telnetQueryMs, bool identityAfterThird);

    // The query path: the reply text of an answer, or the link's failure
    // text ("-1"; over SSH empty) when there was none.
    QString SendQuery(const QString &command);
    // The set path: the status; a status of 0 over HTTP ends the program.
    int16_t SendCommand(const QString &command);

    // Common shapes of the typed operations.
    int16_t queryNumber(const QString &command);                      // numeric value; -1 when out of range
    int16_t queryText(const QString &command, QString &text);         // the reply; 0 when it is "-1"
    int16_t queryPort(const QString &command, int32_t &p);            // 1, or 0 on "-1" or out of range
    int16_t queryFlag(const QString &command);                        // as queryNumber, for a settings flag
    // The network-settings reads note whether they brought a value
    // (lastReadAnswered()): the unit answered and its answer held a value of
    // the read's kind. `parse` is given the answer, or the failure text when
    // there was none (never a reply cut short); 1 when it parsed, else 0.
    int16_t readParts(const QString &command, const std::function<bool(const QString &)> &parse);
    int16_t storeSetting(const QString &command);                     // set path; 1, or 0 when the text cannot be sent

private:
    // The bytes of the command's line (with the password prefix where the
    // protocol sends one, and for Telnet its CR LF), or nothing when a
    // character cannot go on the wire. A request target refuses the same
    // characters as a line.
    std::optional<QByteArray> wireLine(const QString &command) const;

    // Both side setters of the dual SP4T: merges `ownBits` with the bits the
    // unit reports for the other side (`keepMask`).
    int16_t setSide(int16_t ownBits, int16_t keepMask);
    QVariant readIdentity(const QString &command, QString &text, HttpStatusRule rule);
    // The query path, with the rule an HTTP answer's status is judged by: the
    // answer, with failureText_ set to the text a failure reads as.
    ScpiAnswer query(const QString &command, HttpStatusRule rule);
    // The answer's reply, or the failure text of the query just made.
    QString textOf(const ScpiAnswer &answer) const;

    Dialogs &dialogs_;
    const std::function<void()> endProgram_;
    EthernetLimits limits_;
    const bool identityAfterThird_;
    bool busy_ = false;
    int16_t lastSetStatus_ = 0;
    QString failureText_;

    QString FirmwareText;
    // The unit FirmwareText was read from: address and ports at that time.
    QString firmwareUnit_;

    std::unique_ptr<HttpEngine> http_;
    std::unique_ptr<TelnetEngine> telnet_;
    std::unique_ptr<SshEngine> ssh_;
};
