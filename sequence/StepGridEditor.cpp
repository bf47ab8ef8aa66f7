// The step table editor: the grid shown from the table, the cell editor and
// the unit combo laid over the current cell, the cell rules' outcome written
// into the table and the grid, and the rows appended, inserted and deleted
// (its input is in StepGridEditorInput.cpp).
#include "sequence/StepGridEditor.h"

#include "platform/EventPump.h"
#include "platform/Numbers.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Twips.h"
#include "platform/gui/SharedPalette.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>

StepGridEditor::StepGridEditor(QWidget *window, Owner &owner, StepTable &table, QTableWidget *grid, QLineEdit *text3,
                               QComboBox *combo1)
    : QObject(window), window_(window), owner_(owner), table_(table), Grid2(grid), Text3(text3), Combo1(combo1),
      unitsCaption_(plainLabel(combo1->parentWidget(), "", QString(), 0, 0, 0, 0))
{
    unitsCaption_->hide();
    unitsCaption_->setBuddy(Combo1);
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
        SharedPalette::setColour(w, QPalette::Base, bgr(0x00FFFFC0));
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

bool StepGridEditor::keepInView(Pumps pumps)
{
    QScrollBar *bar = Grid2->verticalScrollBar();
    const int top = topRow();
    if (row_ > top + kVisibleSteps - 1) {
        bar->setValue(top); // one row down: the new top row is top + 1
        if (pumps == Pumps::Yes) {
            const QPointer<StepGridEditor> alive(this);
            EventPump::pump(); // the grid repaints scrolled; the user's input waits
            if (!alive || !window_->isVisible())
                return false;
        }
    }
    if (row_ < topRow())
        bar->setValue(std::max(row_ - 1, 1) - 1); // row 1 comes into view under the header
    return true;
}

void StepGridEditor::placeEditor(QWidget *w)
{
    const QRect r = Grid2->visualRect(Grid2->model()->index(row_ - 1, col_));
    const QPoint at = Grid2->viewport()->mapTo(window_, r.topLeft());
    w->setGeometry(at.x() + 1, at.y() + 1, r.width() - 2, std::max(r.height() - 2, w->minimumSizeHint().height()));
    // A screen reader hears the editor by the cell it stands over: its
    // column's heading ("=>" unsaid) and its step.
    QString heading = table_.cell(0, col_);
    if (heading.endsWith(QStringLiteral("=>")))
        heading.chop(2);
    const QString name = heading.trimmed() + QStringLiteral(", step ") + table_.cell(row_, 0);
    w->setAccessibleName(name);
    if (w == Combo1) {
        unitsCaption_->setText(name);
        Combo1->lineEdit()->setAccessibleName(name);
    }
}

void StepGridEditor::open() { open(Pumps::Yes); }

void StepGridEditor::open(Pumps pumps)
{
    // What is pending runs first (repaints, timers); the user's input waits
    // until the editor is open, so no click or key runs inside the opening.
    // The window may close and go meanwhile.
    const QPointer<StepGridEditor> alive(this);
    if (pumps == Pumps::Yes)
        EventPump::pump();
    if (!alive || !window_->isVisible() || row_ < 1 || row_ >= table_.rows())
        return;
    col_ = std::clamp(col_, 1, table_.cols() - 1);
    opening_ = true;
    if (!keepInView(pumps)) {
        if (alive)
            opening_ = false;
        return;
    }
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
