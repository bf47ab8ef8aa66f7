#include "EthFixture.h"

#include "platform/EventPump.h"
#include "model/LinkModes.h"

namespace {
class BusyAndEnd : public EthFixture
{
protected:
    void SetUp() override
    {
        EthFixture::SetUp();
        link.PreferedProtocol = EthProtocols::Telnet;
    }
    void TearDown() override
    {
        EventPump::setHook(nullptr);
        EthFixture::TearDown();
    }
};

// A firmware query refused because the object is mid-exchange is no answer
// from the unit: it is not kept, and the next call asks the unit.
TEST_F(BusyAndEnd, FirmwareRefusedWhileBusyIsNotKept)
{
    unit.knobs.delayMs = 50;
    QString inner;
    EventPump::setHook([&] {
        EventPump::setHook(nullptr);
        inner = link.GetFirmware();
    });
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    EventPump::setHook(nullptr);
    EXPECT_EQ(inner, QStringLiteral("-1"));
    EXPECT_EQ(link.GetFirmware(), unit.master().firmwareText);
    EXPECT_EQ(sent(SimTransport::Telnet), (std::vector<QString>{QStringLiteral(":SN?"), QStringLiteral("Firmware?")}));
}

// The end of the program closes Telnet and SSH without letting window events
// run, even while an exchange is waiting.
TEST_F(BusyAndEnd, ClosingAtTheEndRunsNoWindowEvents)
{
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    ASSERT_TRUE(link.TelNetIsOpen);
    int pumps = 0;
    EventPump::setHook([&] { ++pumps; });
    link.closeNow();
    EXPECT_EQ(pumps, 0);
    EXPECT_FALSE(link.TelNetIsOpen);
    EXPECT_FALSE(link.SshIsOpen);
    EventPump::setHook(nullptr);
    link.Send_SCPI(QStringLiteral(":SN?"), reply); // opens anew
    EXPECT_EQ(telnet.connections(), 2);
}
} // namespace
