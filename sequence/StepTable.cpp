/*
 * Keeps the sequence grid as a vector of text rows, each held at exactly cols() cells. setRows
 * pads or cuts rows to that width. The accessors ignore any index outside the grid or return empty
 * for it, so callers need not check bounds. Row 0 can be neither removed nor pushed down by an
 * insert.
 */
#include "sequence/StepTable.h"

#include <algorithm>

void StepTable::reset(const SequenceModels::Layout &layout)
{
    layout_ = layout;
    cells_.clear();
    cells_.push_back(layout.headers);
    cells_.push_back(QStringList());
    // setRows(2) pads the new blank row to the layout's width, and cuts the header row if it holds
    // more entries than the layout has columns.
    setRows(2);
    cells_[1][0] = QStringLiteral("1");
}

QString StepTable::cell(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        return QString();
    return cells_[size_t(row)][col];
}

void StepTable::setCell(int row, int col, const QString &text)
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        return;
    cells_[size_t(row)][col] = text;
}

QStringList StepTable::row(int r) const
{
    if (r < 0 || r >= rows())
        return QStringList();
    return cells_[size_t(r)];
}

void StepTable::setRow(int r, const QStringList &cells)
{
    if (r < 0 || r >= rows())
        return;
    // Cuts a longer list and pads a shorter one: with 5 columns, 7 cells keep the first 5, and 2
    // cells get 3 blanks.
    QStringList c = cells.mid(0, cols());
    while (c.size() < cols())
        c << QString();
    cells_[size_t(r)] = c;
}

void StepTable::setRows(int n)
{
    // Clamped to 1..kMaxRows, so setRows(0) keeps only the header row and setRows(500) keeps 101
    // rows.
    n = std::clamp(n, 1, kMaxRows);
    cells_.resize(size_t(n));
    for (auto &r : cells_)
        while (r.size() < cols())
            r << QString();
    for (auto &r : cells_)
        while (r.size() > cols())
            r.removeLast();
}

void StepTable::removeRow(int r)
{
    if (r < 1 || r >= rows())
        return;
    cells_.erase(cells_.begin() + r);
}

bool StepTable::appendRow()
{
    if (full())
        return false;
    setRows(rows() + 1);
    return true;
}

bool StepTable::insertRow(int r)
{
    // r may equal rows(), which appends; r of 0 is refused so the headers stay first.
    if (r < 1 || r > rows() || full())
        return false;
    QStringList blank;
    for (int c = 0; c < cols(); ++c)
        blank << QString();
    cells_.insert(cells_.begin() + r, blank);
    return true;
}

void StepTable::renumber()
{
    for (int r = 1; r < rows(); ++r)
        cells_[size_t(r)][0] = QString::number(r);
}

bool StepTable::portsEmpty(int r) const
{
    // Port cells are columns 1 through layout_.portColumns; cell() gives empty for any of them
    // beyond the grid.
    for (int c = 1; c <= layout_.portColumns; ++c)
        if (!cell(r, c).isEmpty())
            return false;
    return true;
}
