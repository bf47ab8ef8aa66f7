/*
 * Tests for SimBootLoader, driven through a FakeHidBackend and FakeTime so that every wait is
 * stepped by hand. A reset report written to the application device takes it off the bus. After
 * backAfterMs it comes back either as the boot loader or as the application, depending on whether
 * the unit carries the 'Y' EEPROM mark. In the boot loader, each record gets the answer that the
 * script lambda picks by record index. A quiet time after the last accepted record makes the boot
 * loader run the new firmware. nextVersion is also checked on its own.
 */
#include "devicelink/HidProtocol.h"
#include "sim/FakeHidBackend.h"
#include "sim/SimBootLoader.h"
#include "support/FakeTime.h"

#include <gtest/gtest.h>

namespace {

using namespace HidProtocol;

// Fills bytes from index 1 on and leaves byte 0 zero. For example, report({':', '1', '0'}) sets
// r[1]=':', r[2]='1' and r[3]='0'.
HidReport report(std::initializer_list<int> bytes)
{
    HidReport r{};
    size_t i = 1;
    for (int b : bytes)
        r[i++] = uint8_t(b);
    return r;
}

// The Reset opcode followed by its three guard bytes.
const HidReport kReset = report({Reset, kResetGuard[0], kResetGuard[1], kResetGuard[2]});

struct BootRig
{
    FakeTime time;
    FakeHidBackend hid;
    SimUnit unit;
    // Members are built in declaration order, so app is plugged in before boot takes references to
    // hid, unit and app.
    FakeHidBackend::Device &app = hid.plug(unit);
    SimBootLoader boot{hid, unit, app};

