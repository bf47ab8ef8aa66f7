#pragma once

#include "maintenance/EthernetSettings.h"

#include <QWidget>
#include <array>
#include <optional>

class NetworkSettingsLink;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

// The network settings window: reads a unit's stored Ethernet settings over
// the start window's transport, shows the configuration in use, checks what
// the user changed, stores it field by field and resets the unit.
//
// A field whose read failed is shown empty (a check box in its third, unset
// state) and is neither checked nor stored until the user fills it.
class EthernetForm : public QWidget
{
    Q_OBJECT
public:
    explicit EthernetForm(QWidget *parent = nullptr);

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

    // The configuration poll after a store: reads at most this often, this far apart.
    static constexpr int kPollReads = 16;
    static constexpr int kPollWaitMs = 300;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void load();
    void ShowSSHFields(bool shown);
    void UseDHCPCheckBox_Changed();
    void Command3_Click();
    void Command4_Click();
    void Command7_Click();
    void refresh();
    void configurationPoll(bool reconnectUsb);
    void showCurrent(const std::optional<std::array<int16_t, 12>> &config);
    void showMac();
    bool store(const EthernetSettings::Store &s);
    EthernetSettings::Identity readIdentity();
    EthernetSettings::Boxes boxes() const;
    void setFlag(QCheckBox *box, EthernetSettings::Field f, int16_t value);
    void setText(QLineEdit *box, EthernetSettings::Field f, bool read, const QString &text);

    bool demo() const;
    bool overEthernet() const;
    NetworkSettingsLink &link() const;

    std::bitset<EthernetSettings::FieldCount> known_;
    bool sshShown_ = false;
};
