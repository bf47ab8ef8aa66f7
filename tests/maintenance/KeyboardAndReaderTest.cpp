// The network settings window and the firmware windows by the keys and by a
// screen reader: every control is reached by Tab from the first one, and
// none of them is met without a name (each setting box by its caption, the
// four boxes of an address each as its part of it).
#include "FirmwareUploadFixture.h"
#include "support/gui/KeyboardSweep.h"

#include "maintenance/EthernetForm.h"
#include "maintenance/FWForm.h"
#include "platform/gui/ProgressStrip.h"
#include "model/LinkModes.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

using firmware_test::FirmwareUploadTest;

class KeyboardAndReaderTest : public FirmwareUploadTest
{
protected:
    static QString nameOf(QWidget *w)
    {
        QAccessibleInterface *a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
        return a ? a->text(QAccessible::Name) : QString();
    }
    // Each window is shown and walked once the window system shows it.
    static void sweep(QWidget *w, const QStringList &mustReach)
    {
        w->show();
        EXPECT_TRUE(KeyboardSweep::activate(w));
        KeyboardSweep::expectSweep(w, mustReach);
    }
};

TEST_F(KeyboardAndReaderTest, NetworkSettingsBoxesAreReachedAndNamedByTheirCaptions)
{
    unit().master().modelName = QStringLiteral("USB-1SP4T-QM");
    unit().idByte = 122;
    unit().network.useDhcp = false;
    state().TransportMode = TransportModes::Usb;
    state().MasterSN = unit().master().serialNumber;
    state().Form2InUse = -1;
    QWidget *f2 = open(WindowKind::Form2);
    f2->setEnabled(false);
    auto *form = qobject_cast<EthernetForm *>(open(WindowKind::EthernetForm));
    ASSERT_NE(form, nullptr);
    QStringList mustReach = {"UseDHCPCheckBox", "HostNameText", "PortText", "TelnetPortText",
                             "PWDText",         "UsePWDCheckBox", "Command7", "Command2",      "Command4"};
    for (int i = 0; i < 12; ++i)
        mustReach << QStringLiteral("IPText_%1").arg(i);
    sweep(form, mustReach);
    // With DHCP the address boxes are disabled: a reader still meets them, by name.
    child<QCheckBox>(form, "UseDHCPCheckBox")->setChecked(true);
    ASSERT_FALSE(child<QLineEdit>(form, "IPText_0")->isEnabled());
    sweep(form, {"UseDHCPCheckBox", "PortText", "Command7"});

    const std::pair<const char *, const char *> heard[] = {
        {"HostNameText", "Host Name"},         {"PortText", "HTTP Port"},
        {"TelnetPortText", "Telnet Port"},     {"Text2", "SSH Port"},
        {"Text3", "SSH Username"},             {"PWDText", "Password"},
        {"IPText_0", "IP Address 1 of 4"},     {"IPText_7", "Subnet Mask 4 of 4"},
        {"IPText_9", "Network Gateway 2 of 4"},
    };
    for (const auto &[control, name] : heard)
        EXPECT_EQ(nameOf(child<QLineEdit>(form, control)), QString::fromLatin1(name)) << control;
    // Eighteen boxes, no two of them heard alike.
    QStringList boxNames;
    for (QLineEdit *e : form->findChildren<QLineEdit *>())
        boxNames << nameOf(e);
    EXPECT_EQ(boxNames.size(), 18);
    boxNames.removeDuplicates();
    EXPECT_EQ(boxNames.size(), 18);
}

TEST_F(KeyboardAndReaderTest, FirmwareWindowsAreReachedAndNamed)
{
    openFrom(WindowKind::Form2);
    sweep(info, {"Command1", "Command2"});
    FWForm progress;
    sweep(&progress, {});
}

// The upload's progress is a progress bar to a screen reader, named by the
// window's heading line, whose value (0 to 100) follows the percentage shown
// as the records go; the bar is full at success, and so is the value.
TEST_F(KeyboardAndReaderTest, UploadProgressIsAValueAReaderReads)
{
    openFrom(WindowKind::Form2);
    QPointer<FWForm> fw;
    std::vector<int> values, shown;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QVariant maximum;
    EventPump::setHook([&] {
        if (!fw)
            fw = qobject_cast<FWForm *>(find(WindowKind::FWForm));
        if (!fw)
            return;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(fw->Frame1);
        ASSERT_NE(a, nullptr);
        role = a->role();
        name = a->text(QAccessible::Name);
        QAccessibleValueInterface *v = a->valueInterface();
        ASSERT_NE(v, nullptr);
        maximum = v->maximumValue();
        values.push_back(v->currentValue().toInt());
        // The percentage shown, or 100 once the bar is full.
        shown.push_back(fw->Label6->geometry() == fw->Label3->geometry() ? 100 : fw->Label4->text().chopped(1).toInt());
    });
    int atSuccess = -1;
    ScriptedDialogs spy;
    spy.onBox = [&] {
        if (fw)
            atSuccess = QAccessible::queryAccessibleInterface(fw->Frame1)->valueInterface()->currentValue().toInt();
    };
    update(mainWindowFile(100));
    EventPump::setHook(nullptr);
    ASSERT_EQ(spy.texts(), QStringList{firmware_test::kSuccess});

    EXPECT_EQ(role, QAccessible::ProgressBar);
    EXPECT_EQ(name, QStringLiteral("Update Firmware -  in progress"));
    EXPECT_EQ(maximum.toInt(), 100);
    ASSERT_GT(values.size(), 3u);
    EXPECT_EQ(values, shown) << "the value is the percentage shown, 100 with the bar full";
    EXPECT_EQ(values.front(), 0);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_GT(values.back(), 50);
    EXPECT_EQ(atSuccess, 100) << "the bar is full";
}

} // namespace
