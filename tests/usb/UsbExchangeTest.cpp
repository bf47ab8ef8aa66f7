#include "UsbFixture.h"

#include "devicelink/HidProtocol.h"

#include <functional>

// Each operation writes exactly one report laid out as the unit expects and
// decodes the simulated unit's answer.
TEST_F(UsbTest, EachOperationFramesOneReportAndDecodesTheAnswer)
{
    unit().firmwareNumber = 7;
    unit().unitAddress = 9;
    unit().sp4tState = 2;
    const std::vector<OpCase> cases = {
        {"GetFirmware", [](USB_Control &u) { return u.GetFirmware(); }, {99}, 7},
        {"GetUSBConnectionStatus", [](USB_Control &u) { return u.GetUSBConnectionStatus(); }, {99}, 1},
        {"GetExtFirmware", [](USB_Control &u) { int16_t a, b, c, d; QString t; return u.GetExtFirmware(a, b, c, d, t); }, {99}, 7},
        {"Read_ModelName", [](USB_Control &u) { QString m; return u.Read_ModelName(m); }, {40}, 1},
        {"Read_SN", [](USB_Control &u) { QString sn; return u.Read_SN(sn); }, {41}, 1},
        {"Get_Address", [](USB_Control &u) { return u.Get_Address(); }, {22, 40, 1}, 9},
        {"Set_Address", [](USB_Control &u) { int16_t a = 200; return u.Set_Address(a); }, {21, 0xA5, 40, 1, 200}, 1},
        {"Get_Address again", [](USB_Control &u) { return u.Get_Address(); }, {22, 40, 1}, 200},
        {"WriteEEPROM_LastByte", [](USB_Control &u) { return u.WriteEEPROM_LastByte('Y'); }, {21, 0xA5, 255, 1, 'Y'}, 'Y'},
        {"Get_SP4T_State", [](USB_Control &u) { return u.Get_SP4T_State(); }, {15}, 2},
        {"Set_SP4T_COM_To(3)", [](USB_Control &u) { return u.Set_SP4T_COM_To(3); }, {3}, 1},
        {"Get_SP4T_State after", [](USB_Control &u) { return u.Get_SP4T_State(); }, {15}, 3},
        {"Set_SP4T_COM_To(0)", [](USB_Control &u) { return u.Set_SP4T_COM_To(0); }, {0}, 1},
        {"ResetCPU", [](USB_Control &u) { return int(u.ResetCPU()); }, {100, 0x52, 0x53, 0x54}, 1},
        {"ResetCPU_BL", [](USB_Control &u) { return int(u.ResetCPU_BL()); }, {100, 0x52, 0x53, 0x54, 0x42}, 1},
        {"Send_SCPI", [](USB_Control &u) { QString r; return u.Send_SCPI(QStringLiteral(":SN?"), r); }, {42, ':', 'S', 'N', '?'}, 1},
    };
    connect();
    expectOneReportEach(cases);
    EXPECT_EQ(unit().eepromLastByte, 'Y');
    EXPECT_TRUE(unit().bootLoaderMode);
    EXPECT_EQ(unit().resets, 2);
}

TEST_F(UsbTest, ExtendedFirmwareTextFromTheIdentityBytes)
{
    struct Case
    {
        QByteArray id;
        int idByte;
        QString text;
    } cases[] = {
        {"B7-1", 122, QStringLiteral("B7-1-ID122")},
        {"B7", 122, QStringLiteral("B7-ID122")},
        {"B7", 0, QStringLiteral("B7")},
        {"B7x1", 0, QStringLiteral("B7")}, // byte 8 not "-": bytes 8 and 9 ignored
    };
    connect();
    for (const Case &c : cases) {
        unit().firmwareId = c.id;
        unit().idByte = c.idByte;
        unit().firmwareNumber = 12;
        unit().identity2 = 3;
        unit().identity3 = 4;
        int16_t a0 = -1, a1 = -1, a2 = -1, a3 = -1;
        QString doc;
        EXPECT_EQ(usb.GetExtFirmware(a0, a1, a2, a3, doc), 12);
        EXPECT_EQ(doc, c.text);
        EXPECT_EQ(a0, 12);
        EXPECT_EQ(a1, c.idByte);
        EXPECT_EQ(a2, 3);
        EXPECT_EQ(a3, 4);
    }
}

