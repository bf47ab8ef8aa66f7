#pragma once

#include "maintenance/EthernetFormContext.h"
#include "maintenance/EthernetSettings.h"
#include "maintenance/SettingControls.h"

#include <QWidget>
#include <array>
#include <memory>

class ConfigurationInUse;
class SettingsReader;
class SettingsSave;
class QCheckBox;
class QObject;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class WindowHost;

// The network settings window: reads a unit's stored Ethernet settings over
// the start window's transport, shows the configuration in use, checks what
// the user changed, stores it field by field and resets the unit.
//
// A read failed when the link says it brought no value (lastReadAnswered(),
// the link's own rule for every transport): its field is shown empty (a check
// box in its third, unset state) and is neither checked nor stored until the
// user fills it. "Save" names the fields it leaves as they are in the unit
// before the reset, and with nothing to store stores and resets nothing.
class EthernetForm : public QWidget, private EthernetFormContext
{
    Q_OBJECT
public:
    explicit EthernetForm(WindowHost &host, QWidget *parent = nullptr);
    ~EthernetForm() override;

    QLabel *Label14 = nullptr, *Label15 = nullptr;
    QPushButton *Command2 = nullptr; // "Help"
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
    QFrame *Frame1 = nullptr;
    QTextEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr; // "X"

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowHost &host_;
    // Building the controls (EthernetFormControls.cpp): the window, its three
    // columns left to right, the help frame over them, the handlers and the
    // setting each box shows.
    void buildControls();
    void buildIdentityColumn();
    void buildNetworkColumn();
    void buildStaticColumn();
    void buildHelpFrame();
    void connectControls();
    void bindSettings();

    // The load: the window placed, then the unit's settings read and the configuration in use.
    void load();

    void ShowSSHFields(bool shown);
    void UseDHCPCheckBox_Changed();
    void Command3_Click();

    // EthernetFormContext.
    bool demo() const override;
    bool overEthernet() const override;
    NetworkSettingsLink &link() const override;
    Dialogs &dialogs() override;
    void showSshFields(bool shown) override { ShowSSHFields(shown); }

    SettingControls &setting(EthernetSettings::Field f) { return settings_[size_t(f)]; }

    std::array<SettingControls, EthernetSettings::FieldCount> settings_;
    // The parts.
    std::unique_ptr<ConfigurationInUse> current_; // the configuration in use and its poll
    std::unique_ptr<SettingsReader> reader_;      // the reads of the load, and the firmware identity
    std::unique_ptr<SettingsSave> save_;          // "Save": the checks, the stores and the reset
};
