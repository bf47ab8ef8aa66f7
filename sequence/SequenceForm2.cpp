/*
 * Drives the sequence of one module in a chain with text commands, each sent as ":" plus the
 * two-digit chain address plus the command. exchange is the single path to the module. It picks a
 * link for the host's transport, and in demo mode it counts every command as answered and
 * acknowledged with an empty reply. A load asks for the step count, direction and cycles, then
 * selects each step and reads its state, dwell time and units. An upload builds the whole command
 * list first, and sendAll sends it until the first reply that is no acknowledgement. readForm2 has
 * to run before any exchange, because chainAddress_ starts as "00".
 */
#include "sequence/SequenceForm2.h"

#include "model/CommandLanguage.h"
#include "devicelink/ScpiLink.h"
#include "devicelink/USB_Control.h"
#include "host/Links.h"
#include "host/MainWindowView.h"
#include "host/WindowHost.h"
#include "platform/Numbers.h"
#include "sequence/SequenceFile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

SequenceForm2::SequenceForm2(WindowHost &host, QWidget *parent) : SequenceWindow(host, Window::Chain, parent)
{
    setObjectName(QStringLiteral("SequenceForm2"));
    beginLoad();
    MainWindowView *form2 = host_.mainWindow();
    // The address and serial number must be set before the connect and before the first command
    // carries the prefix.
    readForm2();
    // A demo sends nothing, the connect's reads included.
    if (!Links::sendsNothing(host_.state()))
        USB_Seq().Connect(SN->text());
    InitGrid();
    // These defaults stand unless the module reports steps; the load returns early on a count of 0
    // or an empty reply.
    setTicked(Check1, true);
    setTicked(Check3, true);
    setCycles(QStringLiteral("1"));
    LoadSequenceFromDevice();
    // The connect has used the master's serial; the label now shows the selected module's.
    if (form2)
        SN->setText(form2->selectedSerialNumber());
}

SequenceForm2::~SequenceForm2() = default;

void SequenceForm2::readForm2()
{
    const MainWindowView *form2 = host_.mainWindow();
    ModelName->setText(form2 ? form2->selectedModelName() : QString());
    if (form2)
        SN->setText(form2->masterSerialNumber());
    // The chain address goes into every command: only a whole number is
    // taken. Without a selected module (no main window, or its address label
    // holding no address 0..98, as its design text "99") the window
    // addresses the master.
    const QString address = form2 ? form2->selectedAddressText() : QString();
    // Only a whole number 0..98 is taken; "7" gives 7, while "99" or "x1" gives nothing and the
    // address 00.
    const auto n = Numbers::strictDecimal(address.trimmed(), 0, 98);
    const bool selected = form2 && n;
    // Zero-padded to two digits, so 7 becomes "07".
    chainAddress_ = QStringLiteral("%1").arg(selected ? int(*n) : 0, 2, 10, QLatin1Char('0'));
}

USB_Control &SequenceForm2::USB_Seq()
{
    // Made on first use; every call is behind the demo check, so a demo never makes it.
    if (!usbSeq_)
        usbSeq_ = std::make_unique<USB_Control>();
    return *usbSeq_;
}

QString SequenceForm2::ReturnNumber(const QString &sString)
{
    QString digits;
    // Keeps only ASCII digits, in order: "A1B2" gives "12".
    for (QChar ch : sString)
        if (ch >= u'0' && ch <= u'9')
            digits += ch;
    return digits;
}

SequenceModels::Layout SequenceForm2::makeLayout() const { return SequenceModels::layoutFor(ModelName->text()); }

QString SequenceForm2::rulesModel() const { return ModelName->text(); }

int16_t SequenceForm2::Send_SCPI_To_Add(const QString &SndSTR, QString &recSTR)
{
    const Exchange e = exchange(SndSTR);
    recSTR = e.value;
    // 1 means answered, even when the reply is no acknowledgement.
    return e.answered ? 1 : 0;
}

SequenceForm2::Exchange SequenceForm2::exchange(const QString &command)
{
    ScpiLink *link = Links::sendsNothing(host_.state()) ? nullptr : Links::byTransport(host_, USB_Seq());
    if (!link)
        return {true, true, QString()}; // a demo sends nothing
    // Address "07" with ":SEQ:STEPS?" sends ":07:SEQ:STEPS?".
    const ScpiAnswer a = link->ask(QStringLiteral(":") + chainAddress_ + command);
    // A failed exchange gives an empty reply, never the previous one.
    return {a.answered, a.answered && CommandLanguage::isAcknowledged(a.reply), a.answered ? a.reply.mid(4) : QString()};
}

