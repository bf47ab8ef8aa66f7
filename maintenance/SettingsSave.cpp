/*
 * Saves the network settings window to the unit. boxes() gathers every box, check box and
 * per-setting known flag into one record. Command7_Click checks that record, stores it field by
 * field through store(), and then resets the unit. The checks and the first group of stores use
 * the firmware identity read just before checking; the later group and the choice of reset use an
 * identity read again between the groups. A failing store stops everything at once with no reset.
 * After a reset the configuration in use is polled, or, if the user agrees, the program is started
 * again and this one ends.
 */
#include "maintenance/SettingsSave.h"

#include "devicelink/ETR_Switch.h"
#include "devicelink/NetworkSettingsLink.h"
#include "devicelink/USB_Control.h"
#include "host/Links.h"
#include "host/WindowHost.h"
#include "maintenance/ConfigurationInUse.h"
#include "maintenance/EthernetFormContext.h"
#include "platform/Dialogs.h"
#include "platform/ProcessLauncher.h"
#include "platform/gui/WaitCursor.h"

#include <QCheckBox>
#include <QLineEdit>

using S = EthernetSettings;

SettingsSave::SettingsSave(WindowHost &host, EthernetFormContext &context, SettingsReader &reader,
                           ConfigurationInUse &current, const Controls &controls)
    : host_(host), context_(context), reader_(reader), current_(current), IPText(controls.octets),
      PortText(controls.httpPort), TelnetPortText(controls.telnetPort), Text2(controls.sshPort),
      Text3(controls.sshLoginName), HostNameText(controls.hostName), PWDText(controls.password),
      UsePWDCheckBox(controls.usePassword), UseDHCPCheckBox(controls.useDhcp), settings_(controls.settings)
{
}

S::Boxes SettingsSave::boxes() const
{
    S::Boxes b;
    // The twelve octet boxes are copied in the order Controls lists them.
    for (int i = 0; i < 12; ++i)
        b.octets[size_t(i)] = IPText[size_t(i)]->text();
    b.httpPort = PortText->text();
    b.telnetPort = TelnetPortText->text();
    b.sshPort = Text2->text();
    b.sshLoginName = Text3->text();
    b.hostName = HostNameText->text();
    b.password = PWDText->text();
    // A check box left in its third, unset state by unread() counts as not ticked here. The known
    // flags copied below carry whether it was read or filled in.
    b.usePassword = UsePWDCheckBox->checkState() == Qt::Checked;
    b.useDhcp = UseDHCPCheckBox->checkState() == Qt::Checked;
    // isHidden() follows the box's own hide() from readAll(), so the box counts as shown even
    // while the window itself is not on screen.
    b.hostNameVisible = !HostNameText->isHidden();
    // True only after readAll() found the extended identity and read the SSH fields; otherwise
    // those boxes hold the window's own fill texts.
    b.sshShown = reader_.sshRead();
    for (int f = 0; f < S::FieldCount; ++f)
        b.known[size_t(f)] = settings_[size_t(f)].known();
    return b;
}

// One store on the settings' transport (the host name on its own one). True
// when the link reports it done: over USB its result, over Ethernet the
// status of the set path.
bool SettingsSave::store(const S::Store &s)
{
    // The transport every field but the host name goes over.
    NetworkSettingsLink &l = context_.link();
    const auto &n = s.n;
    int16_t r = 0;
    switch (s.field) {
    case S::HostName:
        // The host name follows whether an Ethernet connection is up, not the settings' link, just
        // as readAll() chose when reading it.
        if (Links::ethernetConnected(host_.state())) {
            host_.ETR_Main().SaveEthernet_DHCPHostName(s.text);
            return host_.ETR_Main().lastSetStatus() > 0;
        }
        return host_.USB_Main().SaveEthernet_DHCPHostName(s.text) == 1;
    // n holds the store's numbers: the four octets in order here, and a single value in n[0] for
    // ports and flags.
    case S::IPAddress: r = l.SaveEthernet_IPAddress(int16_t(n[0]), int16_t(n[1]), int16_t(n[2]), int16_t(n[3])); break;
    case S::SubnetMask: r = l.SaveEthernet_SubnetMask(int16_t(n[0]), int16_t(n[1]), int16_t(n[2]), int16_t(n[3])); break;
    case S::NetworkGateway: r = l.SaveEthernet_NetworkGateway(int16_t(n[0]), int16_t(n[1]), int16_t(n[2]), int16_t(n[3])); break;
    case S::HttpPort: r = l.SaveEthernet_TCPIPPort(n[0]); break;
    case S::TelnetPort: r = l.SaveEthernet_TELNETPort(n[0]); break;
    case S::SshPort: r = l.SaveEthernet_SSHPort(n[0]); break;
    case S::SshLoginName: r = l.SaveEthernet_SSHLoginName(s.text); break;
    case S::UsePassword: r = l.SaveEthernet_UsePWD(int16_t(n[0])); break;
    case S::Password: r = l.SaveEthernet_PWD(s.text); break;
    case S::UseDhcp: r = l.SaveEthernet_UseDHCP(int16_t(n[0])); break;
    // Not a field: a store carrying it fails, which stops storeAll with the failure message.
    case S::FieldCount: return false;
    }
    // Over Ethernet the save call's own result is ignored. The set path's last status decides, and
    // any value above 0 counts as done.
    if (context_.overEthernet())
        return host_.ETR_Main().lastSetStatus() > 0;
    return r == 1;
}

