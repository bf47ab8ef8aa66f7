// Where Tab, Shift+Tab and Enter take the step table's current cell, and when they append a row.
#include "sequence/GridMoves.h"
#include "sequence/StepTable.h"

#include <gtest/gtest.h>

namespace {

using GridMoves::Key;

const char *keyName(Key k)
{
    switch (k) {
    case Key::Tab:
        return "Tab";
    case Key::ShiftTab:
        return "Shift+Tab";
    case Key::Enter:
        return "Enter";
    }
    return "?";
}

// A single-switch window's table: the step numbers, one port, the dwell and the units (the last column, 3).
constexpr GridMoves::Size kSingle{3, 4}; // two steps
constexpr int kFull = StepTable::kMaxRows;

TEST(GridMoves, FromACellByTheGridsSizeAndTheKey)
{
    struct Case
    {
        int row;
        int col;
        GridMoves::Size size;
        Key key;
        bool moves;
        int toRow;
        int toCol;
        bool appends;
    } cases[] = {
        // One column on within a row.
        {.row = 1, .col = 1, .size = kSingle, .key = Key::Tab, .moves = true, .toRow = 1, .toCol = 2, .appends = false},
        {.row = 1, .col = 1, .size = kSingle, .key = Key::Enter, .moves = true, .toRow = 1, .toCol = 2, .appends = false},
        {.row = 2, .col = 2, .size = kSingle, .key = Key::Enter, .moves = true, .toRow = 2, .toCol = 3, .appends = false},
        {.row = 4, .col = 5, .size = {9, 10}, .key = Key::Tab, .moves = true, .toRow = 4, .toCol = 6, .appends = false},
        // From the run's highlight (column 0) into column 1.
        {.row = 2, .col = 0, .size = kSingle, .key = Key::Tab, .moves = true, .toRow = 2, .toCol = 1, .appends = false},
        {.row = 2, .col = 0, .size = kSingle, .key = Key::Enter, .moves = true, .toRow = 2, .toCol = 1, .appends = false},
        // The last column of a row that is not the last: column 1 of the next row.
        {.row = 1, .col = 3, .size = kSingle, .key = Key::Tab, .moves = true, .toRow = 2, .toCol = 1, .appends = false},
        {.row = 1, .col = 3, .size = kSingle, .key = Key::Enter, .moves = true, .toRow = 2, .toCol = 1, .appends = false},
        {.row = 3, .col = 9, .size = {9, 10}, .key = Key::Enter, .moves = true, .toRow = 4, .toCol = 1, .appends = false},
        // The last column of the last row: a row is appended and the cell moves into it.
        {.row = 2, .col = 3, .size = kSingle, .key = Key::Tab, .moves = true, .toRow = 3, .toCol = 1, .appends = true},
        {.row = 2, .col = 3, .size = kSingle, .key = Key::Enter, .moves = true, .toRow = 3, .toCol = 1, .appends = true},
        {.row = 8, .col = 9, .size = {9, 10}, .key = Key::Tab, .moves = true, .toRow = 9, .toCol = 1, .appends = true},
        // One step short of the most: the last one is appended.
        {.row = kFull - 2, .col = 3, .size = {kFull - 1, 4}, .key = Key::Enter, .moves = true, .toRow = kFull - 1,
         .toCol = 1, .appends = true},
        // A full table appends nothing: the cell goes to column 1 of the last row.
        {.row = kFull - 1, .col = 3, .size = {kFull, 4}, .key = Key::Tab, .moves = true, .toRow = kFull - 1, .toCol = 1,
         .appends = false},
        {.row = kFull - 1, .col = 3, .size = {kFull, 4}, .key = Key::Enter, .moves = true, .toRow = kFull - 1,
         .toCol = 1, .appends = false},
        // Shift+Tab: one column back, never into the step numbers, never appending.
        {.row = 1, .col = 2, .size = kSingle, .key = Key::ShiftTab, .moves = true, .toRow = 1, .toCol = 1, .appends = false},
        {.row = 2, .col = 3, .size = kSingle, .key = Key::ShiftTab, .moves = true, .toRow = 2, .toCol = 2, .appends = false},
        {.row = 1, .col = 1, .size = kSingle, .key = Key::ShiftTab, .moves = false, .toRow = 0, .toCol = 0, .appends = false},
        {.row = 2, .col = 1, .size = kSingle, .key = Key::ShiftTab, .moves = false, .toRow = 0, .toCol = 0, .appends = false},
        {.row = 2, .col = 0, .size = kSingle, .key = Key::ShiftTab, .moves = false, .toRow = 0, .toCol = 0, .appends = false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << keyName(c.key) << " from (" << c.row << ", " << c.col << ") in "
                                        << c.size.rows << " rows by " << c.size.cols << " columns");
        const GridMoves::Move m = GridMoves::next(c.row, c.col, c.size, c.key);
        EXPECT_EQ(m.moves, c.moves);
        EXPECT_EQ(m.appends, c.appends);
        if (c.moves) {
            EXPECT_EQ(m.row, c.toRow);
            EXPECT_EQ(m.col, c.toCol);
        }
    }
}

} // namespace

namespace {

// The grid taking the focus opens the editor at the current cell however the
// focus came, but for a click (the press opens the editor at the cell it
// chose) and after a click on a row's step number (the row stays selected).
TEST(GridMoves, TheFocusArrivingAtTheGridOpensTheEditor)
{
    struct Case
    {
        const char *how;
        Qt::FocusReason reason;
        bool opens;
    } cases[] = {
        {"Tab from the control before", Qt::TabFocusReason, true},
        {"Shift+Tab from the control after", Qt::BacktabFocusReason, true},
        {"the window opened or activated again", Qt::ActiveWindowFocusReason, true},
        {"a popup closed", Qt::PopupFocusReason, true},
        {"a mnemonic", Qt::ShortcutFocusReason, true},
        {"the menu bar left", Qt::MenuBarFocusReason, true},
        {"given back by a handler", Qt::OtherFocusReason, true},
        {"no reason given", Qt::NoFocusReason, true},
        {"a click on a cell", Qt::MouseFocusReason, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GridMoves::opensOnFocus(c.reason, false), c.opens) << c.how;
        EXPECT_FALSE(GridMoves::opensOnFocus(c.reason, true)) << c.how << ", after a row-select click";
    }
}

} // namespace
