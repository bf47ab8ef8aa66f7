#pragma once

#include "sequence/SequenceWindow.h"

#include <memory>

class USB_Control;

// The sequence window of a chain module, any model: text commands behind the
// module's address prefix, over ETR_Main in Ethernet mode and over the
// window's own USB_Control object USB_Seq otherwise. Its load takes the
// module's model name, the serial numbers and the chain address from the
// main control window (MainWindowView).
class SequenceForm2 : public SequenceWindow
{
    Q_OBJECT
public:
    explicit SequenceForm2(WindowHost &host, QWidget *parent = nullptr);
    ~SequenceForm2() override;

    // Sends one command to the window's module behind its address prefix and
    // hands back the reply without the prefix (empty when the exchange failed).
    int16_t Send_SCPI_To_Add(const QString &SndSTR, QString &recSTR);

    // The decimal digits of a port cell, in their order ("A3" gives "3"; no digit: empty).
    static QString ReturnNumber(const QString &sString);

    // The chain address as two digits.
    QString chainAddress() const { return chainAddress_; }

protected:
    SequenceModels::Layout makeLayout() const override;
    QString rulesModel() const override;
    void LoadSequenceFromDevice() override;
    std::optional<QString> SendSequenceToDevice() override;
    std::optional<QString> startInDevice() override;
    void stopInDevice() override;
    void closingWhileIdle() override {}
    void switchRow(int row) override;
    void playRow(int row) override;
    QString fileTitle() const override;
    QString illegalFileText() const override { return QStringLiteral("Ilegal File "); }
    std::optional<QStringList> headersAfterRecall() const override;
    void highSpeedChanged() override;
    void pcControlChanged() override;

    bool filtersKeys() const override { return false; }
    QStringList unitList() const override;
    int rowSelectLimitTwips() const override;

private:
    struct Exchange
    {
        bool answered;
        bool acknowledged; // answered "1", as the unit takes a setting
        QString value;     // the reply from its fifth character on
    };
    // One command; in demo mode nothing is sent and the exchange counts as answered and taken.
    Exchange exchange(const QString &command);
    USB_Control &USB_Seq();
    void readForm2();
    // Sends the settings in order up to the first the unit does not acknowledge.
    std::optional<QString> sendAll(const QStringList &commands, const char *what);

    std::unique_ptr<USB_Control> usbSeq_;
    QString chainAddress_ = QStringLiteral("00");
    QString switchReply_; // the reply text of the run's switch commands; nothing reads it
};
