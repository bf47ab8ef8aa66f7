#include "devicelink/USB_Control.h"

#include "devicelink/HidProtocol.h"
#include "devicelink/UsbIds.h"
#include "platform/Ansi.h"
#include "platform/EventPump.h"

#include <QSet>

#include <functional>

using namespace HidProtocol;

namespace {
// Characters of bytes [from, from + maxChars) of a report, up to the first zero byte.
QString textAt(const HidReport &r, int from, int maxChars)
{
    QString out;
    for (int i = from; i < from + maxChars && i < int(r.size()) && r[size_t(i)] != 0; ++i)
        out.append(Ansi::charOf(r[size_t(i)]));
    return out;
}
} // namespace

USB_Control::USB_Control() = default;
USB_Control::~USB_Control() = default;

// ---------------------------------------------------------------------------
// Discovery and connection

// Walks the present HID interfaces and counts those of the maker with
// `productId` whose attributes, read through an open handle, confirm it. The
// path of the match at position `index` goes to *path.
int16_t USB_Control::countDevices(uint16_t productId, int32_t index, QString *path)
{
    int16_t count = 0;
    QSet<QString> seen;
    for (const HidDeviceInfo &info : HidBackend::get().enumerate()) {
        if (info.vendorId != kUnitVendorId || info.productId != productId)
            continue; // could never match: not opened at all
        // hidraw lists a device once per usage pair of its report descriptor:
        // one unit per device path.
        if (seen.contains(info.path))
            continue;
        seen.insert(info.path);
        std::unique_ptr<HidDevice> dev = HidBackend::get().open(info.path);
        uint16_t vid = 0, pid = 0;
        if (!dev || !dev->attributes(vid, pid) || vid != kUnitVendorId || pid != productId)
            continue;
        if (count == index && path)
            *path = info.path;
        ++count;
    }
    return count;
}

// Opens the write handle (returned) and the read handle on a unit.
std::unique_ptr<HidDevice> USB_Control::OpenHidDevice(const QString &path)
{
    return hid_.openBoth(path);
}

// The serial-number read: up to four tries with waits of 10, 20, 30 and 40 ms,
// each on a freshly opened read handle.
int16_t USB_Control::ReadSNFromHandle(QString &SN)
{
    if (!hid_.isOpen())
        return 0;
    HidReport io{};
    bool echoed = false;
    for (int attempt = 0; attempt < 4 && !echoed; ++attempt) {
        const HidExchange::Variant v{(attempt + 1) * 10, false, HidExchange::Rule::OnEcho, true, 5};
        io.fill(0);
        io[1] = SerialNumber;
        echoed = hid_.exchange(io, v);
        if (!hid_.isOpen())
            break; // the unit is gone
    }
    SN = textAt(io, 2, 20);
    return echoed ? 1 : 0;
}

int16_t USB_Control::ReadAddressFromHandle()
{
    HidReport io;
    if (!hid_.transact(io, {EepromRead, kEepromUnitAddress, 1}, HidExchange::kNoCheck))
        return 0;
    return io[2];
}

// Probes every unit in turn: opens it, reads its serial number (or address),
// closes it again. Window events run between the steps.
std::vector<USB_Control::Probed> USB_Control::walkUnits(bool addresses)
{
    std::vector<Probed> out;
    const int16_t n = countDevices(kUnitProductId, 0, nullptr);
    for (int32_t i = 0; i < n; ++i) {
        EventPump::pump();
        QString path;
        countDevices(kUnitProductId, i, &path);
        EventPump::pump();
        if (path.isEmpty())
            continue; // unplugged since the count
        hid_.WriteHandle = OpenHidDevice(path);
        EventPump::pump();
        if (!hid_.WriteHandle)
            continue;
        Probed p{path, QString()};
        if (addresses)
            p.value = QString::number(ReadAddressFromHandle());
        else
            ReadSNFromHandle(p.value); // a unit that does not answer is listed empty
        EventPump::pump();
        hid_.close();
        ConnectedFlag = 0;
        EventPump::pump();
        out.push_back(p);
    }
    return out;
}

