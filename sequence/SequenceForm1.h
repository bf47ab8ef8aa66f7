#pragma once

#include "sequence/SequenceWindow.h"

class USB_Control;

// The sequence window of the 2- and 4-position single-switch windows: the
// unit as one SP4T switch with ports 0 to 4, reached by the typed sequence
// operations of USB_Main. Its load lays the table out and reads the sequence
// stored in the unit; the opener then writes the ModelName and SN labels
// (and may force PC Control: both mode boxes disabled, "PC Control" ticked)
// before it shows the window modally.
class SequenceForm1 : public SequenceWindow
{
    Q_OBJECT
public:
    explicit SequenceForm1(WindowHost &host, QWidget *parent = nullptr);

protected:
    SequenceModels::Layout makeLayout() const override;
    QString rulesModel() const override { return QString(); }
    void LoadSequenceFromDevice() override;
    std::optional<QString> SendSequenceToDevice() override;
    std::optional<QString> startInDevice() override;
    void stopInDevice() override;
    void closingWhileIdle() override;
    void switchRow(int row) override;
    void playRow(int row) override;
    QString fileTitle() const override;
    QString illegalFileText() const override { return QStringLiteral("Ilegal File"); }
    std::optional<QStringList> headersAfterRecall() const override;
    void highSpeedChanged() override;

    bool filtersKeys() const override { return true; }
    QStringList unitList() const override;
    int rowSelectLimitTwips() const override { return SequenceModels::kSingleRowSelectLimit; }

private:
    // USB_Main, or nothing in demo mode (which sends nothing and fails nothing).
    USB_Control *unit() const;
};
