#pragma once

#include "model/SequenceModels.h"

#include <QString>
#include <QStringList>
#include <vector>

// A switching sequence as a sequence window holds it: row 0 the headers,
// column 0 the step numbers, then one row per step; every cell is text, an
// empty text an unfilled cell. At most 100 steps (101 rows).
class StepTable
{
public:
    // The one limit every way of filling the table asks: typing, append,
    // insert, the read-back and a recalled file.
    static constexpr int kMaxSteps = 100;
    static constexpr int kMaxRows = kMaxSteps + 1;
    static constexpr int kRowHeightTwips = 315;

    StepTable() = default;
    explicit StepTable(const SequenceModels::Layout &layout) { reset(layout); }

    // Lays the table out anew: the headers and one blank step numbered 1.
    void reset(const SequenceModels::Layout &layout);

    const SequenceModels::Layout &layout() const { return layout_; }
    int rows() const { return int(cells_.size()); }
    int cols() const { return layout_.columns(); }
    int steps() const { return rows() - 1; }

    // Empty for a cell outside the table.
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString &text);
    QStringList row(int r) const;
    void setRow(int r, const QStringList &cells);

    // Whether the table holds the most steps it can.
    bool full() const { return rows() >= kMaxRows; }
    // Sets the row count; new rows are blank, extra rows are cut. At least one
    // row (the headers), at most kMaxRows.
    void setRows(int rows);
    // Appends one blank row; false (nothing changes) when the table is full.
    bool appendRow();
    void removeRow(int r);
    // Inserts a blank row at r; the rows from r on move one down. False
    // (nothing changes) when the table is full.
    bool insertRow(int r);
    // Column 0 of every step row gets its row number.
    void renumber();
    // Whether every port cell of a row is empty.
    bool portsEmpty(int r) const;

private:
    SequenceModels::Layout layout_ = SequenceModels::singleLayout();
    std::vector<QStringList> cells_{QStringList()};
};
