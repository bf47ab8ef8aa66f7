#pragma once

#include "devicelink/NetworkSettingsLink.h"
#include "devicelink/ScpiLink.h"
#include "devicelink/HidExchange.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

// The USB transport: one object talks to at most one unit, a HID device with
// the maker's vendor ID and product ID 0x22, through two handles of its own
// (every output report goes out through the write handle, every input report
// comes in through the read handle). Every typed operation is one report
// exchange: write one 65-byte report, read reports until one echoes the
// opcode or the operation's wait runs out.
//
// Typed operations show no messages and throw nothing: not connected, an
// argument out of range, a time-out or a failed transfer give the
// operation's failure value. A call that reaches the object through the
// event pump while it is in the middle of a walk or a connect returns its
// failure value at once and touches no handle.
class USB_Control : public ScpiLink, public NetworkSettingsLink
{
public:
    USB_Control();
    ~USB_Control() override;
    USB_Control(const USB_Control &) = delete;
    USB_Control &operator=(const USB_Control &) = delete;

    // Firmware number and identity (opcode 99): a0 firmware number, a1 ID byte
    // (122: extended network settings), a2/a3 identity bytes, DocFirmware the
    // firmware text ("B7", "B7-1", with "-ID122" appended for ID byte 122).
    // Returns the firmware number; 0 when not open (outputs then unchanged).
    int16_t GetExtFirmware(int16_t &a0, int16_t &a1, int16_t &a2, int16_t &a3, QString &DocFirmware);
    // Restarts the unit. 1 when the last read completed at once, else 0.
    uint8_t ResetCPU();

    // Path of the unit opened (or probed by a walk) last.
    QString GetUSBDeviceName();
    // 1 when the unit answers the firmware query with a number above 0.
    int16_t GetUSBConnectionStatus();
    // Serial numbers of the attached units joined by single spaces. Returns the
    // number of units; 0 when none (SN_List then unchanged). Leaves the object closed.
    int16_t Get_Available_SN_List(QString &SN_List);
    // The same with the units' addresses in place of their serial numbers.
    int16_t Get_Available_Address_List(QString &SN_List);

    // Model name (at most 20 characters); 1 when the unit answered.
    int16_t Read_ModelName(QString &ModelName);
    // Firmware number; 0 when not open or no answer.
    int16_t GetFirmware();

    // Stored sequence (opcodes 204 store, 205 read). Setters return 1 done, 0
    // failed; a value that does not fit its field is refused with 0 and nothing sent.
    int32_t GetSequence_NoOfCycles();
    int16_t SetSequence_NoOfCycles(int32_t NoOfCycles);
    int16_t GetSequence_ContinuousMode();
    int16_t SetSequence_ContinuousMode(int16_t ContinuousMode);
    int16_t GetSequence_Direction();
    int16_t SetSequence_Direction(int16_t Direction);
    int16_t SetSequence_ON();
    int16_t SetSequence_OFF();
    int16_t GetSequence_NoOfSteps();
    int16_t SetSequence_NoOfSteps(int16_t NoOfSteps);
    int16_t GetSequence_SwitchTo(int16_t StepNo);
    int16_t SetSequence_Step(int16_t StepNo, int16_t SwitchTo, int32_t Dwell, int16_t DwellUnits);
    int32_t GetSequence_Dwell(int16_t StepNo);
    int16_t GetSequence_DwellUnits(int16_t StepNo);

    // Serial number (at most 20 characters); 1 when the unit answered.
    int16_t Read_SN(QString &SN);
    // Unit address 1..255; 1 when the unit answered, 0 otherwise or out of range.
    int16_t Set_Address(const int16_t &Address);
    int16_t Get_Address();

