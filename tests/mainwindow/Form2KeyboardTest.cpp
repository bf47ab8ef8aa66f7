// The main window by the keys and by a screen reader: every control is
// reached by Tab from the first one, none is met without a name (the
// Reconnect picture button by its tool tip, the module list by its caption,
// an open power-up list by its button), and "(fw)" is reached by Tab and
// opens the firmware window by Space or Enter as by a click.
#include "Form2TestSupport.h"
#include "support/gui/KeyboardSweep.h"
#include "support/gui/WindowOpenings.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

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
    QLabel *fw = label("LabelFW");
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
        fw = label("LabelFW");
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

} // namespace
