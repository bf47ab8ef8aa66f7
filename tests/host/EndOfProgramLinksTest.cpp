#include "support/gui/FrontTestSupport.h"

#include "devicelink/ETR_Switch.h"
#include "model/LinkModes.h"
#include "platform/EventPump.h"
#include "platform/ProgramExit.h"
#include "sim/SimHttpServer.h"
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

// A setting over HTTP that got no answer ends the program from inside the
// link's own exchange, by the program's one end: the fatal message is the
// host's box, and the transports, the link's own Telnet connection among
// them, are closed before the process's end is asked for.
TEST_F(EndOfProgramLinksTest, ALinkEndsTheProgramByTheEndThatClosesTheLinks)
{
    SimUnit unit;
    SimTelnetServer telnet(unit);
    SimHttpServer http(unit);
    ASSERT_TRUE(telnet.start());
    ASSERT_TRUE(http.start());
    unit.addTextHandler([](SimUnit &, int, const QString &c) -> std::optional<QString> {
        if (c == QLatin1String("SETP=1"))
            return QStringLiteral("0");
        return std::nullopt;
    });
    ETR_Switch &etr = App::ETR_Main();
    etr.DeviceIPAddress = QStringLiteral("127.0.0.1");
    etr.DeviceTelnetPort = telnet.portText();
    etr.DeviceHttpPort = http.portText();
    etr.limits().greetingPolls = 2000;
    ASSERT_EQ(etr.OpenTelNet(), 1);
    etr.PreferedProtocol = EthProtocols::Http;

    bool openAtEnd = true;
    size_t boxesAtEnd = 0;
    ProgramExit::setHandler([&] {
        openAtEnd = etr.TelNetIsOpen;
        boxesAtEnd = dialogs.boxes.size();
    });
    EXPECT_EQ(etr.Set_SwitchesPort(int16_t(1)), 0);
    EXPECT_EQ(exits.count(), 1);
    EXPECT_FALSE(openAtEnd);
    ASSERT_EQ(boxesAtEnd, 1u);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Error in Ethernet Connection , Check Cable and restart the program"));
}
} // namespace
