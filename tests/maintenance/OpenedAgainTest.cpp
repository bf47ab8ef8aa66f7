#include "MaintenanceFixture.h"
#include "model/LinkModes.h"
#include "startup/StartForm.h"
#include "support/gui/DrawnPalettes.h"

#include <QApplication>

namespace {

// The settings, firmware and update windows, each opened from the main
// window again and again over a USB unit (each opening loads from the unit
// anew): what the style keeps of what it drew stays as it was after the first
// openings, however many follow.
struct OpenedAgainCase
{
    WindowKind kind;
    const char *name;
};

std::ostream &operator<<(std::ostream &os, const OpenedAgainCase &c) { return os << c.name; }

class OpenedAgainTest : public MaintenanceTest, public ::testing::WithParamInterface<OpenedAgainCase>
{
};

TEST_P(OpenedAgainTest, WindowsOpenedAgainAndAgainKeepNoNewButtonFaces)
{
    unit().master().modelName = QStringLiteral("USB-1SP4T-QM");
    state().TransportMode = TransportModes::Usb;
    state().MasterSN = unit().master().serialNumber;
    state().Form2InUse = -1;
    QWidget *form2 = open(WindowKind::Form2);
    ASSERT_NE(form2, nullptr);
    state().setOpener(form2, WindowKind::Form2);
    const std::vector<size_t> counts = palettesOverOpenings(12, [&] {
        form2->setEnabled(false);
        return open(GetParam().kind);
    });
    expectSteadyOverOpenings(counts, 12);
    EXPECT_TRUE(dialogs.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, OpenedAgainTest,
                         ::testing::Values(OpenedAgainCase{WindowKind::EthernetForm, "NetworkSettings"},
                                           OpenedAgainCase{WindowKind::FirmwareInfoForm, "Firmware"},
                                           OpenedAgainCase{WindowKind::FWForm, "UpdateProgress"}),
                         [](const auto &info) { return std::string(info.param.name); });

// The start window is opened again only by a damaged unit's recovery: "USB"
// finds the serial list "FN", the firmware window uploads, and the start
// window is loaded anew. Opened that way again and again, nothing is left
// behind: as many widgets, drawn palettes and devices on the bus after the
// twelfth opening as after the second.
TEST_F(OpenedAgainTest, TheStartWindowOpenedAgainAndAgainByTheRecoveryKeepsNothingBehind)
{
    App::instance().setWindowFactory(WindowKind::StartForm, [] { return new StartForm(WindowHost::get()); });
    chooser.path = writeFile(QStringLiteral("any_name.hex"), hexFile(3));
    ASSERT_NE(open(WindowKind::StartForm), nullptr);
    DrawnPalettes drawn;
    struct Left
    {
        size_t widgets, palettes, devices;
    };
    std::vector<Left> left;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i + 1);
        boot->startInBootLoader();
        dialogs.answer(Dialogs::Answer::Yes); // recover the firmware
        QPointer<QWidget> start = find(WindowKind::StartForm);
        ASSERT_NE(start, nullptr);
        start->grab();
        click(start, "Command3");
        QWidget *info = find(WindowKind::FirmwareInfoForm);
        ASSERT_NE(info, nullptr);
        click(info, "Command1");
        time.advance(5000); // the unit runs its new firmware
        boot->settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList texts = dialogs.texts();
        ASSERT_EQ(texts.value(texts.size() - 1),
                  QStringLiteral("The new firmware was succesfully updated\nThe program will restart ..."));
        EXPECT_TRUE(start.isNull()) << "the start window was not loaded anew";
        ASSERT_NE(find(WindowKind::StartForm), nullptr);
        find(WindowKind::StartForm)->grab();
        left.push_back({size_t(QApplication::allWidgets().size()), drawn.count(), hid.devicesKept()});
    }
    ASSERT_EQ(left.size(), 12u);
    for (size_t i = 2; i < left.size(); ++i) {
        EXPECT_EQ(left[i].widgets, left[1].widgets) << "opening " << i + 1;
        EXPECT_EQ(left[i].palettes, left[1].palettes) << "opening " << i + 1;
        EXPECT_EQ(left[i].devices, left[1].devices) << "opening " << i + 1;
    }
    EXPECT_EQ(exits.count(), 0);
}

} // namespace
