#pragma once

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QWidget;

// The controls of the network settings window, built on it: its look, the
// three columns left to right (identity, help and HTTP examples; the
// settings in use and the ports; the static configuration and "Save") and
// the help frame over them, hidden. Each control is named as its objectName;
// the window connects them and binds each setting to its boxes.
class EthernetFormControls
{
public:
    explicit EthernetFormControls(QWidget *window);

    QLabel *Label14 = nullptr, *Label15 = nullptr; // the model name, the serial number
    QPushButton *Command2 = nullptr;               // "Help"
    QCheckBox *UseDHCPCheckBox = nullptr;
    QLabel *HostNameLabel = nullptr;
    QLineEdit *HostNameText = nullptr;
    QLabel *IPLabel = nullptr, *MaskLabel = nullptr, *NGLabel = nullptr, *MACLabel = nullptr;
    QPushButton *Command4 = nullptr; // "Refresh"
    QPushButton *Command3 = nullptr; // ">>"
    std::array<QLineEdit *, 12> IPText{};
    QLineEdit *PortText = nullptr, *TelnetPortText = nullptr, *Text2 = nullptr, *Text3 = nullptr, *PWDText = nullptr;
    QLabel *Label1_31 = nullptr, *Label1_32 = nullptr, *Label1_35 = nullptr;
    QCheckBox *UsePWDCheckBox = nullptr;
    QPushButton *Command7 = nullptr; // "Save"
    QFrame *Frame1 = nullptr;        // the help
    QTextEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr; // "X"

private:
    void buildIdentityColumn(QWidget *window);
    void buildNetworkColumn(QWidget *window);
    void buildStaticColumn(QWidget *window);
    void buildHelpFrame(QWidget *window);
};
