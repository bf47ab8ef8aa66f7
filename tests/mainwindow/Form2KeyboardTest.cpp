// The main window by the keys and by a screen reader: every control is
// reached by Tab from the first one, none is met without a name (the
// Reconnect picture button by its tool tip, the module list by its caption,
// an open power-up list by its button), and "(fw)" is reached by Tab and
// opens the firmware window by Space or Enter, and by a reader's press, as by
// a click.
#include "Form2TestSupport.h"
#include "support/gui/KeyboardSweep.h"
#include "support/gui/SequenceByKeys.h"
#include "support/gui/WindowOpenings.h"

#include "mainwindow/SwitchPanel.h"
#include "model/PanelTable.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class Form2KeyboardTest : public Form2Test
{
protected:
    void SetUp() override
    {
        // 00: SP2T:A..D; 01: SP8T with Disconnect; 02: HVS.
        chainOf({QStringLiteral("USB-4SP2T-517H"), QStringLiteral("USB-1SP8T-45"), QStringLiteral("HVD-SP4T-71")});
        usbMode();
        ASSERT_TRUE(open());
        form->show();
        ASSERT_TRUE(KeyboardSweep::activate(form));
    }
    static QString nameOf(QWidget *w)
    {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QString();
    }
    void expectSweep(const QStringList &mustReach) { KeyboardSweep::expectSweep(form, mustReach); }
};

TEST_F(Form2KeyboardTest, EveryControlIsReachedByTheKeysAndNamed)
{
    expectSweep({"Command2", "AddressTextbox", "SetAddressButton", "Command20", "LabelFW", "List1"});
    EXPECT_EQ(nameOf(button("Command2")), QStringLiteral("Reconnect"));
    EXPECT_EQ(nameOf(list()), QStringLiteral("Existing Modules"));
}

TEST_F(Form2KeyboardTest, AnOpenPowerUpListIsReachedAndNamedByItsButton)
{
    select(1); // the SP8T module
    click("Command21");
    ASSERT_TRUE(frame("Frame8")->isVisibleTo(form));
    expectSweep({"List2", "Command22"});
    EXPECT_EQ(nameOf(list("List2")), button("Command21")->text());
}

TEST_F(Form2KeyboardTest, FirmwareLabelIsReachedByTabAndWorkedBySpaceOrEnter)
{
    App::instance().setWindowFactory(WindowKind::FirmwareInfoForm, [] { return new QWidget; });
    auto *fw = child<QAbstractButton>(form, "LabelFW");
    const QFont font = fw->font();
    const QPalette palette = fw->palette();
    EXPECT_TRUE(KeyboardSweep::walk(form, true).count(fw));
    for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        App::instance().reset();
        usbMode();
        ASSERT_TRUE(open());
        form->show();
        QApplication::setActiveWindow(form);
        WindowOpenings openings;
        openings.setFactory(WindowKind::FirmwareInfoForm, [] { return new QWidget; });
        fw = child<QAbstractButton>(form, "LabelFW");
        fw->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(fw->hasFocus());
        QKeyEvent down(QEvent::KeyPress, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QApplication::sendEvent(fw, &down);
        EXPECT_TRUE(openings.contains(WindowKind::FirmwareInfoForm));
        EXPECT_FALSE(form->isEnabled()) << "as a click opens it";
        EXPECT_EQ(state().OpenerForm.data(), form);
    }
    // A click still gives it no focus, and it keeps its look.
    fw->clearFocus();
    EXPECT_EQ(fw->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(fw->font(), font);
    EXPECT_EQ(fw->palette(), palette);
    EXPECT_EQ(fw->text(), QStringLiteral("(fw)"));
}

// A screen reader hears each switch panel by its switch, so that the buttons
// inside it ("1", "2", "On-P-Up" in every panel) are heard with their switch.
TEST_F(Form2KeyboardTest, EachPanelIsNamedByItsSwitch)
{
    struct Row
    {
        int module;
        QStringList titles; // the panels the module shows
    };
    const Row rows[] = {
        {0, {"SP2T:A", "SP2T:B", "SP2T:C", "SP2T:D"}},
        {1, {"SP8T"}},
        {2, {"HVS - SP4T"}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.module);
        select(r.module);
        QStringList shown;
        for (SwitchPanel *p : form->findChildren<SwitchPanel *>()) {
            if (!p->isVisibleTo(form))
                continue;
            shown << p->row().title;
            EXPECT_EQ(nameOf(p), p->row().title);
            EXPECT_EQ(QAccessible::queryAccessibleInterface(p)->role(), QAccessible::Grouping) << "a group, not a window's frame";
            // Every button of the panel is heard inside it: the power-up button and its frame's too.
            const QList<QPushButton *> buttons = p->findChildren<QPushButton *>();
            EXPECT_FALSE(buttons.isEmpty());
            for (QPushButton *b : buttons) {
                QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
                ASSERT_NE(a, nullptr);
                QAccessibleInterface *panel = a->parent();
                while (panel && panel->object() != p)
                    panel = panel->parent();
                ASSERT_NE(panel, nullptr) << b->objectName().toStdString();
                EXPECT_EQ(panel->text(QAccessible::Name), p->row().title) << b->objectName().toStdString();
            }
        }
        shown.sort();
        QStringList expected = r.titles;
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
}

// "(fw)" is a button to a screen reader, named by its text and described by
// its tool tip, and the reader's press opens the firmware window as a click
// does.
TEST_F(Form2KeyboardTest, FirmwareLabelIsPressedByAReader)
{
    WindowOpenings openings;
    openings.setFactory(WindowKind::FirmwareInfoForm, [] { return new QWidget; });
    QWidget *fw = child(form, "LabelFW");
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(fw);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("(fw)"));
    EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("Firmware - Update"));
    ASSERT_TRUE(KeyboardSweep::readerPress(fw));
    EXPECT_TRUE(waitFor([&] { return openings.contains(WindowKind::FirmwareInfoForm); }));
    EXPECT_FALSE(form->isEnabled()) << "as a click opens it";
    EXPECT_EQ(state().OpenerForm.data(), form);
}

// The chain's sequence window opened by Space on "Sequence Mode" opens with
// the cell editor at the first step: what is typed then goes into the table.
TEST_F(Form2KeyboardTest, TheSequenceWindowOpenedByTheKeysTakesWhatIsTypedIntoItsGrid)
{
    select(1); // the SP8T module
    SequenceByKeys::expectFirstStepTyped(form, button("Command20"), WindowKind::SequenceForm2);
}

} // namespace