    // Network settings (opcodes 250 store, 251 read, 252 MAC, 253 current
    // configuration; in USB_ControlNetworkSettings.cpp). 1 when the unit answered, else 0; read outputs are written
    // only on success. The operations on address, mask, gateway, HTTP port,
    // password, the two flags, the current configuration and the MAC address
    // serve only units whose model name contains "QM" or "NX".
    int16_t GetEthernet_CurrentConfig(int16_t &IP1, int16_t &IP2, int16_t &IP3, int16_t &IP4,
                                      int16_t &Mask1, int16_t &Mask2, int16_t &Mask3, int16_t &Mask4,
                                      int16_t &Gateway1, int16_t &Gateway2, int16_t &Gateway3, int16_t &Gateway4) override;
    int16_t GetEthernet_DHCPHostName(QString &DHCPHostName);
    int16_t GetEthernet_IPAddress(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4) override;
    int16_t GetEthernet_MACAddress(int16_t &MAC1, int16_t &MAC2, int16_t &MAC3, int16_t &MAC4, int16_t &MAC5, int16_t &MAC6) override;
    // Sends b1..b4 as they are on entry, then replaces them with the gateway read.
    int16_t GetEthernet_NetworkGateway(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4) override;
    int16_t GetEthernet_PWD(QString &Pwd) override;
    int16_t GetEthernet_SSHLoginName(QString &SSHLoginName) override;
    int16_t GetEthernet_SSHPort(int32_t &p) override;
    // Sends b1..b4 as they are on entry, then replaces them with the mask read.
    int16_t GetEthernet_SubNetMask(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4) override;
    int16_t GetEthernet_TCPIPPort(int32_t &p) override;
    int16_t GetEthernet_TELNETPort(int32_t &p) override;
    // The flag as stored; -1 when the unit did not answer; 0 when not served or not open.
    int16_t GetEthernet_UseDHCP() override;
    int16_t GetEthernet_UsePWD() override;
    int16_t SaveEthernet_DHCPHostName(const QString &DHCPHostName);
    int16_t SaveEthernet_IPAddress(int16_t b1, int16_t b2, int16_t b3, int16_t b4) override;
    int16_t SaveEthernet_NetworkGateway(int16_t b1, int16_t b2, int16_t b3, int16_t b4) override;
    // Stores the upper-case form of Pwd (Windows-1252, same length); Pwd itself is not changed.
    int16_t SaveEthernet_PWD(const QString &Pwd) override;
    int16_t SaveEthernet_SSHLoginName(const QString &SSHLoginName) override;
    int16_t SaveEthernet_SSHPort(int32_t p) override;
    int16_t SaveEthernet_SubnetMask(int16_t b1, int16_t b2, int16_t b3, int16_t b4) override;
    int16_t SaveEthernet_TCPIPPort(int32_t p) override;
    int16_t SaveEthernet_TELNETPort(int32_t p) override;
    int16_t SaveEthernet_UseDHCP(int16_t UseDHCP) override;
    int16_t SaveEthernet_UsePWD(int16_t UsePwd) override;

    // Port connected to COM of a single SP4T switch (0 none); 0 on failure.
    int16_t Get_SP4T_State();
    // Connects port p (1..4) to COM, 0 disconnects; 1 done, 0 failed or out of range.
    int16_t Set_SP4T_COM_To(int16_t p);
    // Writes val (0..255) to the unit's last EEPROM byte; returns answer byte 2.
    int16_t WriteEEPROM_LastByte(int16_t val);

    // Number of attached units.
    int16_t GetNoOfMyHid();
    // Counts the attached units into MyHIDTotalNo and puts the path of the one
    // at position Index (from 0) into DName (unchanged when there is none).
    // True when at least one unit is attached.
    bool GetMyHid_Info(int16_t &MyHIDTotalNo, const int32_t &Index, QString &DName);
    // 2 already connected to the unit asked for and answering, 1 connected, 0
    // failed. An empty SN takes the first unit found.
    int16_t Connect(const QString &SN = QString());
    // As Connect, without reading anything from the unit (a unit with damaged firmware).
    int16_t Connect4Recover(const QString &SN = QString());
    // 2 already connected, 1 connected, 0 failed. Address 0 takes the first unit found.
    int16_t ConnectByAddress(int16_t Address = 0);
    // Closes the object. Asked while a walk or connect of this object runs
    // (from a window event), it is carried out when that ends.
    void Disconnect();