// After a time-out the "take what the buffer holds" readers decode zeros,
// never the bytes of a report the unit did not send for them.
TEST_F(UsbTest, NoCheckReadersDecodeZerosWhenNothingEchoed)
{
    connect();
    unit().knobs.silent = true;
    unit().knobs.strayReportBeforeAnswer = true; // a report full of 122s arrives, with another opcode
    int16_t a0 = -1, a1 = -1, a2 = -1, a3 = -1;
    QString doc = QStringLiteral("old");
    const int64_t t0 = time.nowMs();
    EXPECT_EQ(usb.GetExtFirmware(a0, a1, a2, a3, doc), 0);
    EXPECT_EQ(time.nowMs() - t0, 3000);
    EXPECT_EQ(a0, 0);
    EXPECT_EQ(a1, 0); // not 122
    EXPECT_EQ(a2, 0);
    EXPECT_EQ(a3, 0);
    EXPECT_EQ(doc, QString(2, QChar(0)));
    EXPECT_EQ(usb.Get_Address(), 0);
    EXPECT_EQ(usb.WriteEEPROM_LastByte(5), 0);
    QString model = QStringLiteral("old");
    EXPECT_EQ(usb.Read_ModelName(model), 0);
    EXPECT_EQ(model, QString()); // overwritten, and not with the stray's bytes
}

