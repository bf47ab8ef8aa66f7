#pragma once

// Where the step table's current cell goes on a key that moves between cells
// (Tab, Shift+Tab, Enter), and whether the key appends a row first: one rule
// for the cell editor and the unit combo, without the widgets.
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

} // namespace GridMoves
