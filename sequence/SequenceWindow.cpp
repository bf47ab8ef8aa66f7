/*
 * The window that all sequence forms share: it builds the controls, owns the step table and its
 * grid editor, and leaves every device operation to the virtual methods that SequenceForm1 and
 * SequenceForm2 override. Run checks the table and boxes, then either uploads and starts the
 * sequence in the device (High Speed) or plays it step by step from the PC through PcRun (PC
 * Control). A PC run lets events through while it runs, so running_ and closePending_ keep Run,
 * New, Recall and close from acting while it is still on the stack. Save and Recall go through
 * SequenceFile, and a recall is decoded whole before any control changes.
 */
#include "sequence/SequenceWindow.h"

#include "host/Links.h"
#include "host/WindowHost.h"
#include "platform/gui/Controls.h"
#include "platform/gui/WindowPlacement.h"
#include "sequence/BrowseForm.h"
#include "sequence/SequenceFile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
QCheckBox *box(QWidget *parent, const char *name, const char *caption, int x, int y, int w)
{
    // The box height is fixed at 300 twips.
    return placed(new QCheckBox(QString::fromLatin1(caption), parent), name, x, y, w, 300);
}
} // namespace

SequenceWindow::SequenceWindow(WindowHost &host, Window kind, QWidget *parent)
    : QWidget(parent), host_(host), kind_(kind)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowSystemMenuHint);
    buildControls();
    // The editor is made after buildControls because it takes the grid and both in-place editors.
    editor_ = new StepGridEditor(this, *this, table_, Grid2, Text3, Combo1);
}

SequenceWindow::~SequenceWindow()
{
    // The editor asks the window's own parts, which are gone by now: it goes
    // first, before the controls' focus changes reach it.
    delete editor_;
    editor_ = nullptr;
}

