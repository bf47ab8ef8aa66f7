#pragma once

#include <QString>

#include <functional>
#include <map>
#include <vector>

class ClickLabel;
class PanelContext;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class SwitchPanel;

// The controls of the main window, built on it in their tab order: the
// identity labels of the master and of the selected module, the connection
// indicator and "Reconnect", the address frame, "Sequence Mode",
// "Ethernet-Config" and "(fw)", the module list, the switch panels in their
// frames and the SP2T note. The window connects what its buttons do.
struct Form2Controls
{
    QLabel *Label1[17] = {}; // Label1_8 to Label1_10 belong to the diagnostics
    QLabel *LabelSM = nullptr;
    QLabel *LabelSN = nullptr;
    QLabel *Label29 = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *Command2 = nullptr; // "Reconnect"
    QLabel *Label88 = nullptr;       // the connection indicator
    QLabel *LabelControl = nullptr;
    QGroupBox *AddressFrame = nullptr;
    QLineEdit *AddressTextbox = nullptr;
    QPushButton *SetAddressButton = nullptr;
    QPushButton *Command20 = nullptr; // "Sequence Mode"
    QPushButton *Ethernet_Command = nullptr;
    ClickLabel *LabelFW = nullptr;      // "(fw)"
    QLabel *Label45 = nullptr;          // the SP2T note
    std::map<QString, QFrame *> frames; // the panels' frames by name
    std::vector<SwitchPanel *> panels;

    // Builds the controls in `w`; the switch panels are given `context`,
    // `moduleSelected` is what a selection in the module list does and
    // `firmwareClicked` what "(fw)" does.
    static Form2Controls build(QWidget *w, PanelContext &context, std::function<void()> moduleSelected,
                               std::function<void()> firmwareClicked);
};
