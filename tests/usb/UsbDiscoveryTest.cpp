#include "UsbFixture.h"

#include "devicelink/UsbIds.h"

// --- the serial-number read ----------------------------------------------

// Four tries with waits of 10, 20, 30 and 40 ms (after a 5 ms pause), each on a
// freshly opened read handle: windows [5,15], [20,40], [45,75], [80,120] ms
// after the first request. An answer to an earlier try still counts when it
// reaches the handle of a later one, as on hidraw.
TEST_F(UsbTest, SerialNumberReadRetriesWithGrowingWaits)
{
    struct Case
    {
        int delayMs;
        int requests;
        bool listed;
    } cases[] = {
        {0, 1, true},    {15, 1, true},  {16, 2, true},  {25, 2, true},
        {50, 3, true},   {120, 4, true}, {121, 4, false}, {400, 4, false},
    };
    for (const Case &c : cases) {
        unit().knobs.delayMs = c.delayMs;
        forget();
        QString list = QStringLiteral("old");
        const int64_t t0 = time.nowMs();
        EXPECT_EQ(usb.Get_Available_SN_List(list), 1) << c.delayMs;
        EXPECT_EQ(list, c.listed ? unit().master().serialNumber : QString()) << c.delayMs;
        EXPECT_EQ(reportsWithOpcode(unit(), 41), c.requests) << c.delayMs;
        if (!c.listed) {
            EXPECT_EQ(time.nowMs() - t0, 120) << c.delayMs;
        }
        time.advance(1000); // let late answers of this case pass
    }
}

// --- the serial-number list ------------------------------------------------

TEST_F(UsbTest, SerialListJoinsUnitsInWalkOrder)
{
    plugUnit(QStringLiteral("B2"));
    plugUnit(QStringLiteral("C3"));
    QString list;
    EXPECT_EQ(usb.Get_Available_SN_List(list), 3);
    EXPECT_EQ(list, QStringLiteral("11401250001 B2 C3"));
}

TEST_F(UsbTest, SilentUnitLeavesAnEmptyEntry)
{
    plugUnit(QStringLiteral("B2")).unit->knobs.silent = true;
    plugUnit(QStringLiteral("C3"));
    QString list;
    EXPECT_EQ(usb.Get_Available_SN_List(list), 3);
    EXPECT_EQ(list, QStringLiteral("11401250001  C3"));
    // An empty entry at an end is trimmed away.
    unit().knobs.silent = true;
    EXPECT_EQ(usb.Get_Available_SN_List(list), 3);
    EXPECT_EQ(list, QStringLiteral("C3"));
}

TEST_F(UsbTest, DamagedUnitIsListedAsFN)
{
    unit().master().serialNumber = QStringLiteral("FN");
    QString list;
    EXPECT_EQ(usb.Get_Available_SN_List(list), 1);
    EXPECT_EQ(list, QStringLiteral("FN"));
}

TEST_F(UsbTest, NoUnitLeavesTheListUnchanged)
{
    hid.unplug(*dev);
    hid.plugDevice(kUnitVendorId, kCountedProductId);
    QString list = QStringLiteral("earlier");
    EXPECT_EQ(usb.Get_Available_SN_List(list), 0);
    EXPECT_EQ(list, QStringLiteral("earlier"));
    EXPECT_EQ(usb.Get_Available_Address_List(list), 0);
    EXPECT_EQ(list, QStringLiteral("earlier"));
    EXPECT_EQ(usb.Connect(), 0);
    EXPECT_EQ(usb.Connect4Recover(), 0);
    EXPECT_EQ(usb.ConnectByAddress(), 0);
}

TEST_F(UsbTest, AddressListHoldsTheUnitAddresses)
{
    unit().unitAddress = 3;
    plugUnit(QStringLiteral("B2")).unit->unitAddress = 200;
    QString list;
    EXPECT_EQ(usb.Get_Available_Address_List(list), 2);
    EXPECT_EQ(list, QStringLiteral("3 200"));
}

