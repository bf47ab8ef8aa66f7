#pragma once

#include "maintenance/EthernetSettings.h"

#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class NetworkSettingsLink;
class QCheckBox;
class QObject;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

// The network settings window: reads a unit's stored Ethernet settings over
// the start window's transport, shows the configuration in use, checks what
// the user changed, stores it field by field and resets the unit.
//
// A read failed when the link says it brought no value (lastReadAnswered(),
// the link's own rule for every transport): its field is shown empty (a check
// box in its third, unset state) and is neither checked nor stored until the
// user fills it. "Save" names the fields it leaves as they are in the unit
// before the reset, and with nothing to store stores and resets nothing.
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

    bool demo() const;
    bool overEthernet() const;
    NetworkSettingsLink &link() const;

    // One setting as the window holds it: the controls that show it (four
    // boxes for an address, one box, or a check box) and whether what they
    // hold was read from the unit or filled in by the user. Code changes a
    // setting's controls only through set(), setTicked() and unread(); every
    // other change of them is the user's (by keyboard, paste or a screen
    // reader) and marks the setting filled in, so what a field shows and
    // whether "Save" may store it are one record.
    class Setting
    {
    public:
        void bind(QObject *context, std::vector<QLineEdit *> boxes);
        void bind(QObject *context, QCheckBox *box);
        // Read (or copied): each box its text.
        void set(const QStringList &texts);
        void set(const QString &text) { set(QStringList{text}); }
        // A text of the window's own, not read from the unit: shown, and not
        // stored until the user changes it.
        void fill(const QString &text);
        // Read: the check box ticked or not.
        void setTicked(bool ticked);
        // The read failed: the boxes empty, the check box in its third, unset state.
        void unread();
        bool known() const { return known_; }

    private:
        std::vector<QLineEdit *> boxes_;
        QCheckBox *check_ = nullptr;
        bool known_ = false;
        bool byCode_ = false; // the window itself is changing the controls
    };
    Setting &setting(EthernetSettings::Field f) { return settings_[size_t(f)]; }
    // A read through `l` just made: its value shown when the link says it
    // brought one, else the setting is unread.
    void showRead(const NetworkSettingsLink &l, EthernetSettings::Field f, const QStringList &texts);

    std::array<Setting, EthernetSettings::FieldCount> settings_;
    bool sshShown_ = false;
};
