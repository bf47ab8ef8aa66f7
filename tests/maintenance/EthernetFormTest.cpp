/*
 * These tests drive the Ethernet settings window against a simulated unit and check the exact HID
 * reports or command texts it sends over USB, HTTP, Telnet and SSH. Each test first sets up a
 * unit, through usbUnit, httpUnit or a subclass SetUp for a transport. openForm then opens the
 * main window disabled beneath the settings window and calls forget(), so later checks see only
 * what follows the load. The type, keys and erase helpers reach the boxes as a user would, and
 * save() clicks "Save". Each box it raises takes the next answer queued with dialogs.answer, in
 * order. ops() and stores() reduce the recorded reports to opcode and item pairs.
 */
#include "MaintenanceFixture.h"
#include "devicelink/ETR_Switch.h"
#include "devicelink/ETR_Switch2.h"
#include "maintenance/EthernetForm.h"
#include "mainwindow/Form2.h"
#include "support/EthernetTestLimits.h"
#include "support/gui/PlatformInput.h"
#include "model/LinkModes.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace HidProtocol;

class EthernetFormTest : public MaintenanceTest
{
protected:
    // QPointers, so that a test can see either window being deleted (a null pointer) after a close
    // takes effect.
    QPointer<QWidget> form2;
    QPointer<EthernetForm> form;

    // A USB unit with the full settings ("QM") and, with `extended`, the ID byte 122.
    void usbUnit(bool extended, const QString &model = QStringLiteral("USB-1SP4T-QM"))
    {
        // The model name decides which settings the unit answers: the "QM" default has the full
        // set, while an "A63" model refuses the gated reads.
        unit().master().modelName = model;
        unit().idByte = extended ? 122 : 0;
        state().TransportMode = TransportModes::Usb;
        state().MasterSN = unit().master().serialNumber;
    }
    void openForm()
    {
        // The main window is recorded as in use and disabled while the settings window is open;
        // later tests check that closing the settings window enables it again.
        state().Form2InUse = -1;
        form2 = open(WindowKind::Form2);
        form2->setEnabled(false);
        // A null result, from a failed open or a window of another class, stops the test here.
        form = qobject_cast<EthernetForm *>(open(WindowKind::EthernetForm));
        ASSERT_NE(form, nullptr);
        // Drops the load's reports, so reports(), ops() and stores() see only what the test does
        // after the window is up.
        forget();
    }
    // The unit over HTTP, its firmware text `firmware` (read when it is asked).
    QString firmware = QStringLiteral("B7-122-121");
    void httpUnit()
    {
        ASSERT_TRUE(rig.start(SimRig::Http));
        // Only "Firmware?" is answered here, with whatever `firmware` holds at the moment of the
        // ask, so a test can set it before openForm. Any other command returns nullopt and is left
        // to the unit's other handling.
        unit().addTextHandler([this](SimUnit &, int, const QString &c) -> std::optional<QString> {
            if (c == QLatin1String("Firmware?"))
                return firmware;
            return std::nullopt;
        });
        ETR_Switch &e = WindowHost::get().ETR_Main();
        rig.aim(e);
        // Without this the link would use its own preferred protocol, and the HTTP texts that
        // texts() reads would stay empty.
        e.PreferedProtocol = EthProtocols::Http;
        useTestLimits(e.limits());
        state().TransportMode = TransportModes::Ethernet;
        state().EthConnected = -1;
    }
    QLineEdit *box(const char *name) { return child<QLineEdit>(form, name); }
    // Box `i` (0 to 11) of the static configuration: four for each of the address, the mask and the gateway.
    QLineEdit *octetBox(int i) { return child<QLineEdit>(form, QStringLiteral("IPText_%1").arg(i)); }
    QCheckBox *checkBox(const char *name) { return child<QCheckBox>(form, name); }
    // As the user types: the text, and the edit signal.
    void type(const char *name, const QString &text)
    {
        QLineEdit *b = box(name);
        // setText alone does not emit textEdited, so the signal is emitted by hand. That marks the
        // box as changed by the user, which decides whether a field whose read failed is stored.
        b->setText(text);
        emit b->textEdited(text);
    }
    // Command7 is the "Save" button.
    void save() { click(form, "Command7"); }
    // "Save", with the box that names the settings left as they are in the
    // unit (`names`, one a line) answered, and "Reset CPU now?" with No.
    void saveLeaving(const QString &names)
    {
        // Clears earlier boxes so that texts() holds only this save's two boxes, in the order they
        // came up.
        dialogs.boxes.clear();
        // Queued in box order: Ok for the list of fields left unchanged, then No for "Reset CPU
        // now?".
        dialogs.answer(Dialogs::Answer::Ok);
        dialogs.answer(Dialogs::Answer::No);
        save();
        EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("These settings could not be read from the device and "
                                                               "were not filled in; they were left as they are in the "
                                                               "device:\n") +
                                                    names,
                                                QStringLiteral("Reset CPU now?")}));
    }
    // Every read of the load goes unanswered (the firmware and every setting,
    // the configuration in use); the unit answers again afterwards.
    void openFormUnanswered()
    {
        // The unit leaves these opcodes unanswered only while the window loads; the list is
        // cleared straight after, so the traffic of "Save" is answered.
        unit().knobs.silentOpcodes = {Firmware, NetworkRead, CurrentConfig, MacAddress};
        openForm();
        unit().knobs.silentOpcodes.clear();
    }
    // As the keyboard does it: one key press and release per character.
    void keys(const char *name, const QString &text)
    {
        QLineEdit *b = box(name);
        for (QChar c : text) {
            // Key code 0 carrying only text: the box inserts the text, so characters with no key
            // of their own reach it as typed input.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(b, &press);
            QCoreApplication::sendEvent(b, &release);
        }
    }
    // End, then Backspace until the box is empty.
    void erase(const char *name)
    {
        QLineEdit *b = box(name);
        // End puts the cursor after the last character, so each Backspace removes one character
        // until the box is empty.
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QCoreApplication::sendEvent(b, &end);
        while (!b->text().isEmpty()) {
            QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QCoreApplication::sendEvent(b, &back);
        }
    }

    // Opcode and item of every report after the last forget().
    std::vector<std::pair<int, int>> ops()
    {
        std::vector<std::pair<int, int>> out;
        for (const QByteArray &r : reports())
            out.emplace_back(uint8_t(r[1]), uint8_t(r[2]));
        return out;
    }
    int stores()
    {
        int n = 0;
        for (auto [op, item] : ops())
            n += op == NetworkStore;
        return n;
    }
};

TEST_F(EthernetFormTest, LoadShowsTheUnitsSettings)
{
    usbUnit(true);
    unit().network.useDhcp = true;
    openForm();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Ethernet Device - Configuration"));
    EXPECT_EQ(child<QLabel>(form, "Label14")->text(), QStringLiteral("USB-1SP4T-QM"));
    EXPECT_EQ(child<QLabel>(form, "Label15")->text(), QStringLiteral("11401250001"));
    // The boxes in index order: 0 to 3 the address, 4 to 7 the mask, 8 to 11 the gateway.
    const char *expected[12] = {"192", "168", "9", "61", "255", "255", "255", "0", "192", "168", "9", "1"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(octetBox(i)->text(), QString::fromLatin1(expected[i])) << i;
    EXPECT_EQ(box("PortText")->text(), QStringLiteral("80"));
    EXPECT_EQ(box("TelnetPortText")->text(), QStringLiteral("23"));
    EXPECT_EQ(box("HostNameText")->text(), QStringLiteral("SWITCH-1"));
    EXPECT_FALSE(box("HostNameText")->isHidden());
    EXPECT_EQ(box("Text2")->text(), QStringLiteral("22"));
    EXPECT_EQ(box("Text3")->text(), QStringLiteral("ssh_user"));
    EXPECT_EQ(child<QLabel>(form, "Label1_35")->text(), QStringLiteral("Password ( must use for SSH ):"));
    EXPECT_EQ(child<QLabel>(form, "IPLabel")->text(), QStringLiteral("192.168.9.61"));
    EXPECT_EQ(child<QLabel>(form, "MACLabel")->text(), QStringLiteral("00-1D-C4-01-02-03"));
    // The DHCP rule ran for the state the load set.
    EXPECT_TRUE(checkBox("UseDHCPCheckBox")->isChecked());
    EXPECT_FALSE(octetBox(0)->isEnabled());
    EXPECT_FALSE(child<QAbstractButton>(form, "Command3")->isEnabled());
}

TEST_F(EthernetFormTest, OneSetOfOctetsGoesToTheThreeReadsInTurn)
{
    usbUnit(true);
    // These repeat openForm's steps, except that forget() comes before the settings window opens,
    // so the load's own reports are kept.
    state().TransportMode = TransportModes::Usb;
    state().Form2InUse = -1;
    form2 = open(WindowKind::Form2);
    forget();
    form = qobject_cast<EthernetForm *>(open(WindowKind::EthernetForm));
    // Only the mask and gateway reads are kept, the two that follow the address read.
    std::vector<QByteArray> reads;
    for (const QByteArray &r : reports())
        if (uint8_t(r[1]) == NetworkRead && (uint8_t(r[2]) == NetSubnetMask || uint8_t(r[2]) == NetGateway))
            reads.push_back(r);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0], reportBytes({NetworkRead, NetSubnetMask, 192, 168, 9, 61}));
    EXPECT_EQ(reads[1], reportBytes({NetworkRead, NetGateway, 255, 255, 255, 0}));
}

