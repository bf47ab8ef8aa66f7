// USB_Control's typed operations over a connected unit: identity, address,
// switch, reset, text commands and the stored sequence, each one report
// exchange. Discovery and connection are in USB_ControlConnection.cpp, the
// network settings in USB_ControlNetworkSettings.cpp.
#include "devicelink/USB_Control.h"

#include "devicelink/HidProtocol.h"
#include "platform/Ansi.h"

using namespace HidProtocol;

// Characters of bytes [from, from + maxChars) of a report, up to the first zero byte.
QString USB_Control::textAt(const HidReport &r, int from, int maxChars)
{
    QString out;
    // Three bounds end the copy: maxChars, the report's own size, and the first zero byte. With
    // from 2 and maxChars 20, bytes 2 to 21 are read at most, so a 20-character name needs no zero
    // after it.
    for (int i = from; i < from + maxChars && i < int(r.size()) && r[size_t(i)] != 0; ++i)
        out.append(Ansi::charOf(r[size_t(i)]));
    return out;
}

USB_Control::USB_Control() = default;
USB_Control::~USB_Control() = default;

// ---------------------------------------------------------------------------
// Identity, address, switch and reset

int16_t USB_Control::firmwareQuery()
{
    HidReport io;
    // Answer byte 2 is returned only when the write-checked exchange succeeded; otherwise the
    // result is 0. The caller holds the guard.
    return hid_.transact(io, {Firmware}, HidExchange::kWriteChecked) ? io[2] : 0;
}

int16_t USB_Control::modelNameRead(QString &ModelName)
{
    HidReport io;
    if (!hid_.isOpen())
        return 0;
    const bool echoed = hid_.transact(io, {HidProtocol::ModelName}, HidExchange::kEcho);
    // The name is taken from bytes 2 to 21 whether or not the echo came, so ModelName is
    // overwritten even when the result is 0.
    ModelName = textAt(io, 2, 20);
    return echoed ? 1 : 0;
}

int16_t USB_Control::GetFirmware()
{
    // The guard fails while a walk, a connect or an exchange of this object is running. The call
    // then returns 0 and touches no handle.
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    return firmwareQuery();
}

int16_t USB_Control::GetExtFirmware(int16_t &a0, int16_t &a1, int16_t &a2, int16_t &a3, QString &DocFirmware)
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    HidReport io;
    if (!hid_.transact(io, {Firmware}, HidExchange::kNoCheck))
        return 0;
    a0 = io[2];
    a1 = io[3];
    a2 = io[4];
    a3 = io[5];
    // Bytes 6 and 7 give the base text, and byte 9 is appended only when byte 8 is a dash. For
    // example, bytes 'B', '7', '-', '1' with ID byte 122 give "B7-1-ID122".
    DocFirmware = QString(Ansi::charOf(io[6])) + Ansi::charOf(io[7]);
    if (Ansi::charOf(io[8]) == u'-')
        DocFirmware += QString(Ansi::charOf(io[8])) + Ansi::charOf(io[9]);
    if (a1 == HidProtocol::kExtendedIdByte)
        DocFirmware += QStringLiteral("-ID") + QString::number(a1);
    return io[2];
}

int16_t USB_Control::Read_ModelName(QString &ModelName)
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    return modelNameRead(ModelName);
}

int16_t USB_Control::Read_SN(QString &SN)
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    return ReadSNFromHandle(SN);
}

int16_t USB_Control::Set_Address(const int16_t &Address)
{
    HidExchange::Guard g(hid_);
    // An address outside 1 to 255 is refused before anything is sent, so 0 and 256 both return 0.
    if (!g || !hid_.isOpen() || Address < 1 || Address > 255)
        return 0;
    HidReport io;
    return hid_.transact(io, {EepromWrite, kEepromWriteGuard, kEepromUnitAddress, 1, Address}, HidExchange::kEcho) ? 1 : 0;
}

int16_t USB_Control::Get_Address()
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    return ReadAddressFromHandle();
}

int16_t USB_Control::WriteEEPROM_LastByte(int16_t val)
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    HidReport io;
    // With kNoCheck, answer byte 2 is returned as it came; 0 means only that the exchange failed
    // or that the byte read 0.
    return hid_.transact(io, {EepromWrite, kEepromWriteGuard, kEepromLastByte, 1, val}, HidExchange::kNoCheck) ? io[2] : 0;
}

int16_t USB_Control::Get_SP4T_State()
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    HidReport io;
    // A failed exchange and a switch with no port connected both return 0.
    return hid_.transact(io, {GetSP4TState}, HidExchange::kCompletion) ? io[2] : 0;
}

int16_t USB_Control::Set_SP4T_COM_To(int16_t p)
{
    HidExchange::Guard g(hid_);
    // The port number is the whole request: p itself is the first byte sent, so only 0 to 4 may go
    // out.
    if (!g || p < 0 || p > 4)
        return 0;
    HidReport io;
    return hid_.transact(io, {p}, HidExchange::kCompletion) ? 1 : 0;
}

uint8_t USB_Control::reset(bool bootLoader)
{
    HidReport io;
    // The boot-loader reset sends one guard byte more than the plain reset. A unit that restarts
    // before its status is read gives 0, even though it took the reset.
    const bool atOnce = bootLoader
        ? hid_.transact(io, {Reset, kResetGuard[0], kResetGuard[1], kResetGuard[2], kBootLoaderGuard}, HidExchange::kStatus)
        : hid_.transact(io, {Reset, kResetGuard[0], kResetGuard[1], kResetGuard[2]}, HidExchange::kStatus);
    return atOnce ? 1 : 0;
}