void SequenceWindow::buildControls()
{
    setWindowTitle(QStringLiteral("User Sequence"));
    // Sizes and positions are in twips and tw converts them to pixels.
    setFixedSize(tw(9900), tw(8460));
    Label1 = plainLabel(this, "Label1", QStringLiteral("Sequence Mode"), 240, 120, 3000, 375);
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    Label1->setFont(big);
    plainLabel(this, "Label2", QStringLiteral("Model Name:"), 240, 600, 1300, 285);
    ModelName = plainLabel(this, "ModelName", QString(), 1560, 600, 3200, 285);
    plainLabel(this, "Label5", QStringLiteral("Serial Number:"), 4920, 600, 1500, 285);
    SN = plainLabel(this, "SN", QStringLiteral("Not Exist"), 6480, 600, 3135, 285);

    // The steps and their in-place editors go by the window's heading.
    Grid2 = captioned(placed(new QTableWidget(this), "Grid2", 240, 1000, StepGridEditor::kGridWidthTwips, 100), Label1);
    // The grid shows kVisibleSteps step rows plus the header row, within its frame.
    Grid2->setFixedHeight(tw(StepTable::kRowHeightTwips) * (StepGridEditor::kVisibleSteps + 1) + 2 * Grid2->frameWidth());
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    captioned(Text3, Label1->text());
    captioned(Combo1, Label1->text());

    // The grid's pixel height times 15 is taken as twips; a height of 200 puts the buttons at 1000
    // + 3000 + 120 = 4120.
    const int buttonsY = 1000 + 15 * Grid2->height() + 120;
    Command1 = placed(new QPushButton(QStringLiteral("Run"), this), "Command1", 240, buttonsY, 1215, 450);
    Command2 = placed(new QPushButton(QStringLiteral("Stop"), this), "Command2", 1560, buttonsY, 1215, 450);
    Command12 = placed(new QPushButton(QStringLiteral("New"), this), "Command12", 6840, buttonsY, 855, 450);
    Command12->setToolTip(QStringLiteral("New"));
    Command44[0] = placed(new QPushButton(QStringLiteral("Save"), this), "Command44_0", 7800, buttonsY, 855, 450);
    Command44[0]->setToolTip(QStringLiteral("Save"));
    Command44[1] = placed(new QPushButton(QStringLiteral("Recall"), this), "Command44_1", 8760, buttonsY, 855, 450);
    Command44[1]->setToolTip(QStringLiteral("Recall"));

    const int framesY = buttonsY + 600;
    Frame1 = placed(new QGroupBox(QStringLiteral("Control Mode:"), this), "Frame1", 240, framesY, 2895, 1215);
    Check6 = box(Frame1, "Check6", "High Speed", 120, 360, 2500);
    Check2 = box(Frame1, "Check2", "PC Control", 120, 720, 2500);
    // This tick comes before the handlers are connected, so PC Control starts unticked and no
    // handler runs.
    Check6->setChecked(true);
    Frame2 = placed(new QGroupBox(QStringLiteral("Direction:"), this), "Frame2", 3255, framesY, 2655, 1215);
    Check3 = box(Frame2, "Check3", "Forward ", 120, 300, 2400);
    Check4 = box(Frame2, "Check4", "Reverse", 120, 580, 2400);
    Check5 = box(Frame2, "Check5", "Bi Directional", 120, 860, 2400);
    Frame3 = placed(new QGroupBox(QStringLiteral("Cycles:"), this), "Frame3", 6030, framesY, 3585, 1215);
    Check1 = box(Frame3, "Check1", "Run Continuously", 120, 280, 3300);
    QLabel *cyclesCaption = plainLabel(Frame3, "Label6", QStringLiteral("No. of Cycles:"), 120, 620, 1200, 285);
    Text1 = captioned(placed(new QLineEdit(Frame3), "Text1", 1380, 590, 640, 315), cyclesCaption);
    Text1->setMaxLength(kCyclesTyped);
    Text1->setAlignment(Qt::AlignCenter);
    plainLabel(Frame3, "Label7", QStringLiteral("( max: 65535 )"), 2080, 620, 1450, 285);
    Label3 = plainLabel(Frame3, "Label3", QStringLiteral("Current:"), 120, 900, 1300, 285);
    Label4 = plainLabel(Frame3, "Label4", QStringLiteral("0"), 1380, 900, 900, 285);
    auto *note = plainLabel(this, "Label8",
                            QStringLiteral("Note: High speed mode enables minimum dwell times in the order of micro seconds "
                                           "but the GUI is unable to display the current switch state. Choose PC Control "
                                           "mode to view the switch state during a sequence."),
                            240, framesY + 1300, 9375, 600);
    note->setWordWrap(true);

    connect(Command1, &QPushButton::clicked, this, &SequenceWindow::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SequenceWindow::Command2_Click);
    connect(Command12, &QPushButton::clicked, this, &SequenceWindow::Command12_Click);
    connect(Command44[0], &QPushButton::clicked, this, [this] { Command44_Click(0); });
    connect(Command44[1], &QPushButton::clicked, this, [this] { Command44_Click(1); });
    // The rules follow the box's state, whether a click or code changed it.
    connect(Check1, &QCheckBox::stateChanged, this, [this] { Text1->setEnabled(!ticked(Check1)); });
    // The limit follows the text down, never below the typing limit: typing
    // cannot lengthen a longer count that setCycles put there.
    connect(Text1, &QLineEdit::textChanged, this,
            [this](const QString &t) { Text1->setMaxLength(std::max(kCyclesTyped, int(t.size()))); });
    // Ticking one direction box clears the other two; unticking can leave none ticked.
    for (QCheckBox *b : {Check3, Check4, Check5})
        connect(b, &QCheckBox::stateChanged, this, [this, b] { directionTicked(b); });
    // Each of the two mode boxes sets the other to its opposite, and the other's handler runs
    // first; that second set finds its box already in the wanted state, so the pair settles.
    connect(Check2, &QCheckBox::stateChanged, this, [this] {
        setTicked(Check6, !ticked(Check2));
        pcControlChanged();
    });
    connect(Check6, &QCheckBox::stateChanged, this, [this] {
        setTicked(Check2, !ticked(Check6));
        highSpeedChanged();
    });
}

void SequenceWindow::showUnit(const QString &modelName, const QString &serialNumber)
{
    ModelName->setText(modelName);
    SN->setText(serialNumber);
}

void SequenceWindow::allowPcControlOnly()
{
    Check6->setEnabled(false);
    Check2->setEnabled(false);
    Check2->setChecked(true);
}

void SequenceWindow::beginLoad()
{
    // In demo mode the title is marked.
    if (Links::inDemo(host_.state(), Links::Demo::SwitchWindow))
        setWindowTitle(windowTitle() + QStringLiteral("     (Demo Mode)"));
    WindowPlacement::place(this);
}

void SequenceWindow::setCycles(const QString &text)
{
    // The limit is raised before the text goes in, since a line edit cuts a text longer than its
    // limit.
    Text1->setMaxLength(std::max(kCyclesTyped, int(text.size())));
    Text1->setText(text);
}

// A partly checked box counts as not ticked.
bool SequenceWindow::ticked(QCheckBox *b) const { return b->checkState() == Qt::Checked; }

void SequenceWindow::setTicked(QCheckBox *b, bool on) { b->setCheckState(on ? Qt::Checked : Qt::Unchecked); }