// The count comes from a first walk and the list from a second one; a unit
// plugged in or out between them makes the two differ.
TEST_F(UsbTest, HotPlugBetweenTheCountAndTheWalk)
{
    SimUnit &late = units.emplace_back();
    late.master().serialNumber = QStringLiteral("LATE");
    FakeHidBackend::Device *lateDev = nullptr;
    hid.onEnumerate = [&](int n) {
        if (n == 2)
            lateDev = &hid.plug(late);
    };
    QString list;
    EXPECT_EQ(usb.Get_Available_SN_List(list), 1);
    EXPECT_EQ(list, QStringLiteral("11401250001 LATE"));

    const int base = hid.enumerations();
    hid.onEnumerate = [&](int n) {
        if (n == base + 2)
            hid.unplug(*lateDev);
    };
    EXPECT_EQ(usb.Get_Available_SN_List(list), 2);
    EXPECT_EQ(list, QStringLiteral("11401250001"));
}

TEST_F(UsbTest, WalkEndsAConnectionAndLeavesNoHandleOpen)
{
    FakeHidBackend::Device &second = plugUnit(QStringLiteral("B2"));
    connect();
    EXPECT_EQ(usb.GetUSBDeviceName(), dev->path);
    QString list;
    EXPECT_EQ(usb.Get_Available_SN_List(list), 2);
    EXPECT_EQ(hid.openHandles(), 0);
    EXPECT_EQ(usb.GetUSBDeviceName(), second.path); // the last unit probed
    EXPECT_EQ(usb.GetFirmware(), 0);                // no longer open
    EXPECT_EQ(usb.Connect(), 1);                    // and connects again
}

TEST_F(UsbTest, OnlyUnitsAreListedAndProduct0x12DevicesOnlyCounted)
{
    FakeHidBackend::Device &c1 = hid.plugDevice(kUnitVendorId, kCountedProductId);
    FakeHidBackend::Device &c2 = hid.plugDevice(kUnitVendorId, kCountedProductId);
    hid.plugDevice(0x1234, kUnitProductId); // another maker's device with the same product ID
    plugUnit(QStringLiteral("SHUT")).knobs.cannotOpen = true;
    EXPECT_EQ(usb.CheckHowManyPID_0x12_Exist(), 2);
    EXPECT_EQ(usb.GetNoOfMyHid(), 1);
    QString list;
    EXPECT_EQ(usb.Get_Available_SN_List(list), 1);
    EXPECT_EQ(list, QStringLiteral("11401250001"));
    for (const FakeHidBackend::Device *d : {&c1, &c2}) {
        EXPECT_EQ(d->opens, 1); // opened once, for the attributes only
        EXPECT_EQ(d->writes, 0);
        EXPECT_EQ(d->reads, 0);
    }
}

TEST_F(UsbTest, DeviceInfoByPosition)
{
    FakeHidBackend::Device &second = plugUnit(QStringLiteral("B2"));
    int16_t total = 0;
    QString name = QStringLiteral("unchanged");
    EXPECT_TRUE(usb.GetMyHid_Info(total, 1, name));
    EXPECT_EQ(total, 2);
    EXPECT_EQ(name, second.path);
    name = QStringLiteral("unchanged");
    EXPECT_TRUE(usb.GetMyHid_Info(total, 2, name));
    EXPECT_EQ(name, QStringLiteral("unchanged"));
    hid.unplug(*dev);
    hid.unplug(second);
    EXPECT_FALSE(usb.GetMyHid_Info(total, 0, name));
    EXPECT_EQ(total, 0);
}

// --- Connect ---------------------------------------------------------------

namespace {
struct ConnectCase
{
    const char *name;
    bool connectedToA;                          // connected to unit A before the call
    std::function<void(SimUnit &a, SimUnit &b, FakeHidBackend &, FakeHidBackend::Device &devA)> before;
    QString sn;
    int result;
    QString connectedTo; // serial number read back afterwards; empty: not open
};

class ConnectTable : public UsbTest, public ::testing::WithParamInterface<ConnectCase>
{
};

void PrintTo(const ConnectCase &c, std::ostream *os) { *os << c.name; }

void nothing(SimUnit &, SimUnit &, FakeHidBackend &, FakeHidBackend::Device &) {}
} // namespace