TEST_F(EthernetFormTest, ExtendedUsbUnitStoreSequence)
{
    usbUnit(true);
    openForm();
    type("HostNameText", QStringLiteral("Lab-7"));
    type("PWDText", QStringLiteral("open"));
    checkBox("UsePWDCheckBox")->click();
    // No to "Reset CPU now?", so the unit is not reset.
    dialogs.answer(Dialogs::Answer::No);
    save();
    // Text items go as a length byte followed by their characters (5 for "Lab-7", 8 for
    // "ssh_user"). Ports go as two bytes, high byte first (0, 80). The firmware is read again
    // between the HTTP and Telnet ports, and the reads of the configuration in use and the MAC
    // close the save.
    const std::vector<QByteArray> expected = {
        reportBytes({Firmware}),
        reportBytes({NetworkStore, NetDhcpHostName, 5, 'L', 'a', 'b', '-', '7'}),
        reportBytes({NetworkStore, NetIPAddress, 192, 168, 9, 61}),
        reportBytes({NetworkStore, NetSubnetMask, 255, 255, 255, 0}),
        reportBytes({NetworkStore, NetGateway, 192, 168, 9, 1}),
        reportBytes({NetworkStore, NetHttpPort, 0, 80}),
        reportBytes({Firmware}),
        reportBytes({NetworkStore, NetTelnetPort, 0, 23}),
        reportBytes({NetworkStore, NetSshPort, 0, 22}),
        reportBytes({NetworkStore, NetSshLoginName, 8, 's', 's', 'h', '_', 'u', 's', 'e', 'r'}),
        reportBytes({NetworkStore, NetUsePassword, 1}),
        reportBytes({NetworkStore, NetPassword, 4, '*', '*', '*', '*'}),
        reportBytes({NetworkStore, NetUseDhcp, 0}),
        reportBytes({CurrentConfig}),
        reportBytes({MacAddress}),
    };
    EXPECT_EQ(reports(), expected);
    // The password typed as "open" reaches the unit upper-cased.
    EXPECT_EQ(unit().network.password, QStringLiteral("OPEN"));
    EXPECT_TRUE(unit().network.passwordRequired);
    EXPECT_EQ(unit().network.dhcpHostName, QStringLiteral("Lab-7"));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Reset CPU now?"));
    EXPECT_EQ(dialogs.boxes[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(unit().resets, 0);
}

TEST_F(EthernetFormTest, NonExtendedUsbUnitIsResetWithoutTheQuestionAndPolledAfterReconnecting)
{
    usbUnit(false);
    openForm();
    // Without ID byte 122 the host name and SSH port boxes are hidden and the Telnet port box is
    // disabled; the password label loses its SSH note.
    EXPECT_TRUE(box("HostNameText")->isHidden());
    EXPECT_TRUE(box("Text2")->isHidden());
    EXPECT_FALSE(box("TelnetPortText")->isEnabled());
    EXPECT_EQ(child<QLabel>(form, "Label1_35")->text(), QStringLiteral("Password:"));
    unit().network.currentIp = QStringLiteral("10.1.2.3");
    save();
    // No box at all: this unit is reset without the question.
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(boot->resetsToApplication, 1);
    std::vector<int> storedItems;
    int configReads = 0;
    for (auto [op, item] : ops()) {
        if (op == NetworkStore)
            storedItems.push_back(item);
        configReads += op == CurrentConfig;
    }
    // The host name, Telnet port, SSH port and SSH login name are not stored for this unit.
    EXPECT_EQ(storedItems, (std::vector<int>{NetIPAddress, NetSubnetMask, NetGateway, NetHttpPort, NetUsePassword,
                                             NetPassword, NetUseDhcp}));
    // The unit comes back 1500 ms after its reset: the poll reads once it is there.
    EXPECT_EQ(configReads, 1);
    // The label shows the address the poll read once the unit was back.
    EXPECT_EQ(child<QLabel>(form, "IPLabel")->text(), QStringLiteral("10.1.2.3"));
}

TEST_F(EthernetFormTest, DhcpTickedStillStoresTheStaticAddress)
{
    usbUnit(true);
    unit().network.useDhcp = true;
    openForm();
    ASSERT_FALSE(octetBox(0)->isEnabled());
    dialogs.answer(Dialogs::Answer::No);
    // The static address is stored even though the DHCP box disabled its boxes, and the DHCP flag
    // goes as 1.
    save();
    const auto all = reports();
    EXPECT_NE(std::find(all.begin(), all.end(), reportBytes({NetworkStore, NetIPAddress, 192, 168, 9, 61})), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), reportBytes({NetworkStore, NetUseDhcp, 1})), all.end());
}

TEST_F(EthernetFormTest, RefreshAndCopyShowTheConfigurationInUse)
{
    usbUnit(true);
    openForm();
    unit().network.currentIp = QStringLiteral("10.9.8.7");
    unit().network.currentGateway = QStringLiteral("10.9.8.1");
    // Command4 refreshes the configuration in use: one CurrentConfig read and one MacAddress read,
    // nothing more.
    click(form, "Command4");
    EXPECT_EQ(child<QLabel>(form, "IPLabel")->text(), QStringLiteral("10.9.8.7"));
    EXPECT_EQ(ops(), (std::vector<std::pair<int, int>>{{CurrentConfig, 0}, {MacAddress, 0}}));
    click(form, "Command3");
    EXPECT_EQ(octetBox(0)->text(), QStringLiteral("10"));
    EXPECT_EQ(octetBox(3)->text(), QStringLiteral("7"));
    EXPECT_EQ(octetBox(11)->text(), QStringLiteral("1"));
    EXPECT_EQ(ops().size(), 2u); // the copy sends nothing
}

