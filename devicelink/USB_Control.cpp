#include "devicelink/USB_Control.h"

USB_Control::USB_Control() = default;
USB_Control::~USB_Control() = default;

int16_t USB_Control::GetExtFirmware(int16_t &a0, int16_t &a1, int16_t &a2, int16_t &a3, QString &DocFirmware)
{
    return 0;
}

uint8_t USB_Control::ResetCPU()
{
    return 0;
}

QString USB_Control::GetUSBDeviceName()
{
    return DevicePath;
}

int16_t USB_Control::GetUSBConnectionStatus()
{
    return 0;
}

int16_t USB_Control::Get_Available_SN_List(QString &SN_List)
{
    return 0;
}

int16_t USB_Control::Get_Available_Address_List(QString &SN_List)
{
    return 0;
}

int16_t USB_Control::Read_ModelName(QString &ModelName)
{
    return 0;
}

int16_t USB_Control::GetFirmware()
{
    return 0;
}

int32_t USB_Control::GetSequence_NoOfCycles()
{
    return 0;
}

int16_t USB_Control::SetSequence_NoOfCycles(int32_t NoOfCycles)
{
    return 0;
}

int16_t USB_Control::GetSequence_ContinuousMode()
{
    return 0;
}

int16_t USB_Control::SetSequence_ContinuousMode(int16_t ContinuousMode)
{
    return 0;
}

int16_t USB_Control::GetSequence_Direction()
{
    return 0;
}

int16_t USB_Control::SetSequence_Direction(int16_t Direction)
{
    return 0;
}

int16_t USB_Control::SetSequence_ON()
{
    return 0;
}

int16_t USB_Control::SetSequence_OFF()
{
    return 0;
}

int16_t USB_Control::GetSequence_NoOfSteps()
{
    return 0;
}

int16_t USB_Control::SetSequence_NoOfSteps(int16_t NoOfSteps)
{
    return 0;
}

int16_t USB_Control::GetSequence_SwitchTo(int16_t StepNo)
{
    return 0;
}

int16_t USB_Control::SetSequence_Step(int16_t StepNo, int16_t SwitchTo, int32_t Dwell, int16_t DwellUnits)
{
    return 0;
}

int32_t USB_Control::GetSequence_Dwell(int16_t StepNo)
{
    return 0;
}

int16_t USB_Control::GetSequence_DwellUnits(int16_t StepNo)
{
    return 0;
}

int16_t USB_Control::Read_SN(QString &SN)
{
    return 0;
}

int16_t USB_Control::Set_Address(const int16_t &Address)
{
    return 0;
}

int16_t USB_Control::Get_Address()
{
    return 0;
}

int16_t USB_Control::GetEthernet_CurrentConfig(int16_t &IP1, int16_t &IP2, int16_t &IP3, int16_t &IP4, int16_t &Mask1, int16_t &Mask2, int16_t &Mask3, int16_t &Mask4, int16_t &Gateway1, int16_t &Gateway2, int16_t &Gateway3, int16_t &Gateway4)
{
    return 0;
}

int16_t USB_Control::GetEthernet_DHCPHostName(QString &DHCPHostName)
{
    return 0;
}

int16_t USB_Control::GetEthernet_IPAddress(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4)
{
    return 0;
}

int16_t USB_Control::GetEthernet_MACAddress(int16_t &MAC1, int16_t &MAC2, int16_t &MAC3, int16_t &MAC4, int16_t &MAC5, int16_t &MAC6)
{
    return 0;
}

int16_t USB_Control::GetEthernet_NetworkGateway(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4)
{
    return 0;
}

int16_t USB_Control::GetEthernet_PWD(QString &Pwd)
{
    return 0;
}

int16_t USB_Control::GetEthernet_SSHLoginName(QString &SSHLoginName)
{
    return 0;
}

int16_t USB_Control::GetEthernet_SSHPort(int32_t &p)
{
    return 0;
}

int16_t USB_Control::GetEthernet_SubNetMask(int16_t &b1, int16_t &b2, int16_t &b3, int16_t &b4)
{
    return 0;
}

int16_t USB_Control::GetEthernet_TCPIPPort(int32_t &p)
{
    return 0;
}

int16_t USB_Control::GetEthernet_TELNETPort(int32_t &p)
{
    return 0;
}

int16_t USB_Control::GetEthernet_UseDHCP()
{
    return 0;
}

int16_t USB_Control::GetEthernet_UsePWD()
{
    return 0;
}

int16_t USB_Control::SaveEthernet_DHCPHostName(const QString &DHCPHostName)
{
    return 0;
}

int16_t USB_Control::SaveEthernet_IPAddress(int16_t b1, int16_t b2, int16_t b3, int16_t b4)
{
    return 0;
}

int16_t USB_Control::SaveEthernet_NetworkGateway(int16_t b1, int16_t b2, int16_t b3, int16_t b4)
{
    return 0;
}

int16_t USB_Control::SaveEthernet_PWD(const QString &Pwd)
{
    return 0;
}

int16_t USB_Control::SaveEthernet_SSHLoginName(const QString &SSHLoginName)
{
    return 0;
}

int16_t USB_Control::SaveEthernet_SSHPort(int32_t p)
{
    return 0;
}

int16_t USB_Control::SaveEthernet_SubnetMask(int16_t b1, int16_t b2, int16_t b3, int16_t b4)
{
    return 0;
}

int16_t USB_Control::SaveEthernet_TCPIPPort(int32_t p)
{
    return 0;
}

int16_t USB_Control::SaveEthernet_TELNETPort(int32_t p)
{
    return 0;
}

int16_t USB_Control::SaveEthernet_UseDHCP(int16_t UseDHCP)
{
    return 0;
}

int16_t USB_Control::SaveEthernet_UsePWD(int16_t UsePwd)
{
    return 0;
}

int16_t USB_Control::Get_SP4T_State()
{
    return 0;
}

int16_t USB_Control::Set_SP4T_COM_To(int16_t p)
{
    return 0;
}

int16_t USB_Control::WriteEEPROM_LastByte(int16_t val)
{
    return 0;
}

int16_t USB_Control::GetNoOfMyHid()
{
    return 0;
}

bool USB_Control::GetMyHid_Info(int16_t &MyHIDTotalNo, const int32_t &Index, QString &DName)
{
    return false;
}

int16_t USB_Control::Connect(const QString &SN)
{
    return 0;
}

int16_t USB_Control::Connect4Recover(const QString &SN)
{
    return 0;
}

int16_t USB_Control::ConnectByAddress(int16_t Address)
{
    return 0;
}

void USB_Control::Disconnect()
{
    
}

int16_t USB_Control::Send_SCPI(const QString &SndSTR, QString &RetSTR)
{
    return 0;
}

int16_t USB_Control::CheckHowManyPID_0x12_Exist()
{
    return 0;
}

uint8_t USB_Control::ResetCPU_BL()
{
    return 0;
}
