#include "sequence/StepGridEditor.h"

#include "platform/EventPump.h"
#include "platform/Numbers.h"
#include "platform/gui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>

namespace {
constexpr Qt::KeyboardModifiers kShiftState = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
bool isTab(int key) { return key == Qt::Key_Tab || key == Qt::Key_Backtab; }

// Ctrl+Tab and Ctrl+Shift+Tab leave the grid, as they leave every control
// that keeps Tab for itself; Tab and Shift+Tab move between the cells.
bool leavesGrid(const QKeyEvent *e) { return isTab(e->key()) && (e->modifiers() & Qt::ControlModifier); }
} // namespace

StepGridEditor::StepGridEditor(QWidget *window, Owner &owner, StepTable &table, QTableWidget *grid, QLineEdit *text3,
                               QComboBox *combo1)
    : QObject(window), window_(window), owner_(owner), table_(table), Grid2(grid), Text3(text3), Combo1(combo1)
{
    Grid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid2->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    Grid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid2->setAutoScroll(false);
    Grid2->verticalHeader()->hide();
    Grid2->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid2->horizontalHeader()->setSectionsClickable(false);
    Grid2->setWordWrap(false);
    Grid2->installEventFilter(this);
    Grid2->viewport()->installEventFilter(this);
    Text3->setFrame(false);
    Text3->setAlignment(Qt::AlignCenter);
    Text3->hide();
    Text3->installEventFilter(this);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->hide();
    Combo1->installEventFilter(this);
    Combo1->lineEdit()->installEventFilter(this);
    for (QWidget *w : {static_cast<QWidget *>(Text3), static_cast<QWidget *>(Combo1)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, bgr(0x00FFFFC0));
        w->setPalette(p);
    }
    connect(Text3, &QLineEdit::textChanged, this, [this] {
        if (!settingText_)
            runCellRules();
    });
    connect(Combo1, &QComboBox::editTextChanged, this, &StepGridEditor::comboTextChanged);
    // The combo also reports an item as chosen when it loses the focus with
    // that item's text: only the open unit editor hands a unit to the cell.
    connect(Combo1, &QComboBox::activated, this, [this](int i) {
        if (Combo1->isVisible() && col_ == table_.layout().unitsColumn)
            setEditorText(Combo1->itemText(i));
    });
    connect(Grid2->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!opening_)
            Text3->hide();
    });
}

void StepGridEditor::setCurrent(int row, int col)
{
    row_ = row;
    col_ = col;
}

int StepGridEditor::topRow() const { return Grid2->verticalScrollBar()->value() + 1; }

void StepGridEditor::syncView()
{
    const QSignalBlocker block(Grid2);
    const int cols = table_.cols();
    Grid2->setColumnCount(cols);
    Grid2->setRowCount(table_.rows() - 1);
    Grid2->setHorizontalHeaderLabels(table_.row(0));
    // Every column the same width: (the grid's width - 800) / the column count, in twips.
    const int width = int(Numbers::roundHalfEven((kGridWidthTwips - 800) / double(cols), 0, 100000).value_or(0));
    for (int c = 0; c < cols; ++c)
        Grid2->setColumnWidth(c, tw(width));
    Grid2->horizontalHeader()->setFixedHeight(tw(StepTable::kRowHeightTwips));
    for (int r = 1; r < table_.rows(); ++r) {
        Grid2->setRowHeight(r - 1, tw(StepTable::kRowHeightTwips));
        for (int c = 0; c < cols; ++c) {
            QTableWidgetItem *item = Grid2->item(r - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
                Grid2->setItem(r - 1, c, item);
            }
            item->setText(table_.cell(r, c));
        }
    }
    if (row_ >= table_.rows())
        row_ = table_.rows() - 1;
    if (col_ >= cols)
        col_ = cols - 1;
}

void StepGridEditor::setCell(int row, int col, const QString &text)
{
    table_.setCell(row, col, text);
    if (row == 0) {
        if (auto *h = Grid2->horizontalHeaderItem(col))
            h->setText(text);
        return;
    }
    if (auto *item = Grid2->item(row - 1, col))
        item->setText(text);
}

void StepGridEditor::setEditorText(const QString &text)
{
    settingText_ = true;
    Text3->setText(text);
    settingText_ = false;
    runCellRules();
}

void StepGridEditor::runCellRules()
{
    CellRules::Context c = owner_.ruleContext();
    c.column = col_;
    c.unitsCell = table_.cell(row_, c.layout.unitsColumn);
    c.dwellCell = table_.cell(row_, c.layout.dwellColumn);
    if (row_ < 1 || col_ < 1)
        return;
    applyOutcome(CellRules::apply(c, Text3->text()));
}

void StepGridEditor::applyOutcome(const CellRules::Outcome &o)
{
    if (o.comboText) {
        const QSignalBlocker block(Combo1);
        Combo1->setEditText(*o.comboText);
    }
    if (o.editorText != Text3->text()) {
        settingText_ = true;
        Text3->setText(o.editorText);
        settingText_ = false;
    }
    if (o.written)
        setCell(row_, col_, o.cell);
    if (o.dwellCell)
        setCell(row_, table_.layout().dwellColumn, *o.dwellCell);
}