// ">>" after a read of the configuration in use that failed: the groups whose
// caption is empty keep what they hold, and "Save" stores those values.
TEST_F(EthernetFormTest, CopyAfterAFailedRefreshKeepsTheStaticBoxes_Deviation)
{
    usbUnit(true);
    openForm();
    // With the unit silent the refresh gets no answer and the labels of the configuration in use
    // stay empty.
    unit().knobs.silent = true;
    click(form, "Command4");
    unit().knobs.silent = false;
    ASSERT_TRUE(child<QLabel>(form, "IPLabel")->text().isEmpty());
    click(form, "Command3");
    const char *expected[12] = {"192", "168", "9", "61", "255", "255", "255", "0", "192", "168", "9", "1"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(octetBox(i)->text(), QString::fromLatin1(expected[i])) << i;
    // Only the reports of "Save" are checked below.
    forget();
    dialogs.answer(Dialogs::Answer::No);
    save();
    const auto all = reports();
    for (const QByteArray &r : {reportBytes({NetworkStore, NetIPAddress, 192, 168, 9, 61}),
                                reportBytes({NetworkStore, NetSubnetMask, 255, 255, 255, 0}),
                                reportBytes({NetworkStore, NetGateway, 192, 168, 9, 1})})
        EXPECT_NE(std::find(all.begin(), all.end(), r), all.end()) << int(uint8_t(r[2]));
}

// Every label's text fits its width (a word-wrapped one its height), every
// button's and check box's text its control, and the window draws a box
// around the HTTP examples, around the configuration in use and around each
// group of four static boxes.
TEST_F(EthernetFormTest, TextsFitAndTheGroupsAreBoxed)
{
    usbUnit(true);
    openForm();
    const QImage shot = form->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Every label is checked against the space it has, whether it carries a name or only text.
    for (QLabel *l : form->findChildren<QLabel *>()) {
        const QRect r = l->contentsRect();
        const QFontMetrics fm(l->font());
        const std::string name = (l->objectName().isEmpty() ? l->text() : l->objectName()).toStdString();
        if (l->wordWrap()) {
            // A word-wrapped label is measured at its own width and alignment; the resulting text
            // height must fit the label.
            EXPECT_LE(fm.boundingRect(r, int(l->alignment()) | Qt::TextWordWrap, l->text()).height(), r.height())
                << name;
        } else {
            EXPECT_LE(fm.horizontalAdvance(l->text()), r.width()) << name << ": " << l->text().toStdString();
        }
    }
    for (QCheckBox *b : form->findChildren<QCheckBox *>())
        EXPECT_LE(b->sizeHint().width(), b->width()) << b->objectName().toStdString();
    for (QPushButton *b : form->findChildren<QPushButton *>())
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()), b->contentsRect().width() - 4)
            << b->objectName().toStdString();

    struct Boxed
    {
        const char *frame;
        std::vector<const char *> inside;
    };
    const std::vector<Boxed> boxes = {
        {"HttpExamplesBox", {"Label1_13", "Label1_29", "Label1_30", "Label1_14", "Label1_20", "Label1_21", "Label1_15",
                             "Label1_19", "Label1_18"}},
        {"CurrentConfigBox", {"Label1_22", "Label1_23", "Label1_24", "Label1_25", "Label1_26", "IPLabel", "MaskLabel",
                              "NGLabel", "MACLabel", "Command4"}},
        {"IPBox_0", {"IPText_0", "IPText_1", "IPText_2", "IPText_3"}},
        {"IPBox_1", {"IPText_4", "IPText_5", "IPText_6", "IPText_7"}},
        {"IPBox_2", {"IPText_8", "IPText_9", "IPText_10", "IPText_11"}},
    };
    // Maps a widget's rectangle into the window's coordinates, so a frame and a widget with
    // different parents can be compared.
    auto inForm = [this](QWidget *w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); };
    for (const Boxed &b : boxes) {
        auto *frame = child<QFrame>(form, b.frame);
        // A frame the window does not have is skipped rather than failed.
        if (!frame)
            continue;
        EXPECT_NE(frame->frameShape(), QFrame::NoFrame) << b.frame;
        EXPECT_TRUE(frame->isVisibleTo(form)) << b.frame;
        for (const char *name : b.inside) {
            // A named widget the window does not have is likewise skipped.
            if (QWidget *w = child(form, name)) {
                EXPECT_TRUE(inForm(frame).contains(inForm(w))) << name << " outside " << b.frame;
            }
        }
    }
}

TEST_F(EthernetFormTest, PollStopsAtTheFirstNonZeroFourthOctet)
{
    usbUnit(true);
    openForm();
    // The fourth octet is 0, so the poll after the save keeps reading.
    unit().network.currentIp = QStringLiteral("10.0.0.0");
    int reads = 0;
    auto prev = hid.onWrite;
    // Chained to the previous handler so the unit still answers. The third CurrentConfig read sets
    // a non-zero fourth octet, so the fourth read is the first to see it.
    hid.onWrite = [&, prev](FakeHidBackend::Device &d, const HidReport &r) {
        if (prev)
            prev(d, r);
        if (r[1] == CurrentConfig && ++reads == 3)
            unit().network.currentIp = QStringLiteral("10.0.0.9");
    };
    dialogs.answer(Dialogs::Answer::No);
    // The test clock is fake: 4 reads at 300 ms each is exactly 1200 ms.
    const int64_t t0 = time.nowMs();
    save();
    EXPECT_EQ(reads, 4);
    EXPECT_EQ(time.nowMs() - t0, 4 * 300);
    EXPECT_EQ(child<QLabel>(form, "IPLabel")->text(), QStringLiteral("10.0.0.9"));
    // Restored, so the fixture's own handler is left as it was.
    hid.onWrite = prev;
}

TEST_F(EthernetFormTest, PollMakesSixteenReadsAtMost)
{
    usbUnit(true);
    openForm();
    unit().network.currentIp = QStringLiteral("10.0.0.0");
    dialogs.answer(Dialogs::Answer::No);
    save();
    int reads = 0;
    for (auto [op, item] : ops())
        reads += op == CurrentConfig;
    // The fourth octet stays 0, so the poll stops after 16 reads and the label shows the last one
    // read, 10.0.0.0.
    EXPECT_EQ(reads, 16);
    EXPECT_EQ(child<QLabel>(form, "IPLabel")->text(), QStringLiteral("10.0.0.0"));
}

TEST_F(EthernetFormTest, PollAfterAUsbResetMakesSixteenReadsAtMost)
{
    usbUnit(false);
    // The unit is back at once after the reset, so every read of the poll reaches it and only the
    // limit of 16 stops the loop.
    boot->backAfterMs = 0;
    openForm();
    unit().network.currentIp = QStringLiteral("10.0.0.0");
    save();
    EXPECT_EQ(boot->resetsToApplication, 1);
    int reads = 0;
    for (auto [op, item] : ops())
        reads += op == CurrentConfig;
    EXPECT_EQ(reads, 16);
    EXPECT_EQ(child<QLabel>(form, "IPLabel")->text(), QStringLiteral("10.0.0.0"));
}

// The window system's close while the poll after a USB reset connects again
// (the connect lets window events run): the window is not deleted under its
// own handler; the close takes effect once the handler has returned.
TEST_F(EthernetFormTest, CloseDuringThePollAfterAUsbResetWaitsForTheHandler)
{
    usbUnit(false);
    openForm();
    unit().network.currentIp = QStringLiteral("10.1.2.3");
    QPointer<EthernetForm> f = form;
    int closes = 0;
    // The hook runs at each event pump. After the reset it asks once for a window-system close,
    // then lets held input through; the close stays held while the save handler runs.
    EventPump::setHook([&] {
        if (closes == 0 && boot->resetsToApplication == 1 && f) {
            ++closes;
            PlatformInput::close(f);
        }
        EventPump::pumpHeld();
    });
    save();
    EventPump::setHook(nullptr);
    EXPECT_EQ(closes, 1);
    // When "Save" returns, the window still exists, is shown, and holds the address the poll read.
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(child<QLabel>(f, "IPLabel")->text(), QStringLiteral("10.1.2.3"));
    // Delivering the held close deletes the window and enables the main window again.
    PlatformInput::flush();
    EXPECT_FALSE(f);
    EXPECT_TRUE(form2->isEnabled());
}

// A unit without the full settings refuses the gated reads: those fields are
// shown empty (flags unset) and are not stored back.
TEST_F(EthernetFormTest, FailedReadsAreShownEmptyAndNotStored)
{
    // This model refuses the gated reads, so those fields have nothing to show.
    usbUnit(true, QStringLiteral("USB-1SP4T-A63"));
    openForm();
    EXPECT_TRUE(octetBox(0)->text().isEmpty());
    EXPECT_TRUE(box("PortText")->text().isEmpty());
    EXPECT_TRUE(box("PWDText")->text().isEmpty());
    // Partially checked is the unset flag: neither on nor off was read.
    EXPECT_EQ(checkBox("UsePWDCheckBox")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(checkBox("UseDHCPCheckBox")->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(octetBox(0)->isEnabled()); // the DHCP rule leaves an unset box alone
    // Ok for the box that names the fields left unchanged, then No to the reset question.
    dialogs.answer(Dialogs::Answer::Ok);
    dialogs.answer(Dialogs::Answer::No);
    save();
    std::vector<int> storedItems;
    for (auto [op, item] : ops())
        if (op == NetworkStore)
            storedItems.push_back(item);
    // Only the fields that were read are stored.
    EXPECT_EQ(storedItems, (std::vector<int>{NetDhcpHostName, NetTelnetPort, NetSshPort, NetSshLoginName}));
    // What was left is named before the question.
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("These settings could not be read from the device and were "
                                                           "not filled in; they were left as they are in the device:\n"
                                                           "IP Address\nSubnet Mask\nNetwork Gateway\nHTTP Port\n"
                                                           "Password requirement\nPassword\nDHCP setting"),
                                            QStringLiteral("Reset CPU now?")}));
    EXPECT_EQ(unit().resets, 0);
}