uint8_t USB_Control::ResetCPU()
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    return reset(false);
}

uint8_t USB_Control::ResetCPU_BL()
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    return reset(true);
}

// ---------------------------------------------------------------------------
// Text channel

int16_t USB_Control::Send_SCPI(const QString &SndSTR, QString &RetSTR)
{
    HidExchange::Guard g(hid_);
    if (!g || !hid_.isOpen())
        return 0;
    // Each character becomes one byte from index 2 onward, so 63 characters fill indexes 2 to 64,
    // the last byte of the 65-byte report. The length check runs before encoding, so a long string
    // returns 99 even when it could not be encoded.
    if (SndSTR.size() > 63)
        return 99;
    const std::optional<QByteArray> bytes = Ansi::encode(SndSTR);
    if (!bytes)
        return 0;
    // The report starts zeroed, so the bytes after the command stay zero, and textAt later stops
    // at the first of them.
    HidReport io{};
    io[1] = TextCommand;
    for (qsizetype i = 0; i < bytes->size(); ++i)
        io[size_t(i) + 2] = uint8_t(bytes->at(i));
    if (!hid_.exchange(io, HidExchange::kText))
        return 0;
    // The reply is read from bytes 2 to 63, so it is at most 62 characters, and the zero scan ends
    // it earlier.
    RetSTR = textAt(io, 2, 62);
    return 1;
}

// ---------------------------------------------------------------------------
// Sequence (opcode 204 stores one item, 205 reads one)

int16_t USB_Control::sequenceStore(std::initializer_list<int> bytes)
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    // The guard is taken here, which is why the public sequence setters take none of their own.
    HidReport io;
    return hid_.transact(io, bytes, HidExchange::kWriteChecked) ? 1 : 0;
}

// Reads one item back: answer byte `at`, or with sixteenBits the value of
// bytes `at` (high) and `at` + 1 (low); 0 on failure.
int32_t USB_Control::sequenceRead(std::initializer_list<int> bytes, size_t at, bool sixteenBits)
{
    HidExchange::Guard g(hid_);
    HidReport io;
    // A failed read returns 0, the same as a stored 0.
    if (!g || !hid_.transact(io, bytes, HidExchange::kWriteChecked))
        return 0;
    // With sixteenBits, answer bytes 0x01 and 0x2C give 256 × 1 + 44 = 300.
    return sixteenBits ? 256 * io[at] + io[at + 1] : io[at];
}

int32_t USB_Control::GetSequence_NoOfCycles()
{
    return sequenceRead({SequenceRead, SeqNoOfCycles}, 2, true);
}

int16_t USB_Control::SetSequence_NoOfCycles(int32_t NoOfCycles)
{
    if (!fits16(NoOfCycles))
        return 0;
    // The count goes out high byte first: 300 is sent as 1 and 44, the order sequenceRead puts
    // back together.
    return sequenceStore({SequenceStore, SeqNoOfCycles, NoOfCycles >> 8, NoOfCycles & 0xFF});
}

int16_t USB_Control::GetSequence_ContinuousMode()
{
    return sequenceRead({SequenceRead, SeqContinuous}, 2);
}

int16_t USB_Control::SetSequence_ContinuousMode(int16_t ContinuousMode)
{
    return sequenceStore({SequenceStore, SeqContinuous, ContinuousMode});
}

int16_t USB_Control::GetSequence_Direction()
{
    return sequenceRead({SequenceRead, SeqDirection}, 2);
}

int16_t USB_Control::SetSequence_Direction(int16_t Direction)
{
    return sequenceStore({SequenceStore, SeqDirection, Direction});
}

int16_t USB_Control::SetSequence_ON()
{
    return sequenceStore({SequenceStore, SeqRun, 1});
}

int16_t USB_Control::SetSequence_OFF()
{
    return sequenceStore({SequenceStore, SeqRun, 0});
}

int16_t USB_Control::GetSequence_NoOfSteps()
{
    return sequenceRead({SequenceRead, SeqNoOfSteps}, 2);
}

int16_t USB_Control::SetSequence_NoOfSteps(int16_t NoOfSteps)
{
    return sequenceStore({SequenceStore, SeqNoOfSteps, NoOfSteps});
}

int16_t USB_Control::GetSequence_SwitchTo(int16_t StepNo)
{
    // The step getters send the same request and read different answer bytes: 2 for the port, 3
    // and 4 for the dwell, and 5 for its units. This is the order in which SetSequence_Step sends
    // them.
    return sequenceRead({SequenceRead, SeqStep, StepNo}, 2);
}

int16_t USB_Control::SetSequence_Step(int16_t StepNo, int16_t SwitchTo, int32_t Dwell, int16_t DwellUnits)
{
    // A dwell that fails fits16 is refused before the step is sent. A valid one is split into a
    // high byte and a low byte.
    if (!fits16(Dwell))
        return 0;
    return sequenceStore({SequenceStore, SeqStep, StepNo, SwitchTo, Dwell >> 8, Dwell & 0xFF, DwellUnits});
}

int32_t USB_Control::GetSequence_Dwell(int16_t StepNo)
{
    return sequenceRead({SequenceRead, SeqStep, StepNo}, 3, true);
}

int16_t USB_Control::GetSequence_DwellUnits(int16_t StepNo)
{
    return sequenceRead({SequenceRead, SeqStep, StepNo}, 5);
}