void SequenceForm2::LoadSequenceFromDevice()
{
    const QString s = exchange(QStringLiteral(":SEQ:STEPS?")).value;
    // No steps or no answer leaves the table as InitGrid made it, with the constructor's defaults.
    if (s == QLatin1String("0") || s.isEmpty())
        return;
    // A count that is no number reads 0; at most the 100 steps the table holds.
    const int n = int(std::clamp<double>(double(Numbers::roundHalfEven(Numbers::leadingNumber(s), -1000000000, 1000000000).value_or(0)), 0.0, double(StepTable::kMaxSteps)));
    if (n == 0)
        return;
    const QString d = exchange(QStringLiteral(":SEQ:DIRECTION?")).value;
    const QString c = exchange(QStringLiteral(":SEQ:CYCLES?")).value;
    const SequenceModels::Layout &l = table_.layout();
    // A header plus n step rows; the blank row is appended after the loop.
    table_.setRows(n + 1);
    showTable();
    for (int i = 0; i < n; ++i) {
        const int row = i + 1;
        // This selects step i, counted from 0, so the next three queries answer for it; its reply
        // is not used.
        exchange(QStringLiteral(":SEQ:STEP:%1").arg(i));
        // The state reply holds one value per port, split on ':', so "1:3" fills the first two
        // port columns with 1 and 3.
        const QStringList parts = exchange(QStringLiteral(":SEQ:STATE?")).value.split(u':');
        const QString t = exchange(QStringLiteral(":SEQ:DWELLTIME?")).value;
        const QString u = exchange(QStringLiteral(":SEQ:DWELLUNITS?")).value;
        // One part per port column; parts beyond them are not placed.
        for (int k = 0; k < parts.size() && k < l.portColumns; ++k) {
            editor().setCell(row, 0, QString::number(row));
            editor().setCurrent(row, k + 1);
            editor().setEditorText(parts[k]);
        }
        editor().setCell(row, l.dwellColumn, t);
        // The letters M, S and U become the table's unit texts; any other reply goes in as it is.
        QString units = u;
        if (u == QLatin1String("M"))
            units = QStringLiteral("ms");
        else if (u == QLatin1String("S"))
            units = QStringLiteral("s");
        else if (u == QLatin1String("U"))
            units = CellRules::micro();
        editor().setCell(row, l.unitsColumn, units);
    }
    // A direction outside 0..2 leaves the boxes as the constructor set them.
    if (d == QLatin1String("0"))
        setTicked(Check3, true);
    else if (d == QLatin1String("1"))
        setTicked(Check4, true);
    else if (d == QLatin1String("2"))
        setTicked(Check5, true);
    // Zero cycles means continuous; any other reply goes into the cycles box as is, through
    // setCycles, so a long one is not cut.
    if (c == QLatin1String("0")) {
        setTicked(Check1, true);
    } else {
        setTicked(Check1, false);
        setCycles(c);
    }
    table_.appendRow(); // none after 100 steps
    editor().setCurrent(1, 1);
    showTable();
}

std::optional<QString> SequenceForm2::sendAll(const QStringList &commands, const char *what)
{
    for (const QString &c : commands)
        if (!exchange(c).acknowledged)
            return QStringLiteral("Sequence %1 failed: :%2%3").arg(QLatin1String(what), chainAddress_, c);
    return std::nullopt;
}