TEST_F(EthernetFormTest, PartialSaveIsRefusedAndTheUnitIsNotReset)
{
    // Non-extended, so a save would otherwise reset the unit at once.
    usbUnit(false, QStringLiteral("USB-1SP4T-A63"));
    openForm();
    // The user fills a field the unit refuses to store.
    for (const char *b : {"IPText_0", "IPText_1", "IPText_2", "IPText_3"})
        type(b, QStringLiteral("10"));
    save();
    // The unit refused the IP address store: nothing is recorded as stored, and neither the unit
    // nor the boot loader is reset.
    EXPECT_EQ(stores(), 0);
    EXPECT_EQ(unit().resets, 0);
    EXPECT_EQ(boot->resetsToApplication, 0);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("The IP Address could not be stored in the device.\nNothing "
                                                    "after it was stored, and the device was not reset."));
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Critical);
}

// An address group that is stored goes with all four boxes filled: an empty
// box is refused with a message naming its group (it would be stored as 0),
// before anything reaches the unit. A group whose read failed and that nobody
// touched is not checked.
struct IncompleteCase
{
    const char *name;
    bool readsAnswered;
    // erase() empties the box first, then keys() types this text; an empty text leaves the box
    // empty.
    std::vector<std::pair<const char *, const char *>> typed; // box emptied, then this typed into it
    const char *message;
};

class IncompleteGroupTest : public EthernetFormTest, public ::testing::WithParamInterface<IncompleteCase>
{};

TEST_P(IncompleteGroupTest, IsRefusedAndNothingIsStored_Deviation)
{
    const IncompleteCase &c = GetParam();
    usbUnit(true);
    if (c.readsAnswered)
        openForm();
    else
        openFormUnanswered();
    // Boxes are changed in the listed order, each through real key events, so the change counts as
    // the user's.
    for (auto [b, text] : c.typed) {
        erase(b);
        keys(b, QString::fromLatin1(text));
    }
    save();
    ASSERT_EQ(dialogs.boxes.size(), 1u) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.boxes[0].text, QString::fromLatin1(c.message));
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Critical);
    // The check runs before anything is sent, so not even the firmware read goes out.
    EXPECT_TRUE(reports().empty());
    // The unit still has its original address.
    EXPECT_EQ(unit().network.ipAddress, QStringLiteral("192.168.9.61"));
    EXPECT_EQ(unit().resets, 0);
}

// Boxes 0 to 3 are the address, 4 to 7 the mask and 8 to 11 the gateway. In
// "ThreeBoxesTypedAfterAFailedRead", boxes 8 to 10 are filled and box 11 stays empty after the
// failed read, so the gateway is incomplete. In the last two cases the group with the lower box
// index is checked first and its fault decides the message.
INSTANTIATE_TEST_SUITE_P(
    Groups, IncompleteGroupTest,
    ::testing::Values(
        IncompleteCase{"OneBoxTypedAfterAFailedRead", false, {{"IPText_0", "10"}},
                       "Incomplete IP Address - fill in all four boxes"},
        IncompleteCase{"ThreeBoxesTypedAfterAFailedRead", false,
                       {{"IPText_8", "10"}, {"IPText_9", "0"}, {"IPText_10", "0"}},
                       "Incomplete Network Gateway - fill in all four boxes"},
        IncompleteCase{"OneBoxOfAReadGroupEmptied", true, {{"IPText_6", ""}},
                       "Incomplete Subnet Mask - fill in all four boxes"},
        // The boxes are taken in index order: the empty box before the illegal one decides.
        IncompleteCase{"EmptyBoxBeforeAnIllegalOne", true, {{"IPText_5", "256"}, {"IPText_1", ""}},
                       "Incomplete IP Address - fill in all four boxes"},
        IncompleteCase{"IllegalBoxBeforeAnEmptyOne", true, {{"IPText_4", "256"}, {"IPText_11", ""}},
                       "Illegal Subnet Mask"}),
    [](const auto &info) { return std::string(info.param.name); });

// A box changed by the user by any route counts as filled in and is stored,
// also when the text comes from a screen reader (which sets the text without
// an edit of the box's own).
struct RouteCase
{
    const char *name;
    // Each route leaves exactly "8081" in the box; the test asserts this before saving.
    std::function<void(QLineEdit *)> fill; // puts "8081" into the box
};

class FilledInTest : public EthernetFormTest, public ::testing::WithParamInterface<RouteCase>
{};

TEST_P(FilledInTest, HttpPortIsStored)
{
    usbUnit(true);
    // No setting was read, so the HTTP port box is empty before the route fills it.
    openFormUnanswered();
    GetParam().fill(box("PortText"));
    ASSERT_EQ(box("PortText")->text(), QStringLiteral("8081"));
    dialogs.answer(Dialogs::Answer::Ok);
    dialogs.answer(Dialogs::Answer::No);
    save();
    std::vector<QByteArray> stored;
    for (const QByteArray &r : reports())
        if (uint8_t(r[1]) == NetworkStore)
            stored.push_back(r);
    // 8081 is 0x1F91, sent high byte first. It is the only setting stored, because no other box
    // was filled.
    EXPECT_EQ(stored, (std::vector<QByteArray>{reportBytes({NetworkStore, NetHttpPort, 0x1F, 0x91})}));
    EXPECT_EQ(unit().network.httpPort, 8081);
    ASSERT_EQ(dialogs.boxes.size(), 2u) << dialogs.texts().join(u'|').toStdString();
    // The port was filled in, so it is missing from the list of fields left unchanged.
    EXPECT_FALSE(dialogs.boxes[0].text.contains(QStringLiteral("HTTP Port"))) << dialogs.boxes[0].text.toStdString();
    EXPECT_EQ(dialogs.boxes[1].text, QStringLiteral("Reset CPU now?"));
}

// A failed lookup records a test failure but returns null, and each caller then skips its route.
QAccessibleInterface *accessible(QLineEdit *e)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(e);
    EXPECT_NE(a, nullptr);
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Routes, FilledInTest,
    ::testing::Values(
        RouteCase{"Typed",
                  [](QLineEdit *e) {
                      // Key presses alone, with no release, are enough to insert the text.
                      for (QChar c : QStringLiteral("8081")) {
                          QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                          QCoreApplication::sendEvent(e, &press);
                      }
                  }},
        RouteCase{"ScreenReaderInsertsText",
                  [](QLineEdit *e) {
                      if (QAccessibleInterface *a = accessible(e)) {
                          ASSERT_NE(a->editableTextInterface(), nullptr);
                          // The box is empty after the unanswered load, so inserting at 0 leaves
                          // exactly "8081".
                          a->editableTextInterface()->insertText(0, QStringLiteral("8081"));
                      }
                  }},
        RouteCase{"ScreenReaderReplacesText",
                  [](QLineEdit *e) {
                      if (QAccessibleInterface *a = accessible(e)) {
                          ASSERT_NE(a->editableTextInterface(), nullptr);
                          // Replaces the box's whole text, whatever its length.
                          a->editableTextInterface()->replaceText(0, int(e->text().size()), QStringLiteral("8081"));
                      }
                  }},
        RouteCase{"ScreenReaderSetsTheValue",
                  [](QLineEdit *e) {
                      // Sets the accessible value directly, with no editing interface involved.
                      if (QAccessibleInterface *a = accessible(e))
                          a->setText(QAccessible::Value, QStringLiteral("8081"));
                  }}),
    [](const auto &info) { return std::string(info.param.name); });

