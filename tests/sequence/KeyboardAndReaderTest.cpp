// The sequence windows and the file picker by the keys and by a screen reader:
// every control is reached by Tab from the first one (the step grid left by
// Ctrl+Tab, as every control that keeps Tab is left), and none of them is
// met without a name.
#include "SequenceWindowFixture.h"
#include "support/gui/KeyboardSweep.h"

#include "sequence/BrowseForm.h"
#include "sequence/SequenceForm1.h"
#include "sequence/SequenceForm2.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

class KeyboardAndReaderTest : public SequenceWindowTest
{
protected:
    KeyboardAndReaderTest()
    {
        // The single-switch sequence window's opener connects USB_Main to its unit first.
        WindowHost::get().USB_Main().Connect(QStringLiteral("11401250001"));
        showForm2(QStringLiteral("USB-1SP8T-71H"), QStringLiteral("0"));
    }

    // The window's controls a keyboard user must reach, by name: the grid is
    // reached in its cell editor, and the cycles box while it is enabled.
    static QStringList sequenceControls(QWidget *w)
    {
        QStringList out = {"Command1", "Command2", "Command12", "Command44_0", "Command44_1", "Check1", "Check2",
                           "Check3",   "Check4",   "Check5",    "Check6",      "Text3"};
        if (child<QLineEdit>(w, "Text1")->isEnabled())
            out << QStringLiteral("Text1");
        return out;
    }

};

