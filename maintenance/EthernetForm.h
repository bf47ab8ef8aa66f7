#pragma once

#include "maintenance/ConfigurationInUse.h"
#include "maintenance/EthernetFormContext.h"
#include "maintenance/EthernetFormControls.h"
#include "maintenance/EthernetSettings.h"
#include "maintenance/SettingControls.h"
#include "maintenance/SettingsReader.h"
#include "maintenance/SettingsSave.h"

#include <QWidget>

class QObject;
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
//
// The window builds its controls (EthernetFormControls), binds each setting
// to its boxes (SettingControls), keeps the rules between its controls (the
// SSH fields, DHCP and the static address, ">>" copying the configuration in
// use, the help, the password box's keys, the close) and owns its parts, which
// reach it only through EthernetFormContext: the reads of the load
// (SettingsReader), the configuration in use and its poll
// (ConfigurationInUse) and "Save" (SettingsSave).
class EthernetForm : public QWidget, private EthernetFormContext
{
    Q_OBJECT
public:
    explicit EthernetForm(WindowHost &host, QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The handlers of the controls, and the setting each box shows.
    void connectControls();
    void bindSettings();
    // The load: the window placed, then the unit's settings read and the configuration in use.
    void load();

    void ShowSSHFields(bool shown);
    void UseDHCPCheckBox_Changed();
    void Command2_Click(); // "Help"
    void Command3_Click(); // ">>"

    // EthernetFormContext.
    bool demo() const override;
    bool overEthernet() const override;
    NetworkSettingsLink &link() const override;
    Dialogs &dialogs() override;
    void showSshFields(bool shown) override { ShowSSHFields(shown); }

    SettingControls &setting(EthernetSettings::Field f) { return settings_[size_t(f)]; }

    WindowHost &host_;
    const EthernetFormControls controls_;
    SettingsReader::Settings settings_;
    // The parts.
    ConfigurationInUse current_; // the configuration in use and its poll
    SettingsReader reader_;      // the reads of the load, and the firmware identity
    SettingsSave save_;          // "Save": the checks, the stores and the reset
};