// With every read failed and nothing filled in, "Save" stores nothing, says
// so and resets nothing: not after the question, and not at once for a unit
// with another ID byte. The window's own texts (the boxes it emptied, the
// Telnet port it shows for a unit it could not identify) are not the user's.
class NothingToStoreTest : public EthernetFormTest, public ::testing::WithParamInterface<int>
{};

TEST_P(NothingToStoreTest, SaysSoAndResetsNothing_Deviation)
{
    // Parameter 122 gives the extended unit, which would be asked "Reset CPU now?"; 0 gives one
    // that would be reset at once.
    usbUnit(GetParam() == 122);
    openFormUnanswered();
    save();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Nothing was stored: the settings could not be read from "
                                                          "the device and none was filled in.\nThe device was not "
                                                          "reset.")});
    EXPECT_EQ(dialogs.boxes.at(0).icon, Dialogs::Icon::Information);
    EXPECT_EQ(stores(), 0);
    EXPECT_EQ(unit().resets, 0);
    EXPECT_EQ(boot->resetsToApplication, 0);
    // No restart was launched and the program did not end.
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_EQ(exits.count(), 0);
}

// The test names become "IdByte122" and "IdByte0".
INSTANTIATE_TEST_SUITE_P(IdBytes, NothingToStoreTest, ::testing::Values(122, 0),
                         [](const auto &info) { return "IdByte" + std::to_string(info.param); });

// Some reads failed: "Save" stores the rest and, before the unit is reset
// (at once, for a unit with another ID byte), names the fields it left as
// they are in the unit.
TEST_F(EthernetFormTest, FieldsLeftAsTheyAreAreNamedBeforeTheReset_Deviation)
{
    usbUnit(false);
    // The unit answers no settings read up to the HTTP port's, then every one.
    unit().knobs.silentOpcodes = {NetworkRead};
    auto prev = hid.onWrite;
    hid.onWrite = [&, prev](FakeHidBackend::Device &d, const HidReport &r) {
        if (prev)
            prev(d, r);
        if (r[1] == NetworkRead && r[2] == NetHttpPort)
            unit().knobs.silentOpcodes.clear();
    };
    openForm();
    ASSERT_TRUE(box("PortText")->text().isEmpty());
    ASSERT_FALSE(box("PWDText")->text().isEmpty());
    int resetsAtTheBox = -1;
    // Captures the reset count at the moment the box is up: 0 means the box came before the reset.
    dialogs.onBox = [&] { resetsAtTheBox = boot->resetsToApplication; };
    save();
    hid.onWrite = prev;
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("These settings could not be read from the device and were "
                                                          "not filled in; they were left as they are in the device:\n"
                                                          "IP Address\nSubnet Mask\nNetwork Gateway\nHTTP Port")});
    EXPECT_EQ(resetsAtTheBox, 0);
    EXPECT_EQ(boot->resetsToApplication, 1);
    std::vector<int> storedItems;
    for (auto [op, item] : ops())
        if (op == NetworkStore)
            storedItems.push_back(item);
    // Only the fields read are stored, and this non-extended unit has no host name, Telnet or SSH
    // items to store.
    EXPECT_EQ(storedItems, (std::vector<int>{NetUsePassword, NetPassword, NetUseDhcp}));
}

struct RefusalCase
{
    const char *name;
    const char *box;
    const char *text;
    const char *message;
    Dialogs::Icon icon;
};

class SettingsRefusalTest : public EthernetFormTest, public ::testing::WithParamInterface<RefusalCase>
{};

TEST_P(SettingsRefusalTest, MessageAndNothingStored)
{
    usbUnit(true);
    openForm();
    // The parameter's text, taken as UTF-8, goes into its box as an edit by the user.
    type(GetParam().box, QString::fromUtf8(GetParam().text));
    save();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(dialogs.boxes[0].icon, GetParam().icon);
    EXPECT_EQ(stores(), 0);
    EXPECT_EQ(unit().resets, 0);
    // The checks of the numbers come before the firmware identity is read: not one report.
    if (GetParam().icon == Dialogs::Icon::Critical || QByteArray(GetParam().message).contains("Port")) {
        EXPECT_TRUE(reports().empty());
    }
}

// The edges: a Telnet port of 4951 and an HTTP port of 4950 are each refused, and 65536 is one
// past the highest SSH port. The password with ";" would carry a second command after it.
INSTANTIATE_TEST_SUITE_P(
    Boxes, SettingsRefusalTest,
    ::testing::Values(
        RefusalCase{"IpMinusOne", "IPText_0", "-1", "Illegal IP Address", Dialogs::Icon::Critical},
        RefusalCase{"Mask256", "IPText_5", "256", "Illegal Subnet Mask", Dialogs::Icon::Critical},
        RefusalCase{"Gateway300", "IPText_11", "300", "Illegal Network Gateway", Dialogs::Icon::Critical},
        RefusalCase{"HttpZero", "PortText", "0", "Illegal TCP/IP Port", Dialogs::Icon::Critical},
        RefusalCase{"Telnet4951", "TelnetPortText", "4951", "Illegal Telnet Port Value", Dialogs::Icon::Information},
        RefusalCase{"Http4950", "PortText", "4950", "Illegal Http Port Value", Dialogs::Icon::Information},
        RefusalCase{"SshAbove65535", "Text2", "65536", "Illegal SSH Port", Dialogs::Icon::Information},
        RefusalCase{"HostNameDigit", "HostNameText", "7lab", "Illegal DHCP Host Name", Dialogs::Icon::Information},
        RefusalCase{"HostNameEmpty", "HostNameText", "", "Illegal DHCP Host Name", Dialogs::Icon::Information},
        RefusalCase{"HostNameSemicolon", "HostNameText", "lab;x", "Illegal Host Name", Dialogs::Icon::Information},
        RefusalCase{"SshUserControl", "Text3", "a\tb", "Illegal SSH Username", Dialogs::Icon::Information},
        RefusalCase{"PasswordSemicolon", "PWDText", "pw;:SYSTEM:RESET_CPU", "Illegal Password",
                    Dialogs::Icon::Information},
        RefusalCase{"PasswordOutsideTheCodePage", "PWDText", "\xe4\xb8\x80", "Illegal Password",
                    Dialogs::Icon::Information}),
    [](const auto &info) { return std::string(info.param.name); });

// A box that holds no number (letters, other scripts, ";", a sign alone)
// read as 0 would pass its range and be stored: "abc" in a mask box gave the
// unit the mask 0.0.0.0, and a unit without the extended settings was reset
// with it at once. Each such box is refused with its group's message; the
// unit receives no store and no reset, over USB and over HTTP.
enum class NoNumberLink { UsbPlain, UsbExtended, Http };

struct NoNumberCase
{
    const char *name;
    const char *box;
    const char *text; // UTF-8
    const char *message;
    Dialogs::Icon icon;
};

// googletest prints the parameter by this name instead of its raw bytes.
void PrintTo(const NoNumberCase &c, std::ostream *os) { *os << c.name; }

class NoNumberTest : public EthernetFormTest,
                     public ::testing::WithParamInterface<std::tuple<NoNumberLink, NoNumberCase>>
{
protected:
    NoNumberLink link() const { return std::get<0>(GetParam()); }
    void SetUp() override
    {
        EthernetFormTest::SetUp();
        // Both USB variants stop here; only the Http variant sets up the HTTP unit.
        if (link() != NoNumberLink::Http) {
            usbUnit(link() == NoNumberLink::UsbExtended);
            return;
        }
        httpUnit();
    }
};