    // Sends a text command (at most 63 characters) and hands back the reply
    // (at most 62 characters). 1 answered, 0 failed (RetSTR unchanged), 99 too
    // long (nothing sent).
    int16_t Send_SCPI(const QString &SndSTR, QString &RetSTR) override;

    // Number of attached devices of the maker with product ID 0x12.
    int16_t CheckHowManyPID_0x12_Exist();
    // Restarts the unit into its boot loader; result as ResetCPU.
    uint8_t ResetCPU_BL();

    // True while a walk, a connect or an exchange of this object is running;
    // a timer handler skips its tick then.
    bool isBusy() const override { return hid_.isBusy(); }
    // The report exchange of this object, for work that runs its own reports
    // on it (the firmware upload); hold its Guard while using it.
    HidExchange &hid() { return hid_; }

protected:
    // A text command was answered when its exchange completed: whole, or
    // empty when the answer's text is (a report carries its text whole).
    ScpiAnswer exchange(const QString &command) override
    {
        QString reply;
        return Send_SCPI(command, reply) == 1 ? ScpiAnswer::of(std::move(reply)) : ScpiAnswer::none();
    }

private:
    // Discovery and connection.
    std::unique_ptr<HidDevice> OpenHidDevice(const QString &path);
    int16_t ReadSNFromHandle(QString &SN);
    int16_t ReadAddressFromHandle();
    int16_t countDevices(uint16_t productId, int32_t index, QString *path);
    struct Probed
    {
        QString path;
        QString value; // serial number, or address in decimal
    };
    std::vector<Probed> walkUnits(bool addresses);
    QString FindDevicePathBySN(const QString &SN);
    QString FindDevicePathByAddress(int16_t Address);
    void openFound(int32_t position, const std::function<QString()> &lookup);
    void OpenDeviceBySN(int32_t position, const QString &SN);
    void OpenDeviceByAddress(int32_t position, int16_t Address);
    int16_t connectBySN(const QString &SN, bool readIdentity);
    int16_t openAndConnect(const std::function<void()> &open, const std::function<void()> &identify);
    int16_t listUnits(QString &SN_List, bool addresses);
    void disconnectImpl();
    int16_t firmwareQuery();
    int16_t modelNameRead(QString &ModelName);
    uint8_t reset(bool bootLoader);
    static QString textAt(const HidReport &r, int from, int maxChars);

    // Sequence.
    int16_t sequenceStore(std::initializer_list<int> bytes);
    int32_t sequenceRead(std::initializer_list<int> bytes, size_t at, bool sixteenBits = false);
    // Network settings.
    bool networkGate() const;
    int16_t networkStore(bool gated, std::initializer_list<int> bytes, const QByteArray &tail = {});
    int16_t networkStorePort(uint8_t item, int32_t p, bool gated);
    int16_t networkStoreText(uint8_t item, const QString &text, bool gated);
    // One network-settings read. Nothing counts as read until a value is
    // taken from the answer; a link busy with another exchange, or a unit not
    // `served`, reads 0 and is sent nothing. A request that got no answer
    // reads `unanswered`; `take` makes the value of the answer, or nothing
    // when the answer holds none (then 0).
    int16_t networkReadAnswer(bool served, std::initializer_list<int> request, int16_t unanswered,
                              const std::function<std::optional<int16_t>(const HidReport &)> &take);
    int16_t networkReadOctets(uint8_t item, int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4, bool sendValues);
    int16_t networkReadPort(uint8_t item, int32_t &p, bool gated);
    int16_t networkReadText(uint8_t item, QString &text, bool gated);
    int16_t networkReadFlag(uint8_t item);
    int16_t networkReadBytes(uint8_t opcode, std::initializer_list<int16_t *> out);

    // The handles (WriteHandle, ReadHandle), DevicePath and the busy guard.
    HidExchange hid_;
    int16_t ConnectedFlag = 0;
    QString ConnectedModelName;
    int16_t DeviceFound = 0;
    // Serial number of the unit connected to, as matched or read when
    // connecting; empty when not known.
    QString connectedSerial_;
};
