#pragma once

#include <qnamespace.h>

// Where the step table's current cell goes on a key that moves between cells
// (Tab, Shift+Tab, Enter), and whether the key appends a row first: one rule
// for the cell editor and the unit combo, without the widgets. And when the
// grid taking the focus opens the editor at the current cell.
namespace GridMoves {

enum class Key { Tab, ShiftTab, Enter };

// The grid's size as the step table counts it: row 0 the headers, column 0
// the step numbers.
struct Size
{
    int rows = 0;
    int cols = 0;
};

struct Move
{
    // False: the key stays where it is and the editor is not opened again
    // (Shift+Tab in the first column).
    bool moves = false;
    int row = 0;
    int col = 0;
    // A blank row is appended below the last before the cell moves into it.
    bool appends = false;
};

// Tab and Enter go one column on; from the last column (or beyond it) they go
// to column 1 of the next row, appending a row from the last one while the
// table holds fewer than its most steps (a full table keeps the last row).
// Shift+Tab goes one column back, never into the step numbers.
Move next(int row, int col, Size size, Key key);

// The grid is never typed into: however the focus reaches it (Tab or
// Shift+Tab from another control, a mnemonic, the window opened or activated
// again, a popup or menu closed, a handler giving it back) the editor opens
// at the current cell, so that the keys that follow are typed into a cell.
// Not after a click on a row's step number (the row stays selected for
// Delete and Insert), and not for a click on a cell, which opens the editor
// at the cell clicked once the press has chosen it.
bool opensOnFocus(Qt::FocusReason reason, bool rowSelectClick);

} // namespace GridMoves