void StepGridEditor::keepInView()
{
    QScrollBar *bar = Grid2->verticalScrollBar();
    const int top = topRow();
    if (row_ > top + kVisibleSteps - 1) {
        bar->setValue(top); // one row down: the new top row is top + 1
        EventPump::pump();  // the grid repaints scrolled; the user's input waits
    }
    if (row_ < topRow())
        bar->setValue(std::max(row_ - 1, 1) - 1); // row 1 comes into view under the header
}

void StepGridEditor::placeEditor(QWidget *w)
{
    const QRect r = Grid2->visualRect(Grid2->model()->index(row_ - 1, col_));
    const QPoint at = Grid2->viewport()->mapTo(window_, r.topLeft());
    w->setGeometry(at.x() + 1, at.y() + 1, r.width() - 2, std::max(r.height() - 2, w->minimumSizeHint().height()));
}

void StepGridEditor::open()
{
    // What is pending runs first (repaints, timers); the user's input waits
    // until the editor is open, so no click or key runs inside the opening.
    EventPump::pump();
    if (!window_->isVisible() || row_ < 1 || row_ >= table_.rows())
        return;
    col_ = std::clamp(col_, 1, table_.cols() - 1);
    opening_ = true;
    keepInView();
    placeEditor(Text3);
    const QString cellText = table_.cell(row_, col_);
    if (Text3->text() != cellText)
        setEditorText(cellText);
    Text3->show();
    Text3->raise();
    Text3->setCursorPosition(int(Text3->text().size()));
    Text3->setFocus(Qt::OtherFocusReason);
    if (col_ == table_.layout().unitsColumn) {
        placeEditor(Combo1);
        {
            const QSignalBlocker block(Combo1);
            Combo1->setEditText(cellText);
        }
        Combo1->show();
        Combo1->raise();
        Combo1->setFocus(Qt::OtherFocusReason);
        Text3->hide();
    } else {
        Combo1->hide();
        Text3->show();
    }
    if (rowSelectClick_) {
        Text3->hide();
        Combo1->hide();
        Grid2->clearSelection();
        Grid2->setRangeSelected(QTableWidgetSelectionRange(row_ - 1, 0, row_ - 1, table_.cols() - 1), true);
        Grid2->setFocus(Qt::OtherFocusReason);
    }
    opening_ = false;
}

void StepGridEditor::hideEditors()
{
    for (QWidget *w : {static_cast<QWidget *>(Combo1), static_cast<QWidget *>(Text3)}) {
        // Hiding a widget that has the focus would hand the focus on to the grid,
        // which would open the editor again.
        if (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()))
            w->clearFocus();
        w->hide();
    }
}

void StepGridEditor::highlightRow(int row)
{
    row_ = row;
    col_ = 0;
    if (row < 1 || row >= table_.rows())
        return;
    Grid2->scrollTo(Grid2->model()->index(row - 1, 0));
    Grid2->clearSelection();
    Grid2->setRangeSelected(QTableWidgetSelectionRange(row - 1, 0, row - 1, std::min(1, table_.cols() - 1)), true);
}

void StepGridEditor::selectWholeText()
{
    const int n = int(Text3->text().size());
    Text3->setCursorPosition(n);
    Text3->cursorBackward(true, n);
}

void StepGridEditor::selectComboText()
{
    // The unit combo reached by Enter or Tab holds its unit selected, so that
    // a typed letter replaces the unit instead of being appended to it.
    if (Combo1->isVisible())
        Combo1->lineEdit()->selectAll();
}

void StepGridEditor::appendRow(AppendBy by)
{
    if (row_ != table_.rows() - 1 || table_.full())
        return;
    const int units = table_.layout().unitsColumn;
    // In High Speed the row gets the mode's unit, but never over one it holds.
    if (owner_.highSpeedTicked() && table_.cell(row_, units).isEmpty())
        table_.setCell(row_, units, CellRules::micro());
    table_.appendRow();
    if (by == AppendBy::Typing)
        table_.renumber();
    else
        table_.setCell(table_.rows() - 1, 0, QString::number(table_.rows() - 1));
    syncView();
}

bool StepGridEditor::moveOn(GridMoves::Key key)
{
    const GridMoves::Move m = GridMoves::next(row_, col_, {table_.rows(), table_.cols()}, key);
    if (!m.moves)
        return false;
    if (m.appends)
        appendRow(AppendBy::Key);
    setCurrent(m.row, m.col);
    open();
    return true;
}

