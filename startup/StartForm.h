#pragma once

#include "host/StartWindowView.h"
#include "model/WindowKind.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ETR_Switch;
class WindowHost;

// The window every run begins with: a USB unit chosen by serial number, a
// unit on the network, or a demo of a chosen model. Its buttons write the
// program state, open the control window the model name selects (modeless)
// and hide the start window. Closing it ends the program unless a restart
// after a firmware update is under way.
class StartForm : public QWidget, public StartWindowView
{
    Q_OBJECT
public:
    explicit StartForm(WindowHost &host, QWidget *parent = nullptr);

    static const QString &caption();
    // The demo entries, in the order of the list.
    static const QStringList &demoEntries();

    // StartWindowView: the selected serial number (Form2 takes it at its load).
    QString Combo1Text() const override;

    // The replies of the last Ethernet start.
    QString SN;
    QString MN;

    // "USB".
    void Command3_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    WindowHost &host_;
    void load();
    void Command2_Click(); // "Ethernet"
    void ethernetStart();
    // Serial number and model name over Ethernet; true when the start goes on.
    bool readIdentity(ETR_Switch &etr);
    void Command4_Click(); // "Demo"
    void Command5_Click(); // network search
    void open(WindowKind kind);
    // A plain message box.
    void say(const QString &text);

    QLabel *Image1 = nullptr;
    QLabel *Label6 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *Command3 = nullptr;
    QLineEdit *Text5 = nullptr;
    QPushButton *Command5 = nullptr;
    QLineEdit *Text6 = nullptr;
    QRadioButton *Option1[3] = {};
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLineEdit *Text4 = nullptr;
    QPushButton *Command2 = nullptr;
    QComboBox *DemoList = nullptr;
    QPushButton *Command4 = nullptr;
};