void SettingsSave::Command7_Click()
{
    Dialogs &d = context_.dialogs();
    if (context_.demo()) {
        d.message(QStringLiteral("Operation does not availiable in Demo mode"), Dialogs::Buttons::Ok, Dialogs::Icon::Information);
        return;
    }
    const S::Boxes b = boxes();
    std::optional<S::Refusal> refusal = S::checkNumbers(b);
    // The unit is asked for its identity only when the number check passed; otherwise the empty
    // Identity is never used, because refusal is already set.
    const S::Identity atCheck = refusal ? S::Identity{} : reader_.readIdentity();
    if (!refusal)
        refusal = S::checkHostName(b, atCheck);
    if (!refusal)
        refusal = S::checkTexts(b, atCheck, context_.overEthernet() || Links::ethernetConnected(host_.state()));
    if (refusal) {
        d.message(refusal->text, Dialogs::Buttons::Ok, refusal->icon);
        return;
    }

    // The wait cursor lives in an optional so it can be dropped before each message box and put
    // back afterwards; it ends with the function.
    std::optional<WaitCursor> wait(std::in_place);
    // Stores in order and stops at the first failure, naming that field. Returning false makes the
    // caller return before any later group and before the reset.
    auto storeAll = [&](const std::vector<S::Store> &stores) {
        for (const S::Store &s : stores) {
            if (!store(s)) {
                wait.reset();
                d.message(QStringLiteral("The %1 could not be stored in the device.\nNothing after it was stored, "
                                         "and the device was not reset.")
                              .arg(S::fieldName(s.field)),
                          Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
                return false;
            }
        }
        return true;
    };
    // The fields whose reads failed and that nobody filled in stay as they
    // are in the unit; the user hears which before the unit is reset.
    std::vector<S::Field> left;
    const std::vector<S::Store> first = S::firstStores(b, atCheck, &left);
    if (!storeAll(first))
        return;
    // Read anew after the first group. The later stores and the reset decision below go by this
    // reading, not by atCheck.
    const S::Identity atStore = reader_.readIdentity();
    const std::vector<S::Store> later = S::laterStores(b, atStore, &left);
    if (!storeAll(later))
        return;
    // Both groups were empty, so nothing reached the unit; resetting it would only lose its
    // current state.
    if (first.empty() && later.empty()) {
        wait.reset();
        d.message(QStringLiteral("Nothing was stored: the settings could not be read from the device and none was "
                                 "filled in.\nThe device was not reset."),
                  Dialogs::Buttons::Ok, Dialogs::Icon::Information);
        return;
    }
    if (!left.empty()) {
        QStringList names;
        for (S::Field f : left)
            names << S::fieldName(f);
        wait.reset();
        d.message(QStringLiteral("These settings could not be read from the device and were not filled in; they were "
                                 "left as they are in the device:\n") +
                      names.join(u'\n'),
                  Dialogs::Buttons::Ok, Dialogs::Icon::Information);
        // The cursor comes back for the reset that follows the list.
        wait.emplace();
    }

    // Over USB with a unit whose identity byte is not the extended one, the unit is reset without
    // asking and the configuration is polled with true. Every other case asks first.
    if (!context_.overEthernet() && atStore.idByte != HidProtocol::kExtendedIdByte) {
        host_.USB_Main().ResetCPU();
        current_.configurationPoll(true);
        return;
    }
    wait.reset();
    if (d.message(QStringLiteral("Reset CPU now?"), Dialogs::Buttons::YesNo, Dialogs::Icon::Information) ==
        Dialogs::Answer::Yes) {
        // Yes resets the unit over the window's transport, starts this program again detached with
        // no arguments, and ends this one even if that start failed.
        if (context_.overEthernet())
            host_.ETR_Main().ResetCPU();
        else
            host_.USB_Main().ResetCPU();
        ProcessLauncher &launcher = ProcessLauncher::get();
        const QString self = launcher.ownProgramFile();
        if (!launcher.startDetached(self, {}))
            d.message(QStringLiteral("The program could not be started again:\n") + self, Dialogs::Buttons::Ok,
                      Dialogs::Icon::Critical);
        host_.endProgram();
        return;
    }
    // No leaves the unit unreset and polls the configuration with false under the wait cursor.
    wait.emplace();
    current_.configurationPoll(false);
}
