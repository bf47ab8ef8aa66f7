#pragma once

#include "devicelink/USB_Control.h"
#include "platform/EventPump.h"
#include "sim/FakeHidBackend.h"
#include "sim/SimUnit.h"
#include "support/FakeTime.h"
#include "support/HidReportBytes.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

// One operation, the report it must write (bytes from 1 on, the rest 0) and its result.
struct OpCase
{
    const char *name;
    std::function<int64_t(USB_Control &)> call;
    std::vector<int> bytes;
    int64_t result;
};

// Fake time, a fake HID bus and one unit plugged in; `usb` is not connected.
// Members are destroyed in reverse order, so the object closes its handles
// before the bus goes away.
class UsbTest : public ::testing::Test
{
protected:
    FakeTime time;
    FakeHidBackend hid;
    std::deque<SimUnit> units; // stable addresses
    FakeHidBackend::Device *dev = nullptr;
    USB_Control usb;

    void SetUp() override { dev = &plugUnit(QStringLiteral("11401250001"), QStringLiteral("USB-1SP4T-A63")); }
    void TearDown() override { EventPump::setHook(nullptr); }

    SimUnit &unit() { return units.front(); }

    FakeHidBackend::Device &plugUnit(const QString &sn, const QString &model = QStringLiteral("USB-2SP2T-DCH"))
    {
        SimUnit &u = units.emplace_back();
        u.master().serialNumber = sn;
        u.master().modelName = model;
        return hid.plug(u);
    }

    // Connects to the first unit and forgets what that exchanged.
    void connect()
    {
        ASSERT_EQ(usb.Connect(), 1);
        forget();
    }
    void forget()
    {
        for (SimUnit &u : units)
            u.clearLog();
    }

    // Runs the cases in order on `usb`; each must write exactly its one report.
    void expectOneReportEach(const std::vector<OpCase> &cases)
    {
        for (const OpCase &c : cases) {
            forget();
            EXPECT_EQ(c.call(usb), c.result) << c.name;
            const auto sent = reports();
            ASSERT_EQ(sent.size(), 1u) << c.name;
            EXPECT_EQ(sent[0], reportBytes(c.bytes)) << c.name;
        }
    }

    // The output reports a unit received, in order.
    static std::vector<QByteArray> reports(const SimUnit &u) { return u.received(SimTransport::Hid); }
    std::vector<QByteArray> reports() { return reports(unit()); }
    int reportsWithOpcode(const SimUnit &u, int opcode)
    {
        int n = 0;
        for (const QByteArray &r : reports(u))
            n += uint8_t(r[1]) == opcode;
        return n;
    }
};