TEST_F(KeyboardAndReaderTest, SequenceWindowsAreReachedByTheKeysAndNamed)
{
    struct Row
    {
        const char *what;
        std::function<std::unique_ptr<QWidget>()> open;
    };
    const Row rows[] = {
        {"single-switch sequence window", [this] { return std::unique_ptr<QWidget>(openWindow<SequenceForm1>()); }},
        {"main window's sequence window", [this] { return std::unique_ptr<QWidget>(openWindow<SequenceForm2>()); }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        std::unique_ptr<QWidget> w = r.open();
        ASSERT_TRUE(exposed(w.get()));
        KeyboardSweep::expectSweep(w.get(), sequenceControls(w.get()));
        // The cycles box is reached when it is enabled.
        if (!child<QLineEdit>(w.get(), "Text1")->isEnabled()) {
            tick(w.get(), "Check1", false);
            KeyboardSweep::expectSweep(w.get(), sequenceControls(w.get()));
        }
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab leave the step grid from its cell editor, its
// unit editor and a selected row, for the control after it (Run) and the one
// before it (the cycles box, last in the window's order); the cell the editor
// stood at stays the current one.
TEST_F(KeyboardAndReaderTest, CtrlTabAndCtrlShiftTabLeaveTheStepGrid_Deviation)
{
    auto w = openWindow<SequenceForm2>();
    ASSERT_TRUE(exposed(w.get()));
    fill(w.get(), {{"1", "10", "ms"}, {"2", "20", "ms"}});
    tick(w.get(), "Check1", false); // the cycles box enabled: the last control of the window's order
    auto *grid = child<QTableWidget>(w.get(), "Grid2");
    auto *t3 = child<QLineEdit>(w.get(), "Text3");
    auto *c1 = child<QComboBox>(w.get(), "Combo1");
    struct Case
    {
        const char *from;
        int row, col;
        bool rowSelect;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char *to;
    };
    const Case cases[] = {
        {"cell editor", 1, 1, false, Qt::Key_Tab, Qt::ControlModifier, "Command1"},
        {"cell editor", 2, 2, false, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Text1"},
        {"unit editor", 1, 3, false, Qt::Key_Tab, Qt::ControlModifier, "Command1"},
        {"unit editor", 2, 3, false, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Text1"},
        {"selected row", 2, 1, true, Qt::Key_Tab, Qt::ControlModifier, "Command1"},
        {"selected row", 1, 1, true, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Text1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        if (c.rowSelect) {
            clickGrid(w.get(), c.row, 1, 100); // on the step number
            ASSERT_EQ(QApplication::focusWidget(), grid);
        } else {
            w->editor().setCurrent(c.row, c.col);
            w->editor().open();
            ASSERT_TRUE(t3->hasFocus() || c1->hasFocus());
        }
        key(QApplication::focusWidget(), c.key, c.mods);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.to));
        EXPECT_FALSE(t3->isVisible());
        EXPECT_FALSE(c1->isVisible());
        EXPECT_EQ(w->editor().row(), c.row);
        EXPECT_EQ(w->editor().col(), c.col);
    }
    // Tab and Shift+Tab still move between the cells.
    clickGrid(w.get(), 1, 1);
    key(t3, Qt::Key_Tab);
    EXPECT_EQ(w->editor().col(), 2);
    key(t3, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(w->editor().col(), 1);
    EXPECT_TRUE(t3->hasFocus());
}

// A screen reader hears the cell editor and the unit editor by the cell they
// stand over: its column's heading and its step, in both windows and with
// one or more port columns.
TEST_F(KeyboardAndReaderTest, GridEditorsAreNamedByTheirColumnAndStep)
{
    struct Case
    {
        int row, col;
        const char *name;
    };
    struct Row
    {
        const char *what;
        std::function<std::unique_ptr<SequenceWindow>()> open;
        std::vector<Case> cases;
    };
    const Row rows[] = {
        {"single-switch sequence window",
         [this] { return std::unique_ptr<SequenceWindow>(openWindow<SequenceForm1>()); },
         {{1, 1, "Com, step 1"}, {2, 2, "Dwell Time, step 2"}, {2, 3, "Time Units, step 2"}}},
        {"main window's sequence window, one switch",
         [this] { return std::unique_ptr<SequenceWindow>(openWindow<SequenceForm2>()); },
         {{2, 1, "Com, step 2"}, {1, 2, "Dwell Time, step 1"}, {1, 3, "Time Units, step 1"}}},
        {"main window's sequence window, two switches",
         [this] {
             form2->set("LabelSM", QStringLiteral("USB-2SP2T-LFH"));
             return std::unique_ptr<SequenceWindow>(openWindow<SequenceForm2>());
         },
         {{1, 1, "Com A, step 1"}, {2, 2, "Com B, step 2"}, {2, 3, "Dwell Time, step 2"}, {1, 4, "Time Units, step 1"}}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        std::unique_ptr<SequenceWindow> w = r.open();
        ASSERT_TRUE(exposed(w.get()));
        auto *grid = child<QTableWidget>(w.get(), "Grid2");
        ASSERT_GE(grid->columnCount(), int(r.cases.back().col) + 1);
        const int units = grid->columnCount() - 1;
        std::vector<QStringList> steps(2, QStringList());
        for (QStringList &step : steps) {
            for (int c = 1; c < units; ++c)
                step << QStringLiteral("1");
            step << QStringLiteral("ms");
        }
        fill(w.get(), steps);
        for (const Case &c : r.cases) {
            SCOPED_TRACE(c.name);
            w->editor().setCurrent(c.row, c.col);
            w->editor().open();
            QWidget *editor = QApplication::focusWidget();
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->objectName() == QStringLiteral("Text3") ? QStringLiteral("Text3") : QStringLiteral("Combo1"),
                      c.col == units ? QStringLiteral("Combo1") : QStringLiteral("Text3"));
            // (A drop-down box is named by the label tied to it.)
            EXPECT_EQ(KeyboardSweep::heardAs(editor), QString::fromLatin1(c.name));
        }
    }
}

TEST_F(KeyboardAndReaderTest, FilePickerIsReachedByTheKeysAndNamed)
{
    QTemporaryDir dir;
    QStringList unnamedForward, unnamedBack, reached;
    QTimer::singleShot(0, [&] {
        auto *b = qobject_cast<BrowseForm *>(WindowHost::get().find(WindowKind::BrowseForm));
        ASSERT_NE(b, nullptr);
        b->setFolder(dir.path());
        QApplication::setActiveWindow(b);
        ASSERT_TRUE(exposed(b));
        const std::set<QWidget *> forward = KeyboardSweep::walk(b, true);
        unnamedForward = KeyboardSweep::unnamed(b, forward);
        reached = KeyboardSweep::names(forward);
        unnamedBack = KeyboardSweep::unnamed(b, KeyboardSweep::walk(b, false));
        b->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    });
    BrowseForm::choose(WindowHost::get(), QStringLiteral("Recall Sequence File"), BrowseForm::Purpose::Recall);
    EXPECT_EQ(unnamedForward, QStringList());
    EXPECT_EQ(unnamedBack, QStringList());
    for (const char *n : {"Drive1", "Text1", "Dir1", "File1", "Text2", "Command1", "Command2"})
        EXPECT_TRUE(reached.contains(QString::fromLatin1(n))) << n;
}

} // namespace