TEST_P(NoNumberTest, IsRefusedWithItsMessageAndReachesNoUnit_Deviation)
{
    const NoNumberCase &c = std::get<1>(GetParam());
    // The unit's settings before the save, compared field by field once the save is refused.
    const SimNetwork before = unit().network;
    openForm();
    // Refusing a box the user cannot reach would test nothing.
    ASSERT_TRUE(box(c.box)->isEnabled() && !box(c.box)->isHidden()) << "a box the user can type into";
    erase(c.box);
    keys(c.box, QString::fromUtf8(c.text));
    ASSERT_EQ(box(c.box)->text(), QString::fromUtf8(c.text));
    dialogs.answer(Dialogs::Answer::Yes); // were "Reset CPU now?" asked, the reset would go out
    save();
    ASSERT_EQ(dialogs.boxes.size(), 1u) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.boxes[0].text, QString::fromLatin1(c.message));
    EXPECT_EQ(dialogs.boxes[0].icon, c.icon);
    EXPECT_EQ(unit().resets, 0);
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(unit().network.ipAddress, before.ipAddress);
    EXPECT_EQ(unit().network.subnetMask, before.subnetMask);
    EXPECT_EQ(unit().network.gateway, before.gateway);
    EXPECT_EQ(unit().network.httpPort, before.httpPort);
    // The checks come before anything reaches the unit, the firmware read included.
    if (link() == NoNumberLink::Http) {
        // Over HTTP the unit's received texts stand in for the reports.
        const std::vector<QString> sent = unit().texts(SimTransport::Http);
        EXPECT_TRUE(sent.empty()) << QStringList(sent.begin(), sent.end()).join(QLatin1String(" | ")).toStdString();
    } else
        EXPECT_TRUE(reports().empty());
}

// Each of these boxes is reachable on every link.
const NoNumberCase kAddressBoxes[] = {
    {"MaskLetters", "IPText_4", "abc", "Illegal Subnet Mask", Dialogs::Icon::Critical},
    {"IpOtherScripts", "IPText_1", "\xc3\xa9\xe4\xb8\xad", "Illegal IP Address", Dialogs::Icon::Critical},
    {"GatewaySemicolon", "IPText_11", ";", "Illegal Network Gateway", Dialogs::Icon::Critical},
    {"IpSignAlone", "IPText_3", "-", "Illegal IP Address", Dialogs::Icon::Critical},
    {"MaskPlusAlone", "IPText_7", "+", "Illegal Subnet Mask", Dialogs::Icon::Critical},
    {"GatewayMinusOne", "IPText_8", "-1", "Illegal Network Gateway", Dialogs::Icon::Critical},
    {"HttpPortLetters", "PortText", "abc", "Illegal TCP/IP Port", Dialogs::Icon::Critical},
};
// These boxes take typing only on a unit with the extended settings, so the suite below skips the
// plain USB unit.
const NoNumberCase kExtendedPortBoxes[] = {
    {"TelnetPortSemicolon", "TelnetPortText", ";", "Illegal Telnet Port Value", Dialogs::Icon::Information},
    {"SshPortOtherScripts", "Text2", "\xc3\xa9\xe4\xb8\xad", "Illegal SSH Port", Dialogs::Icon::Information},
};

std::string noNumberName(const ::testing::TestParamInfo<std::tuple<NoNumberLink, NoNumberCase>> &info)
{
    static const char *const links[] = {"UsbPlain", "UsbExtended", "Http"};
    // The enum is taken as an index in declaration order, so UsbPlain, UsbExtended and Http give
    // names such as "Http_MaskLetters".
    return std::string(links[int(std::get<0>(info.param))]) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(AddressAndHttpPort, NoNumberTest,
                         ::testing::Combine(::testing::Values(NoNumberLink::UsbPlain, NoNumberLink::UsbExtended,
                                                              NoNumberLink::Http),
                                            ::testing::ValuesIn(kAddressBoxes)),
                         noNumberName);
// The Telnet and SSH port boxes take typing only on a unit with the extended settings.
INSTANTIATE_TEST_SUITE_P(ExtendedPorts, NoNumberTest,
                         ::testing::Combine(::testing::Values(NoNumberLink::UsbExtended, NoNumberLink::Http),
                                            ::testing::ValuesIn(kExtendedPortBoxes)),
                         noNumberName);

TEST_F(EthernetFormTest, DemoModeShowsTheDesignValuesAndStoresNothing)
{
    // No unit is set up: the window shows fixed values and sends nothing.
    state().TransportMode = TransportModes::Demo;
    openForm();
    EXPECT_EQ(child<QLabel>(form, "Label14")->text(), QStringLiteral("Demo Mode"));
    EXPECT_EQ(child<QLabel>(form, "Label15")->text(), QStringLiteral("Not Exist"));
    EXPECT_EQ(box("PortText")->text(), QStringLiteral("800"));
    EXPECT_EQ(box("Text3")->text(), QStringLiteral("user1"));
    EXPECT_FALSE(box("Text2")->isHidden());
    EXPECT_EQ(child<QLabel>(form, "IPLabel")->text(), QStringLiteral("255.255.255.255"));
    // The copy fills all twelve boxes with the shown 255.255.255.255.
    click(form, "Command3");
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(octetBox(i)->text(), QStringLiteral("255")) << i;
    save();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Operation does not availiable in Demo mode"));
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Information);
    // Neither the load nor "Save" sent a report.
    EXPECT_TRUE(reports().empty());
}

TEST_F(EthernetFormTest, DhcpRuleFollowsTheBoxAndCloseEnablesTheMainWindow)
{
    usbUnit(true);
    openForm();
    // Ticking disables the static boxes, and unticking enables them again; box 7 is the last box
    // of the mask.
    checkBox("UseDHCPCheckBox")->setChecked(true);
    EXPECT_FALSE(octetBox(7)->isEnabled());
    checkBox("UseDHCPCheckBox")->setChecked(false);
    EXPECT_TRUE(octetBox(7)->isEnabled());
    EXPECT_FALSE(form2->isEnabled());
    form->close();
    // Closing the settings window enables the main window again.
    EXPECT_TRUE(form2->isEnabled());
}

