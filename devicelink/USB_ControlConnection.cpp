// USB_Control's discovery and connection: counting and walking the units
// on the bus, opening one by position, serial number or address, connecting,
// listing and disconnecting. The typed operations over a connected unit are
// in USB_Control.cpp, the network settings in USB_ControlNetworkSettings.cpp.
#include "devicelink/USB_Control.h"

#include "devicelink/HidProtocol.h"
#include "devicelink/UsbIds.h"
#include "platform/EventPump.h"

#include <QSet>

#include <functional>

using namespace HidProtocol;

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
    return openAndConnect([&] { OpenDeviceBySN(0, SN); },
                          [&] {
                              connectedSerial_ = SN; // the lookup matched it
                              if (!readIdentity)
                                  return;
                              QString read;
                              if (ReadSNFromHandle(read) == 1 && SN.isEmpty())
                                  connectedSerial_ = read;
                              modelNameRead(ConnectedModelName);
                              firmwareQuery();
                          });
}

// The core that connecting by serial number and by address share: opens the
// unit `open` finds, with window events run before and after; when it is
// one, the object is connected and `identify` reads what is kept of the unit.
int16_t USB_Control::openAndConnect(const std::function<void()> &open, const std::function<void()> &identify)
{
    EventPump::pump();
    DeviceFound = 0;
    open();
    if (!hid_.WriteHandle) {
        DeviceFound = 0;
        return 0;
    }
    ConnectedFlag = DeviceFound != 0 ? 1 : 0;
    if (ConnectedFlag == 1)
        identify();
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
    return openAndConnect([&] { OpenDeviceByAddress(0, Address); },
                          [&] {
                              connectedSerial_.clear();
                              modelNameRead(ConnectedModelName);
                          });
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