void SequenceWindow::directionTicked(QCheckBox *b)
{
    if (!ticked(b))
        return;
    for (QCheckBox *other : {Check3, Check4, Check5})
        if (other != b)
            setTicked(other, false);
}

void SequenceWindow::InitGrid()
{
    // The derived constructor calls this, so makeLayout reaches the derived override.
    table_.reset(makeLayout());
    editor_->setCurrent(1, 1);
    editor_->syncView();
}

void SequenceWindow::showTable() { editor_->syncView(); }

void SequenceWindow::EnableControls(bool enabled)
{
    // Stop is not in this list, so it stays usable while a run has the others disabled.
    for (QWidget *w : std::initializer_list<QWidget *>{Command1, Frame1, Frame2, Frame3, Command44[0], Command44[1], Command12})
        w->setEnabled(enabled);
}

SequenceCheck::Boxes SequenceWindow::boxes() const
{
    return {Text1->text(), ticked(Check1), ticked(Check6), ticked(Check2)};
}

void SequenceWindow::message(const QString &text, Dialogs::Icon icon) { host_.dialogs().message(text, Dialogs::Buttons::Ok, icon); }

CellRules::Context SequenceWindow::ruleContext() const
{
    CellRules::Context c;
    c.window = kind_;
    c.modelName = rulesModel();
    c.layout = table_.layout();
    c.highSpeed = ticked(Check6);
    c.pcControl = ticked(Check2);
    return c;
}

void SequenceWindow::showCycle(int32_t cycle) { Label4->setText(QString::number(cycle)); }

int64_t SequenceWindow::dwellMs(int row)
{
    const auto &l = table_.layout();
    return SequenceCheck::dwellMs(table_.cell(row, l.dwellColumn), table_.cell(row, l.unitsColumn));
}

void SequenceWindow::addBlankRow()
{
    // A table of 100 steps has no room for it.
    if (table_.appendRow())
        table_.setCell(table_.rows() - 1, 0, QString::number(table_.rows() - 1));
    editor_->syncView();
}

void SequenceWindow::Command1_Click()
{
    if (running_)
        return; // a Run queued behind Stop while the run is still on the stack
    const SequenceCheck::Boxes b = boxes();
    // The grid is redrawn even when the check refuses the run.
    const auto refused = SequenceCheck::validate(kind_, table_, b);
    editor_->syncView();
    if (refused) {
        message(*refused, Dialogs::Icon::Information);
        return;
    }
    // With neither mode ticked nothing runs, but the blank row is still added.
    const bool runs = ticked(Check6) || ticked(Check2);
    if (runs) {
        if (const auto bad = SequenceCheck::checkValues(kind_, rulesModel(), table_)) {
            message(*bad, Dialogs::Icon::Information);
            return;
        }
    }
    running_ = true;
    // Upload first and start only if it succeeded; the first failure is shown. Only a continuous
    // device run keeps the controls disabled until Stop.
    if (ticked(Check6)) {
        Label3->hide();
        Label4->hide();
        std::optional<QString> failed = SendSequenceToDevice();
        if (!failed)
            failed = startInDevice();
        if (failed)
            message(*failed, Dialogs::Icon::Exclamation);
        else if (ticked(Check1))
            EnableControls(false);
    } else if (ticked(Check2)) {
        Label3->show();
        Label4->show();
        // Returns when the PC run ends or is stopped.
        RunSequenceFromPC();
        EnableControls(true);
    }
    // Cleared before afterRun, so the deferred close passes the running_ test in closeEvent.
    running_ = false;
    // The upload or run dropped the trailing blank row; this puts one back for typing.
    addBlankRow();
    afterRun();
}

void SequenceWindow::afterRun()
{
    if (!closePending_)
        return;
    closePending_ = false;
    close();
}

void SequenceWindow::RunSequenceFromPC()
{
    editor_->hideEditors();
    if (SequenceCheck::dropBlankLastRow(kind_, table_))
        editor_->syncView();
    PcRun::Settings s;
    s.continuous = ticked(Check1);
    // Continuous runs get 0 cycles; otherwise the count, or 1 when it is no number in range.
    s.cycles = s.continuous ? 0 : SequenceCheck::cycles(Text1->text()).value_or(1);
    s.direction = SequenceCheck::direction(ticked(Check4), ticked(Check5));
    s.steps = table_.rows() - 1;
    // Cleared before each run; Stop sets it while the run is going.
    StopFlag = false;
    EnableControls(false);
    PcRun run(*this, StopFlag);
    run.run(s);
}

void SequenceWindow::Command2_Click()
{
    // High Speed stops the device; under PC Control the run sees the flag and ends.
    if (ticked(Check6))
        stopInDevice();
    else
        StopFlag = true;
    EnableControls(true);
}