TEST_P(ConnectTable, ResultAndUnitConnected)
{
    const ConnectCase &c = GetParam();
    unit().master().serialNumber = QStringLiteral("SN-A");
    plugUnit(QStringLiteral("SN-B"));
    if (c.connectedToA) {
        ASSERT_EQ(usb.Connect(QStringLiteral("SN-A")), 1);
    }
    c.before(units[0], units[1], hid, *dev);
    const int enumerations = hid.enumerations();
    EXPECT_EQ(usb.Connect(c.sn), c.result);
    if (c.result == 2) {
        EXPECT_EQ(hid.enumerations(), enumerations); // one firmware query, no walk
    }
    for (SimUnit &u : units)
        u.knobs.silent = false;
    QString sn;
    EXPECT_EQ(usb.Read_SN(sn), c.connectedTo.isEmpty() ? 0 : 1);
    EXPECT_EQ(sn, c.connectedTo);
}

INSTANTIATE_TEST_SUITE_P(
    Usb, ConnectTable,
    ::testing::Values(
        ConnectCase{"ClosedFirstUnit", false, nothing, QString(), 1, QStringLiteral("SN-A")},
        ConnectCase{"ClosedBySerial", false, nothing, QStringLiteral("SN-B"), 1, QStringLiteral("SN-B")},
        ConnectCase{"ClosedUnknownSerial", false, nothing, QStringLiteral("SN-X"), 0, QString()},
        ConnectCase{"SerialIsCaseSensitive", false, nothing, QStringLiteral("sn-b"), 0, QString()},
        ConnectCase{"ClosedNoUnits", false,
                    [](SimUnit &, SimUnit &b, FakeHidBackend &h, FakeHidBackend::Device &a) {
                        h.unplug(a);
                        b.knobs.unplugged = true;
                    },
                    QString(), 0, QString()},
        ConnectCase{"ConnectedAnyUnit", true, nothing, QString(), 2, QStringLiteral("SN-A")},
        ConnectCase{"ConnectedSameSerial", true, nothing, QStringLiteral("SN-A"), 2, QStringLiteral("SN-A")},
        // A connected, answering unit is left only for the serial number asked for.
        ConnectCase{"ConnectedOtherSerial", true, nothing, QStringLiteral("SN-B"), 1, QStringLiteral("SN-B")},
        ConnectCase{"ConnectedOtherSerialAbsent", true, nothing, QStringLiteral("SN-X"), 0, QString()},
        // A unit that stopped answering is closed and looked up again; by its
        // serial number it cannot be found, by position it opens (the open decides).
        ConnectCase{"ConnectedSilentBySerial", true, [](SimUnit &a, SimUnit &, FakeHidBackend &, FakeHidBackend::Device &) { a.knobs.silent = true; },
                    QStringLiteral("SN-A"), 0, QString()},
        ConnectCase{"ConnectedSilentFirstUnit", true, [](SimUnit &a, SimUnit &, FakeHidBackend &, FakeHidBackend::Device &) { a.knobs.silent = true; },
                    QString(), 1, QStringLiteral("SN-A")},
        ConnectCase{"ConnectedFirmwareZero", true, [](SimUnit &a, SimUnit &, FakeHidBackend &, FakeHidBackend::Device &) { a.firmwareNumber = 0; },
                    QStringLiteral("SN-A"), 1, QStringLiteral("SN-A")},
        ConnectCase{"ConnectedUnitUnplugged", true,
                    [](SimUnit &, SimUnit &, FakeHidBackend &h, FakeHidBackend::Device &a) { h.unplug(a); },
                    QStringLiteral("SN-A"), 0, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UsbTest, DuplicateSerialNumberOpensTheUnitListedLast)
{
    unit().master().serialNumber = QStringLiteral("DUP");
    FakeHidBackend::Device &second = plugUnit(QStringLiteral("DUP"), QStringLiteral("SECOND-MODEL"));
    QString list;
    EXPECT_EQ(usb.Get_Available_SN_List(list), 2);
    EXPECT_EQ(list, QStringLiteral("DUP DUP"));
    EXPECT_EQ(usb.Connect(QStringLiteral("DUP")), 1);
    EXPECT_EQ(usb.GetUSBDeviceName(), second.path);
    QString model;
    EXPECT_EQ(usb.Read_ModelName(model), 1);
    EXPECT_EQ(model, QStringLiteral("SECOND-MODEL"));
}

// Nothing is cached: a lookup by serial number walks n + 2 times (a count, the
// walk's own count, one position lookup per unit) and reads every unit's
// serial number; the list walks as often, the first unit takes two walks.
TEST_F(UsbTest, EveryLookupWalksTheUnitsAnew)
{
    plugUnit(QStringLiteral("B2"));
    plugUnit(QStringLiteral("C3"));
    struct Case
    {
        const char *name;
        std::function<int()> call;
        int result;
        int walks;
        std::vector<int> serialReads; // opcode-41 requests per unit
    } cases[] = {
        {"Connect(C3)", [&] { return usb.Connect(QStringLiteral("C3")); }, 1, 5, {1, 1, 2}},
        {"Get_Available_SN_List", [&] { QString l; return usb.Get_Available_SN_List(l); }, 3, 5, {1, 1, 1}},
        {"Connect()", [&] { return usb.Connect(); }, 1, 2, {1, 0, 0}},
    };
    for (const Case &c : cases) {
        usb.Disconnect();
        forget();
        const int before = hid.enumerations();
        EXPECT_EQ(c.call(), c.result) << c.name;
        EXPECT_EQ(hid.enumerations() - before, c.walks) << c.name;
        std::vector<int> reads;
        for (const SimUnit &u : units)
            reads.push_back(reportsWithOpcode(u, 41));
        EXPECT_EQ(reads, c.serialReads) << c.name;
    }
}

// A lookup that finds no unit leaves the device path empty; Disconnect keeps
// it, and with no unit attached nothing is looked up and it stays too.
TEST_F(UsbTest, FailedLookupEmptiesTheDevicePath)
{
    unit().unitAddress = 3;
    const std::pair<const char *, std::function<int()>> lookups[] = {
        {"Connect(NO-SUCH)", [&] { return usb.Connect(QStringLiteral("NO-SUCH")); }},
        {"Connect4Recover(NO-SUCH)", [&] { return usb.Connect4Recover(QStringLiteral("NO-SUCH")); }},
        {"ConnectByAddress(77)", [&] { return usb.ConnectByAddress(77); }},
    };
    for (const auto &[name, call] : lookups) {
        connect();
        usb.Disconnect();
        EXPECT_EQ(usb.GetUSBDeviceName(), dev->path) << name;
        EXPECT_EQ(call(), 0) << name;
        EXPECT_EQ(usb.GetUSBDeviceName(), QString()) << name;
    }
    connect();
    usb.Disconnect();
    hid.unplug(*dev);
    EXPECT_EQ(usb.Connect(QStringLiteral("NO-SUCH")), 0);
    EXPECT_EQ(usb.GetUSBDeviceName(), dev->path);
}

TEST_F(UsbTest, ConnectReadsIdentityAndConnect4RecoverReadsNothing)
{
    EXPECT_EQ(usb.Connect(), 1);
    std::vector<int> opcodes;
    for (const QByteArray &r : reports())
        opcodes.push_back(uint8_t(r[1]));
    EXPECT_EQ(opcodes, (std::vector<int>{41, 40, 99}));
    usb.Disconnect();
    EXPECT_EQ(hid.openHandles(), 0);

    forget();
    unit().master().serialNumber = QStringLiteral("FN");
    EXPECT_EQ(usb.Connect4Recover(), 1);
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(usb.GetUSBDeviceName(), dev->path);
    usb.Disconnect();
    EXPECT_EQ(usb.Connect4Recover(QStringLiteral("FN")), 1);
    EXPECT_EQ(reportsWithOpcode(unit(), 40), 0);
}

TEST_F(UsbTest, ConnectByAddress)
{
    unit().unitAddress = 3;
    FakeHidBackend::Device &second = plugUnit(QStringLiteral("B2"));
    second.unit->unitAddress = 7;
    EXPECT_EQ(usb.ConnectByAddress(7), 1);
    EXPECT_EQ(usb.GetUSBDeviceName(), second.path);
    forget();
    EXPECT_EQ(usb.ConnectByAddress(3), 2); // already connected: nothing asked
    EXPECT_TRUE(reports().empty());
    EXPECT_TRUE(reports(*second.unit).empty());
    usb.Disconnect();
    EXPECT_EQ(usb.ConnectByAddress(5), 0);
    EXPECT_EQ(usb.ConnectByAddress(), 1);
    EXPECT_EQ(usb.GetUSBDeviceName(), dev->path);
}

TEST_F(UsbTest, ConnectionStatusFollowsTheFirmwareQuery)
{
    connect();
    EXPECT_EQ(usb.GetUSBConnectionStatus(), 1);
    unit().firmwareNumber = 0;
    EXPECT_EQ(usb.GetUSBConnectionStatus(), 0);
    unit().firmwareNumber = 5;
    unit().knobs.silent = true;
    EXPECT_EQ(usb.GetUSBConnectionStatus(), 0);
}

// hidraw node numbers are reused: after an unplug the unit's path may name
// another device. A read handle reopened on it is checked and refused.
TEST_F(UsbTest, ReopenedReadHandleMustBeTheUnit)
{
    connect();
    const QString path = dev->path;
    hid.unplug(*dev);
    FakeHidBackend::Device &other = hid.plugDevice(kUnitVendorId, kCountedProductId);
    ASSERT_EQ(other.path, path);
    QString reply = QStringLiteral("keep");
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":SN?"), reply), 0);
    EXPECT_EQ(reply, QStringLiteral("keep"));
    EXPECT_EQ(other.writes, 0);
    EXPECT_EQ(other.reads, 0);
    EXPECT_EQ(other.openHandles(), 0);
    // The object is not open any more: nothing more goes to any device.
    const int opens = other.opens;
    EXPECT_EQ(usb.GetFirmware(), 0);
    EXPECT_EQ(other.opens, opens);

    // The unit comes back on another node; connecting again finds it.
    FakeHidBackend::Device &back = hid.plug(unit());
    EXPECT_NE(back.path, path);
    EXPECT_EQ(usb.Connect(unit().master().serialNumber), 1);
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":SN?"), reply), 1);
    EXPECT_EQ(reply, unit().master().serialNumber);
}

