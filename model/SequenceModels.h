#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What the sequence windows know by model name: the step table's layout, the
// port-cell rules of each switch family, the commands a played row sends and
// the width of the row-select area. All tests on the name are case-sensitive
// substring tests; the first that holds decides unless said otherwise.
class SequenceModels
{
public:
    // Column roles of a step table: the port columns 1..portColumns, then the
    // dwell column, then the units column as the last column.
    struct Layout
    {
        int portColumns = 1;
        int dwellColumn = 2;
        int unitsColumn = 3;
        int columns() const { return unitsColumn + 1; }
        QStringList headers; // one per column, "Step" first
    };

    // The fixed layout of the single-switch sequence window.
    static Layout singleLayout();
    // The layout of the chain sequence window for a model. A model no layout
    // test names gets the four-switch layout, so that every table has port
    // columns, then dwell, then units.
    static Layout layoutFor(const QString &modelName);

    // One port-cell rule of a switch family.
    struct PortRule
    {
        enum class Kind { Lettered, Single, TwoCharacter };
        Kind kind = Kind::Single;
        QString letters; // Lettered: the letter of port column 1, 2, ...
        QChar lo, hi;    // the digit range (TwoCharacter: "0" to "16" in text order)
    };
    // The rules a port cell of this model goes through, in the order they run.
    // A model no rule names gets the four-switch rule.
    static std::vector<PortRule> portRules(const QString &modelName);
    // Whether a port cell holds what the rules of the model's family make of
    // a position in column `column`: the form the upload and the run can send.
    static bool portCellValid(const QString &modelName, int column, const QString &cell);

    // What a played row sends for one port cell.
    struct CellCommand
    {
        enum class Kind { Send, Nothing, Reject };
        Kind kind = Kind::Nothing;
        QString command; // Send: the command without the address prefix
    };
    // The PC-timed run: Reject is a cell of a length the model's command does not take.
    static CellCommand runCommand(const QString &modelName, const QString &cell);
    // The double-click play: a cell outside the model's limits is skipped (Nothing).
    static CellCommand playCommand(const QString &modelName, const QString &cell);

    // Width in twips of the row-select area of the chain sequence window: it
    // follows the number of port columns of the model's layout.
    static int rowSelectLimit(const QString &modelName);
    static constexpr int kSingleRowSelectLimit = 2055;

    // The header row a recalled file gets; nothing: the row stays as read.
    static std::optional<QStringList> recallHeaders(const QString &modelName);
};
