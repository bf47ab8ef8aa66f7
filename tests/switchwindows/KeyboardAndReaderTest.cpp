// The single-switch windows by the keys and by a screen reader: every control
// is reached by Tab from the first one, none of them, the port symbols of the
// drawn switch included, is met without a name, and "(fw)" is reached by Tab
// and opens the firmware window by Space or Enter, and by a reader's press, as
// by a click.
#include "SwitchWindowFixture.h"
#include "support/gui/KeyboardSweep.h"
#include "support/gui/SequenceByKeys.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {

TEST_F(SwitchWindowTest, EverySingleSwitchWindowIsReachedByTheKeysAndNamed)
{
    struct Row
    {
        WindowKind kind;
        const char *model;
    };
    const Row rows[] = {{WindowKind::TestForm_1to2, "K2V-1SP2T-71VH"},
                        {WindowKind::TestForm_1to4, "USB-SP4T-71"},
                        {WindowKind::TestForm_1to8, "USB-1SP8T-71H"},
                        {WindowKind::TestForm_1to16, "USB-1SP16T-92H"}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.model);
        App::instance().reset();
        prepare(Via::Usb, QString::fromLatin1(r.model));
        SwitchWindow *w = open(r.kind);
        ASSERT_NE(w, nullptr);
        KeyboardSweep::expectSweep(w, {"AddressTextbox", "SetAddressButton", "LabelFW"});
        // Each port symbol is named as the position button it stands for.
        QStringList positions;
        for (QPushButton *b : child(w, QStringLiteral("ConnectionFrame"))->findChildren<QPushButton *>())
            positions << b->text();
        const auto spots = schematic(w)->findChildren<QAbstractButton *>();
        EXPECT_FALSE(spots.isEmpty());
        for (QAbstractButton *spot : spots) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(spot);
            ASSERT_NE(a, nullptr);
            EXPECT_TRUE(positions.contains(a->text(QAccessible::Name))) << spot->objectName().toStdString();
        }
    }
}

TEST_F(SwitchWindowTest, FirmwareLabelIsWorkedBySpaceOrEnter)
{
    for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        App::instance().reset();
        App::instance().setWindowFactory(WindowKind::FirmwareInfoForm, [] { return new QWidget; });
        prepare(Via::Usb);
        SwitchWindow *w = open(WindowKind::TestForm_1to8);
        ASSERT_NE(w, nullptr);
        auto *fw = child(w, QStringLiteral("LabelFW"));
        EXPECT_TRUE(KeyboardSweep::walk(w, true).count(fw));
        fw->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(fw->hasFocus());
        QKeyEvent down(QEvent::KeyPress, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QApplication::sendEvent(fw, &down);
        EXPECT_NE(App::instance().find(WindowKind::FirmwareInfoForm), nullptr);
        EXPECT_FALSE(w->isEnabled()) << "as a click opens it";
        EXPECT_EQ(state().OpenerForm.data(), w);
    }
}

// A screen reader hears which position is shown, in the position buttons'
// descriptions (the colour that marks it stays as it is): after the load and
// after another position is chosen, for a port and for Disconnect.
TEST_F(SwitchWindowTest, AReaderHearsThePositionShown)
{
    struct Row
    {
        WindowKind kind;
        const char *model;
        const char *sw; // the switch whose state the load reads (nullptr: the typed SP4T state)
        const char *state;
        int marked, next;
    };
    const Row rows[] = {
        {WindowKind::TestForm_1to2, "K2V-1SP2T-71VH", "SP2T", "2", 2, 0},
        {WindowKind::TestForm_1to4, "USB-SP4T-71", nullptr, "3", 2, 0},
        {WindowKind::TestForm_1to8, "USB-1SP8T-71H", "SP8T", "6", 5, 1},
        {WindowKind::TestForm_1to16, "USB-1SP16T-92H", "SP16T", "11", 10, 16},
    };
    const auto expectHeard = [](SwitchWindow *w, int marked) {
        for (int i = 0; i < int(w->variant().captions.size()); ++i) {
            QPushButton *b = positionButton(w, i);
            const bool disconnect = b->text().contains(QStringLiteral("Disconnect"));
            const QString heard = disconnect ? (i == marked ? QStringLiteral("Selected: every port on its 50 ohm termination")
                                                            : QString())
                                             : (i == marked ? QStringLiteral("Connected to COM")
                                                            : QStringLiteral("Not connected"));
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->text(QAccessible::Description), heard) << b->text().toStdString();
            EXPECT_EQ(a->text(QAccessible::Name), b->text()) << "its name stays its caption";
            EXPECT_EQ(colourOf(b) != bgr(SwitchColours::kWhite), i == marked) << "the colour as before";
        }
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.model);
        App::instance().reset();
        prepare(Via::Usb, QString::fromLatin1(r.model));
        if (r.sw)
            unit.master().switchStates[QLatin1String(r.sw)] = QLatin1String(r.state);
        else
            unit.sp4tState = QString::fromLatin1(r.state).toInt();
        SwitchWindow *w = open(r.kind);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(markedPosition(w), r.marked);
        expectHeard(w, r.marked);
        positionButton(w, r.next)->click();
        ASSERT_EQ(markedPosition(w), r.next);
        expectHeard(w, r.next);
    }
}

// A screen reader presses "(fw)" as it presses a button: the firmware window
// opens as by a click.
TEST_F(SwitchWindowTest, FirmwareLabelIsPressedByAReader)
{
    App::instance().setWindowFactory(WindowKind::FirmwareInfoForm, [] { return new QWidget; });
    prepare(Via::Usb);
    SwitchWindow *w = open(WindowKind::TestForm_1to2, false);
    ASSERT_NE(w, nullptr);
    QWidget *fw = child(w, QStringLiteral("LabelFW"));
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(fw);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    ASSERT_TRUE(KeyboardSweep::readerPress(fw));
    EXPECT_TRUE(waitFor([] { return App::instance().find(WindowKind::FirmwareInfoForm) != nullptr; }));
    EXPECT_FALSE(w->isEnabled()) << "as a click opens it";
    EXPECT_EQ(state().OpenerForm.data(), w);
}

// The sequence window opened by Space on "Sequence Mode" opens with the cell
// editor at the first step: what is typed then goes into the step table.
TEST_F(SwitchWindowTest, ASequenceWindowOpenedByTheKeysTakesWhatIsTypedIntoItsGrid)
{
    prepare(Via::Usb, QStringLiteral("K2V-1SP4T-71H"));
    unit.firmwareNumber = 3;
    unit.master().firmwareText = QStringLiteral("B7");
    SwitchWindow *w = open(WindowKind::TestForm_1to4);
    ASSERT_NE(w, nullptr);
    SequenceByKeys::expectFirstStepTyped(w, child<QPushButton>(w, QStringLiteral("Command3")), WindowKind::SequenceForm1);
}

} // namespace
