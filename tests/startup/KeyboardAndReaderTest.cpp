// The start window, the network search and the master list by the keys and
// by a screen reader: every control is reached by Tab from the first one, and
// none of them is met without a name (the boxes by their captions, the
// search button by its tool tip).
#include "support/gui/FrontTestSupport.h"
#include "support/gui/KeyboardSweep.h"

#include "startup/EthernetFindDevicesForm.h"
#include "startup/ListForm.h"
#include "platform/gui/Controls.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>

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

    // A key pressed and let go where the focus is, as the window system sends it.
    static void key(QWidget *window, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        QKeyEvent down(QEvent::KeyPress, k, mods, k == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QApplication::sendEvent(target, &down);
        QWidget *now = window->focusWidget() ? window->focusWidget() : window;
        QKeyEvent up(QEvent::KeyRelease, k, mods, k == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QApplication::sendEvent(now, &up);
        QApplication::processEvents();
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
        // (Tab reaches the checked protocol option, Telnet at start; the arrows move among them.)
        expectSweep(f, {"Combo1", "Command3", "Text5", "Command5", "Text6", "Option1_1", "Text2", "Text1", "Text3",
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

// Tab from the password box and Shift+Tab from the HTTP port box enter the
// protocol options at the checked one, whichever it is, and a Space there
// leaves the protocol as it is; after the arrows (which check as they move)
// or the focus put on another option by code, the way in is the checked one.
TEST_F(KeyboardAndReaderTest, TabEntersTheProtocolOptionsAtTheCheckedOne)
{
    StartForm *f = showStartForm();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(KeyboardSweep::activate(f));
    QRadioButton *options[3] = {child<QRadioButton>(f, "Option1_0"), child<QRadioButton>(f, "Option1_1"),
                                child<QRadioButton>(f, "Option1_2")};
    QWidget *password = child(f, "Text6");
    QWidget *httpPort = child(f, "Text2");
    const auto checked = [&] {
        for (int i = 0; i < 3; ++i)
            if (options[i]->isChecked())
                return i;
        return -1;
    };
    ASSERT_EQ(checked(), 1) << "Telnet at start";
    for (int start : {1, 0, 2, 1}) {
        SCOPED_TRACE(start);
        if (start != checked())
            options[start]->click();
        ASSERT_EQ(checked(), start);
        for (QWidget *from : {password, httpPort}) {
            SCOPED_TRACE(from->objectName().toStdString());
            from->setFocus(Qt::TabFocusReason);
            key(f, from == password ? Qt::Key_Tab : Qt::Key_Backtab,
                from == password ? Qt::NoModifier : Qt::ShiftModifier);
            EXPECT_EQ(f->focusWidget(), options[start]);
            key(f, Qt::Key_Space);
            EXPECT_EQ(checked(), start) << "a Space on the option it entered at changes nothing";
        }
    }
    // The arrows check the option they move to: Tab comes back to it.
    options[1]->click();
    options[1]->setFocus(Qt::TabFocusReason);
    key(f, Qt::Key_Down);
    ASSERT_EQ(checked(), 2);
    password->setFocus(Qt::TabFocusReason);
    key(f, Qt::Key_Tab);
    EXPECT_EQ(f->focusWidget(), options[2]);
    // The focus put on an unchecked option by code: once it has left, Tab comes back to the checked one.
    options[0]->setFocus(Qt::OtherFocusReason);
    password->setFocus(Qt::TabFocusReason);
    key(f, Qt::Key_Tab);
    EXPECT_EQ(f->focusWidget(), options[2]);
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
