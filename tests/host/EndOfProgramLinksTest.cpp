#include "support/gui/FrontTestSupport.h"

#include "devicelink/ETR_Switch.h"
#include "platform/EventPump.h"
#include "sim/SimTelnetServer.h"
#include "sim/SimUnit.h"

namespace {
class EndOfProgramLinksTest : public FrontTest
{
protected:
    void TearDown() override
    {
        EventPump::setHook(nullptr);
        FrontTest::TearDown();
    }
};

// The end of the program closes an open Telnet connection without letting
// window events run: no timer ticks after the fatal message.
TEST_F(EndOfProgramLinksTest, ClosesTheLinksWithoutPumpingEvents)
{
    SimUnit unit;
    SimTelnetServer telnet(unit);
    ASSERT_TRUE(telnet.start());
    ETR_Switch &etr = App::ETR_Main();
    etr.DeviceIPAddress = QStringLiteral("127.0.0.1");
    etr.DeviceTelnetPort = telnet.portText();
    etr.limits().greetingPolls = 2000;
    ASSERT_EQ(etr.OpenTelNet(), 1);
    int pumps = 0;
    EventPump::setHook([&] { ++pumps; });
    App::endProgram();
    EventPump::setHook(nullptr);
    EXPECT_EQ(pumps, 0);
    EXPECT_FALSE(etr.TelNetIsOpen);
    EXPECT_EQ(exits.count(), 1);
}
} // namespace