bool StepGridEditor::textKeyDown(QKeyEvent *e)
{
    const int key = e->key();
    const QString text = Text3->text();
    if (isEnter(key)) {
        enterArmed_ = true;
        return false;
    }
    if (key == Qt::Key_Left) {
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
    if (!backspace && (t.isEmpty() || !t.front().isPrint()))
        return false;
    if (owner_.filtersKeys() && !backspace) {
        const QChar c = t.front();
        const bool digit = c >= u'0' && c <= u'9';
        bool allowed = digit || c == u'-' || c == u',' || c == u'+' || c == u'.';
        if (c == u'.' && col_ == 3)
            allowed = false;
        if (!allowed)
            return true; // dropped: reaches neither the text nor the append
    }
    appendRow(AppendBy::Typing);
    return false;
}

void StepGridEditor::textKeyUp(int key, Qt::KeyboardModifiers)
{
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
        if (row_ < table_.rows() - 1)
            ++row_;
        open();
    } else if (key == Qt::Key_Up) {
        if (row_ > 1)
            --row_;
        open();
    } else if (key == Qt::Key_Left) {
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

void StepGridEditor::gridKeyUp(int key)
{
    if (owner_.rowsLocked())
        return;
    if (key == Qt::Key_Delete)
        deleteRow();
    else if (key == Qt::Key_Insert)
        insertRow();
}

void StepGridEditor::deleteRow()
{
    if (row_ < 1 || row_ >= table_.rows())
        return;
    if (table_.rows() == 2) {
        for (int c = 1; c < table_.cols(); ++c)
            setCell(row_, c, QString());
        return;
    }
    const int removed = row_;
    table_.removeRow(removed);
    table_.renumber();
    syncView();
    Grid2->clearSelection();
    if (removed < table_.rows()) {
        row_ = removed;
        Grid2->setFocus(Qt::OtherFocusReason);
        Grid2->setRangeSelected(QTableWidgetSelectionRange(row_ - 1, 0, row_ - 1, table_.cols() - 1), true);
    } else {
        row_ = table_.rows() - 1;
    }
}

void StepGridEditor::insertRow()
{
    if (table_.full() || row_ < 1 || row_ >= table_.rows())
        return;
    const int units = table_.layout().unitsColumn;
    if (owner_.highSpeedTicked() && table_.cell(row_, units).isEmpty())
        table_.setCell(row_, units, CellRules::micro());
    table_.insertRow(row_);
    table_.renumber();
    syncView();
    Grid2->clearSelection();
    Grid2->setRangeSelected(QTableWidgetSelectionRange(row_ - 1, 0, row_ - 1, table_.cols() - 1), true);
    Grid2->setFocus(Qt::OtherFocusReason);
}

void StepGridEditor::refillUnits()
{
    const QSignalBlocker block(Combo1);
    // Emptying the list empties the combo's text too: the cell's unit is kept.
    const QString keep = Combo1->currentText();
    Combo1->clear();
    Combo1->addItems(owner_.unitList());
    Combo1->setEditText(keep);
}

void StepGridEditor::comboTextChanged(const QString &text)
{
    // The combo also changes its own text as it loses the focus or its list;
    // only the open unit editor hands text to the cell.
    if (!Combo1->isVisible() || col_ != table_.layout().unitsColumn)
        return;
    const QString t = CellRules::unitLetterRule(text);
    if (t != text) {
        const QSignalBlocker block(Combo1);
        Combo1->setEditText(t);
    }
    setEditorText(t);
}

void StepGridEditor::mousePressed(const QPoint &pos)
{
    const QModelIndex index = Grid2->indexAt(pos);
    if (!index.isValid())
        return;
    row_ = index.row() + 1;
    col_ = std::max(1, index.column());
    const int xTwips = Grid2->viewport()->mapTo(Grid2, pos).x() * 15;
    rowSelectClick_ = xTwips < owner_.rowSelectLimitTwips() && col_ == 1;
    open();
}

bool StepGridEditor::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == Grid2->viewport()) {
        if (type == QEvent::MouseButtonPress) {
            mousePressed(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        }
        if (type == QEvent::MouseButtonDblClick) {
            const QModelIndex index = Grid2->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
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
        if (type == QEvent::FocusIn && !opening_ && !rowSelectClick_) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                open();
        } else if (type == QEvent::FocusOut && !opening_) {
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
        if (type == QEvent::FocusOut && !opening_)
            Text3->hide();
        if (type == QEvent::FocusOut && opening_ && Combo1->isVisible())
            Text3->hide();
        return false;
    }
    if (watched == Combo1 || watched == Combo1->lineEdit()) {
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

void StepGridEditor::leaveGrid(bool forward)
{
    // The next control in the window's Tab order past the grid and its two
    // editors (they follow the grid in that order), or the one before it.
    auto inGrid = [this](QWidget *w) {
        return w == Grid2 || Grid2->isAncestorOf(w) || w == Text3 || w == Combo1 || Combo1->isAncestorOf(w);
    };
    QWidget *w = Grid2;
    do {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!inGrid(w) && w->isVisibleTo(window_) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy() && window_->isAncestorOf(w)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    } while (w != Grid2);
}