    // True while enumerate reports a device at path, that is, while the unit is on the bus.
    bool listed(const QString &path)
    {
        for (const auto &d : hid.enumerate())
            if (d.path == path)
                return true;
        return false;
    }
};

TEST(SimBootLoader, MarkedResetLeavesTheBusAndComesBackAsTheBootLoader)
{
    BootRig r;
    r.unit.eepromLastByte = 'Y';
    const QString path = r.app.path;
    auto h = r.hid.open(path);
    ASSERT_TRUE(h);
    h->write(kReset);
    // The device leaves the bus at once, before any time passes.
    EXPECT_FALSE(r.listed(path));
    r.time.advance(r.boot.backAfterMs);
    ASSERT_TRUE(r.listed(path));
    EXPECT_TRUE(r.boot.inBootLoader());
    EXPECT_EQ(r.boot.resetsToBootLoader, 1);

    auto b = r.hid.open(path);
    ASSERT_TRUE(b);
    // The first record is answered Ok and every later one Other; these show up as 'O' and 'E' in
    // byte 2 of the reply.
    r.boot.script = [](int i) { return i == 0 ? SimBootLoader::Answer::Ok : SimBootLoader::Answer::Other; };
    HidReport in{};
    b->write(report({':', '1', '0'}));
    ASSERT_GT(b->read(in, 0), 0);
    EXPECT_EQ(in[1], ':');
    EXPECT_EQ(in[2], 'O');
    b->write(report({';', 'x'}));
    ASSERT_GT(b->read(in, 0), 0);
    EXPECT_EQ(in[2], 'E');
    b->write(report({Firmware})); // not a record: no answer
    EXPECT_EQ(b->read(in, 0), HidDevice::TimedOut);
    // Both ':' and ';' reports count as records; the Firmware opcode report does not.
    EXPECT_EQ(r.boot.records.size(), 2u);
}

TEST(SimBootLoader, ResetWithoutTheMarkBringsTheApplicationBackUnderANewPath)
{
    BootRig r;
    r.boot.newPathOnReturn = true;
    const QString path = r.app.path;
    r.hid.open(path)->write(kReset);
    r.time.advance(r.boot.backAfterMs);
    EXPECT_FALSE(r.boot.inBootLoader());
    EXPECT_EQ(r.boot.resetsToApplication, 1);
    // With newPathOnReturn the application comes back at a different path, so the test reopens it
    // through device().
    EXPECT_NE(r.boot.device().path, path);
    auto h = r.hid.open(r.boot.device().path);
    ASSERT_TRUE(h);
    HidReport in{};
    h->write(report({SerialNumber}));
    ASSERT_GT(h->read(in, 0), 0);
    // A reply that starts with the serial's first character shows the application, not the boot
    // loader, is answering.
    EXPECT_EQ(in[2], r.unit.master().serialNumber.at(0).toLatin1());
}

TEST(SimBootLoader, FinishedHandsBackToTheApplication)
{
    BootRig r;
    r.boot.startInBootLoader();
    auto b = r.hid.open(r.boot.device().path);
    ASSERT_TRUE(b);
    HidReport in{};
    b->write(report({SerialNumber}));
    ASSERT_GT(b->read(in, 0), 0);
    // In the boot loader, a SerialNumber query gets 'F','N' in place of the serial.
    EXPECT_EQ(in[2], 'F');
    EXPECT_EQ(in[3], 'N');
    r.boot.script = [](int) { return SimBootLoader::Answer::Finished; };
    b->write(report({':'}));
    ASSERT_GT(b->read(in, 0), 0);
    EXPECT_EQ(in[2], 'F');
    r.time.advance(r.boot.backAfterMs);
    EXPECT_FALSE(r.boot.inBootLoader());
    EXPECT_TRUE(r.listed(r.boot.device().path));
    EXPECT_EQ(r.boot.firmwareRuns, 1);
    // firmwareNumber goes from 5 to 6 after one run, the same step that nextVersion makes.
    EXPECT_EQ(r.unit.firmwareNumber, 6);
}

// A unit's boot loader runs the new firmware once the upload is over: the
// program never sends the end-of-file record, so the boot loader goes by a
// quiet time after the last record it accepted, which every record restarts.
TEST(SimBootLoader, AfterTheLastAcceptedRecordItRunsTheNewFirmware)
{
    BootRig r;
    r.unit.eepromLastByte = 'Y';
    const QString path = r.app.path;
    r.hid.open(path)->write(kReset);
    r.time.advance(r.boot.backAfterMs);
    auto b = r.hid.open(path);
    ASSERT_TRUE(b);
    HidReport in{};
    // Each record restarts the quiet timer, and each wait stops 1 ms short of
    // runsNewFirmwareAfterMs, so after three records nothing has run yet.
    for (int i = 0; i < 3; ++i) {
        b->write(report({':', '1', '0'}));
        ASSERT_GT(b->read(in, 0), 0);
        EXPECT_EQ(in[2], 'O');
        r.time.advance(r.boot.runsNewFirmwareAfterMs - 1);
    }
    EXPECT_TRUE(r.listed(path));
    EXPECT_TRUE(r.boot.inBootLoader());
    EXPECT_EQ(r.boot.firmwareRuns, 0);

    // This last millisecond completes the quiet time after the third record.
    r.time.advance(1);
    EXPECT_FALSE(r.listed(path));
    EXPECT_FALSE(r.boot.inBootLoader());
    EXPECT_EQ(r.boot.firmwareRuns, 1);
    EXPECT_FALSE(r.unit.bootLoaderMode);
    // Running the firmware also clears boot-loader mode and the EEPROM mark.
    EXPECT_EQ(r.unit.eepromLastByte, 0);
    // The application stays off the bus for exactly backAfterMs: absent at backAfterMs - 1,
    // present 1 ms later.
    r.time.advance(r.boot.backAfterMs - 1);
    EXPECT_FALSE(r.listed(r.boot.device().path));
    r.time.advance(1);
    ASSERT_TRUE(r.listed(r.boot.device().path));

    // The application answers its serial number again, with the new firmware.
    auto h = r.hid.open(r.boot.device().path);
    ASSERT_TRUE(h);
    h->write(report({SerialNumber}));
    ASSERT_GT(h->read(in, 0), 0);
    EXPECT_EQ(in[2], r.unit.master().serialNumber.at(0).toLatin1());
    h->write(report({Firmware}));
    ASSERT_GT(h->read(in, 0), 0);
    EXPECT_EQ(in[2], 6);
    EXPECT_EQ(in[6], 'B');
    EXPECT_EQ(in[7], '8');
    EXPECT_EQ(r.unit.master().firmwareText, QStringLiteral("C9"));
}

// A last record refused or left unanswered keeps the boot loader waiting, and
// so does a boot loader told never to run on its own.
TEST(SimBootLoader, ARefusedOrUnansweredLastRecordKeepsItInItsBootLoader)
{
    struct Case
    {
        SimBootLoader::Answer last;
        // -1 means the boot loader never runs the firmware on its own.
        int runsAfterMs;
    } cases[] = {{SimBootLoader::Answer::Other, 1000}, {SimBootLoader::Answer::Silent, 1000},
                 {SimBootLoader::Answer::Ok, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.runsAfterMs);
        BootRig r;
        r.boot.runsNewFirmwareAfterMs = c.runsAfterMs;
        r.boot.startInBootLoader();
        // c is captured by reference; that is fine here because the lambda is only called within
        // this loop iteration, while c still exists.
        r.boot.script = [&c](int i) { return i == 0 ? SimBootLoader::Answer::Ok : c.last; };
        auto b = r.hid.open(r.boot.device().path);
        ASSERT_TRUE(b);
        b->write(report({':', '1'}));
        b->write(report({':', '2'}));
        // 60000 ms is far past the 1000 ms quiet time, so a run would already have happened if the
        // last record had counted.
        r.time.advance(60000);
        EXPECT_TRUE(r.listed(r.boot.device().path));
        EXPECT_TRUE(r.boot.inBootLoader());
        EXPECT_EQ(r.boot.firmwareRuns, 0);
        EXPECT_EQ(r.unit.firmwareNumber, 5);
    }
}

TEST(SimBootLoader, TheNextVersionStepsTheLastDigitAndCarries)
{
    // The last digit steps with a carry: "B7" becomes "B8" and "C9" becomes "D0".
    const auto next = SimBootLoader::nextVersion({5, "B7", QStringLiteral("C9")});
    EXPECT_EQ(next.number, 6);
    EXPECT_EQ(next.id, QByteArray("B8"));
    EXPECT_EQ(next.text, QStringLiteral("D0"));
    // Only the final digit after the dash steps ("B7-1" becomes "B7-2"), and a number of 255 stays
    // 255.
    EXPECT_EQ(SimBootLoader::nextVersion({255, "B7-1", QString()}).id, QByteArray("B7-2"));
    EXPECT_EQ(SimBootLoader::nextVersion({255, "B7-1", QString()}).number, 255);
}

} // namespace