QString USB_Control::FindDevicePathBySN(const QString &SN)
{
    QString found;
    for (const Probed &p : walkUnits(false))
        if (p.value == SN)
            found = p.path;
    return found;
}

QString USB_Control::FindDevicePathByAddress(int16_t Address)
{
    QString found;
    for (const Probed &p : walkUnits(true))
        if (p.value.toInt() == Address)
            found = p.path;
    return found;
}

// Closes the object, then opens the unit that `lookup` finds, or without a
// lookup the unit at `position`.
void USB_Control::openFound(int32_t position, const std::function<QString()> &lookup)
{
    if (hid_.WriteHandle) {
        hid_.close();
        ConnectedFlag = 0;
    }
    if (countDevices(kUnitProductId, 0, nullptr) == 0) {
        DeviceFound = 0;
        return;
    }
    if (lookup) {
        hid_.DevicePath = lookup();
    } else if (countDevices(kUnitProductId, position, &hid_.DevicePath) == 0) {
        DeviceFound = 0;
        return;
    }
    hid_.WriteHandle = OpenHidDevice(hid_.DevicePath);
    DeviceFound = hid_.WriteHandle ? -1 : 0;
}

void USB_Control::OpenDeviceBySN(int32_t position, const QString &SN)
{
    openFound(position, SN.isEmpty() ? std::function<QString()>() : [&] { return FindDevicePathBySN(SN); });
}

void USB_Control::OpenDeviceByAddress(int32_t position, int16_t Address)
{
    openFound(position, Address == 0 ? std::function<QString()>() : [&] { return FindDevicePathByAddress(Address); });
}

// Connect and Connect4Recover. A connected, answering object stays with its
// unit only when no serial number or that unit's own is asked for.
int16_t USB_Control::connectBySN(const QString &SN, bool readIdentity)
{
    if (ConnectedFlag == 1) {
        if (firmwareQuery() > 0 && (SN.isEmpty() || SN == connectedSerial_))
            return 2;
        disconnectImpl();
    }
    EventPump::pump();
    DeviceFound = 0;
    OpenDeviceBySN(0, SN);
    if (!hid_.WriteHandle) {
        DeviceFound = 0;
        return 0;
    }
    if (DeviceFound != 0) {
        connectedSerial_ = SN; // the lookup matched it
        if (readIdentity) {
            QString read;
            if (ReadSNFromHandle(read) == 1 && SN.isEmpty())
                connectedSerial_ = read;
            modelNameRead(ConnectedModelName);
            ConnectedFlag = 1;
            firmwareQuery();
        } else {
            ConnectedFlag = 1;
        }
    } else {
        ConnectedFlag = 0;
    }
    EventPump::pump();
    return ConnectedFlag;
}

void USB_Control::disconnectImpl()
{
    if (hid_.WriteHandle)
        DeviceFound = 0;
    hid_.close();
    ConnectedFlag = 0;
    connectedSerial_.clear();
}

int16_t USB_Control::listUnits(QString &SN_List, bool addresses)
{
    disconnectImpl();
    const int16_t n = countDevices(kUnitProductId, 0, nullptr);
    if (n == 0)
        return 0;
    QString list;
    for (const Probed &p : walkUnits(addresses))
        list += QLatin1Char(' ') + p.value;
    qsizetype b = 0, e = list.size();
    while (b < e && list[b] == u' ')
        ++b;
    while (e > b && list[e - 1] == u' ')
        --e;
    SN_List = list.mid(b, e - b);
    return n;
}

QString USB_Control::GetUSBDeviceName() { return hid_.DevicePath; }

int16_t USB_Control::GetUSBConnectionStatus()
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    return firmwareQuery() > 0 ? 1 : 0;
}

int16_t USB_Control::Get_Available_SN_List(QString &SN_List)
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    return listUnits(SN_List, false);
}

int16_t USB_Control::Get_Available_Address_List(QString &SN_List)
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    return listUnits(SN_List, true);
}

int16_t USB_Control::GetNoOfMyHid()
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    return countDevices(kUnitProductId, 0, nullptr);
}

bool USB_Control::GetMyHid_Info(int16_t &MyHIDTotalNo, const int32_t &Index, QString &DName)
{
    HidExchange::Guard g(hid_);
    if (!g)
        return false;
    MyHIDTotalNo = countDevices(kUnitProductId, Index, &DName);
    return MyHIDTotalNo > 0;
}