void SequenceWindow::Command12_Click()
{
    // New is ignored while a run is on the stack.
    if (running_)
        return;
    InitGrid();
}

void SequenceWindow::closeEvent(QCloseEvent *event)
{
    // A disabled Run button means a run is going, either a PC run or a continuous device run.
    if (!Command1->isEnabled()) {
        // The refusal holds nothing: a PC-timed run, whose pump this close
        // may come from, keeps its deadlines while the box is up, and
        // answering it leaves the window open and the run going.
        event->ignore();
        host_.dialogs().notify(QStringLiteral("Please stop sequence before exit"), Dialogs::Icon::Information);
        return;
    }
    if (running_) {
        // Stop has enabled the controls but the run is still on the stack: the
        // window closes once it has returned.
        event->ignore();
        closePending_ = true;
        return;
    }
    // Each form decides what an idle close does to the device.
    closingWhileIdle();
    event->accept();
}

void SequenceWindow::Command44_Click(int index)
{
    // Save works during a run but Recall does not; running_ is checked again after the dialog
    // returns.
    if (index == 1 && running_)
        return;
    editor_->hideEditors();
    const bool save = index == 0;
    const QString path =
        BrowseForm::choose(host_, save ? QStringLiteral("Save Sequence File") : QStringLiteral("Recall Sequence File"),
                           save ? BrowseForm::Purpose::Save : BrowseForm::Purpose::Recall);
    if (path.isEmpty())
        return;
    if (save)
        saveFile(path);
    else if (!running_)
        recallFile(path);
    Command1->setFocus();
}

void SequenceWindow::saveFile(const QString &path)
{
    SequenceFile::Content c;
    c.title = fileTitle();
    c.rows = table_.rows();
    c.cols = table_.cols();
    for (int r = 0; r < table_.rows(); ++r)
        c.cells.push_back(table_.row(r));
    c.cycles = Text1->text();
    // Checked is stored as 1, partly checked as 2, otherwise 0.
    auto value = [](QCheckBox *b) { return int16_t(b->checkState() == Qt::Checked ? 1 : b->checkState() == Qt::PartiallyChecked ? 2 : 0); };
    c.continuous = value(Check1);
    c.forward = value(Check3);
    c.reverse = value(Check4);
    c.biDirectional = value(Check5);
    c.highSpeed = value(Check6);
    c.pcControl = value(Check2);
    QString unencodable;
    // When encoding fails, unencodable holds the text that could not be stored.
    const auto bytes = SequenceFile::encode(c, &unencodable);
    if (!bytes) {
        message(QStringLiteral("The sequence holds a text that a sequence file cannot store: ") + unencodable,
                Dialogs::Icon::None);
        return;
    }
    QString error;
    if (!SequenceFile::writeFile(path, *bytes, &error))
        message(error, Dialogs::Icon::None);
}

void SequenceWindow::recallFile(const QString &path)
{
    QString error;
    // A missing file reads nothing and ends in the illegal-file message below.
    const bool exists = QFileInfo(path).isFile();
    const auto bytes = exists ? SequenceFile::readFile(path, &error) : std::nullopt;
    // A failed read that gives no error text also ends in the illegal-file message.
    if (exists && !bytes && !error.isEmpty()) {
        message(error, Dialogs::Icon::None);
        return;
    }
    // Read and checked whole before anything of the window changes.
    const auto c = bytes ? SequenceFile::decode(*bytes, fileTitle(), table_.cols(), StepTable::kMaxRows) : std::nullopt;
    if (!c) {
        message(illegalFileText(), Dialogs::Icon::Critical);
        return;
    }
    // The whole table is replaced, header row 0 included.
    table_.setRows(int(c->cells.size()));
    for (int r = 0; r < int(c->cells.size()); ++r)
        table_.setRow(r, c->cells[size_t(r)]);
    editor_->setCurrent(1, 1);
    editor_->syncView();
    setCycles(c->cycles);
    auto set = [](QCheckBox *b, int16_t v) { b->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked); };
    set(Check1, c->continuous);
    set(Check3, c->forward);
    set(Check4, c->reverse);
    set(Check5, c->biDirectional);
    // A mode forced by the opener (both boxes disabled) is not undone by a file.
    if (c->version > 1 && Check6->isEnabled() && Check2->isEnabled()) {
        set(Check6, *c->highSpeed);
        set(Check2, *c->pcControl);
    }
    // A form that gives headers replaces the recalled header row with them.
    if (const auto headers = headersAfterRecall())
        table_.setRow(0, *headers);
    editor_->syncView();
}
