// The USB transport's own cost, over the simulated HID bus with units that
// answer at once. On real hardware one full-speed interrupt round trip costs
// about 2 ms; the transport's share of an exchange should stay far below that.

#include "devicelink/USB_Control.h"
#include "support/FakeTime.h"
#include "support/SimRig.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {
// A bus with `n` units, serial numbers "SN0", "SN1", ...: the rig's unit and
// n - 1 more.
struct Bus
{
    SimRig rig;
    FakeHidBackend &hid = rig.hid;

    explicit Bus(int n)
    {
        rig.unit.master().serialNumber = QStringLiteral("SN0");
        rig.plugUsb();
        for (int i = 1; i < n; ++i)
            rig.plugUsbUnit(QStringLiteral("SN%1").arg(i));
    }
    // The log would grow without end over millions of iterations.
    void forget() { rig.clearLogs(); }
};

// One text command through USB_Control::Send_SCPI.
void BM_SendScpi(benchmark::State &state)
{
    Bus bus(1);
    USB_Control usb;
    if (usb.Connect() != 1) {
        state.SkipWithError("no unit");
        return;
    }
    const QString cmd = QStringLiteral(":SP2T:A:State?");
    QString reply;
    int64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(usb.Send_SCPI(cmd, reply));
        if (++n % 4096 == 0)
            bus.forget();
    }
    if (reply != QStringLiteral("1"))
        state.SkipWithError("unexpected reply");
}
BENCHMARK(BM_SendScpi);

// The same exchange written by hand on one open handle: the simulated bus and
// unit alone, for comparison.
void BM_BareExchange(benchmark::State &state)
{
    Bus bus(1);
    std::unique_ptr<HidDevice> dev = bus.hid.open(bus.hid.enumerate().front().path);
    HidReport out{};
    out[1] = 42;
    const QByteArray cmd = ":SP2T:A:State?";
    std::copy(cmd.begin(), cmd.end(), out.begin() + 2);
    HidReport in{};
    int64_t n = 0;
    for (auto _ : state) {
        dev->write(out);
        benchmark::DoNotOptimize(dev->read(in, 1500));
        if (++n % 4096 == 0)
            bus.forget();
    }
}
BENCHMARK(BM_BareExchange);

// Listing the serial numbers of n units. With FakePauses the 5 ms pause
// after each serial-number request runs on fake time, so only the program's
// own work is measured; without, the pauses are real.
template <bool FakePauses>
void BM_GetAvailableSNList(benchmark::State &state)
{
    std::optional<FakeTime> time;
    if (FakePauses)
        time.emplace();
    Bus bus(int(state.range(0)));
    USB_Control usb;
    QString list;
    for (auto _ : state) {
        benchmark::DoNotOptimize(usb.Get_Available_SN_List(list));
        bus.forget();
    }
}
BENCHMARK_TEMPLATE(BM_GetAvailableSNList, true)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_GetAvailableSNList, false)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

// Connecting by the serial number of the unit listed last (a full lookup walk,
// then the identity reads), and disconnecting again.
template <bool FakePauses>
void BM_ConnectBySerial(benchmark::State &state)
{
    std::optional<FakeTime> time;
    if (FakePauses)
        time.emplace();
    const int n = int(state.range(0));
    Bus bus(n);
    USB_Control usb;
    const QString sn = QStringLiteral("SN%1").arg(n - 1);
    for (auto _ : state) {
        if (usb.Connect(sn) != 1) {
            state.SkipWithError("not connected");
            break;
        }
        usb.Disconnect();
        bus.forget();
    }
}
BENCHMARK_TEMPLATE(BM_ConnectBySerial, true)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ConnectBySerial, false)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

// The early return that makes connecting before every command affordable:
// Connect on a connected, answering unit is one firmware query.
void BM_ConnectWhileConnected(benchmark::State &state)
{
    Bus bus(8);
    USB_Control usb;
    const QString sn = QStringLiteral("SN7");
    if (usb.Connect(sn) != 1) {
        state.SkipWithError("no unit");
        return;
    }
    int64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(usb.Connect(sn));
        if (++n % 4096 == 0)
            bus.forget();
    }
}
BENCHMARK(BM_ConnectWhileConnected);
} // namespace
