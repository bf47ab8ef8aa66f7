// The parts of the network settings window, each alone on a window of the
// test's own: it reads and stores over the transport its window gives, shows
// its boxes through its window's boxes (never the program's), tells its
// window when the SSH fields are to be shown, and fills the controls it is
// given.
#include "MaintenanceFixture.h"
#include "maintenance/ConfigurationInUse.h"
#include "maintenance/EthernetFormContext.h"
#include "maintenance/SettingsReader.h"
#include "maintenance/SettingsSave.h"
#include "model/LinkModes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using namespace HidProtocol;

// Boxes of one window alone: each is recorded and answered with its first button.
class WindowBoxes : public Dialogs
{
public:
    Answer message(const QString &text, Buttons, Icon, const QString &) override
    {
        texts << text;
        return Answer::Ok;
    }
    void notify(const QString &text, Icon, const QString &) override { texts << text; }
    void beep() override {}
    QStringList texts;
};

// The window the parts are given: the settings over USB_Main, a demo flag,
// boxes of its own, and a record of what it was told of the SSH fields.
class PartsWindow : public EthernetFormContext
{
public:
    bool demo() const override { return demoMode; }
    bool overEthernet() const override { return false; }
    NetworkSettingsLink &link() const override { return WindowHost::get().USB_Main(); }
    Dialogs &dialogs() override { return boxes; }
    void showSshFields(bool shown) override { sshFields.push_back(shown); }

    bool demoMode = false;
    WindowBoxes boxes;
    std::vector<bool> sshFields;
};

class SettingsPartsTest : public MaintenanceTest
{
protected:
    void SetUp() override
    {
        MaintenanceTest::SetUp();
        unit().master().modelName = QStringLiteral("USB-1SP4T-QM");
        state().TransportMode = TransportModes::Usb;
        state().MasterSN = unit().master().serialNumber;
        WindowHost &host = WindowHost::get();
        current = std::make_unique<ConfigurationInUse>(host, context, ConfigurationInUse::Controls{address, mask, gateway, mac});
        reader = std::make_unique<SettingsReader>(
            host, context,
            SettingsReader::Controls{model, serial, telnetPort, hostNameCaption, hostName, sshPort, settings});
        save = std::make_unique<SettingsSave>(host, context, *reader, *current,
                                              SettingsSave::Controls{octets, httpPort, telnetPort, sshPort, sshLogin,
                                                                     hostName, password, usePassword, useDhcp,
                                                                     settings});
        // The window's binding of each setting to its boxes.
        using S = EthernetSettings;
        for (int g = 0; g < 3; ++g)
            settings[size_t(S::IPAddress + g)].bind(&window, {octets[size_t(4 * g)], octets[size_t(4 * g + 1)],
                                                              octets[size_t(4 * g + 2)], octets[size_t(4 * g + 3)]});
        const std::pair<S::Field, QLineEdit *> boxes[] = {{S::HttpPort, httpPort}, {S::TelnetPort, telnetPort},
                                                          {S::SshPort, sshPort},   {S::SshLoginName, sshLogin},
                                                          {S::HostName, hostName}, {S::Password, password}};
        for (auto [f, b] : boxes)
            settings[size_t(f)].bind(&window, {b});
        settings[S::UsePassword].bind(&window, usePassword);
        settings[S::UseDhcp].bind(&window, useDhcp);
    }

    QWidget window;
    PartsWindow context;
    QLabel *label() { return new QLabel(&window); }
    QLineEdit *edit() { return new QLineEdit(&window); }
    QCheckBox *check() { return new QCheckBox(&window); }
    std::array<QLineEdit *, 12> octets{edit(), edit(), edit(), edit(), edit(), edit(),
                                       edit(), edit(), edit(), edit(), edit(), edit()};
    QLineEdit *httpPort = edit(), *telnetPort = edit(), *sshPort = edit(), *sshLogin = edit(), *hostName = edit(),
              *password = edit();
    QCheckBox *usePassword = check(), *useDhcp = check();
    QLabel *model = label(), *serial = label(), *hostNameCaption = label();
    QLabel *address = label(), *mask = label(), *gateway = label(), *mac = label();
    SettingsReader::Settings settings;

    std::unique_ptr<ConfigurationInUse> current;
    std::unique_ptr<SettingsReader> reader;
    std::unique_ptr<SettingsSave> save;
};

// A unit whose firmware has the extended settings has its SSH fields read,
// and the reader tells its window to show them; one without has them filled
// with the window's own texts, not read.
TEST_F(SettingsPartsTest, ReaderFillsItsControlsAndTellsItsWindowOfTheSshFields)
{
    unit().idByte = 0;
    reader->readAll();
    EXPECT_EQ(model->text(), QStringLiteral("USB-1SP4T-QM"));
    EXPECT_EQ(serial->text(), QStringLiteral("11401250001"));
    EXPECT_EQ(octets[0]->text(), QStringLiteral("192"));
    EXPECT_EQ(httpPort->text(), QStringLiteral("80"));
    EXPECT_TRUE(context.sshFields.empty());
    EXPECT_FALSE(reader->sshRead());
    EXPECT_FALSE(telnetPort->isEnabled());
    EXPECT_TRUE(hostName->isHidden());
    EXPECT_EQ(sshLogin->text(), QStringLiteral("ssh_user"));
    EXPECT_FALSE(settings[EthernetSettings::SshLoginName].known());

    unit().idByte = kExtendedIdByte;
    reader->readAll();
    EXPECT_EQ(context.sshFields, std::vector<bool>{true});
    EXPECT_TRUE(reader->sshRead());
    EXPECT_TRUE(telnetPort->isEnabled());
    EXPECT_FALSE(hostName->isHidden());
    EXPECT_EQ(hostName->text(), QStringLiteral("SWITCH-1"));
    EXPECT_TRUE(settings[EthernetSettings::SshLoginName].known());
}

TEST_F(SettingsPartsTest, ConfigurationInUseAsksItsWindowWhetherItIsADemo)
{
    ASSERT_NE(WindowHost::get().USB_Main().Connect(state().MasterSN), 0);
    context.demoMode = true;
    forget();
    current->Command4_Click();
    EXPECT_TRUE(reports().empty());
    EXPECT_TRUE(address->text().isEmpty());
    context.demoMode = false;
    current->Command4_Click();
    EXPECT_EQ(address->text(), QStringLiteral("192.168.9.61"));
    EXPECT_EQ(mac->text(), QStringLiteral("00-1D-C4-01-02-03"));
}

// What "Save" says it says in its window's boxes, and nothing of it in the program's.
TEST_F(SettingsPartsTest, SaveShowsItsBoxesThroughItsWindow)
{
    context.demoMode = true;
    save->Command7_Click();
    context.demoMode = false;
    reader->readAll();
    httpPort->setText(QStringLiteral("70000"));
    forget();
    save->Command7_Click();
    EXPECT_EQ(context.boxes.texts, (QStringList{QStringLiteral("Operation does not availiable in Demo mode"),
                                                QStringLiteral("Illegal TCP/IP Port")}));
    EXPECT_TRUE(dialogs.boxes.empty());
    for (const QByteArray &r : reports())
        EXPECT_NE(uint8_t(r[1]), NetworkStore);
}

} // namespace