std::optional<QString> SequenceForm2::SendSequenceToDevice()
{
    editor().hideEditors();
    // Only a trailing row whose first port cell is empty is dropped, and only while at least one
    // step stays; 4 rows (header, two steps, blank) become 3.
    if (table_.rows() > 2 && table_.cell(table_.rows() - 1, 1).isEmpty()) {
        table_.setRows(table_.rows() - 1);
        showTable();
    }
    const SequenceModels::Layout &l = table_.layout();
    const int steps = table_.rows() - 1;
    QStringList commands;
    // Continuous sends 0 cycles; otherwise the box's count goes, or 1 when it is no number in
    // range.
    commands << QStringLiteral(":SEQ:CYCLES:") +
                    (ticked(Check1) ? QStringLiteral("0") : QString::number(SequenceCheck::cycles(Text1->text()).value_or(1)));
    commands << QStringLiteral(":SEQ:DIRECTION:%1").arg(SequenceCheck::direction(ticked(Check4), ticked(Check5)));
    commands << QStringLiteral(":SEQ:STEPS:%1").arg(steps);
    for (int j = 0; j < steps; ++j) {
        const int r = j + 1;
        QStringList ports;
        // Each port cell is cut to its digits and the parts are joined by ':', so "A1" and "2"
        // give "1:2"; an empty cell leaves an empty part.
        for (int c = 1; c <= l.portColumns; ++c)
            ports << ReturnNumber(table_.cell(r, c));
        // Per step the order is select, units, time, state; the dwell text is sent as typed.
        commands << QStringLiteral(":SEQ:STEP:%1").arg(j)
                 << QStringLiteral(":SEQ:DWELLUNITS:") + SequenceCheck::unitLetter(table_.cell(r, l.unitsColumn))
                 << QStringLiteral(":SEQ:DWELLTIME:") + table_.cell(r, l.dwellColumn)
                 << QStringLiteral(":SEQ:STATE:") + ports.join(u':');
    }
    return sendAll(commands, "upload");
}

std::optional<QString> SequenceForm2::startInDevice() { return sendAll({QStringLiteral(":SEQ:MODE:ON")}, "start"); }

// Stopping ignores the reply.
void SequenceForm2::stopInDevice() { exchange(QStringLiteral(":SEQ:MODE:OFF")); }

void SequenceForm2::switchRow(int row)
{
    const QString model = rulesModel();
    for (int c = 1; c <= table_.layout().portColumns; ++c) {
        const QString cell = table_.cell(row, c);
        // Each cell gives a command to send, a rejection, or a kind that sends nothing.
        const auto cmd = SequenceModels::runCommand(model, cell);
        if (cmd.kind == SequenceModels::CellCommand::Kind::Reject) {
            // The row is highlighted after its switch; the box that refuses
            // one of its cells shows with it highlighted already.
            highlight(row);
            message(QStringLiteral("Wrong Input: ") + cell, Dialogs::Icon::None);
            actAsStop();
            return; // the row's other cells are skipped; its wait still begins
        }
        if (cmd.kind == SequenceModels::CellCommand::Kind::Send)
            Send_SCPI_To_Add(cmd.command, switchReply_);
    }
}

void SequenceForm2::playRow(int row)
{
    const QString model = rulesModel();
    for (int c = 1; c <= table_.layout().portColumns; ++c) {
        const auto cmd = SequenceModels::playCommand(model, table_.cell(row, c));
        if (cmd.kind == SequenceModels::CellCommand::Kind::Send)
            Send_SCPI_To_Add(cmd.command, switchReply_);
    }
    // A message box follows every played row, after all its cells were sent.
    message(QStringLiteral("Step #%1 Completed!").arg(row), Dialogs::Icon::None);
}

QString SequenceForm2::fileTitle() const { return SequenceFile::baseTitle() + ModelName->text(); }

std::optional<QStringList> SequenceForm2::headersAfterRecall() const { return SequenceModels::recallHeaders(ModelName->text()); }

void SequenceForm2::highSpeedChanged()
{
    // Signals stay blocked while the list is rebuilt, and the edit text is put back, so the typed
    // unit survives.
    const QSignalBlocker block(Combo1);
    const QString keep = Combo1->currentText();
    Combo1->clear();
    Combo1->addItems({CellRules::micro(), QStringLiteral("ms"), QStringLiteral("s")});
    Combo1->setEditText(keep);
}

void SequenceForm2::pcControlChanged()
{
    // Micro is no choice under PC Control, so every unit cell holding it becomes ms before the
    // list drops it.
    for (int r = 1; r < table_.rows(); ++r)
        if (table_.cell(r, table_.layout().unitsColumn) == CellRules::micro())
            editor().setCell(r, table_.layout().unitsColumn, QStringLiteral("ms"));
    const QSignalBlocker block(Combo1);
    const QString keep = Combo1->currentText();
    Combo1->clear();
    Combo1->addItems({QStringLiteral("ms"), QStringLiteral("s")});
    Combo1->setEditText(keep);
}

QStringList SequenceForm2::unitList() const
{
    if (ticked(Check2))
        return {QStringLiteral("ms"), QStringLiteral("s")};
    return {CellRules::micro(), QStringLiteral("ms"), QStringLiteral("s")};
}

// The row selection limit depends on the module's model.
int SequenceForm2::rowSelectLimitTwips() const { return SequenceModels::rowSelectLimit(rulesModel()); }
