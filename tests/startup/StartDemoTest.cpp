/*
 * Checks the Demo path of the start window. For each entry in the demo list, choosing it and
 * clicking Demo must open exactly one control window of the expected kind, with the demo fields of
 * the program state set. It must also send nothing to any simulated front. The fixture starts one
 * unit reachable over HID, HTTP, Telnet, SSH and the search responder, so a demo start that made
 * traffic would show in the unit's log, the open HID handles, the server connection counts or the
 * responder's queries. A second test checks that the alt-SP4T flag, once set, survives a later
 * entry.
 */
#include "support/gui/FrontTestSupport.h"

#include "sim/FakeHidBackend.h"
#include "sim/SimHttpServer.h"
#include "sim/SimSearchResponder.h"
#include "sim/SimSshServer.h"
#include "sim/SimTelnetServer.h"
#include "support/FakeTime.h"
#include "model/LinkModes.h"

#include <QComboBox>

namespace {

// One unit on every front: USB, HTTP, Telnet, SSH and the search responder.
class StartDemoTest : public FrontTest
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so no case runs against a rig with a missing
        // server.
        ASSERT_TRUE(rig.start(SimRig::Http | SimRig::Telnet | SimRig::Ssh | SimRig::Search));
        rig.plugUsb();
    }
    // The servers' threads read the fake clock: they end before it goes.
    void TearDown() override { rig.stop(); }
    // The search responder is not in this sum; its queries are checked on their own.
    int connections() const { return http.connections() + telnet.connections() + ssh.connections(); }

    // The fake clock lives as long as the fixture; TearDown stops the rig's threads before this
    // member is destroyed.
    FakeTime time;
    SimUnit &unit = rig.unit;
    SimHttpServer &http = rig.http();
    SimTelnetServer &telnet = rig.telnet();
    SimSshServer &ssh = rig.ssh();
    SimSearchResponder &responder = rig.search();
};

TEST_F(StartDemoTest, EveryEntryOpensItsWindowWithItsStateAndNoTraffic)
{

    struct Case
    {
        const char *entry;
        WindowKind window;
        const char *model; // nullptr: left as it was
        int slaves;        // -1: left as it was
        // Compared exactly in every case; only the third entry expects -1.
        int altSP4T;
    } cases[] = {
        {"Daisy-chain configuration", WindowKind::Form2, "USB-4SP2T-517H", 24, 0},
        {"USB-SP4T-71", WindowKind::TestForm_1to4, "USB-SP4T-71", -1, 0},
        {"K2V-1SP4T-517H", WindowKind::TestForm_1to4, "K2V-1SP4T-517H", -1, -1},
        {"K2V-1SP2T-71VH", WindowKind::TestForm_1to2, nullptr, -1, 0},
        {"USB-1SP2T-E57", WindowKind::Form2, "USB-1SP2T-E57", 0, 0},
        {"wQD-1SP2T-E591", WindowKind::Form2, "wQD-1SP2T-E591", 0, 0},
        {"USB-2SP2T-LFH", WindowKind::Form2, "USB-2SP2T-LFH", 0, 0},
        {"USB-4SP2T-517H", WindowKind::Form2, "USB-4SP2T-517H", 0, 0},
        {"USB-2SP4T-517H", WindowKind::Form2, "USB-2SP4T-517H", 0, 0},
        {"USB-1SP8T-517H", WindowKind::Form2, "USB-1SP8T-517H", 0, 0},
        {"USB-1SP4T-264", WindowKind::Form2, "USB-1SP4T-264", 0, 0},
        {"USB-1SP8T-264", WindowKind::Form2, "USB-1SP8T-264", 0, 0},
        {"USB-1SP8T-264SP", WindowKind::Form2, "USB-1SP8T-264SP", 0, 0},
        {"USB-1SP8T-45", WindowKind::Form2, "USB-1SP8T-45", 0, 0},
        {"USB-1SP16T-92H", WindowKind::Form2, "USB-1SP16T-92H", 0, 0},
        {"NXS-1SP2T-E591", WindowKind::Form2, "NXS-1SP2T-E591", 0, 0},
    };
    // Together with the findText check below, this keeps each entry in the list matched by one row
    // here.
    ASSERT_EQ(std::size(cases), size_t(StartForm::demoEntries().size()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        // Each case starts from a fresh run and window, so a flag set by an earlier entry, such as
        // the alt flag, cannot carry over.
        freshRun();
        StartForm *f = showStartForm();
        unit.clearLog();
        // Values a demo entry may leave as they were.
        state().DemoModel = QStringLiteral("before");
        state().DemoSlaves = 7;
        // Ethernet is set here so the expected Demo mode proves the click overwrote it.
        state().TransportMode = TransportModes::Ethernet;
        auto *list = child<QComboBox>(f, "DemoList");
        list->setCurrentIndex(list->findText(QString::fromLatin1(c.entry)));
        // findText gives -1 for a missing entry, which clears the selection; this catches a
        // renamed entry.
        ASSERT_EQ(list->currentText(), QString::fromLatin1(c.entry));
        click(f, "Command4");

        ASSERT_EQ(requests().size(), 2u); // the start window, then the control window
        // Index 0 is the start window opened by showStartForm.
        const WindowOpenings::Opening &r = requests()[1];
        EXPECT_EQ(r.kind, c.window);
        EXPECT_EQ(r.state.TransportMode, TransportModes::Demo);
        EXPECT_EQ(r.state.DemoMode, -1);
        EXPECT_EQ(r.state.DemoChosen, -1);
        EXPECT_EQ(r.state.DemoModel, c.model ? QString::fromLatin1(c.model) : QStringLiteral("before"));
        // For example, the first entry expects 24 slaves, while the three entries with -1 must
        // keep the 7 stored above.
        EXPECT_EQ(r.state.DemoSlaves, c.slaves < 0 ? 7 : c.slaves);
        EXPECT_EQ(r.state.DemoAltSP4T, c.altSP4T);
        EXPECT_EQ(r.state.EthConnected, 0);
        EXPECT_FALSE(f->isVisible());
        // Lets events and server threads run before the no-traffic checks, so a late connection
        // would still be counted.
        settle(20);
        {
            // The log is read under the unit's lock.
            auto l = unit.lock();
            EXPECT_TRUE(unit.log.empty());
        }
        EXPECT_EQ(hid.openHandles(), 0);
        EXPECT_EQ(connections(), 0);
        EXPECT_TRUE(responder.queries.empty());
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

// The third entry sets the flag to -1. Choosing the second entry afterwards updates the model, but
// the flag stays -1, although that entry's own case expects 0 from a fresh run.
TEST_F(StartDemoTest, TheAltSP4TFlagIsNeverCleared)
{
    StartForm *f = showStartForm();
    auto *list = child<QComboBox>(f, "DemoList");
    list->setCurrentIndex(list->findText(QStringLiteral("K2V-1SP4T-517H")));
    click(f, "Command4");
    // Demo hid the start window, so it is shown again before the second click.
    f->show();
    list->setCurrentIndex(list->findText(QStringLiteral("USB-SP4T-71")));
    click(f, "Command4");
    EXPECT_EQ(state().DemoAltSP4T, -1);
    EXPECT_EQ(state().DemoModel, QStringLiteral("USB-SP4T-71"));
}

} // namespace