TEST_F(UsbTest, ReplugOnTheSameNodeNeedsANewConnect)
{
    connect();
    hid.unplug(*dev);
    FakeHidBackend::Device &back = hid.plug(unit());
    ASSERT_EQ(back.path, dev->path);
    QString reply;
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":SN?"), reply), 0); // the old write handle is dead
    EXPECT_EQ(usb.Connect(), 1); // the firmware query fails, so it connects anew
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":SN?"), reply), 1);
}

// --- re-entry through the event pump ----------------------------------------

// A timer tick or click that reaches the object while it walks or connects
// gets the failure value and touches no handle.
TEST_F(UsbTest, NestedCallsDuringAWalkAreRefused)
{
    plugUnit(QStringLiteral("B2"));
    connect();
    int pumps = 0;
    bool nestedTouched = false;
    std::vector<int> nested;
    EventPump::setHook([&] {
        ++pumps;
        EXPECT_TRUE(usb.isBusy());
        const size_t before = reports(units[0]).size() + reports(units[1]).size();
        const int opens = dev->opens;
        QString text = QStringLiteral("keep");
        nested.push_back(usb.Connect(QStringLiteral("B2")));
        nested.push_back(usb.Connect());
        nested.push_back(usb.Send_SCPI(QStringLiteral(":SN?"), text));
        nested.push_back(usb.GetFirmware());
        nested.push_back(usb.Get_Available_SN_List(text));
        nested.push_back(usb.GetUSBConnectionStatus());
        nested.push_back(usb.ResetCPU());
        nestedTouched |= text != QStringLiteral("keep") || dev->opens != opens ||
                         reports(units[0]).size() + reports(units[1]).size() != before;
    });
    QString list;
    EXPECT_EQ(usb.Get_Available_SN_List(list), 2);
    EXPECT_EQ(list, QStringLiteral("11401250001 B2"));
    EXPECT_EQ(usb.Connect(QStringLiteral("B2")), 1);
    EventPump::setHook(nullptr);
    EXPECT_GT(pumps, 10);
    EXPECT_FALSE(nestedTouched);
    EXPECT_TRUE(std::all_of(nested.begin(), nested.end(), [](int r) { return r == 0; }));
    EXPECT_FALSE(usb.isBusy());
    // The outer connect stands.
    QString sn;
    EXPECT_EQ(usb.Read_SN(sn), 1);
    EXPECT_EQ(sn, QStringLiteral("B2"));
}

