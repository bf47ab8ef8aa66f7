/*
 * Checks a step table and its boxes before a run or upload, and turns cell texts into the numbers
 * the unit takes. validate trims a blank last row, then checks the cycles box and that every step
 * is complete. checkValues walks every step row through checkRow and stops at the first bad one.
 * The conversions parse with SequenceNumber::leading and narrow through Numbers, yielding nothing
 * or 0 when a text is no number.
 */
#include "sequence/SequenceCheck.h"

#include "platform/Numbers.h"
#include "sequence/SequenceNumber.h"

namespace {
QString stepMessage(int row, const char *what) { return QStringLiteral("Step #%1%2").arg(row).arg(QLatin1String(what)); }
} // namespace

bool SequenceCheck::dropBlankLastRow(Window window, StepTable &table)
{
    // Two rows are the header and one step row, and that last step row is never dropped.
    if (table.rows() <= 2)
        return false;
    const int last = table.rows() - 1;
    // The single window counts a row as blank by its first port cell alone.
    const bool blank = window == Window::Single ? table.cell(last, 1).isEmpty() : table.portsEmpty(last);
    if (!blank)
        return false;
    table.setRows(last);
    return true;
}

std::optional<QString> SequenceCheck::validate(Window window, StepTable &table, const Boxes &boxes)
{
    // The blank row goes before the checks, so a trailing empty step never fails completeness.
    dropBlankLastRow(window, table);
    if (!boxes.continuous) {
        const auto n = SequenceNumber::leading(boxes.cycles);
        if (!n || *n < 1 || *n > 65535)
            return QStringLiteral("Ilegal No of cycles");
    }
    // Without High Speed or PC Control, the single window passes without the completeness check.
    if (window == Window::Single && !boxes.highSpeed && !boxes.pcControl)
        return std::nullopt;
    const auto &l = table.layout();
    for (int r = 1; r < table.rows(); ++r) {
        bool complete = !table.cell(r, l.unitsColumn).isEmpty() && !table.cell(r, l.dwellColumn).isEmpty();
        for (int c = 1; c <= l.portColumns; ++c)
            complete = complete && !table.cell(r, c).isEmpty();
        if (!complete)
            return stepMessage(r, " is not completed");
    }
    return std::nullopt;
}

std::optional<QString> SequenceCheck::checkRow(Window window, const QString &modelName, const StepTable &table, int r)
{
    const auto &l = table.layout();
    for (int c = 1; c <= l.portColumns; ++c) {
        const QString cell = table.cell(r, c);
        // A single-window port must be non-empty and read as a number 0..4; the chain window
        // leaves the check to the model family's rules.
        const bool ok = window == Window::Single ? [&] {
            const auto p = singlePort(cell);
            return !cell.isEmpty() && p && *p >= 0 && *p <= 4;
        }()
                                                 : SequenceModels::portCellValid(modelName, c, cell);
        if (!ok)
            return stepMessage(r, " has an illegal port");
    }
    if (!Numbers::strictDecimal(table.cell(r, l.dwellColumn), 0, 65535))
        return stepMessage(r, " has an illegal dwell time");
    const QString u = table.cell(r, l.unitsColumn);
    if (u != CellRules::micro() && u != QLatin1String("ms") && u != QLatin1String("s"))
        return stepMessage(r, " has an illegal time unit");
    return std::nullopt;
}

std::optional<QString> SequenceCheck::checkValues(Window window, const QString &modelName, const StepTable &table)
{
    for (int r = 1; r < table.rows(); ++r)
        if (auto m = checkRow(window, modelName, table, r))
            return m;
    return std::nullopt;
}

std::optional<int32_t> SequenceCheck::cycles(const QString &box)
{
    const auto n = SequenceNumber::leading(box);
    if (!n || *n < 1 || *n > 65535)
        return std::nullopt;
    return Numbers::toInt32(*n);
}

int16_t SequenceCheck::direction(bool reverse, bool biDirectional)
{
    int16_t d = 0;
    // Bi-directional is tested last, so with both boxes ticked the result is 2.
    if (reverse)
        d = 1;
    if (biDirectional)
        d = 2;
    return d;
}

int16_t SequenceCheck::unitCode(const QString &units)
{
    if (units == QLatin1String("ms"))
        return 1;
    if (units == QLatin1String("s"))
        return 2;
    return 0;
}

QString SequenceCheck::unitLetter(const QString &units)
{
    // unitCode returns only 0, 1 or 2, so the index stays inside the table.
    static const char *letters[] = {"U", "M", "S"};
    return QLatin1String(letters[unitCode(units)]);
}

std::optional<int16_t> SequenceCheck::singlePort(const QString &cell)
{
    const auto n = SequenceNumber::leading(cell);
    if (!n)
        return std::nullopt;
    return Numbers::toInt16(*n);
}

int64_t SequenceCheck::dwellMs(const QString &dwellCell, const QString &unitsCell)
{
    const auto n = SequenceNumber::leading(dwellCell);
    // Bounded well beyond what a cell can hold (65535 s), so that the product stays in range.
    const auto ms = n ? Numbers::roundHalfEven(*n, -1000000000000LL, 1000000000000LL) : std::nullopt;
    if (!ms)
        return 0;
    // Example: "2" with "s" gives 2000; "250" with "ms" or "µs" gives 250.
    return unitsCell == QLatin1String("s") ? *ms * 1000 : *ms;
}