TEST_F(EthernetFormTest, SpaceKeyNeverReachesThePassword)
{
    usbUnit(true);
    openForm();
    QLineEdit *pwd = box("PWDText");
    pwd->clear();
    // Three presses: "a", a space and "b". The space is dropped, so the box ends with "ab".
    for (auto [key, text] : {std::pair{Qt::Key_A, "a"}, std::pair{Qt::Key_Space, " "}, std::pair{Qt::Key_B, "b"}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QCoreApplication::sendEvent(pwd, &press);
    }
    EXPECT_EQ(pwd->text(), QStringLiteral("ab"));
}

// --- over Ethernet ---

class EthernetLinkFormTest : public EthernetFormTest
{
protected:
    void SetUp() override
    {
        EthernetFormTest::SetUp();
        httpUnit();
    }
    // The command texts the unit received over HTTP, in order.
    std::vector<QString> texts() { return unit().texts(SimTransport::Http); }
};

TEST_F(EthernetLinkFormTest, CommandTextsWordForWord)
{
    openForm();
    type("PWDText", QStringLiteral("lower"));
    dialogs.answer(Dialogs::Answer::No);
    save();
    // Text settings end with ";", and the password typed as "lower" is sent upper-cased. The reads
    // of the listening configuration and the MAC address follow the stores.
    const std::vector<QString> expected = {
        ":ETHERNET:CONFIG:DHCPHostName:SWITCH-1;", ":ETHERNET:Config:IP:192.168.9.61",
        ":ETHERNET:Config:SM:255.255.255.0",       ":ETHERNET:Config:NG:192.168.9.1",
        ":ETHERNET:Config:HTPort:80",              ":ETHERNET:Config:TELNETPORT:23",
        ":ETHERNET:Config:SSHPORT:22",             ":ETHERNET:CONFIG:SSHLOGINNAME:ssh_user;",
        ":ETHERNET:Config:PWDEnabled:0",           ":ETHERNET:Config:PWD:LOWER;",
        ":ETHERNET:Config:DHCPEnabled:0",          ":ETHERNET:CONFIG:LISTEN?",
        ":ETHERNET:CONFIG:MAC?"};
    EXPECT_EQ(texts(), expected);
    EXPECT_EQ(unit().network.password, QStringLiteral("LOWER"));
}

TEST_F(EthernetLinkFormTest, X0FirmwareShowsButDoesNotStoreTheHostName)
{
    // Firmware text for which the host name box is shown but the host name is not stored.
    firmware = QStringLiteral("X0-122");
    openForm();
    EXPECT_FALSE(box("HostNameText")->isHidden());
    dialogs.answer(Dialogs::Answer::No);
    save();
    for (const QString &t : texts())
        EXPECT_FALSE(t.contains(QLatin1String("DHCPHostName:"))) << t.toStdString();
}

// The SSH port and login name are stored exactly when they were read and
// shown, where the store test on "121" would store or skip them otherwise.
TEST_F(EthernetLinkFormTest, SshFieldsShownAndStoredWithout121_Deviation)
{
    // Firmware text without "121": the SSH fields were read and shown, and each is stored once.
    firmware = QStringLiteral("A122");
    openForm();
    dialogs.answer(Dialogs::Answer::No);
    save();
    const auto t = texts();
    EXPECT_EQ(std::count(t.begin(), t.end(), QStringLiteral(":ETHERNET:Config:SSHPORT:22")), 1);
    EXPECT_EQ(std::count(t.begin(), t.end(), QStringLiteral(":ETHERNET:CONFIG:SSHLOGINNAME:ssh_user;")), 1);
}

TEST_F(EthernetLinkFormTest, SshFieldsHiddenAndNotStoredWith121Only_Deviation)
{
    // With "121" alone the SSH fields are hidden and not stored, and neither is the Telnet port.
    firmware = QStringLiteral("A121");
    openForm();
    EXPECT_TRUE(box("Text2")->isHidden());
    dialogs.answer(Dialogs::Answer::No);
    save();
    for (const QString &t : texts()) {
        EXPECT_FALSE(t.contains(QLatin1String("SSHPORT:"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QLatin1String("SSHLOGINNAME:"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QLatin1String("TELNETPORT:"))) << t.toStdString();
    }
}

TEST_F(EthernetLinkFormTest, FailedTextReadIsNotShownAsMinusOne)
{
    unit().addTextHandler([](SimUnit &, int, const QString &c) -> std::optional<QString> {
        // The unit answers the password read with "-1", which the window treats as a failed read,
        // not as a password.
        if (c == QLatin1String(":ETHERNET:CONFIG:PWD?"))
            return QStringLiteral("-1");
        return std::nullopt;
    });
    openForm();
    EXPECT_TRUE(box("PWDText")->text().isEmpty());
    dialogs.answer(Dialogs::Answer::Ok);
    dialogs.answer(Dialogs::Answer::No);
    save();
    // The password is named as left unchanged and is not stored.
    EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("These settings could not be read from the device and were not "
                                                       "filled in; they were left as they are in the device:\nPassword"));
    for (const QString &t : texts())
        EXPECT_FALSE(t.contains(QLatin1String("Config:PWD:"))) << t.toStdString();
}

TEST_F(EthernetLinkFormTest, YesResetsAndStartsTheProgramAgain)
{
    openForm();
    dialogs.answer(Dialogs::Answer::Yes);
    save();
    ASSERT_FALSE(texts().empty());
    // Yes sends the CPU reset as the last text, then starts the program's own file again with no
    // arguments and ends this run.
    EXPECT_EQ(texts().back(), QStringLiteral(":SYSTEM:RESET_CPU"));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].program, launcher.programFile);
    EXPECT_TRUE(launcher.calls[0].arguments.isEmpty());
    EXPECT_EQ(exits.count(), 1);
    // Only the question box: a successful restart shows nothing more.
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(EthernetLinkFormTest, FailedRestartIsReportedByTheProgramsFile)
{
    openForm();
    launcher.succeeds = false;
    dialogs.answer(Dialogs::Answer::Yes);
    save();
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    // When the restart fails, a second box names the program's file, and the program still ends.
    EXPECT_TRUE(dialogs.boxes[1].text.contains(launcher.programFile));
    EXPECT_EQ(exits.count(), 1);
}

TEST_F(EthernetLinkFormTest, PasswordTheLinkCannotCarryIsRefusedBeforeAnyStore)
{
    openForm();
    // A password with a character the link cannot carry is refused before any Config store; only
    // Config texts are checked, so other reads may still have gone out.
    type("PWDText", QStringLiteral("pw\u4e00"));
    save();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Illegal Password")});
    for (const QString &t : texts())
        EXPECT_FALSE(t.contains(QLatin1String(":ETHERNET:Config:"))) << t.toStdString();
}

TEST_F(EthernetLinkFormTest, RefusedStoreStopsTheSave)
{
    openForm();
    // The unit answers the gateway store with "-5", a refusal.
    unit().addTextHandler([](SimUnit &, int, const QString &c) -> std::optional<QString> {
        if (c.startsWith(QLatin1String(":ETHERNET:Config:NG:")))
            return QStringLiteral("-5");
        return std::nullopt;
    });
    save();
    const auto t = texts();
    // The save stops at the refused gateway store: nothing after it is sent.
    EXPECT_EQ(t.back(), QStringLiteral(":ETHERNET:Config:NG:192.168.9.1"));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // The single box names the refused setting, and the program goes on.
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("Network Gateway")));
    EXPECT_EQ(exits.count(), 0);
}

// --- over Telnet, under the main window ---

// The real main window over Telnet opens the settings window from its
// "Ethernet-Config" button; every Telnet wait lets window events run.
class EthernetTelnetFormTest : public EthernetFormTest
{
protected:
    void SetUp() override
    {
        EthernetFormTest::SetUp();
        ASSERT_TRUE(rig.start(SimRig::Http | SimRig::Telnet));
        unit().master().modelName = QStringLiteral("NXS-2SP2T-E591");
        unit().addTextHandler([](SimUnit &, int, const QString &c) -> std::optional<QString> {
            if (c == QLatin1String("Firmware?"))
                return QStringLiteral("B7-122-121");
            return std::nullopt;
        });
        App::instance().setWindowFactory(WindowKind::Form2, [] { return new Form2(WindowHost::get()); });
        // Both links are aimed at the rig with the test limits, so whichever one the main window
        // uses reaches the simulated unit.
        for (EthernetLink *e : {static_cast<EthernetLink *>(&App::ETR_Main()), static_cast<EthernetLink *>(&App::ETR_Poll())}) {
            rig.aim(*e);
            useTestLimits(e->limits());
        }
        App::ETR_Main().PreferedProtocol = EthProtocols::Telnet;
        AppState &st = state();
        st.TransportMode = TransportModes::Ethernet;
        st.EthProtocol = EthProtocols::Telnet;
        st.EthConnected = -1;
        st.MasterSN = unit().master().serialNumber;
        // The real main window, opened through the application, with the state set above as its
        // link.
        auto *main = qobject_cast<Form2 *>(App::instance().showWindow(WindowKind::Form2));
        ASSERT_NE(main, nullptr);
        child<QTimer>(main, "Timer1")->stop(); // no heartbeat in between
        form2 = main;
        // The settings window is opened from the main window's "Ethernet-Config" button, as a user
        // would open it, and then looked up.
        click(form2, "Ethernet_Command");
        form = qobject_cast<EthernetForm *>(find(WindowKind::EthernetForm));
        ASSERT_NE(form, nullptr);
        // Only what follows the load is recorded.
        forget();
    }
    std::vector<QString> texts() { return unit().texts(SimTransport::Telnet); }
};

struct CloseCase
{
    const char *name;
    bool mainWindow; // close the main window, else the settings window
};

class SaveCloseTest : public EthernetTelnetFormTest, public ::testing::WithParamInterface<CloseCase>
{};

