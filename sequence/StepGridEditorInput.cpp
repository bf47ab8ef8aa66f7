// The step table editor's input: the keys of the cell editor, the unit combo
// and the grid (moving between cells, appending, inserting and deleting rows,
// leaving the grid), the grid's clicks and double-clicks, and the focus
// entering and leaving the grid and its editors.
#include "sequence/StepGridEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>

namespace {
// The modifiers that count when Tab's direction is judged: Shift together with Alt or Meta no
// longer equals Shift alone, so such a Tab moves forward.
constexpr Qt::KeyboardModifiers kShiftState = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
// Backtab counts as Tab here, because Qt reports Shift+Tab as Backtab and the direction is left to
// the modifiers.
bool isTab(int key) { return key == Qt::Key_Tab || key == Qt::Key_Backtab; }

// Ctrl+Tab and Ctrl+Shift+Tab leave the grid, as they leave every control
// that keeps Tab for itself; Tab and Shift+Tab move between the cells.
bool leavesGrid(const QKeyEvent *e) { return isTab(e->key()) && (e->modifiers() & Qt::ControlModifier); }
} // namespace

bool StepGridEditor::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Presses on the viewport are taken whole, so the grid never moves its own current cell or
    // selection; mousePressed sets the cell and opens the editor instead.
    if (watched == Grid2->viewport()) {
        if (type == QEvent::MouseButtonPress) {
            mousePressed(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        }
        if (type == QEvent::MouseButtonDblClick) {
            const QModelIndex index = Grid2->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            // A double-click off every cell keeps the old row, and the column never changes, so
            // the play still goes to the row that was current.
            if (index.isValid())
                row_ = index.row() + 1;
            owner_.playCurrentRow();
            return true;
        }
        return false;
    }
    if (watched == Grid2) {
        if (type == QEvent::KeyRelease) {
            gridKeyUp(static_cast<QKeyEvent *>(event)->key());
            return true;
        }
        if (type == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (leavesGrid(k)) {
                leaveGrid(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
                return true;
            }
            return k->key() == Qt::Key_Delete || k->key() == Qt::Key_Insert;
        }
        // The grid's focus opens the editor without a pump (Pumps::No). opening_ keeps the focus
        // changes that open itself makes from opening again.
        if (type == QEvent::FocusIn && !opening_) {
            if (GridMoves::opensOnFocus(static_cast<QFocusEvent *>(event)->reason(), rowSelectClick_))
                open(Pumps::No);
        } else if (type == QEvent::FocusOut && !opening_) {
            // The editors are hidden only when the focus has gone somewhere other than them, so a
            // move from the grid into an editor keeps it shown.
            if (!Text3->hasFocus() && !Combo1->hasFocus() && !Combo1->isAncestorOf(QApplication::focusWidget())) {
                Text3->hide();
                Combo1->hide();
            }
        }
        return false;
    }
    if (watched == Text3) {
        if (type == QEvent::KeyPress)
            return textKeyDown(static_cast<QKeyEvent *>(event));
        if (type == QEvent::KeyRelease) {
            auto *k = static_cast<QKeyEvent *>(event);
            textKeyUp(k->key(), k->modifiers());
            return true;
        }
        // Outside an opening, a Text3 that loses the focus hides; inside one, it hides only when
        // the combo shows over it, i.e. over the units column.
        if (type == QEvent::FocusOut && !opening_)
            Text3->hide();
        if (type == QEvent::FocusOut && opening_ && Combo1->isVisible())
            Text3->hide();
        return false;
    }
    if (watched == Combo1 || watched == Combo1->lineEdit()) {
        // Each time the combo gets the focus, its list is filled again for the current mode,
        // keeping the unit typed into it.
        if (type == QEvent::FocusIn && watched == Combo1)
            refillUnits();
        if (type == QEvent::FocusOut && !opening_ && !Combo1->isAncestorOf(QApplication::focusWidget()) &&
            QApplication::focusWidget() != Combo1)
            Combo1->hide();
        if (type == QEvent::KeyPress && leavesGrid(static_cast<QKeyEvent *>(event))) {
            auto *k = static_cast<QKeyEvent *>(event);
            leaveGrid(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (type == QEvent::KeyPress && isTab(static_cast<QKeyEvent *>(event)->key()))
            return true; // Tab stays in the combo: its release takes the unit into the cell
        if (type == QEvent::KeyRelease) {
            auto *k = static_cast<QKeyEvent *>(event);
            // Enter is armed here because its press went to the combo, not Text3. For Tab,
            // textKeyUp only clears the armed flags, so a Tab in the combo takes the unit into the
            // cell and moves nowhere.
            if (isTab(k->key()) || isEnter(k->key())) {
                setEditorText(Combo1->currentText());
                enterArmed_ = true;
                textKeyUp(k->key(), k->modifiers());
                return true;
            }
        }
        return false;
    }
    return QObject::eventFilter(watched, event);
}

void StepGridEditor::mousePressed(const QPoint &pos)
{
    const QModelIndex index = Grid2->indexAt(pos);
    if (!index.isValid())
        return;
    // Column 0 holds the step number, so a click there edits column 1.
    row_ = index.row() + 1;
    col_ = std::max(1, index.column());
    // The click's x, in pixels from the grid's left edge, is counted as 15 twips a pixel: a click
    // at x = 20 is 300 twips. It selects the row only in column 1, and only left of the owner's
    // limit.
    const int xTwips = Grid2->viewport()->mapTo(Grid2, pos).x() * 15;
    rowSelectClick_ = xTwips < owner_.rowSelectLimitTwips() && col_ == 1;
    open();
}

// Enter, Left and Right only arm here; they act on release in textKeyUp, so a release whose press
// went to another control does nothing.
bool StepGridEditor::textKeyDown(QKeyEvent *e)
{
    const int key = e->key();
    const QString text = Text3->text();
    if (isEnter(key)) {
        enterArmed_ = true;
        return false;
    }
    if (key == Qt::Key_Left) {
        // Left arms only when the caret is already at the start at press time, so the Left that
        // brings it to 0 does not also leave the cell.
        if (text.isEmpty() || Text3->cursorPosition() == 0)
            leftArmed_ = true;
        return false;
    }
    if (key == Qt::Key_Right) {
        if (text.isEmpty() || Text3->cursorPosition() == text.size())
            rightArmed_ = true;
        return false;
    }
    if (leavesGrid(e)) {
        leaveGrid(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
        return true;
    }
    if (isTab(key)) {
        // Only Shift with Tab goes back; Qt reports Shift+Tab as Backtab, with
        // or without Ctrl, so the modifiers decide.
        const bool back = (e->modifiers() & kShiftState) == Qt::ShiftModifier;
        // A Tab that moves nowhere is still swallowed, so the focus does not leave the grid.
        if (!moveOn(back ? GridMoves::Key::ShiftTab : GridMoves::Key::Tab))
            return true;
        if (Text3->isVisible())
            selectWholeText();
        else
            selectComboText();
        return true;
    }
    return textKeyPress(e);
}

bool StepGridEditor::textKeyPress(QKeyEvent *e)
{
    const bool backspace = e->key() == Qt::Key_Backspace;
    const QString t = e->text();
    // Only printable characters and Backspace pass; other keys go to the box without appending a
    // row.
    if (!backspace && (t.isEmpty() || !t.front().isPrint()))
        return false;
    if (owner_.filtersKeys() && !backspace) {
        const QChar c = t.front();
        const bool digit = c >= u'0' && c <= u'9';
        bool allowed = digit || c == u'-' || c == u',' || c == u'+' || c == u'.';
        // A '.' is refused in column 3 even in the filtered window.
        if (c == u'.' && col_ == 3)
            allowed = false;
        if (!allowed)
            return true; // dropped: reaches neither the text nor the append
    }
    // appendRow only acts when the current row is the last and the table is not full: typing in
    // the last row adds a blank row below it. Returning false lets the box still take the key.
    appendRow(AppendBy::Typing);
    return false;
}

void StepGridEditor::textKeyUp(int key, Qt::KeyboardModifiers)
{
    // An Enter release whose press was not armed is ignored.
    if (isEnter(key) && !enterArmed_)
        return;
    const int len = int(Text3->text().size());
    const int caret = Text3->cursorPosition();
    const bool left = leftArmed_, right = rightArmed_;
    enterArmed_ = leftArmed_ = rightArmed_ = false;
    if (isEnter(key)) {
        moveOn(GridMoves::Key::Enter);
        selectComboText();
    } else if (key == Qt::Key_Down) {
        // Up and Down need no arming; at the first or last row, open reopens the same cell.
        if (row_ < table_.rows() - 1)
            ++row_;
        open();
    } else if (key == Qt::Key_Up) {
        if (row_ > 1)
            --row_;
        open();
    } else if (key == Qt::Key_Left) {
        // The caret must still be at 0 on release, and Left must have been armed on the press,
        // before the cell moves left; the caret then goes to the end of the new cell's text.
        if (caret == 0 && col_ > 1 && left) {
            --col_;
            open();
            Text3->setCursorPosition(int(Text3->text().size()));
        }
    } else if (key == Qt::Key_Right) {
        if (caret == len && col_ < table_.cols() - 1 && right) {
            ++col_;
            open();
            Text3->setCursorPosition(0);
        }
    }
}

bool StepGridEditor::moveOn(GridMoves::Key key)
{
    const GridMoves::Move m = GridMoves::next(row_, col_, {table_.rows(), table_.cols()}, key);
    if (!m.moves)
        return false;
    // The row is appended before the cell moves, so open finds the new row inside the table.
    if (m.appends)
        appendRow(AppendBy::Key);
    setCurrent(m.row, m.col);
    open();
    return true;
}

void StepGridEditor::gridKeyUp(int key)
{
    // While a run is on the stack, Delete and Insert do nothing.
    if (owner_.rowsLocked())
        return;
    if (key == Qt::Key_Delete)
        deleteRow();
    else if (key == Qt::Key_Insert)
        insertRow();
}

void StepGridEditor::leaveGrid(bool forward)
{
    // The next control in the window's Tab order past the grid and its two
    // editors (they follow the grid in that order), or the one before it.
    auto inGrid = [this](QWidget *w) {
        return w == Grid2 || Grid2->isAncestorOf(w) || w == Text3 || w == Combo1 || Combo1->isAncestorOf(w);
    };
    QWidget *w = Grid2;
    // The walk follows the focus chain from the grid and stops when it is back at the grid; when
    // no control qualifies, the focus stays where it was.
    do {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!inGrid(w) && w->isVisibleTo(window_) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy() && window_->isAncestorOf(w)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    } while (w != Grid2);
}
