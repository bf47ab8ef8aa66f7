/*
 * Connects the sequence window to a unit that is one SP4T switch, through the typed sequence
 * getters and setters of USB_Main. A load reads the cycles, continuous flag, direction and each
 * stored step into the table. An upload writes them back in that order and stops at the first
 * setter that fails. Start and stop switch the unit's sequence mode, and switchRow and playRow set
 * the COM port from a row's port cell. unit() gives nothing when the host sends nothing, and then
 * each device call is skipped and counts as done.
 */
#include "sequence/SequenceForm1.h"

#include "devicelink/USB_Control.h"
#include "host/Links.h"
#include "host/WindowHost.h"
#include "sequence/SequenceFile.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

SequenceForm1::SequenceForm1(WindowHost &host, QWidget *parent) : SequenceWindow(host, Window::Single, parent)
{
    setObjectName(QStringLiteral("SequenceForm1"));
    beginLoad();
    InitGrid();
    // beginLoad places the window and InitGrid lays the table out from makeLayout before the load
    // fills it.
    LoadSequenceFromDevice();
}

SequenceModels::Layout SequenceForm1::makeLayout() const { return SequenceModels::singleLayout(); }

USB_Control *SequenceForm1::unit() const
{
    if (Links::sendsNothing(host_.state()))
        return nullptr;
    return &host_.USB_Main();
}

void SequenceForm1::LoadSequenceFromDevice()
{
    USB_Control *u = unit();
    // Without a unit (or in demo mode) every read answers 0.
    setCycles(QString::number(u ? u->GetSequence_NoOfCycles() : 0));
    setTicked(Check1, u && u->GetSequence_ContinuousMode() == 1);
    // The demo values go in after the reads, so they win over the zeros read without a unit.
    if (Links::inDemo(host_.state(), Links::Demo::SwitchWindow)) {
        setTicked(Check1, true);
        setCycles(QStringLiteral("1"));
    }
    // Codes 0, 1 and 2 tick Forward, Reverse or Bi Directional, and the tick clears the other two;
    // any other code leaves the boxes as they are.
    switch (u ? u->GetSequence_Direction() : 0) {
    case 0: setTicked(Check3, true); break;
    case 1: setTicked(Check4, true); break;
    case 2: setTicked(Check5, true); break;
    default: break;
    }
    // Only the first 100 steps fit the table; a longer stored sequence leaves no blank row.
    const int n = std::clamp<int>(u ? u->GetSequence_NoOfSteps() : 0, 0, StepTable::kMaxSteps);
    // Row 0 is the header, rows 1..n hold the steps and one more row stays blank; for example n =
    // 3 gives rows 0..4, and row 4 is numbered "4".
    table_.setRows(n + 2);
    static const QString units[] = {CellRules::micro(), QStringLiteral("ms"), QStringLiteral("s")};
    for (int step = 0; step < n; ++step) {
        // The unit code indexes units[]: 1 gives "ms", 2 gives "s", and 0 or any code outside 0..2
        // gives micro.
        const int16_t code = u->GetSequence_DwellUnits(int16_t(step));
        table_.setRow(step + 1, {QString::number(step + 1), QString::number(u->GetSequence_SwitchTo(int16_t(step))),
                                 QString::number(u->GetSequence_Dwell(int16_t(step))),
                                 code >= 0 && code <= 2 ? units[code] : CellRules::micro()});
    }
    if (n + 1 < table_.rows())
        table_.setCell(n + 1, 0, QString::number(n + 1));
    showTable();
}

