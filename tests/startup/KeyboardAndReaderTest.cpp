// The start window, the network search and the master list by the keys and
// by a screen reader: every control is reached by Tab from the first one, and
// none of them is met without a name (the boxes by their captions, the
// search button by its tool tip).
#include "FrontTestSupport.h"
#include "support/gui/KeyboardSweep.h"

#include "startup/EthernetFindDevicesForm.h"
#include "startup/ListForm.h"
#include "platform/gui/Controls.h"

#include <QAccessible>
#include <QApplication>

#include <deque>
#include <functional>
#include <memory>

namespace {

class KeyboardAndReaderTest : public FrontTest
{
protected:
    KeyboardAndReaderTest() { EXPECT_TRUE(rig.start(SimRig::Search)); }

    void plug(const QString &sn, const QString &model)
    {
        SimUnit &u = units.emplace_back();
        u.master().serialNumber = sn;
        u.master().modelName = model;
        hid.plug(u);
    }

    // The start-up windows are walked once the window system shows them.
    static void expectSweep(QWidget *w, const QStringList &mustReach)
    {
        ASSERT_TRUE(KeyboardSweep::activate(w));
        KeyboardSweep::expectSweep(w, mustReach);
    }
    static QString nameOf(QWidget *parent, const char *control)
    {
        QWidget *w = child(parent, control);
        return w ? readerName(KeyboardSweep::heardAs(w)) : QString();
    }

    std::deque<SimUnit> units;
};

TEST_F(KeyboardAndReaderTest, StartWindowIsReachedByTheKeysAndNamedByItsCaptions)
{
    for (bool withUnit : {false, true}) {
        SCOPED_TRACE(withUnit ? "a unit on the bus" : "no unit");
        freshRun();
        if (withUnit)
            plug(QStringLiteral("11401250001"), QStringLiteral("USB-1SP8T-71H"));
        StartForm *f = showStartForm();
        ASSERT_NE(f, nullptr);
        // (Tab reaches one of the three protocol options; the arrows move among them.)
        expectSweep(f, {"Combo1", "Command3", "Text5", "Command5", "Text6", "Option1_0", "Text2", "Text1", "Text3",
                        "Text4", "Command2", "DemoList", "Command4"});
        // Each box is heard by its own caption, never by its group's title.
        const std::pair<const char *, const char *> heard[] = {
            {"Combo1", "Select S/N"},     {"Text5", "IP Address"},         {"Text6", "Password"},
            {"Text2", "Use HTTP, Port"},  {"Text1", "Use Telnet, Port"},   {"Text3", "Use SSH, Port"},
            {"Text4", "SSH login Name"},  {"DemoList", "Select Model"},
            {"Command5", "Search Models on the Local Network"},
        };
        for (const auto &[control, name] : heard)
            EXPECT_EQ(nameOf(f, control), QString::fromLatin1(name)) << control;
    }
}

TEST_F(KeyboardAndReaderTest, NetworkSearchAndMasterListAreReachedByTheKeysAndNamed)
{
    {
        EthernetFindDevicesForm search(WindowHost::get());
        search.show();
        expectSweep(&search, {"Command1", "Text1", "List1", "Command2", "Command3"});
        EXPECT_EQ(nameOf(&search, "Text1"), QStringLiteral("Search Results"));
        EXPECT_EQ(nameOf(&search, "List1"), QStringLiteral("IP List"));
        search.hide();
    }
    plug(QStringLiteral("11401250001"), QStringLiteral("USB-1SP8T-71H"));
    plug(QStringLiteral("11401250002"), QStringLiteral("USB-1SP8T-71H"));
    ListForm masters(WindowHost::get());
    masters.show();
    expectSweep(&masters, {"List1", "Command1", "Command2"});
    EXPECT_EQ(nameOf(&masters, "List1"), QStringLiteral("Select the master SN"));
    masters.hide();
}

} // namespace
