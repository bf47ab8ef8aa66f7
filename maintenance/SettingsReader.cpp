#include "maintenance/SettingsReader.h"

#include "devicelink/ETR_Switch.h"
#include "devicelink/NetworkSettingsLink.h"
#include "devicelink/USB_Control.h"
#include "host/Links.h"
#include "host/WindowHost.h"
#include "maintenance/EthernetFormContext.h"

#include <QLabel>
#include <QLineEdit>

using S = EthernetSettings;

SettingsReader::SettingsReader(WindowHost &host, EthernetFormContext &context, const Controls &controls)
    : host_(host), context_(context), Label14(controls.modelName), Label15(controls.serialNumber),
      TelnetPortText(controls.telnetPort), HostNameLabel(controls.hostNameCaption), HostNameText(controls.hostName),
      Text2(controls.sshPort), settings_(controls.settings)
{
}

S::Identity SettingsReader::readIdentity()
{
    S::Identity id;
    if (context_.overEthernet()) {
        id.text = host_.ETR_Main().GetFirmware();
        return id;
    }
    int16_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
    host_.USB_Main().GetExtFirmware(a0, a1, a2, a3, id.text);
    id.idByte = a1;
    return id;
}

void SettingsReader::readAll()
{
    const AppState &s = host_.state();
    QString model, serial;
    if (context_.overEthernet()) {
        host_.ETR_Main().Read_ModelName(model);
        host_.ETR_Main().Read_SN(serial);
    } else {
        host_.USB_Main().Connect(s.MasterSN);
        host_.USB_Main().Read_ModelName(model);
        host_.USB_Main().Read_SN(serial);
    }
    Label14->setText(model);
    Label15->setText(serial);

    // Every read is judged by the link's own rule (lastReadAnswered()), never
    // by its result: over SSH an unanswered read reports "done" with a
    // failure text for its value.
    NetworkSettingsLink &l = context_.link();
    // One set of four octets goes to the three reads in turn: over USB the
    // mask and gateway reads send what they are handed.
    int16_t o[4] = {0, 0, 0, 0};
    auto octets = [&o] {
        return QStringList{QString::number(o[0]), QString::number(o[1]), QString::number(o[2]), QString::number(o[3])};
    };
    l.GetEthernet_IPAddress(o[0], o[1], o[2], o[3]);
    showRead(l, S::IPAddress, octets());
    l.GetEthernet_SubNetMask(o[0], o[1], o[2], o[3]);
    showRead(l, S::SubnetMask, octets());
    l.GetEthernet_NetworkGateway(o[0], o[1], o[2], o[3]);
    showRead(l, S::NetworkGateway, octets());
    // Each read first, then its value: the value is what the read left.
    int32_t port = 0;
    l.GetEthernet_TCPIPPort(port);
    showRead(l, S::HttpPort, {QString::number(port)});

    const S::Identity id = readIdentity();
    if (id.extended()) {
        l.GetEthernet_TELNETPort(port);
        showRead(l, S::TelnetPort, {QString::number(port)});
        TelnetPortText->setEnabled(true);
        HostNameLabel->show();
        HostNameText->show();
        QString name;
        if (Links::ethernetConnected(s)) {
            host_.ETR_Main().GetEthernet_DHCPHostName(name);
            showRead(host_.ETR_Main(), S::HostName, {name});
        } else {
            host_.USB_Main().GetEthernet_DHCPHostName(name);
            showRead(host_.USB_Main(), S::HostName, {name});
        }
        context_.showSshFields(true);
        sshRead_ = true;
        l.GetEthernet_SSHPort(port);
        showRead(l, S::SshPort, {QString::number(port)});
        Text2->setEnabled(true);
        QString login;
        l.GetEthernet_SSHLoginName(login);
        showRead(l, S::SshLoginName, {login});
    } else {
        // Shown, but not read from the unit: a unit whose firmware read
        // failed here and answers at "Save" would otherwise get them stored.
        setting(S::TelnetPort).fill(QStringLiteral("23"));
        TelnetPortText->setEnabled(false);
        HostNameLabel->hide();
        HostNameText->hide();
        setting(S::SshPort).fill(QStringLiteral("22"));
        Text2->setEnabled(false);
        setting(S::SshLoginName).fill(QStringLiteral("ssh_user"));
    }

    QString pwd;
    l.GetEthernet_PWD(pwd);
    showRead(l, S::Password, {pwd});
    // A flag read ticks its box for 1 and leaves it unticked for any other value read.
    for (auto [f, read] : {std::pair{S::UsePassword, &NetworkSettingsLink::GetEthernet_UsePWD},
                           std::pair{S::UseDhcp, &NetworkSettingsLink::GetEthernet_UseDHCP}}) {
        const int16_t value = (l.*read)();
        if (l.lastReadAnswered())
            setting(f).setTicked(value == 1);
        else
            setting(f).unread();
    }
}

void SettingsReader::showRead(const NetworkSettingsLink &l, S::Field f, const QStringList &texts)
{
    if (l.lastReadAnswered())
        setting(f).set(texts);
    else
        setting(f).unread();
}
