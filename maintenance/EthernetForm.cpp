/*
 * Wires the network settings window together. The constructor builds the controls, hands each part
 * the labels and boxes it fills, binds every setting to its boxes and then runs the load. The
 * window serves the parts as their EthernetFormContext, answering the demo, transport and link
 * questions from the host's state. Its own handlers keep the rules between controls: DHCP enabling
 * the static address boxes, '>>' copying the configuration in use, the help frame and the password
 * box's filtered keys.
 */
#include "maintenance/EthernetForm.h"

#include "host/Links.h"
#include "host/WindowHost.h"
#include "platform/gui/Twips.h"
#include "platform/gui/WaitCursor.h"
#include "platform/gui/WindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using S = EthernetSettings;

// The parts are given the window only as EthernetFormContext, and the controls they fill.
EthernetForm::EthernetForm(WindowHost &host, QWidget *parent)
    : QWidget(parent), host_(host), controls_(this),
      current_(host_, *this, {controls_.IPLabel, controls_.MaskLabel, controls_.NGLabel, controls_.MACLabel}),
      reader_(host_, *this,
              {controls_.Label14, controls_.Label15, controls_.TelnetPortText, controls_.HostNameLabel,
               controls_.HostNameText, controls_.Text2, settings_}),
      save_(host_, *this, reader_, current_,
            {controls_.IPText, controls_.PortText, controls_.TelnetPortText, controls_.Text2, controls_.Text3,
             controls_.HostNameText, controls_.PWDText, controls_.UsePWDCheckBox, controls_.UseDHCPCheckBox,
             settings_})
{
    controls_.PWDText->installEventFilter(this);
    connectControls();
    bindSettings();
    // The load runs after the bindings, so the settings it reads reach boxes already bound to
    // them.
    load();
}

void EthernetForm::connectControls()
{
    const EthernetFormControls &c = controls_;
    connect(c.Command2, &QPushButton::clicked, this, &EthernetForm::Command2_Click);
    // Command1, the help frame's X button, only hides the frame, so "Help" can show it again.
    connect(c.Command1, &QPushButton::clicked, c.Frame1, &QWidget::hide);
    connect(c.Command3, &QPushButton::clicked, this, &EthernetForm::Command3_Click);
    connect(c.Command4, &QPushButton::clicked, this, [this] { current_.Command4_Click(); });
    connect(c.Command7, &QPushButton::clicked, this, [this] { save_.Command7_Click(); });
    // The rule follows the box's state; where code sets the state (the load)
    // it applies the rule itself.
    connect(c.UseDHCPCheckBox, &QCheckBox::stateChanged, this, &EthernetForm::UseDHCPCheckBox_Changed);
}

// Each setting with its controls: what the user fills is checked and stored.
void EthernetForm::bindSettings()
{
    const EthernetFormControls &c = controls_;
    // The three groups of four address boxes: g = 0, 1, 2 map to the fields IPAddress, IPAddress+1
    // and IPAddress+2 and to boxes 4g to 4g+3. For example, g = 1 takes IPText[4..7].
    for (int g = 0; g < 3; ++g)
        setting(S::Field(S::IPAddress + g))
            .bind(this, {c.IPText[size_t(4 * g)], c.IPText[size_t(4 * g + 1)], c.IPText[size_t(4 * g + 2)],
                         c.IPText[size_t(4 * g + 3)]});
    setting(S::HttpPort).bind(this, {c.PortText});
    setting(S::TelnetPort).bind(this, {c.TelnetPortText});
    setting(S::SshPort).bind(this, {c.Text2});
    setting(S::SshLoginName).bind(this, {c.Text3});
    setting(S::HostName).bind(this, {c.HostNameText});
    setting(S::Password).bind(this, {c.PWDText});
    setting(S::UsePassword).bind(this, c.UsePWDCheckBox);
    setting(S::UseDhcp).bind(this, c.UseDHCPCheckBox);
}

void EthernetForm::load()
{
    // In a demo, the model label reads "Demo Mode" and the SSH fields are shown, but nothing is
    // read from the unit.
    if (demo())
        controls_.Label14->setText(QStringLiteral("Demo Mode"));
    WaitCursor wait;
    WindowPlacement::place(this);
    // The SSH fields start hidden. Outside a demo, the reader may show them through showSshFields.
    ShowSSHFields(false);
    if (demo()) {
        ShowSSHFields(true);
        return;
    }
    reader_.readAll();
    // The box was set with its signals blocked: its rule is applied here.
    UseDHCPCheckBox_Changed();
    current_.refresh();
}

void EthernetForm::ShowSSHFields(bool shown)
{
    const EthernetFormControls &c = controls_;
    for (QWidget *w : std::initializer_list<QWidget *>{c.Label1_31, c.Text2, c.Label1_32, c.Text3})
        w->setVisible(shown);
    if (shown) {
        c.Label1_35->setText(QStringLiteral("Password ( must use for SSH ):"));
        c.Text2->setReadOnly(false);
    } else {
        c.Label1_35->setText(QStringLiteral("Password:"));
    }
}

void EthernetForm::UseDHCPCheckBox_Changed()
{
    const Qt::CheckState st = controls_.UseDHCPCheckBox->checkState();
    // A partially checked box is a DHCP setting that was not read. The address boxes and '>>' then
    // keep whatever enabled state they had.
    if (st == Qt::PartiallyChecked)
        return;
    // Unchecked means a static address: all twelve boxes and '>>' are enabled, and checking the
    // box disables them.
    const bool enabled = st == Qt::Unchecked;
    for (QLineEdit *e : controls_.IPText)
        e->setEnabled(enabled);
    controls_.Command3->setEnabled(enabled);
}

void EthernetForm::Command2_Click()
{
    QFrame *help = controls_.Frame1;
    // The frame is reset to its size and position before each show, then raised above every
    // sibling.
    help->setGeometry(tw(360), tw(120), tw(11415), tw(7455));
    help->show();
    help->raise();
}

void EthernetForm::Command3_Click()
{
    QLabel *from[3] = {controls_.IPLabel, controls_.MaskLabel, controls_.NGLabel};
    for (int g = 0; g < 3; ++g) {
        const QString caption = from[g]->text();
        // An empty caption is a configuration that could not be read: the
        // group keeps what it holds.
        if (caption.isEmpty())
            continue;
        QStringList parts;
        for (int i = 0; i < 4; ++i)
            parts << S::getOctet(caption, i);
        setting(S::Field(S::IPAddress + g)).set(parts);
    }
}

bool EthernetForm::demo() const { return Links::demoStart(host_.state()); }

bool EthernetForm::overEthernet() const { return Links::settingsOverEthernet(host_.state()); }

NetworkSettingsLink &EthernetForm::link() const
{
    // Links picks the link for the settings' transport from the host and its USB_Main object.
    return Links::networkSettings(host_, host_.USB_Main());
}

Dialogs &EthernetForm::dialogs() { return host_.dialogs(); }

bool EthernetForm::eventFilter(QObject *watched, QEvent *event)
{
    // The space key never reaches the password box.
    if (watched == controls_.PWDText && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space)
        return true;
    return QWidget::eventFilter(watched, event);
}

void EthernetForm::closeEvent(QCloseEvent *event)
{
    // Closing re-enables the main control window when one is loaded.
    if (QWidget *form2 = host_.find(WindowKind::Form2))
        form2->setEnabled(true);
    event->accept();
}
