// The network settings window: its construction, the rules between its
// controls (the SSH fields, DHCP and the static address, the copy of the
// configuration in use), its transport and its close. Its other jobs stand in
// files of their own: building the controls (EthernetFormControls.cpp); the
// parts SettingsReader (the reads of the load), ConfigurationInUse (the
// configuration in use and its poll) and SettingsSave ("Save"); each setting
// with its controls is a SettingControls.
#include "maintenance/EthernetForm.h"

#include "host/Links.h"
#include "host/WindowHost.h"
#include "maintenance/ConfigurationInUse.h"
#include "maintenance/SettingsReader.h"
#include "maintenance/SettingsSave.h"
#include "platform/gui/WaitCursor.h"
#include "platform/gui/WindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using S = EthernetSettings;

EthernetForm::EthernetForm(WindowHost &host, QWidget *parent) : QWidget(parent), host_(host)
{
    buildControls();
    // The parts reach the window only through what they need of it.
    EthernetFormContext &context = *this;
    current_ = std::make_unique<ConfigurationInUse>(host_, context,
                                                    ConfigurationInUse::Controls{IPLabel, MaskLabel, NGLabel, MACLabel});
    reader_ = std::make_unique<SettingsReader>(
        host_, context,
        SettingsReader::Controls{Label14, Label15, TelnetPortText, HostNameLabel, HostNameText, Text2, settings_});
    save_ = std::make_unique<SettingsSave>(host_, context, *reader_, *current_,
                                           SettingsSave::Controls{IPText, PortText, TelnetPortText, Text2, Text3,
                                                                  HostNameText, PWDText, UsePWDCheckBox,
                                                                  UseDHCPCheckBox, settings_});
    connectControls();
    bindSettings();
    load();
}

EthernetForm::~EthernetForm() = default;

void EthernetForm::load()
{
    if (demo())
        Label14->setText(QStringLiteral("Demo Mode"));
    WaitCursor wait;
    WindowPlacement::place(this);
    ShowSSHFields(false);
    if (demo()) {
        ShowSSHFields(true);
        return;
    }
    reader_->readAll();
    // The box was set with its signals blocked: its rule is applied here.
    UseDHCPCheckBox_Changed();
    current_->refresh();
}

void EthernetForm::ShowSSHFields(bool shown)
{
    for (QWidget *w : std::initializer_list<QWidget *>{Label1_31, Text2, Label1_32, Text3})
        w->setVisible(shown);
    if (shown) {
        Label1_35->setText(QStringLiteral("Password ( must use for SSH ):"));
        Text2->setReadOnly(false);
    } else {
        Label1_35->setText(QStringLiteral("Password:"));
    }
}

void EthernetForm::UseDHCPCheckBox_Changed()
{
    const Qt::CheckState st = UseDHCPCheckBox->checkState();
    if (st == Qt::PartiallyChecked)
        return;
    const bool enabled = st == Qt::Unchecked;
    for (QLineEdit *e : IPText)
        e->setEnabled(enabled);
    Command3->setEnabled(enabled);
}

void EthernetForm::Command3_Click()
{
    QLabel *from[3] = {IPLabel, MaskLabel, NGLabel};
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
    return Links::networkSettings(host_, host_.USB_Main());
}

Dialogs &EthernetForm::dialogs() { return host_.dialogs(); }

bool EthernetForm::eventFilter(QObject *watched, QEvent *event)
{
    // The space key never reaches the password box.
    if (watched == PWDText && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space)
        return true;
    return QWidget::eventFilter(watched, event);
}

void EthernetForm::closeEvent(QCloseEvent *event)
{
    if (QWidget *form2 = host_.find(WindowKind::Form2))
        form2->setEnabled(true);
    event->accept();
}
