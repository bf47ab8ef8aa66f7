#pragma once

#include "sequence/CellRules.h"
#include "sequence/GridMoves.h"
#include "sequence/StepTable.h"

#include <QObject>
#include <QStringList>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

// The in-place editor of a sequence window's step table. The table widget
// `Grid2` only shows the table and is never typed into: the borderless box
// `Text3` is laid over the current cell and takes the keystrokes, and over the
// units column the unit combo `Combo1` lies on top of it. Every change of the
// editor's text goes through the cell rules, which write the cleaned value into
// the cell. Tab, Shift+Tab, Enter, the arrows, Insert and Delete move, append,
// insert and delete as a sequence table does; Ctrl+Tab and Ctrl+Shift+Tab
// leave the grid for the window's other controls.
class StepGridEditor : public QObject
{
    Q_OBJECT
public:
    // What the editor needs of its window.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        // The rules' context for the window's model and mode (column and row cells are filled in here).
        virtual CellRules::Context ruleContext() const = 0;
        virtual bool highSpeedTicked() const = 0;
        // The single-switch window lets only the characters of a number through.
        virtual bool filtersKeys() const = 0;
        // The unit combo's list for the current mode.
        virtual QStringList unitList() const = 0;
        virtual int rowSelectLimitTwips() const = 0;
        // True while a run is on the stack: rows are not inserted or deleted then.
        virtual bool rowsLocked() const = 0;
        virtual void playCurrentRow() = 0;
    };

    static constexpr int kVisibleSteps = 11;
    static constexpr int kGridWidthTwips = 9375;

    StepGridEditor(QWidget *window, Owner &owner, StepTable &table, QTableWidget *grid, QLineEdit *text3,
                   QComboBox *combo1);

    // The current cell (the grid's Row and Col).
    int row() const { return row_; }
    int col() const { return col_; }
    void setCurrent(int row, int col);
    int topRow() const;

    // Shows the whole table again after a change made outside the editor.
    void syncView();
    // One cell, in the table and on screen.
    void setCell(int row, int col, const QString &text);
    // Hands a text to the cell editor as if it had been typed there: the cell
    // rules run on it, also when it equals the editor's text.
    void setEditorText(const QString &text);

    // Opens the editor at the current cell (a click on the grid).
    void open();
    void hideEditors();
    // The run's highlight: the row becomes current and its first two cells are selected.
    void highlightRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class AppendBy { Typing, Key };
    void runCellRules();
    void applyOutcome(const CellRules::Outcome &o);
    // Whether an opening lets pending events run first. Not while the grid
    // takes the focus: a window closed and deleted by what runs there would
    // be gone under the focus change that is still being delivered to it.
    enum class Pumps { Yes, No };
    void open(Pumps pumps);
    // False when the window has closed or gone during its pump.
    bool keepInView(Pumps pumps);
    void placeEditor(QWidget *w);
    bool textKeyDown(QKeyEvent *e);
    bool textKeyPress(QKeyEvent *e);
    void textKeyUp(int key, Qt::KeyboardModifiers mods);
    void appendRow(AppendBy by);
    // Tab, Shift+Tab or Enter: the current cell moves (appending a row where the key does) and the editor opens
    // there; false when the key moves nowhere.
    bool moveOn(GridMoves::Key key);
    void gridKeyUp(int key);
    void deleteRow();
    void insertRow();
    void refillUnits();
    void comboTextChanged(const QString &text);
    void selectWholeText();
    void selectComboText();
    void mousePressed(const QPoint &viewportPos);
    // Ctrl+Tab and Ctrl+Shift+Tab: the focus goes on to the control after the grid, or back to the one before it.
    void leaveGrid(bool forward);

    QWidget *window_;
    Owner &owner_;
    StepTable &table_;
    QTableWidget *Grid2;
    QLineEdit *Text3;
    QComboBox *Combo1;
    // The unit editor's caption for a screen reader, never shown: on this
    // platform a reader names a drop-down box by the label tied to it.
    QLabel *unitsCaption_;
    int row_ = 1;
    int col_ = 1;
    bool enterArmed_ = false;
    bool leftArmed_ = false;
    bool rightArmed_ = false;
    // The last press was left of the row-select limit in the first column: it
    // selected the whole row and opened no editor, nor does the focus it gives.
    bool rowSelectClick_ = false;
    bool settingText_ = false;
    bool opening_ = false;
};
