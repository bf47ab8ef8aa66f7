/*
 * Maps a move key and the grid's size to the next cell, and a focus reason to whether the editor
 * opens.
 */
#include "sequence/GridMoves.h"

#include "sequence/StepTable.h"

namespace GridMoves {

Move next(int row, int col, Size size, Key key)
{
    if (key == Key::ShiftTab) {
        if (col < 2)
            return {};
        return {true, row, col - 1, false};
    }
    if (col < size.cols - 1)
        return {true, row, col + 1, false};
    const bool appends = row == size.rows - 1 && size.rows < StepTable::kMaxRows;
    const int rows = size.rows + (appends ? 1 : 0);
    // Example: with 5 rows, on row 4 in the last column and room left for more rows, the key
    // appends a row and lands on row 5, column 1.
    return {true, row + 1 < rows ? row + 1 : row, 1, appends};
}

bool opensOnFocus(Qt::FocusReason reason, bool rowSelectClick)
{
    return !rowSelectClick && reason != Qt::MouseFocusReason;
}

} // namespace GridMoves
