#pragma once

#include "model/SequenceModels.h"

#include <QString>
#include <optional>

// The rules that clean every text typed into a cell of the step table before
// it enters the table. They run on each change of the cell editor's text; a
// rule that sets the editor's (or the unit editor's) text runs the rules again
// on the new text before it goes on, and the outermost run writes the cell
// last. This is that whole chain as one pure function.
class CellRules
{
public:
    enum class Window { Single, Chain }; // SequenceForm1, SequenceForm2

    struct Context
    {
        Window window = Window::Chain;
        QString modelName; // Chain: the port rules' family
        SequenceModels::Layout layout = SequenceModels::singleLayout();
        int column = 1;
        bool highSpeed = true;
        bool pcControl = false;
        QString unitsCell; // the current row's units cell
        QString dwellCell; // the current row's dwell cell
    };

    struct Outcome
    {
        // False: the run failed (a number beyond range, a units rule meeting a
        // dwell that is no number); the cell keeps what it held.
        bool written = false;
        QString cell;
        // The cell editor's text after the run (it differs from the input where
        // a rule corrected it).
        QString editorText;
        // Set when a rule set the unit editor's text.
        std::optional<QString> comboText;
        // Set when the units rule capped the row's dwell cell.
        std::optional<QString> dwellCell;
    };

    static Outcome apply(const Context &context, const QString &text);

    // The unit editor's letter rule: a first letter u, m or s (either case)
    // gives "µs", "ms" or "s"; any other text stays as typed.
    static QString unitLetterRule(const QString &text);

    static const QString &micro(); // "µs"

private:
    static QString portRules(const Context &c, QString &T);
    static std::optional<QString> dwellRule(const Context &c, const QString &T);
    static bool unitsRule(const Context &c, const QString &T, Outcome &out);
};
