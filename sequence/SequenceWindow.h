#pragma once

#include "host/SequenceWindowSetup.h"
#include "platform/Dialogs.h"
#include "sequence/CellRules.h"
#include "sequence/PcRun.h"
#include "sequence/SequenceCheck.h"
#include "sequence/StepGridEditor.h"
#include "sequence/StepTable.h"

#include <QString>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class WindowHost;

// What the two "User Sequence" windows share: the controls, the step table
// and its editor, the boxes and their rules, Run, Stop, New, the PC-timed run,
// Save and Recall and the refusal to close while a sequence runs. The two
// windows differ in the unit they serve and how they reach it, which the
// virtual members below supply.
//
// A run (the upload and start of a High Speed run, or a PC-timed run) holds
// the window's handler while it pumps events. Until it has returned, Run,
// New, Recall and the row insert and delete are ignored and a close is put
// off until the run is over, even after Stop has enabled the controls again:
// a Run taken there would start a second run inside the first one's pump,
// sharing its stop flag, and each would add its blank row; New would lay
// the table out anew before the stopped run adds its row to it.
class SequenceWindow : public QWidget,
                       public SequenceWindowSetup,
                       protected StepGridEditor::Owner,
                       protected PcRun::Hooks
{
    Q_OBJECT
public:
    using Window = CellRules::Window;
    ~SequenceWindow() override;

    // SequenceWindowSetup: what the single-switch window that opens this one sets.
    void showUnit(const QString &modelName, const QString &serialNumber) override;
    void allowPcControlOnly() override;

    const StepTable &table() const { return table_; }
    StepGridEditor &editor() { return *editor_; }

protected:
    SequenceWindow(WindowHost &host, Window kind, QWidget *parent = nullptr);

    // The window's own parts.
    virtual SequenceModels::Layout makeLayout() const = 0;
    virtual QString rulesModel() const = 0; // the model name the cell rules go by
    virtual void LoadSequenceFromDevice() = 0;
    // Nothing when the unit took every item, else what failed.
    virtual std::optional<QString> SendSequenceToDevice() = 0;
    virtual std::optional<QString> startInDevice() = 0;
    virtual void stopInDevice() = 0;
    virtual void closingWhileIdle() = 0;
    // Plays one row from the PC: switches the unit to the row's ports.
    virtual void switchRow(int row) override = 0;
    // The double-click play of the current row.
    virtual void playRow(int row) = 0;
    virtual QString fileTitle() const = 0;
    virtual QString illegalFileText() const = 0;
    virtual std::optional<QStringList> headersAfterRecall() const = 0;
    // The rule each mode box runs when its state changes (beside the mode chain).
    virtual void highSpeedChanged() {}
    virtual void pcControlChanged() {}

    // The load's common first steps: demo caption, placement.
    void beginLoad();
    void InitGrid();
    void EnableControls(bool enabled);
    SequenceCheck::Boxes boxes() const;
    bool ticked(QCheckBox *box) const;
    void setTicked(QCheckBox *box, bool on);
    // The cycles box takes at most five typed characters; a count set by code
    // (a recalled file, the unit's reply) keeps all of its characters, so that
    // the validation judges the whole count.
    static constexpr int kCyclesTyped = 5;
    void setCycles(const QString &text);
    // Sets the row count of the table after a read-back and shows it.
    void showTable();
    void message(const QString &text, Dialogs::Icon icon);

    // StepGridEditor::Owner
    CellRules::Context ruleContext() const override;
    bool highSpeedTicked() const override { return ticked(Check6); }
    bool rowsLocked() const override { return running_; }
    void playCurrentRow() override { playRow(editor_->row()); }

    // PcRun::Hooks
    void showCycle(int32_t cycle) override;
    void highlight(int row) override { editor_->highlightRow(row); }
    int64_t dwellMs(int row) override;

    void closeEvent(QCloseEvent *event) override;

    WindowHost &host_;
    Window kind_;
    StepTable table_;
    bool StopFlag = false;

    QLabel *Label1 = nullptr; // "Sequence Mode"
    QLabel *ModelName = nullptr;
    QLabel *SN = nullptr;
    QTableWidget *Grid2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *Command1 = nullptr;  // Run
    QPushButton *Command2 = nullptr;  // Stop
    QPushButton *Command12 = nullptr; // New
    QPushButton *Command44[2] = {};   // Save, Recall
    QGroupBox *Frame1 = nullptr;      // Control Mode
    QCheckBox *Check6 = nullptr;      // High Speed
    QCheckBox *Check2 = nullptr;      // PC Control
    QGroupBox *Frame2 = nullptr;      // Direction
    QCheckBox *Check3 = nullptr;      // Forward
    QCheckBox *Check4 = nullptr;      // Reverse
    QCheckBox *Check5 = nullptr;      // Bi Directional
    QGroupBox *Frame3 = nullptr;      // Cycles
    QCheckBox *Check1 = nullptr;      // Run Continuously
    QLineEdit *Text1 = nullptr;       // number of cycles
    QLabel *Label3 = nullptr;         // "Current:"
    QLabel *Label4 = nullptr;         // cycle counter

private:
    void buildControls();
    void Command1_Click();
    void Command2_Click();
    void Command12_Click();
    void Command44_Click(int index);
    void RunSequenceFromPC();
    void saveFile(const QString &path);
    void recallFile(const QString &path);
    void directionTicked(QCheckBox *box);
    void addBlankRow();
    void afterRun();

    StepGridEditor *editor_ = nullptr;
    // A run on the stack, and a close put off until it has returned. Not the
    // pump's rule (input held until the outermost wait ends): a PC-timed run
    // pumps with the user's input on purpose, so that its Stop gets through,
    // and is no wait; what the user does there runs inside the run, and these
    // keep it from starting another or closing the window under it.
    bool running_ = false;
    bool closePending_ = false;

    // The "Wrong Input: " rejection acts as Stop.
protected:
    void actAsStop() { Command2_Click(); }
};
