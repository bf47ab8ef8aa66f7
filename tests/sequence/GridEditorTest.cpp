// The in-place editor of the step table: keys, appends, row insert and delete, the unit combo.
#include "SequenceWindowFixture.h"

#include <QScrollBar>

namespace {

class GridEditorTest : public SequenceWindowTest
{
protected:
    std::unique_ptr<SequenceForm2> w;
    QLineEdit *t3 = nullptr;
    QComboBox *c1 = nullptr;
    QTableWidget *grid = nullptr;

    void open(const QString &model = QStringLiteral("USB-1SP8T-71H"))
    {
        showForm2(model, QStringLiteral("0"));
        w = openWindow<SequenceForm2>();
        t3 = child<QLineEdit>(w.get(), "Text3");
        c1 = child<QComboBox>(w.get(), "Combo1");
        grid = child<QTableWidget>(w.get(), "Grid2");
    }
    std::pair<int, int> at() const { return {w->editor().row(), w->editor().col()}; }
    void steps(int n)
    {
        std::vector<QStringList> s;
        for (int i = 0; i < n; ++i)
            s.push_back({QString::number(1 + i % 8), QStringLiteral("10"), QStringLiteral("ms")});
        fill(w.get(), s);
    }
    void editAt(int row, int col)
    {
        w->editor().setCurrent(row, col);
        w->editor().open();
    }
};

using P = std::pair<int, int>;

// The editor pumps before it opens and after it scrolls one row: repaints
// and timers run there, but the user's input waits. A key or a click sent
// then does not run inside the opening; it arrives once the editor is open.
TEST_F(GridEditorTest, InputSentDuringTheEditorsPumpsArrivesAfterTheOpening_Deviation)
{
    open();
    ASSERT_TRUE(exposed(w.get()));
    steps(12); // 14 rows: 12 steps and the blank one
    auto *newButton = child<QPushButton>(w.get(), "Command12");
    struct Case
    {
        const char *what;
        std::function<void()> send;
        std::function<void()> arrived;
    };
    const Case cases[] = {
        {"Down", [&] { PlatformInput::key(t3, Qt::Key_Down); }, [&] { EXPECT_EQ(at(), P(13, 1)); }},
        {"a click on New", [&] { PlatformInput::click(newButton); }, [&] { EXPECT_EQ(rows(w.get()), 2); }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        if (rows(w.get()) < 14)
            steps(12);
        editAt(1, 1); // the list scrolled to the top
        std::vector<std::pair<P, int>> seen; // where the editor stood and the row count, at each pump
        EventPump::setHook([&] {
            if (seen.empty())
                k.send();
            // What the pump does without a hook, by its kind.
            if (EventPump::holdsInput())
                EventPump::pumpHeld();
            else
                QCoreApplication::processEvents();
            seen.emplace_back(at(), rows(w.get()));
        });
        // Row 12 from the top of the list: a pump before the opening, one after the scroll.
        editAt(12, 1);
        EventPump::setHook(nullptr);
        ASSERT_EQ(seen.size(), 2u);
        for (const auto &s : seen)
            EXPECT_EQ(s, std::make_pair(P(12, 1), 14)) << "the input ran inside the opening";
        EXPECT_EQ(at(), P(12, 1));
        EXPECT_TRUE(t3->hasFocus());
        PlatformInput::flush();
        k.arrived();
    }
}

TEST_F(GridEditorTest, TabAndShiftTabMoveAcrossTheRow)
{
    open();
    steps(2);
    editAt(1, 1);
    key(t3, Qt::Key_Tab);
    EXPECT_EQ(at(), P(1, 2));
    // Shift+Tab arrives as Backtab with Shift: back one column.
    key(t3, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(at(), P(1, 1));
    key(t3, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(at(), P(1, 1)) << "Shift+Tab in column 1 does nothing";
    // (Ctrl+Tab and Ctrl+Shift+Tab leave the grid: KeyboardAndReaderTest.)
    key(t3, Qt::Key_Tab);
    EXPECT_EQ(at(), P(1, 2));
    key(t3, Qt::Key_Tab);
    EXPECT_EQ(at(), P(1, 3));
    // Tab in the last cell of a row that is not the last: column 1 of the next row, text selected.
    key(c1->lineEdit(), Qt::Key_Tab); // released in the combo: the unit goes in, the editor stays
    EXPECT_EQ(at(), P(1, 3));
    editAt(1, 3);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(t3, &press);
    EXPECT_EQ(at(), P(2, 1));
    EXPECT_EQ(t3->selectedText(), cell(w.get(), 2, 1));
    EXPECT_EQ(t3->cursorPosition(), 0);
}

TEST_F(GridEditorTest, EnterAndKeypadEnterMoveOnAndAppendAtTheEnd)
{
    open();
    steps(1);
    EXPECT_EQ(rows(w.get()), 3);
    editAt(1, 1);
    key(t3, Qt::Key_Return);
    EXPECT_EQ(at(), P(1, 2));
    key(t3, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(at(), P(1, 3));
    // An Enter released without its press does nothing.
    editAt(2, 1);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(t3, &release);
    EXPECT_EQ(at(), P(2, 1));
    // Enter in the last cell of the last row appends a row and moves to it.
    editAt(2, 3);
    key(c1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(rows(w.get()), 4);
    EXPECT_EQ(at(), P(3, 1));
    EXPECT_EQ(cell(w.get(), 3, 0), QStringLiteral("3"));
    EXPECT_EQ(cell(w.get(), 2, 3), kMicro) << "in High Speed an empty unit cell gets the default";
}

TEST_F(GridEditorTest, At100StepsNothingIsAppended)
{
    open();
    steps(100);
    EXPECT_EQ(rows(w.get()), 101);
    editAt(100, 1);
    key(t3, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    EXPECT_EQ(rows(w.get()), 101);
    editAt(100, 3);
    key(c1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(rows(w.get()), 101);
    EXPECT_EQ(at(), P(100, 1));
    editAt(100, 2);
    key(t3, Qt::Key_Tab);
    key(t3, Qt::Key_Tab); // from the units column: Tab pressed on the cell editor
    EXPECT_EQ(rows(w.get()), 101);
}

// In High Speed the append gives the row that was the last one the unit
// "µs" only where its units cell is empty: a last row that holds a unit (left
// last by a refused Run, which drops the blank row, or by a Delete) keeps
// it, where writing "µs" over "ms" or "s" would make its dwell a thousand
// or a million times shorter without a word.
TEST_F(GridEditorTest, TypingIntoTheLastRowAppendsAndKeepsAUnitTheRowHolds_Deviation)
{
    open();
    w->editor().setCell(1, 3, QStringLiteral("s"));
    editAt(1, 1);
    key(t3, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); // any character in the chain window
    EXPECT_EQ(rows(w.get()), 3);
    EXPECT_EQ(cell(w.get(), 1, 3), QStringLiteral("s")) << "the default never overwrites a unit";
    EXPECT_EQ(cell(w.get(), 2, 0), QStringLiteral("2"));
    editAt(2, 1);
    key(t3, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(rows(w.get()), 4) << "Backspace counts as typed";
    EXPECT_EQ(cell(w.get(), 2, 3), kMicro);
}

TEST_F(GridEditorTest, TheSingleWindowDropsCharactersOfNoNumber)
{
    auto f = openWindow<SequenceForm1>();
    auto *text = child<QLineEdit>(f.get(), "Text3");
    f->editor().setCurrent(1, 1);
    f->editor().open();
    key(text, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(rows(f.get()), 2);
    EXPECT_EQ(text->text(), QString());
    key(text, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    EXPECT_EQ(rows(f.get()), 3);
    EXPECT_EQ(text->text(), QStringLiteral("7")) << "the editor keeps what was typed";
    EXPECT_EQ(cell(f.get(), 1, 1), QStringLiteral("4"));
    EXPECT_EQ(cell(f.get(), 1, 3), kMicro);
}

TEST_F(GridEditorTest, ArrowsLeaveACellOnlyFromItsEdge)
{
    open();
    steps(2);
    editAt(1, 2);
    t3->setText(QStringLiteral("123"));
    t3->setCursorPosition(1);
    key(t3, Qt::Key_Left);
    EXPECT_EQ(at(), P(1, 2));
    EXPECT_EQ(t3->cursorPosition(), 0);
    key(t3, Qt::Key_Left);
    EXPECT_EQ(at(), P(1, 1));
    EXPECT_EQ(t3->cursorPosition(), int(t3->text().size()));
    key(t3, Qt::Key_Left);
    EXPECT_EQ(at(), P(1, 1)) << "column 1 is never left to the left";
    EXPECT_EQ(t3->cursorPosition(), 0);
    key(t3, Qt::Key_Right); // brings the caret to the end: stays
    EXPECT_EQ(at(), P(1, 1));
    key(t3, Qt::Key_Right);
    EXPECT_EQ(at(), P(1, 2));
    EXPECT_EQ(t3->cursorPosition(), 0);
    key(t3, Qt::Key_Up);
    EXPECT_EQ(at(), P(1, 2)) << "Up on row 1 reopens on the same cell";
    key(t3, Qt::Key_Down);
    key(t3, Qt::Key_Down);
    EXPECT_EQ(at(), P(3, 2));
    key(t3, Qt::Key_Down);
    EXPECT_EQ(at(), P(3, 2));
}

TEST_F(GridEditorTest, MovingDownKeepsTheRowInView)
{
    open();
    steps(14);
    editAt(1, 1);
    for (int i = 0; i < 11; ++i)
        key(t3, Qt::Key_Down);
    EXPECT_EQ(at(), P(12, 1));
    EXPECT_EQ(w->editor().topRow(), 2);
    grid->verticalScrollBar()->setValue(3);
    editAt(4, 1);
    key(t3, Qt::Key_Up);
    EXPECT_EQ(w->editor().topRow(), 2);
}

TEST_F(GridEditorTest, RowSelectClickLimitOfTheSingleWindow)
{
    auto f = openWindow<SequenceForm1>();
    auto *text = child<QLineEdit>(f.get(), "Text3");
    auto *combo = child<QComboBox>(f.get(), "Combo1");
    auto *g = child<QTableWidget>(f.get(), "Grid2");
    // Left of the limit the click selects the whole row, with no editor open.
    clickGrid(f.get(), 1, 0, 2054);
    EXPECT_TRUE(g->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_TRUE(g->hasFocus());
    EXPECT_FALSE(text->isVisible());
    EXPECT_FALSE(combo->isVisible());
    // Right of it the click opens the editor on the cell.
    clickGrid(f.get(), 1, 1, 2055 + 15);
    EXPECT_FALSE(g->hasFocus());
    EXPECT_TRUE(text->isVisible());
}

TEST_F(GridEditorTest, DeleteAndInsertOnASelectedRow)
{
    open();
    // One step: Delete empties its cells but the number.
    w->editor().setCell(1, 1, QStringLiteral("3"));
    w->editor().setCell(1, 2, QStringLiteral("10"));
    clickGrid(w.get(), 1, 0, 100);
    ASSERT_TRUE(grid->selectionModel()->isRowSelected(0, QModelIndex()));
    ASSERT_FALSE(t3->isVisible());
    key(grid, Qt::Key_Delete);
    EXPECT_EQ(rowOf(w.get(), 1).join(u'|'), QStringLiteral("1|||"));
    EXPECT_EQ(rows(w.get()), 2);

    steps(5); // five steps and the blank row typing appended
    clickGrid(w.get(), 6, 0, 100);
    key(grid, Qt::Key_Delete);
    ASSERT_EQ(rows(w.get()), 6);
    clickGrid(w.get(), 3, 0, 100);
    key(grid, Qt::Key_Delete);
    EXPECT_EQ(rows(w.get()), 5);
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(cell(w.get(), r, 0), QString::number(r));
    EXPECT_EQ(cell(w.get(), 3, 1), QStringLiteral("4")) << "the former row 4 moved up";
    EXPECT_EQ(w->editor().row(), 3);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(2, QModelIndex()));

    // Insert on row 2 of four: a blank row 2, the rows below move down.
    clickGrid(w.get(), 2, 0, 100);
    key(grid, Qt::Key_Insert);
    EXPECT_EQ(rows(w.get()), 6);
    EXPECT_EQ(rowOf(w.get(), 2).join(u'|'), QStringLiteral("2|||"));
    EXPECT_EQ(cell(w.get(), 3, 1), QStringLiteral("2"));
    EXPECT_EQ(cell(w.get(), 5, 1), QStringLiteral("5"));
    EXPECT_EQ(cell(w.get(), 5, 0), QStringLiteral("5"));
}

// The same for Insert in High Speed: the row that moves down keeps its unit.
TEST_F(GridEditorTest, InsertInHighSpeedKeepsAUnitTheRowHolds_Deviation)
{
    open();
    w->editor().setCell(1, 1, QStringLiteral("2"));
    w->editor().setCell(1, 3, QStringLiteral("ms"));
    clickGrid(w.get(), 1, 0, 100);
    key(grid, Qt::Key_Insert);
    EXPECT_EQ(rowOf(w.get(), 1).join(u'|'), QStringLiteral("1|||"));
    EXPECT_EQ(rowOf(w.get(), 2).join(u'|'), QStringLiteral("2|2||ms")) << "the moved row keeps its unit";
    // An empty unit cell gets the High Speed default before the rows move.
    clickGrid(w.get(), 1, 0, 100);
    key(grid, Qt::Key_Insert);
    EXPECT_EQ(cell(w.get(), 2, 3), kMicro);
    EXPECT_EQ(cell(w.get(), 1, 3), QString());
}

TEST_F(GridEditorTest, InsertDoesNothingAt100Steps)
{
    open();
    steps(100);
    clickGrid(w.get(), 1, 0, 100);
    key(grid, Qt::Key_Insert);
    EXPECT_EQ(rows(w.get()), 101);
    EXPECT_EQ(cell(w.get(), 1, 1), QStringLiteral("1"));
}

TEST_F(GridEditorTest, TheUnitComboKeepsTheCellsUnitAfterItsRefill)
{
    open();
    fill(w.get(), {{"3", "10", "s"}});
    tick(w.get(), "Check2", true);
    editAt(1, 3);
    EXPECT_TRUE(c1->isVisible());
    EXPECT_EQ(c1->count(), 2);
    EXPECT_EQ(c1->itemText(0), QStringLiteral("ms"));
    EXPECT_EQ(c1->currentText(), QStringLiteral("s"));
    key(c1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(cell(w.get(), 1, 3), QStringLiteral("s"));
    EXPECT_EQ(at(), P(2, 1));
    // In High Speed the chain window offers all three units.
    tick(w.get(), "Check6", true);
    editAt(1, 3);
    EXPECT_EQ(c1->count(), 3);
    c1->setEditText(QStringLiteral("M"));
    EXPECT_EQ(c1->currentText(), QStringLiteral("ms"));
    EXPECT_EQ(cell(w.get(), 1, 3), QStringLiteral("ms"));
}

// A unit letter typed into a units cell that already holds a unit: the
// combo reached by Enter or Tab holds the unit selected, so the letter
// replaces it. Every key goes to the widget that has the focus, as typed.
TEST_F(GridEditorTest, AUnitLetterTypedAfterEnterOrTabReplacesTheUnit_Deviation)
{
    struct Case
    {
        Qt::Key move;
        Qt::Key letter;
        const char *text;
        const char *unit;
    };
    const Case cases[] = {{Qt::Key_Return, Qt::Key_M, "m", "ms"},
                          {Qt::Key_Return, Qt::Key_S, "s", "s"},
                          {Qt::Key_Tab, Qt::Key_M, "m", "ms"},
                          {Qt::Key_Tab, Qt::Key_S, "s", "s"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + std::string(c.move == Qt::Key_Tab ? " after Tab" : " after Enter"));
        open();
        ASSERT_TRUE(ticked(w.get(), "Check6")) << "High Speed";
        auto typed = [&](int k, const QString &text = QString()) {
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            key(focus, k, Qt::NoModifier, text);
        };
        editAt(1, 2);
        for (QChar ch : QStringLiteral("100"))
            typed(Qt::Key_0 + (ch.unicode() - u'0'), QString(ch));
        EXPECT_EQ(cell(w.get(), 1, 2), QStringLiteral("100"));
        ASSERT_EQ(cell(w.get(), 1, 3), kMicro);
        typed(c.move);
        ASSERT_TRUE(c1->isVisible());
        EXPECT_EQ(at(), P(1, 3));
        EXPECT_EQ(c1->lineEdit()->selectedText(), kMicro);
        typed(c.letter, QString::fromLatin1(c.text));
        EXPECT_EQ(cell(w.get(), 1, 3), QString::fromLatin1(c.unit));
        EXPECT_EQ(c1->currentText(), QString::fromLatin1(c.unit));
        w.reset();
    }
}

} // namespace