TEST_F(UsbTest, AnotherObjectMayWorkDuringAWalk)
{
    USB_Control other;
    bool inHook = false;
    int otherResults = 0;
    EventPump::setHook([&] {
        if (inHook)
            return;
        inHook = true;
        QString reply;
        if (other.Connect() >= 1 && other.Send_SCPI(QStringLiteral(":SN?"), reply) == 1)
            ++otherResults;
        inHook = false;
    });
    QString list;
    EXPECT_EQ(usb.Get_Available_SN_List(list), 1);
    EventPump::setHook(nullptr);
    EXPECT_EQ(list, unit().master().serialNumber);
    EXPECT_GT(otherResults, 0);
}

// A close handler that disconnects while a walk runs must not leave the
// object connected behind its back: the Disconnect is carried out when the
// walk ends.
TEST_F(UsbTest, DisconnectAskedDuringAWalkIsCarriedOutWhenItEnds)
{
    bool asked = false;
    EventPump::setHook([&] {
        if (!asked) {
            asked = true;
            usb.Disconnect();
            EXPECT_TRUE(usb.isBusy());
        }
    });
    EXPECT_EQ(usb.Connect(), 1);
    EventPump::setHook(nullptr);
    ASSERT_TRUE(asked);
    EXPECT_FALSE(usb.isBusy());
    EXPECT_EQ(hid.openHandles(), 0);
    EXPECT_EQ(usb.GetUSBConnectionStatus(), 0);
    forget();
    EXPECT_EQ(usb.GetFirmware(), 0);
    EXPECT_TRUE(reports().empty());
    // The next connect walks anew instead of answering 2.
    EXPECT_EQ(usb.Connect(), 1);
}

// hidraw lists a unit once per usage pair of its report descriptor, all with
// the same path: it is still one unit.
TEST_F(UsbTest, EachDevicePathIsOneUnit)
{
    hid.entriesPerDevice = 2;
    hid.plugDevice(kUnitVendorId, kCountedProductId);
    EXPECT_EQ(usb.GetNoOfMyHid(), 1);
    EXPECT_EQ(usb.CheckHowManyPID_0x12_Exist(), 1);
    QString list;
    forget();
    EXPECT_EQ(usb.Get_Available_SN_List(list), 1);
    EXPECT_EQ(list, QStringLiteral("11401250001"));
    EXPECT_EQ(reportsWithOpcode(unit(), 41), 1); // probed once
    FakeHidBackend::Device &second = plugUnit(QStringLiteral("B2"));
    EXPECT_EQ(usb.Get_Available_SN_List(list), 2);
    EXPECT_EQ(list, QStringLiteral("11401250001 B2"));
    int16_t total = 0;
    QString name;
    EXPECT_TRUE(usb.GetMyHid_Info(total, 1, name));
    EXPECT_EQ(total, 2);
    EXPECT_EQ(name, second.path);
}