int16_t USB_Control::CheckHowManyPID_0x12_Exist()
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    return countDevices(kCountedProductId, 0, nullptr);
}

int16_t USB_Control::Connect(const QString &SN)
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    return connectBySN(SN, true);
}

int16_t USB_Control::Connect4Recover(const QString &SN)
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    return connectBySN(SN, false);
}

int16_t USB_Control::ConnectByAddress(int16_t Address)
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    if (ConnectedFlag == 1)
        return 2;
    EventPump::pump();
    DeviceFound = 0;
    OpenDeviceByAddress(0, Address);
    if (!hid_.WriteHandle) {
        DeviceFound = 0;
        return 0;
    }
    if (DeviceFound != 0) {
        ConnectedFlag = 1;
        connectedSerial_.clear();
        modelNameRead(ConnectedModelName);
    } else {
        ConnectedFlag = 0;
    }
    EventPump::pump();
    return ConnectedFlag;
}

void USB_Control::Disconnect()
{
    HidExchange::Guard g(hid_);
    if (!g) {
        // Asked from a window event while a walk or connect runs: carried out
        // when it ends, so the caller's belief that the object is closed holds.
        hid_.whenIdle([this] { disconnectImpl(); });
        return;
    }
    disconnectImpl();
}

// ---------------------------------------------------------------------------
// Identity, address, switch and reset

int16_t USB_Control::firmwareQuery()
{
    HidReport io;
    return hid_.transact(io, {Firmware}, HidExchange::kWriteChecked) ? io[2] : 0;
}

int16_t USB_Control::modelNameRead(QString &ModelName)
{
    HidReport io;
    if (!hid_.isOpen())
        return 0;
    const bool echoed = hid_.transact(io, {HidProtocol::ModelName}, HidExchange::kEcho);
    ModelName = textAt(io, 2, 20);
    return echoed ? 1 : 0;
}

int16_t USB_Control::GetFirmware()
{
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
    return hid_.transact(io, {EepromWrite, kEepromWriteGuard, kEepromLastByte, 1, val}, HidExchange::kNoCheck) ? io[2] : 0;
}

int16_t USB_Control::Get_SP4T_State()
{
    HidExchange::Guard g(hid_);
    if (!g)
        return 0;
    HidReport io;
    return hid_.transact(io, {GetSP4TState}, HidExchange::kCompletion) ? io[2] : 0;
}

int16_t USB_Control::Set_SP4T_COM_To(int16_t p)
{
    HidExchange::Guard g(hid_);
    if (!g || p < 0 || p > 4)
        return 0;
    HidReport io;
    return hid_.transact(io, {p}, HidExchange::kCompletion) ? 1 : 0;
}

uint8_t USB_Control::reset(bool bootLoader)
{
    HidReport io;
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
    if (SndSTR.size() > 63)
        return 99;
    const std::optional<QByteArray> bytes = Ansi::encode(SndSTR);
    if (!bytes)
        return 0;
    HidReport io{};
    io[1] = TextCommand;
    for (qsizetype i = 0; i < bytes->size(); ++i)
        io[size_t(i) + 2] = uint8_t(bytes->at(i));
    if (!hid_.exchange(io, HidExchange::kText))
        return 0;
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
    HidReport io;
    return hid_.transact(io, bytes, HidExchange::kWriteChecked) ? 1 : 0;
}

// Reads one item back: answer byte `at`, or with sixteenBits the value of
// bytes `at` (high) and `at` + 1 (low); 0 on failure.
int32_t USB_Control::sequenceRead(std::initializer_list<int> bytes, size_t at, bool sixteenBits)
{
    HidExchange::Guard g(hid_);
    HidReport io;
    if (!g || !hid_.transact(io, bytes, HidExchange::kWriteChecked))
        return 0;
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
    return sequenceRead({SequenceRead, SeqStep, StepNo}, 2);
}

int16_t USB_Control::SetSequence_Step(int16_t StepNo, int16_t SwitchTo, int32_t Dwell, int16_t DwellUnits)
{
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