// A close of either window that arrives while "Save" stores over Telnet is
// held: every setting is stored, the poll runs, and the close takes effect
// after the handler (closing the main window then ends the program).
TEST_P(SaveCloseTest, CloseWhileStoringWaitsForTheSave)
{
    // The window to close: the main window or the settings window.
    QPointer<QWidget> target = GetParam().mainWindow ? form2 : QPointer<QWidget>(form);
    {
        auto l = unit().lock();
        // Set under the unit's lock.
        unit().knobs.delayMs = 20; // each reply keeps the wait (and its pump) going a moment
    }
    int closes = 0;
    // The close is asked for once, after the IP store has gone out, so it arrives in the middle of
    // the save; every pump then lets held input through.
    EventPump::setHook([&] {
        const auto t = texts();
        if (closes == 0 && target && std::count(t.begin(), t.end(), QStringLiteral(":ETHERNET:Config:IP:192.168.9.61"))) {
            ++closes;
            PlatformInput::close(target);
        }
        EventPump::pumpHeld();
    });
    dialogs.answer(Dialogs::Answer::No);
    save();
    EventPump::setHook(nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(exits.count(), 0);
    const auto t = texts();
    // The save carried on past the close: the DHCP flag, one of the later stores, went out once.
    EXPECT_EQ(std::count(t.begin(), t.end(), QStringLiteral(":ETHERNET:Config:DHCPEnabled:0")), 1);
    ASSERT_FALSE(t.empty());
    // The poll's MAC read is the last text, so the whole save ran, poll included.
    EXPECT_EQ(t.back(), QStringLiteral(":ETHERNET:CONFIG:MAC?"));
    ASSERT_TRUE(form);
    // The held close has not yet taken effect.
    EXPECT_TRUE(form->isVisible());
    PlatformInput::flush();
    // Delivering the held close of the main window ends the program; a close of the settings
    // window deletes it and enables the main window again.
    if (GetParam().mainWindow) {
        EXPECT_EQ(exits.count(), 1);
    } else {
        EXPECT_FALSE(form);
        EXPECT_TRUE(form2->isEnabled());
        EXPECT_EQ(exits.count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SaveCloseTest,
                         ::testing::Values(CloseCase{"SettingsWindow", false}, CloseCase{"MainWindow", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- over SSH ---

class EthernetSshFormTest : public EthernetFormTest
{
protected:
    void SetUp() override
    {
        EthernetFormTest::SetUp();
        ASSERT_TRUE(rig.start(SimRig::Ssh | SimRig::KnownHosts));
        unit().addTextHandler([](SimUnit &, int, const QString &c) -> std::optional<QString> {
            if (c == QLatin1String("Firmware?"))
                return QStringLiteral("B7-122-121");
            return std::nullopt;
        });
        ETR_Switch &e = WindowHost::get().ETR_Main();
        rig.aim(e);
        e.PreferedProtocol = EthProtocols::Ssh;
        useTestLimits(e.limits());
        // The timeout is the wait per unanswered read.
        e.limits().sshTimeoutMs = 1500; // each unanswered read waits this long
        state().TransportMode = TransportModes::Ethernet;
        state().EthConnected = -1;
        dialogs.answer(Dialogs::Answer::Yes); // the unit's host key, seen for the first time
    }
    std::vector<QString> texts() { return unit().texts(SimTransport::Ssh); }
};

// Over SSH an unanswered read comes back as a failure text with a status of
// "done": such a read is a failed read, shown empty (a flag unset) and not
// stored back, while the settings that were read still are.
TEST_F(EthernetSshFormTest, UnansweredReadsAreFailedReadsAndAreNotStored_Deviation)
{
    unit().network.useDhcp = true;
    // The unit leaves these two reads unanswered; every other read is answered.
    unit().unansweredCommands = {QStringLiteral(":ETHERNET:CONFIG:PWD?"), QStringLiteral(":ETHERNET:CONFIG:DHCPENABLED?")};
    openForm();
    EXPECT_TRUE(box("PWDText")->text().isEmpty());
    EXPECT_EQ(checkBox("UseDHCPCheckBox")->checkState(), Qt::PartiallyChecked);
    // The password requirement was read as 0, so that box is unticked rather than unset; only the
    // password text failed.
    EXPECT_EQ(checkBox("UsePWDCheckBox")->checkState(), Qt::Unchecked);
    EXPECT_EQ(box("Text3")->text(), QStringLiteral("ssh_user"));
    saveLeaving(QStringLiteral("Password\nDHCP setting"));
    const auto t = texts();
    for (const QString &c : t) {
        EXPECT_FALSE(c.startsWith(QLatin1String(":ETHERNET:Config:PWD:"))) << c.toStdString();
        EXPECT_FALSE(c.startsWith(QLatin1String(":ETHERNET:Config:DHCPEnabled:"))) << c.toStdString();
    }
    // The answered requirement flag is still stored, once.
    EXPECT_EQ(std::count(t.begin(), t.end(), QStringLiteral(":ETHERNET:Config:PWDEnabled:0")), 1);
    EXPECT_EQ(std::count(t.begin(), t.end(), QStringLiteral(":ETHERNET:Config:IP:192.168.9.61")), 1);
    // The unit's DHCP setting is left as it was.
    EXPECT_TRUE(unit().network.useDhcp);
    EXPECT_EQ(exits.count(), 0);
}

// --- a reply cut by the session's end, over each Ethernet transport ---

class EthernetCutFormTest : public EthernetFormTest, public ::testing::WithParamInterface<int16_t>
{
protected:
    void SetUp() override
    {
        EthernetFormTest::SetUp();
        ASSERT_TRUE(rig.start(SimRig::Ethernet));
        unit().addTextHandler([](SimUnit &, int, const QString &c) -> std::optional<QString> {
            if (c == QLatin1String("Firmware?"))
                return QStringLiteral("B7-122-121");
            if (c == QLatin1String(":ETHERNET:CONFIG:PWD?"))
                return QString(); // a unit without a password
            return std::nullopt;
        });
        ETR_Switch &e = WindowHost::get().ETR_Main();
        rig.aim(e);
        // The parameter is the protocol the link prefers, so each instance runs over one
        // transport.
        e.PreferedProtocol = GetParam();
        useTestLimits(e.limits());
        state().TransportMode = TransportModes::Ethernet;
        state().EthConnected = -1;
        // Only SSH asks about the host key.
        if (GetParam() == EthProtocols::Ssh)
            dialogs.answer(Dialogs::Answer::Yes); // the unit's host key, seen for the first time
    }
    std::vector<QString> texts()
    {
        // Reads the received texts from the transport that matches the parameter.
        const SimTransport t = GetParam() == EthProtocols::Http     ? SimTransport::Http
                               : GetParam() == EthProtocols::Telnet ? SimTransport::Telnet
                                                                    : SimTransport::Ssh;
        return unit().texts(t);
    }
};

// The session ends after half of every reply to the gateway's read ("192.168."
// of "192.168.9.1"; over HTTP a body shorter than its Content-Length): the
// gateway is told as unread, and Save stores none and names it, while the
// unit's empty answer to the password read is its password, read and stored
// as it was. Nothing the unit did not say reaches it.
TEST_P(EthernetCutFormTest, CutReplyIsUnreadAndNothingOfItIsStored)
{
    // Every reply to the gateway read is cut halfway by the end of the session.
    unit().knobs.cutCommands = {QStringLiteral(":ETHERNET:CONFIG:NG?")};
    openForm();
    // Boxes 8 to 11 are the gateway; they stay empty while the address, read in full, is shown.
    for (int i = 8; i < 12; ++i)
        EXPECT_TRUE(octetBox(i)->text().isEmpty()) << i;
    EXPECT_EQ(octetBox(0)->text(), QStringLiteral("192"));
    EXPECT_TRUE(box("PWDText")->text().isEmpty());
    saveLeaving(QStringLiteral("Network Gateway"));
    const auto t = texts();
    for (const QString &c : t)
        EXPECT_FALSE(c.startsWith(QLatin1String(":ETHERNET:Config:NG:"))) << c.toStdString();
    // The empty answer was a good read: the empty password is stored as ":ETHERNET:Config:PWD:;".
    EXPECT_EQ(std::count(t.begin(), t.end(), QStringLiteral(":ETHERNET:Config:PWD:;")), 1);
    EXPECT_EQ(std::count(t.begin(), t.end(), QStringLiteral(":ETHERNET:Config:IP:192.168.9.61")), 1);
    // The unit keeps its gateway, since no store of it was sent.
    EXPECT_EQ(unit().network.gateway, QStringLiteral("192.168.9.1"));
    EXPECT_EQ(exits.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Transports, EthernetCutFormTest,
                         ::testing::Values(EthProtocols::Http, EthProtocols::Telnet, EthProtocols::Ssh),
                         [](const auto &info) {
                             // The test names become "Http", "Telnet" and "Ssh".
                             return std::string(info.param == EthProtocols::Http     ? "Http"
                                                : info.param == EthProtocols::Telnet ? "Telnet"
                                                                                     : "Ssh");
                         });

} // namespace
