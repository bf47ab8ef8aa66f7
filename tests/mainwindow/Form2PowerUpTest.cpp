/*
 * Tests the power-up lists of the main window's switch panels against a simulated chain. A panel's
 * power-up button opens a frame, queries the unit for its stored power-up state and ticks the
 * matching line. Save sends the ticked line back and reports the reply in a message box. The
 * fixture opens the window over a five-module chain in USB mode before each test. Its helpers read
 * the ticked rows, tick a row, preset a module's stored state under the unit's lock, and add a
 * reply to one exact command. Tests built on plain Form2Test set up their own chain or demo unit
 * instead.
 */
#include "Form2TestSupport.h"

#include "mainwindow/PowerUpEditor.h"
#include "mainwindow/SwitchPanel.h"

#include <QMouseEvent>

namespace {

// A mouse click on the text of a list item, away from its tick box, as the window system delivers it.
void clickItemText(QListWidget *l, int row)
{
    // The row must exist, or the click would have no target.
    QListWidgetItem *item = l->item(row);
    ASSERT_NE(item, nullptr);
    // Scrolling first puts the item's rectangle inside the viewport, which is where the events are
    // delivered.
    l->scrollToItem(item);
    const QRect r = l->visualItemRect(item);
    // An empty rectangle means the item has no place on screen, so a click point taken from it
    // would mean nothing.
    ASSERT_FALSE(r.isEmpty());
    // The point is 4 pixels in from the item's right edge, on its vertical middle. It lands on the
    // text, away from the check indicator, which a left-to-right list draws at the item's left.
    const QPointF at(r.right() - 4, r.center().y());
    // The press reports the left button as held.
    QMouseEvent press(QEvent::MouseButtonPress, at, l->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The release reports no button held, since none is down once the left button is up.
    QMouseEvent release(QEvent::MouseButtonRelease, at, l->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // The events go to the viewport, where a list view takes its mouse input, not to the list
    // widget itself.
    QCoreApplication::sendEvent(l->viewport(), &press);
    QCoreApplication::sendEvent(l->viewport(), &release);
}

class Form2PowerUpTest : public Form2Test
{
protected:
    // The tests address the modules by these indices: 0 has two power-up switches (State and
    // State2), 1 and 2 differ only by the Disconnect line, 3 is the HVS and 4 has 17 lines.
    void SetUp() override
    {
        // 00: SP2T:A..D; 01: SP8T with Disconnect; 02: SP8T without; 03: HVS; 04: SP16T.
        chainOf({QStringLiteral("USB-4SP2T-517H"), QStringLiteral("USB-1SP8T-45"), QStringLiteral("USB-1SP8T-517H"),
                 QStringLiteral("HVD-SP4T-71"), QStringLiteral("USB-1SP16T-92H")});
        usbMode();
        ASSERT_TRUE(open());
    }
    // Returns the checked rows in ascending order, or an empty vector when nothing is ticked.
    std::vector<int> ticked(const char *name) const
    {
        std::vector<int> out;
        QListWidget *l = list(QString::fromLatin1(name));
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked)
                out.push_back(i);
        return out;
    }
    // Sets this one item's check state. The window's own handling of the change decides whether
    // other ticks are cleared.
    void userTicks(const char *name, int row) { list(QString::fromLatin1(name))->item(row)->setCheckState(Qt::Checked); }
    void powerUpState(int module, int sw, const QString &v)
    {
        auto l = unit.lock();
        // `sw` is the switch number, 1 or 2 in these tests. The lock is held until the end of the
        // function.
        unit.modules[size_t(module)].powerUpStates[sw] = v;
    }
    // The unit answers `command` (as received) with `reply`.
    void answer(const QString &command, const QString &reply)
    {
        // The handler receives the module number and the command without its address, so it
        // rebuilds the two-digit prefix before comparing. For example, m=2 and ":ONPOWERUP:STATE?"
        // give ":02:ONPOWERUP:STATE?". Any other command gets nullopt, so only that one is
        // answered.
        unit.addTextHandler([command, reply](SimUnit &, int m, const QString &c) -> std::optional<QString> {
            if (QStringLiteral(":%1").arg(m, 2, 10, QLatin1Char('0')) + c == command)
                return reply;
            return std::nullopt;
        });
    }
};

TEST_F(Form2PowerUpTest, OpenTickSaveOnTheSp8tPanel)
{
    // A stored "3" should tick row 2, the third line ("Port 3").
    powerUpState(1, 1, QStringLiteral("3"));
    select(1);
    unit.clearLog();
    click("Command21");
    EXPECT_EQ(hidTexts(), QStringList{":01:ONPOWERUP:State?"});
    EXPECT_TRUE(frame("Frame8")->isVisibleTo(form));
    EXPECT_EQ(lines("List2").size(), 9);
    EXPECT_EQ(lines("List2").at(0), QStringLiteral("Switch -> Port 1"));
    EXPECT_EQ(lines("List2").at(8), QStringLiteral("Disconnect"));
    EXPECT_EQ(ticked("List2"), std::vector<int>{2});

    // Ticking Disconnect clears the preselected row 2.
    userTicks("List2", 8); // Disconnect
    EXPECT_EQ(ticked("List2"), std::vector<int>{8});
    unit.clearLog();
    click("Command22");
    // Disconnect is saved as state 0.
    EXPECT_EQ(hidTexts(), QStringList{":01:ONPOWERUP:State:0"});
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Saved !"));
    EXPECT_EQ(dialogs.boxes[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::None);
    EXPECT_FALSE(frame("Frame8")->isVisibleTo(form));
    auto l = unit.lock();
    EXPECT_EQ(unit.modules[1].powerUpStates[1], QStringLiteral("0"));
}

TEST_F(Form2PowerUpTest, SecondClickClosesWithoutAQuery)
{
    select(1);
    click("Command21");
    unit.clearLog();
    click("Command21");
    EXPECT_FALSE(frame("Frame8")->isVisibleTo(form));
    // Closing needs no exchange with the unit.
    EXPECT_TRUE(hidTexts().isEmpty());
}

TEST_F(Form2PowerUpTest, KeywordsOfTheSecondSwitchAndTheCapitalProbe)
{
    unit.clearLog();
    select(0);
    // The first six texts are the two identity queries and the four state read-backs. After them
    // comes one probe per switch, in capitals.
    EXPECT_EQ(hidTexts().mid(6), QStringList(4, QStringLiteral(":00:ONPOWERUP:STATE?")));
    powerUpState(0, 2, QStringLiteral("2"));
    unit.clearLog();
    // Command36 opens the second switch's list, so the query and the save use the keyword State2.
    // The stored "2" then ticks row 1.
    click("Command36");
    EXPECT_EQ(hidTexts(), QStringList{":00:ONPOWERUP:State2?"});
    EXPECT_EQ(ticked("List9"), std::vector<int>{1});
    unit.clearLog();
    click("Command35");
    EXPECT_EQ(hidTexts(), QStringList{":00:ONPOWERUP:State2:2"});
    EXPECT_EQ(dialogs.texts(), QStringList{"Saved !"});
}

TEST_F(Form2PowerUpTest, ListsFollowTheDisconnectButtonAndTheReply)
{
    struct Case
    {
        int module;
        const char *button, *list, *value;
        int items;
        std::vector<int> ticked;
    };
    // "0" ticks Disconnect only where the list has it. Out-of-range values ("9", "17"), a value
    // with a trailing space and a letter tick nothing. On the HVS, "0" ticks Disconnect at row 4.
    const Case cases[] = {
        {1, "Command21", "List2", "0", 9, {8}},  {2, "Command21", "List2", "0", 8, {}},
        {1, "Command21", "List2", "9", 9, {}},   {4, "Command30", "List6", "16", 17, {15}},
        {4, "Command30", "List6", "17", 17, {}}, {3, "Command42", "List12", "3", 5, {2}},
        {3, "Command42", "List12", "0", 5, {4}}, {3, "Command42", "List12", "3 ", 5, {}},
        {3, "Command42", "List12", "B", 5, {}},  {0, "Command34", "List8", "0", 2, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.value);
        powerUpState(c.module, 1, QString::fromLatin1(c.value));
        select(c.module);
        click(c.button);
        EXPECT_EQ(list(QString::fromLatin1(c.list))->count(), c.items);
        EXPECT_EQ(ticked(c.list), c.ticked);
        // Closing makes the next case open anew and query again.
        click(c.button); // closes again
    }
    EXPECT_EQ(lines("List12"), (QStringList{"SW->COM-1", "SW->COM-2", "SW->COM-3", "SW->COM-4", "Disconnect"}));
}

TEST_F(Form2PowerUpTest, AFailedReadTicksNothing)
{
    select(1);
    // With the query unanswered the frame still opens, but nothing is ticked, not even the
    // Disconnect line that a "0" would give.
    unit.unansweredCommands = {QStringLiteral(":01:ONPOWERUP:State?")};
    click("Command21");
    EXPECT_TRUE(frame("Frame8")->isVisibleTo(form));
    EXPECT_TRUE(ticked("List2").empty()); // not "Disconnect"
}

TEST_F(Form2PowerUpTest, SavedOnlyForAnExactOne)
{
    select(1);
    struct Case
    {
        const char *reply;
        const char *message;
    };
    // Values after the prefix, which the unit puts in front.
    const Case cases[] = {{"1", "Saved !"},          {"1\r\n", "Saved !"},         {"10", "Failed to Saved !"},
                          {"-1", "Failed to Saved !"}, {"0", "Failed to Saved !"}, {"", "Failed to Saved !"}};
    // The reply sits in a shared string, so the handler stored in the unit sees each case's value.
    // The handler matches the command as it arrives after the address. Only an exact "1", with or
    // without a trailing CR LF, is taken as saved.
    auto reply = std::make_shared<QString>();
    unit.addTextHandler([reply](SimUnit &, int, const QString &c) -> std::optional<QString> {
        if (c.startsWith(QLatin1String(":ONPOWERUP:State:")))
            return *reply;
        return std::nullopt;
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        *reply = QString::fromLatin1(c.reply);
        dialogs.boxes.clear();
        // Save closes the frame, so each case opens it again first.
        click("Command21");
        click("Command22");
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, QString::fromLatin1(c.message));
        EXPECT_FALSE(frame("Frame8")->isVisibleTo(form));
    }
}

TEST_F(Form2PowerUpTest, SavingNothingTickedSendsZero)
{
    select(3);
    click("Command42");
    // With no line ticked, Save sends 0.
    for (int i = 0; i < 5; ++i)
        list("List12")->item(i)->setCheckState(Qt::Unchecked);
    unit.clearLog();
    click("Command41");
    EXPECT_EQ(hidTexts(), QStringList{":03:ONPOWERUP:State:0"});
}

TEST_F(Form2PowerUpTest, TheLegalProbeHidesTheButton)
{
    {
        auto l = unit.lock();
        // Module 1's probe fails, so its power-up button is hidden.
        unit.modules[1].powerUpSupported = false; // answers "Illegal command"
    }
    select(1);
    EXPECT_TRUE(button("Command21")->isHidden());
    select(2);
    EXPECT_FALSE(button("Command21")->isHidden());
    // Selecting again reruns the probe with this answer. The capitalised "ILLEGAL" does not match,
    // so the button stays.
    answer(QStringLiteral(":02:ONPOWERUP:STATE?"), QStringLiteral("ILLEGAL"));
    select(2);
    EXPECT_FALSE(button("Command21")->isHidden()); // the test is case-sensitive
}

TEST_F(Form2PowerUpTest, ASelectionClosesAnOpenFrame)
{
    // Once a frame stayed open across a selection, and Save wrote its old tick to the new module.
    select(1);
    click("Command21");
    ASSERT_FALSE(frame("Frame8")->isHidden());
    select(2);
    // Closing on selection keeps a later Save from writing the old tick to the new module.
    EXPECT_TRUE(frame("Frame8")->isHidden());
    unit.clearLog();
    click("Command21");
    // Reopening queries the module now selected.
    EXPECT_EQ(hidTexts(), QStringList{":02:ONPOWERUP:State?"});
}

TEST_F(Form2PowerUpTest, ClickingAnotherItemLeavesOnlyThatOneTicked)
{
    select(1);
    click("Command21");
    userTicks("List2", 5);
    userTicks("List2", 1);
    // The current row follows the last tick.
    EXPECT_EQ(ticked("List2"), std::vector<int>{1});
    EXPECT_EQ(list("List2")->currentRow(), 1);
}

TEST_F(Form2Test, AClickOnAnItemsTextTicksThatItemAlone)
{
    // Once the tick stayed on the item preselected from the unit, and Save sent that state.
    chainOf({QStringLiteral("USB-2SP4T-517H")});
    usbMode();
    {
        auto l = unit.lock();
        // Switch 2's stored "1" preselects row 0 of the SP4T:B list.
        unit.master().powerUpStates[2] = QStringLiteral("1");
    }
    ASSERT_TRUE(open());
    click("Command26"); // SP4T:B
    QListWidget *l = list("List4");
    ASSERT_EQ(l->count(), 5);
    ASSERT_EQ(l->item(0)->checkState(), Qt::Checked);
    clickItemText(l, 4); // "Disconnect"
    for (int i = 0; i < l->count(); ++i)
        EXPECT_EQ(l->item(i)->checkState(), i == 4 ? Qt::Checked : Qt::Unchecked) << i;
    unit.clearLog();
    click("Command25");
    // Disconnect is saved as 0, under switch B's keyword State2.
    EXPECT_EQ(hidTexts(), QStringList{":00:ONPOWERUP:State2:0"});
    EXPECT_EQ(dialogs.texts(), QStringList{"Saved !"});
}

TEST_F(Form2Test, AnOpenPowerUpFrameCoversNoControlOfItsPanel)
{
    // A widget is named by its object name, or by its text when it is an unnamed label.
    auto describe = [](QWidget *w) {
        auto *l = qobject_cast<QLabel *>(w);
        return (w->objectName().isEmpty() && l ? l->text() : w->objectName()).toStdString();
    };
    demoMode(QStringLiteral("USB-1SP8T-264"), 0);
    ASSERT_TRUE(open());
    const QList<SwitchPanel *> panels = form->findChildren<SwitchPanel *>();
    // The demo unit builds all 11 switch panels, so every panel's frame is checked.
    ASSERT_EQ(panels.size(), 11);
    for (SwitchPanel *p : panels) {
        SCOPED_TRACE(p->row().title.toStdString());
        QFrame *f = p->powerUp().frame();
        EXPECT_TRUE(p->rect().contains(f->geometry()));
        // Every control the panel may show: the visible ones and every state
        // button (the Disconnect buttons come and go with the model).
        std::vector<QWidget *> controls;
        // Only direct children are checked, leaving out the frame itself and hidden widgets.
        for (QWidget *w : p->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w != f && !w->isHidden())
                controls.push_back(w);
        // Every state button is added even when hidden, since the Disconnect buttons show or hide
        // by model.
        for (int i = 0; i < p->buttonCount(); ++i)
            controls.push_back(p->button(i));
        for (QWidget *w : controls)
            EXPECT_FALSE(w->geometry().intersects(f->geometry())) << describe(w);
    }
}

TEST_F(Form2Test, PowerUpInDemoSendsNothing)
{
    demoMode(QStringLiteral("USB-1SP8T-264"), 0);
    ASSERT_TRUE(open());
    click("Command21");
    QListWidget *l = list("List2");
    ASSERT_EQ(l->count(), 9);
    EXPECT_EQ(l->item(2)->checkState(), Qt::Checked);
    click("Command22");
    // In demo mode Save leaves the frame open and shows no box.
    EXPECT_TRUE(frame("Frame8")->isVisibleTo(form));
    EXPECT_TRUE(dialogs.boxes.empty());

    // A two-item list has no third item to tick: nothing is ticked and nothing fails.
    demoMode(QStringLiteral("USB-2SP2T-LFH"), 0);
    App::instance().reset();
    demoMode(QStringLiteral("USB-2SP2T-LFH"), 0);
    ASSERT_TRUE(open());
    click("Command34");
    QListWidget *two = list("List8");
    ASSERT_EQ(two->count(), 2);
    // The demo state would tick row 2, which a two-line list does not have.
    EXPECT_EQ(two->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(two->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(unit.log.empty());
}

} // namespace