TEST_F(UsbTest, IdentityTextsAreCutAtTwentyCharacters)
{
    unit().master().modelName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    unit().master().serialNumber = QStringLiteral("123456789012345678901234");
    connect();
    QString model, sn;
    EXPECT_EQ(usb.Read_ModelName(model), 1);
    EXPECT_EQ(model, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(usb.Read_SN(sn), 1);
    EXPECT_EQ(sn, QStringLiteral("12345678901234567890"));
}

TEST_F(UsbTest, ArgumentsOutOfRangeSendNothing)
{
    connect();
    const std::pair<const char *, std::function<int()>> refused[] = {
        {"Set_SP4T_COM_To(-1)", [&] { return usb.Set_SP4T_COM_To(-1); }},
        {"Set_SP4T_COM_To(5)", [&] { return usb.Set_SP4T_COM_To(5); }},
        {"Set_Address(0)", [&] { return usb.Set_Address(0); }},
        {"Set_Address(256)", [&] { return usb.Set_Address(256); }},
        {"Set_Address(-1)", [&] { return usb.Set_Address(-1); }},
        {"WriteEEPROM_LastByte(256)", [&] { return usb.WriteEEPROM_LastByte(256); }},
        {"WriteEEPROM_LastByte(-1)", [&] { return usb.WriteEEPROM_LastByte(-1); }},
    };
    const int writes = dev->writes;
    for (const auto &[name, call] : refused)
        EXPECT_EQ(call(), 0) << name;
    EXPECT_EQ(dev->writes, writes);
    EXPECT_EQ(usb.Set_Address(1), 1);
    EXPECT_EQ(usb.Set_Address(255), 1);
    EXPECT_EQ(unit().unitAddress, 255);
}

// A closed object answers with its failure value and never touches a device.
TEST_F(UsbTest, ClosedObjectTouchesNoDevice)
{
    int16_t a = 0, b = 0, c = 0, d = 0;
    QString text = QStringLiteral("keep");
    EXPECT_EQ(usb.GetFirmware(), 0);
    EXPECT_EQ(usb.GetExtFirmware(a, b, c, d, text), 0);
    EXPECT_EQ(text, QStringLiteral("keep"));
    EXPECT_EQ(usb.Read_ModelName(text), 0);
    EXPECT_EQ(usb.Read_SN(text), 0);
    EXPECT_EQ(text, QStringLiteral("keep"));
    EXPECT_EQ(usb.Set_Address(5), 0);
    EXPECT_EQ(usb.Get_Address(), 0);
    EXPECT_EQ(usb.WriteEEPROM_LastByte(1), 0);
    EXPECT_EQ(usb.Get_SP4T_State(), 0);
    EXPECT_EQ(usb.Set_SP4T_COM_To(1), 0);
    EXPECT_EQ(usb.ResetCPU(), 0);
    EXPECT_EQ(usb.ResetCPU_BL(), 0);
    EXPECT_EQ(usb.Send_SCPI(QStringLiteral(":SN?"), text), 0);
    EXPECT_EQ(text, QStringLiteral("keep"));
    EXPECT_EQ(usb.GetUSBConnectionStatus(), 0);
    usb.Disconnect();
    EXPECT_EQ(dev->opens, 0);
    EXPECT_EQ(dev->writes, 0);
}

// --- the exchange itself -------------------------------------------------

TEST_F(UsbTest, ReportsWithOtherOpcodesAreDroppedUntilTheAnswer)
{
    connect();
    unit().sp4tState = 4;
    unit().knobs.strayReportBeforeAnswer = true;
    EXPECT_EQ(usb.Get_SP4T_State(), 4);
    EXPECT_EQ(usb.GetFirmware(), unit().firmwareNumber);
}

// A device that never stops sending other reports cannot hold the program:
// the read loop ends when its wait has run out in total.
TEST_F(UsbTest, EndlessOtherReportsEndAtTheOverallWait)
{
    connect();
    unit().knobs.silent = true;
    dev->knobs.strayEveryMs = 1;
    struct Case
    {
        const char *name;
        std::function<int()> call;
        int waitMs;
    } cases[] = {
        {"Get_SP4T_State", [&] { return usb.Get_SP4T_State(); }, 3000},
        {"Send_SCPI", [&] { QString r; return usb.Send_SCPI(QStringLiteral(":SN?"), r); }, 1500},
    };
    for (const Case &c : cases) {
        const int64_t t0 = time.nowMs();
        EXPECT_EQ(c.call(), 0) << c.name;
        EXPECT_LE(time.nowMs() - t0, c.waitMs) << c.name;
        EXPECT_GE(time.nowMs() - t0, c.waitMs - 1) << c.name;
    }
}

// A late answer with the right opcode, left over from a timed-out exchange,
// is dropped before the next request goes out instead of being taken for its answer.
TEST_F(UsbTest, LateAnswerOfATimedOutExchangeIsNotTakenByTheNext)
{
    connect();
    struct Case
    {
        const char *name;
        std::function<int()> call;
        std::function<void(int)> store; // puts a value into the unit
    } cases[] = {
        {"Get_SP4T_State", [&] { return usb.Get_SP4T_State(); }, [&](int v) { unit().sp4tState = v; }},
        {"Get_Address", [&] { return usb.Get_Address(); }, [&](int v) { unit().unitAddress = v; }},
        {"GetFirmware", [&] { return usb.GetFirmware(); }, [&](int v) { unit().firmwareNumber = v; }},
    };
    for (const Case &c : cases) {
        c.store(1);
        unit().knobs.lateAnswer = true;
        EXPECT_EQ(c.call(), 0) << c.name;
        time.advance(FakeHidBackend::kLateAnswerMs); // the late answer (1) is queued now
        unit().knobs.lateAnswer = false;
        c.store(3);
        EXPECT_EQ(c.call(), 3) << c.name;
    }
}

// A read that fails at once (the device is gone) ends the exchange at once:
// before the request goes out, or while the answer is awaited.
TEST_F(UsbTest, ReadThatFailsAtOnceEndsTheExchangeWithoutWaiting)
{
    struct Case
    {
        const char *name;
        std::function<int()> call;
    } cases[] = {
        {"Get_SP4T_State", [&] { return usb.Get_SP4T_State(); }},
        {"Send_SCPI", [&] { QString r = QStringLiteral("keep"); return usb.Send_SCPI(QStringLiteral(":SN?"), r) + (r != QStringLiteral("keep")); }},
        {"ResetCPU", [&] { return int(usb.ResetCPU()); }},
        {"GetExtFirmware", [&] { int16_t a = 9, b = 9, c = 9, d = 9; QString t; return usb.GetExtFirmware(a, b, c, d, t); }},
    };
    for (int gone = 0; gone < 2; ++gone) {
        for (const Case &c : cases) {
            usb.Disconnect();
            dev->present = true;
            dev->knobs = {};
            connect();
            (gone ? dev->knobs.goneAfterWrite : dev->knobs.readFailsAtOnce) = true;
            const int64_t t0 = time.nowMs();
            const int reads = dev->reads;
            const int writes = dev->writes;
            EXPECT_EQ(c.call(), 0) << c.name << gone;
            EXPECT_EQ(time.nowMs(), t0) << c.name << gone;
            EXPECT_LE(dev->reads - reads, 2) << c.name << gone;
            EXPECT_EQ(dev->writes - writes, gone) << c.name; // failing before the write sends nothing
        }
    }
}

TEST_F(UsbTest, SlowWriteFailsTheFirmwareQueryWithoutReading)
{
    connect();
    dev->knobs.writeStallMs = 3000;
    EXPECT_EQ(usb.GetFirmware(), 0);
    EXPECT_EQ(dev->readsAfterWrite, 0);
    // The operations without the write check still read after a slow write.
    EXPECT_EQ(usb.Get_SP4T_State(), unit().sp4tState);
}

TEST_F(UsbTest, ResetReportsWhetherTheLastReadCompletedAtOnce)
{
    connect();
    EXPECT_EQ(usb.ResetCPU(), 1); // the answer was there when the read was issued
    unit().knobs.delayMs = 20;
    EXPECT_EQ(usb.ResetCPU(), 0); // it had to be waited for
    unit().knobs.silent = true;
    EXPECT_EQ(usb.ResetCPU_BL(), 0);
}