std::optional<QString> SequenceForm1::SendSequenceToDevice()
{
    editor().hideEditors();
    // steps below counts every row but the header, so a trailing blank row must go first; 5 rows
    // with a blank last one become 4 rows and 3 steps.
    if (SequenceCheck::dropBlankLastRow(kind_, table_))
        showTable();
    USB_Control *u = unit();
    // Without a unit the upload counts as done.
    if (!u)
        return std::nullopt;
    const auto failed = [](const QString &what) { return QStringLiteral("Sequence upload failed: ") + what; };
    // The count is sent in continuous mode too; one that is no number in range goes as 0.
    if (!u->SetSequence_NoOfCycles(SequenceCheck::cycles(Text1->text()).value_or(0)))
        return failed(QStringLiteral("SetSequence_NoOfCycles"));
    if (!u->SetSequence_ContinuousMode(ticked(Check1) ? 1 : 0))
        return failed(QStringLiteral("SetSequence_ContinuousMode"));
    // The direction is built from the Reverse and Bi Directional boxes only.
    if (!u->SetSequence_Direction(SequenceCheck::direction(ticked(Check4), ticked(Check5))))
        return failed(QStringLiteral("SetSequence_Direction"));
    const int steps = table_.rows() - 1;
    if (!u->SetSequence_NoOfSteps(int16_t(steps)))
        return failed(QStringLiteral("SetSequence_NoOfSteps"));
    for (int step = 0; step < steps; ++step) {
        const int r = step + 1;
        const auto port = SequenceCheck::singlePort(table_.cell(r, 1));
        // The dwell text is converted as milliseconds, and the cell's own unit code is sent beside
        // it.
        const auto dwell = SequenceCheck::dwellMs(table_.cell(r, 2), QStringLiteral("ms"));
        // A port cell that is no single port fails the step just like a refused setter; the
        // message numbers the step by its row, so step 0 is "#1".
        if (!port || !u->SetSequence_Step(int16_t(step), *port, int32_t(dwell), SequenceCheck::unitCode(table_.cell(r, 3))))
            return failed(QStringLiteral("SetSequence_Step of step #%1").arg(r));
    }
    return std::nullopt;
}

std::optional<QString> SequenceForm1::startInDevice()
{
    USB_Control *u = unit();
    // Without a unit the start counts as done.
    if (u && !u->SetSequence_ON())
        return QStringLiteral("Sequence start failed: SetSequence_ON");
    return std::nullopt;
}

void SequenceForm1::stopInDevice()
{
    if (USB_Control *u = unit())
        u->SetSequence_OFF();
}

// Closing an idle window also turns the unit's sequence off; SequenceForm2 does nothing here.
void SequenceForm1::closingWhileIdle() { stopInDevice(); }

void SequenceForm1::switchRow(int row)
{
    USB_Control *u = unit();
    const auto port = SequenceCheck::singlePort(table_.cell(row, 1));
    // No unit or an unreadable port cell sends nothing and shows no message.
    if (u && port)
        u->Set_SP4T_COM_To(*port); // a port outside 0..4 sends nothing
}

void SequenceForm1::playRow(int row)
{
    // Only step rows are played; the header row and rows past the table end are ignored.
    if (row < 1 || row >= table_.rows())
        return;
    const QString cell = table_.cell(row, 1);
    const auto port = SequenceCheck::singlePort(cell);
    if (!port) {
        message(QStringLiteral("Step #%1 has an illegal port").arg(row), Dialogs::Icon::Information);
        return;
    }
    USB_Control *u = unit();
    // Port 0 is legal and shows no message, but only ports 1..4 switch the unit here.
    if (u && *port >= 1 && *port <= 4)
        u->Set_SP4T_COM_To(*port);
}

QString SequenceForm1::fileTitle() const { return SequenceFile::baseTitle(); }

std::optional<QStringList> SequenceForm1::headersAfterRecall() const { return SequenceModels::singleLayout().headers; }

void SequenceForm1::highSpeedChanged()
{
    // Every filled row takes the unit of the new mode.
    const QString unitText = ticked(Check6) ? CellRules::micro() : QStringLiteral("ms");
    // A row with empty port and dwell cells, such as the trailing blank one, keeps its unit cell.
    for (int r = 1; r < table_.rows(); ++r)
        if (!table_.cell(r, 1).isEmpty() || !table_.cell(r, 2).isEmpty())
            editor().setCell(r, 3, unitText);
}

QStringList SequenceForm1::unitList() const
{
    // With PC Control the editor offers ms and s; otherwise only micro.
    if (ticked(Check2))
        return {QStringLiteral("ms"), QStringLiteral("s")};
    return {CellRules::micro()};
}
